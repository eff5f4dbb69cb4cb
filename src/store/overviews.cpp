// The home screen's overviews: which cards and salaries are stored, read in one query each.

#include "store/appdata.h"

// Every undeleted card of the company from AFirstDay on, with no end date, ordered by employee and
// date; Day holds the date as a day number.
std::vector<TCardMark> TAppData::LoadCardMarks(TDateTime AFirstDay) {
    TQuery q = Select("SELECT employeeId, date, businessKind, dayRate, status FROM timecards WHERE companyId=? AND "
                      "deleted=0 AND date>=? ORDER BY employeeId, date",
                      {CompanyID(), SqlDate(AFirstDay)});
    std::vector<TCardMark> marks;
    for (; !q.Eof(); q.Next()) {
        TCardMark m;
        m.EmployeeID = q.AsInteger("employeeId");
        m.Day = q.AsDateTime("date").DayNumber();
        m.BusinessKind = TBusinessKind(q.AsInteger("businessKind"));
        m.DayRate = q.AsFloat("dayRate");
        m.Status = TDataStatus(q.AsInteger("status"));
        marks.push_back(m);
    }
    return marks;
}

std::vector<TSalaryMark> TAppData::LoadSalaryMarks(int AFirstYear, int AFirstMonth) {
    // Months are compared as y*100+m, e.g. first year 10, month 4 gives 1004, so month 5 of year
    // 10 (1005) and month 1 of year 11 (1101) both pass.
    TQuery q = Select("SELECT employeeId, y, m, status FROM salaries WHERE companyId=? AND deleted=0 AND "
                      "y*100+m>=? ORDER BY employeeId, y, m",
                      {CompanyID(), AFirstYear * 100 + AFirstMonth});
    std::vector<TSalaryMark> marks;
    for (; !q.Eof(); q.Next())
        marks.push_back({q.AsInteger("employeeId"), q.AsInteger("y"), q.AsInteger("m"),
                         TDataStatus(q.AsInteger("status"))});
    return marks;
}
