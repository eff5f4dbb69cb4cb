// The calculation setting and its two income tax tables.

#include "store/appdata.h"

#include "domain/driverlimits.h"
#include "domain/taxeditions.h"

namespace {
// Indexed by TWorkTimeKind value. The load reads the rate of kind k from RateColumns[k], and the
// save pushes StoredPayRate(k) in the same k order into the rate columns of its REPLACE, so this
// order, the enum order and that column list must agree.
const char* const RateColumns[WorkTimeKindCount] = {"rate_normal",   "rate_overInLegal",    "rate_overDay",
                                                    "rate_overWeek", "rate_overMonth",      "rate_legalHoliday",
                                                    "rate_midnight", "rate_holidayMidnight"};

// Any kind other than the two income tax kinds gives nullptr, which LoadSettingCalcs turns into a
// return of 0; the save passes only the two known kinds.
TCalcTable* TableOf(TCalcSetting& s, int kind) {
    if (kind == ctkIncomeTaxDeduction) return &s.IncomeTaxDeductionTable;
    if (kind == ctkIncomeTax) return &s.IncomeTaxTable;
    return nullptr;
}
} // namespace

// Copies one settings row into s field by field. The three legal minute limits and the pay rates
// go through the setting's setters rather than direct assignment.
void TAppData::ApplySettingData(const TQuery& q, TCalcSetting& s) {
    s.ID = q.AsInteger("id");
    s.Name = q.AsString("name");
    s.Memo = q.AsString("memo");
    s.Deleted = q.AsBool("deleted");
    s.RegisterTime = q.AsDateTime("created_at");
    s.UpdateTime = q.AsDateTime("updated_at");
    s.UpdateKey = q.AsString("update_key");
    s.StartDate = q.AsDateTime("startDate");
    s.EndDate = q.AsDateTime("endDate");
    s.StartOfWeek = q.AsInteger("startOfWeek");
    s.LegalHoliday = q.AsInteger("legalHoliday");
    s.BeginningOfPeriod = q.AsInteger("beginningOfPeriod");
    s.ClosingDay = q.AsInteger("closingDay");
    s.RegularMinutes = q.AsInteger("regularMinutes");
    s.AdjustSalaryMonth = q.AsBool("adjustSalaryMonth");
    s.EnabledLegalOverMinutesPerMonth = q.AsBool("enabledLegalOverMinutesPerMonth");
    s.SetLegalMinutesPerDay(q.AsInteger("legalMinutesPerDay"));
    s.SetLegalMinutesPerWeek(q.AsInteger("legalMinutesPerWeek"));
    s.SetLegalOverMinutesPerMonth(q.AsInteger("legalOverMinutesPerMonth"));
    // Times are stored as the integers THMTime::ToInt produces on save and are turned back with
    // FromInt.
    s.MidnightStart = THMTime::FromInt(q.AsInteger("midnightStart"));
    s.MidnightEndFromYesterday = THMTime::FromInt(q.AsInteger("midnightEndFromYesterday"));
    s.MidnightEnd = THMTime::FromInt(q.AsInteger("midnightEnd"));
    for (int k = 0; k < WorkTimeKindCount; ++k)
        s.SetPayRate(TWorkTimeKind(k), q.AsFloat(RateColumns[k]));
    s.AbsenceRate = q.AsFloat("absenceRate");
    s.LateComingRate = q.AsFloat("lateComingRate");
    s.LeaveEarlyRate = q.AsFloat("leaveEarlyRate");
    s.ResidentTaxAdjustMonth = q.AsInteger("residentTaxAdjustMonth");
    s.EmploymentInsuranceRate = q.AsFloat("employmentInsuranceRate");
    s.BaseDeduction = q.AsInteger("baseDeduction");
    s.SpouseDeduction = q.AsInteger("spouseDeduction");
    s.DependentDeduction = q.AsInteger("dependentDeduction");
    s.IncludeHolidayToOverMinimum = q.AsBool("includeHolidayToOverMinimum");
    // Any stored value other than irTruncate, including an unknown number, is read as irHalfDown.
    s.EmploymentInsuranceRounding =
        q.AsInteger("employmentInsuranceRounding") == irTruncate ? irTruncate : irHalfDown;
}

// Only the row with id 0 of the current company is read. If it is missing, the setting keeps the
// fields it came in with, its ID included, and the tables, limits and closing days are then looked
// up under that ID, which is also returned.
int TAppData::LoadCalcSetting(TCalcSetting& setting) {
    TQuery q = Select("SELECT * FROM settings WHERE companyId=? AND deleted=0 AND id=0", {CompanyID()});
    if (!q.Eof()) ApplySettingData(q, setting);
    // These run after the row so that settingId in their queries is the loaded ID.
    LoadSettingCalcs(setting, ctkIncomeTaxDeduction);
    LoadSettingCalcs(setting, ctkIncomeTax);
    LoadInsuranceSetting(setting);
    LoadDriverLimits(setting);
    // Cleared before the table check so a file without setting_closing_days yields an empty list,
    // not entries left from an earlier load.
    setting.EarlierClosingDays.clear();
    if (ExistsTable("setting_closing_days")) {
        TQuery c = Select("SELECT fromDate,closingDay FROM setting_closing_days WHERE companyId=? AND settingId=? AND "
                          "deleted=0 ORDER BY fromDate",
                          {CompanyID(), setting.ID});
        for (; !c.Eof(); c.Next())
            setting.EarlierClosingDays.push_back({c.AsDateTime("fromDate"), c.AsInteger("closingDay")});
    }
    return setting.ID;
}

namespace {
// The agreement flag is a row of the limits' table.
const char* const DriverAgreementName = "agreement";
} // namespace

// Resets the limits to a default TDriverLimits and the agreement to false, then lets each stored
// row override them. A row named agreement sets the flag. A row matching a DriverLimitFields name
// writes through that entry's member pointer only when its value is above zero, so a stored 0
// keeps the default. Rows with other names have no effect.
void TAppData::LoadDriverLimits(TCalcSetting& setting) {
    setting.DriverLimits = TDriverLimits();
    setting.DriverAgreement = false;
    if (!ExistsTable("setting_driver_limits")) return;
    for (TQuery q = Select("SELECT name,value FROM setting_driver_limits WHERE companyId=? AND settingId=? "
                           "AND deleted=0",
                           {CompanyID(), setting.ID});
         !q.Eof(); q.Next()) {
        const std::string name = q.AsString("name");
        if (name == DriverAgreementName) setting.DriverAgreement = q.AsBool("value");
        for (const TDriverLimitField& f : DriverLimitFields())
            if (name == f.Name && q.AsInteger("value") > 0) setting.DriverLimits.*f.Field = q.AsInteger("value");
    }
}

// Returns the number of rows loaded. With no stored rows the table is left untouched and 0 is
// returned, so the setting keeps whatever table it already held; otherwise the table is cleared
// and rebuilt.
int TAppData::LoadSettingCalcs(TCalcSetting& setting, int tableKind) {
    TCalcTable* table = TableOf(setting, tableKind);
    if (!table) return 0;
    TQuery q = Select("SELECT * FROM setting_calcs WHERE companyId=? AND settingId=? AND tableKind=? AND deleted=0",
                      {CompanyID(), setting.ID, tableKind});
    if (q.Eof()) return 0;
    table->clear();
    int n = 0;
    for (; !q.Eof(); q.Next(), ++n) {
        TIntRange range(q.AsInteger("minValue"), q.AsInteger("maxValue"), q.AsBool("includeMin"),
                        q.AsBool("includeMax"));
        TIncomeTaxCalc calc(TIncomeTaxCalcType(q.AsInteger("calcType")), q.AsFloat("rate"), q.AsInteger("addValue"));
        // A range equal to one already in the table aborts the whole load with an exception
        // instead of dropping a row silently.
        if (!table->emplace(range, calc).second) throw std::runtime_error("計算表に同じ範囲が重複しています");
    }
    return n;
}

// MarkSaved is told whether the update key is empty before any write. All statements run inside
// the TrySave callback; the ID is returned when TrySave reports success and -1 otherwise.
int TAppData::SaveCalcSetting(TCalcSetting& s) {
    MarkSaved(s, s.UpdateKey.empty());
    bool ok = TrySave([&] {
        // Soft-deletes every stored table row of this setting first; the loop below then rewrites
        // rangeId 0 to n-1 per kind, so rows beyond the current size stay deleted. Example: five
        // stored ranges and a table now holding three leave rangeId 3 and 4 at deleted=1.
        ExecSQL("UPDATE setting_calcs SET deleted=1 WHERE companyId=? AND settingId=?", {CompanyID(), s.ID});
        // Values are appended in exactly the order of the column list below: 18 leading values,
        // one per pay rate kind, then 15 trailing ones, filling the 41 placeholders.
        TSqlParams v{CompanyID(),
                     s.ID,
                     s.Name,
                     SqlDate(s.StartDate),
                     SqlDate(s.EndDate),
                     s.StartOfWeek,
                     s.LegalHoliday,
                     s.BeginningOfPeriod,
                     s.ClosingDay,
                     s.RegularMinutes,
                     s.AdjustSalaryMonth,
                     s.EnabledLegalOverMinutesPerMonth,
                     s.LegalMinutesPerDay(),
                     s.LegalMinutesPerWeek(),
                     s.LegalOverMinutesPerMonth(),
                     s.MidnightStart.ToInt(),
                     s.MidnightEndFromYesterday.ToInt(),
                     s.MidnightEnd.ToInt()};
        for (int k = 0; k < WorkTimeKindCount; ++k)
            v.emplace_back(s.StoredPayRate(TWorkTimeKind(k)));
        for (TSqlValue x : TSqlParams{s.AbsenceRate, s.LateComingRate, s.LeaveEarlyRate, s.ResidentTaxAdjustMonth,
                                      s.EmploymentInsuranceRate, s.BaseDeduction, s.SpouseDeduction,
                                      s.DependentDeduction, s.IncludeHolidayToOverMinimum,
                                      int(s.EmploymentInsuranceRounding), s.Memo, s.Deleted,
                                      SqlDateTime(s.RegisterTime), SqlDateTime(s.UpdateTime), s.UpdateKey})
            v.push_back(std::move(x));
        ExecSQL("REPLACE INTO settings(companyId,id,name,startDate,endDate,startOfWeek,legalHoliday,"
                "beginningOfPeriod,closingDay,regularMinutes,adjustSalaryMonth,enabledLegalOverMinutesPerMonth,"
                "legalMinutesPerDay,legalMinutesPerWeek,legalOverMinutesPerMonth,midnightStart,"
                "midnightEndFromYesterday,midnightEnd,rate_normal,rate_overInLegal,rate_overDay,rate_overWeek,"
                "rate_overMonth,rate_legalHoliday,rate_midnight,rate_holidayMidnight,absenceRate,lateComingRate,"
                "leaveEarlyRate,residentTaxAdjustMonth,employmentInsuranceRate,baseDeduction,spouseDeduction,"
                "dependentDeduction,includeHolidayToOverMinimum,employmentInsuranceRounding,memo,deleted,created_at,"
                "updated_at,update_key)\r\n"
                "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                v);
        // rangeId is the position in the table's iteration order and restarts at 0 for each kind,
        // so rows of the two tables differ only by tableKind.
        for (int kind : {int(ctkIncomeTaxDeduction), int(ctkIncomeTax)}) {
            int r = 0;
            for (const auto& [range, calc] : *TableOf(s, kind))
                ExecSQL("REPLACE INTO setting_calcs(companyId,settingId,tableKind,rangeId,minValue,maxValue,"
                        "includeMin,includeMax,calcType,rate,addValue,memo,deleted,created_at,updated_at,"
                        "update_key)\r\nVALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                        {CompanyID(), s.ID, kind, r++, range.MinValue, range.MaxValue, range.IncludeMin,
                         range.IncludeMax, int(calc.CalcType), calc.Rate, calc.AddValue,
                         calc.GetCalcCaption("(X)", "0.#"), s.Deleted, SqlDateTime(s.RegisterTime),
                         SqlDateTime(s.UpdateTime), s.UpdateKey});
        }
        WriteInsuranceSetting(s);
        // Writes one name/value row per limit. Every field is written, zero included, and on load
        // a value of 0 or less falls back to the default.
        const auto limit = [&](const char* name, int value) {
            ExecSQL("REPLACE INTO setting_driver_limits(companyId,settingId,name,value,memo,deleted,created_at,"
                    "updated_at,update_key)\r\nVALUES(?,?,?,?,?,?,?,?,?)",
                    {CompanyID(), s.ID, name, value, "", s.Deleted, SqlDateTime(s.RegisterTime),
                     SqlDateTime(s.UpdateTime), s.UpdateKey});
        };
        for (const TDriverLimitField& f : DriverLimitFields())
            limit(f.Name, s.DriverLimits.*f.Field);
        // The agreement shares the limits' table as 1 or 0 and is read back with AsBool.
        limit(DriverAgreementName, s.DriverAgreement ? 1 : 0);
        // Same soft-delete-then-REPLACE pattern as the income tax tables, so closing day changes
        // dropped from the list stay flagged deleted.
        ExecSQL("UPDATE setting_closing_days SET deleted=1 WHERE companyId=? AND settingId=?", {CompanyID(), s.ID});
        for (const TClosingDayChange& c : s.EarlierClosingDays)
            ExecSQL("REPLACE INTO setting_closing_days(companyId,settingId,fromDate,closingDay,memo,deleted,created_at,"
                    "updated_at,update_key)\r\nVALUES(?,?,?,?,?,?,?,?,?)",
                    {CompanyID(), s.ID, SqlDate(c.From), c.ClosingDay, "", s.Deleted, SqlDateTime(s.RegisterTime),
                     SqlDateTime(s.UpdateTime), s.UpdateKey});
    });
    return ok ? s.ID : -1;
}

// Builds a setting from the new-company defaults for day and saves it, returning the ID or -1 from
// SaveCalcSetting.
int TAppData::SaveNewCompanyCalcSetting(TDateTime day) {
    TCalcSetting setting;
    ApplyNewCompanyDefaults(setting, day);
    return SaveCalcSetting(setting);
}
