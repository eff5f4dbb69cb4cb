/*
 * Turns an edited rule set into the active one. EditCalcSetting gives the settings editor a copy
 * of the active set and passes the result to SaveActiveCalcSetting. That function works on a
 * further copy: PreparePeriodRuleChange explains or refuses changes to the salary month names, the
 * closing day and the business year's first month, and also moves the closed periods into that
 * copy. The user is then asked, the copy is saved to the file, and only after a successful save
 * does it replace the active setting in memory. When the base rules differ, the program starts
 * again.
 */
#include "screens/rules/ruleactions.h"

#include "app/appglobals.h"
#include "app/errorreport.h"
#include "app/mainwindowlink.h"
#include "app/qtext.h"
#include "app/questions.h"
#include "app/screenregistry.h"
#include "store/appdata.h"

#include <fmt/format.h>

#include <stdexcept>

namespace {
std::string ClosingText(int closingDay) {
    // A closing day of 1 to 30 is shown as that day; any other value, such as 0 or 31, is shown as
    // month end.
    return closingDay >= 1 && closingDay <= 30 ? fmt::format("{}日", closingDay) : std::string("月末");
}

// "2026年12月度 (2026/11/21～2026/12/31、41日間)": the period of an attendance month under the rule set.
std::string PeriodText(const TCalcSetting& setting, int attendanceYear, int attendanceMonth) {
    // The dates come from PeriodOfMonth and the day count includes both ends (DaysBetween + 1).
    // The name is the attendance month, moved one month later when AdjustSalaryMonth is set.
    const TPeriod p = setting.PeriodOfMonth(attendanceYear, attendanceMonth);
    TDateTime salaryMonth = EncodeDate(attendanceYear, attendanceMonth, 1);
    if (setting.AdjustSalaryMonth) salaryMonth = IncMonth(salaryMonth, 1);
    return fmt::format("{}年{}月度 ({}～{}、{}日間)", YearOf(salaryMonth), MonthOf(salaryMonth), DateToStr(p.Start),
                       DateToStr(p.End), DaysBetween(p.Start, p.End) + 1);
}

std::string BusinessYearText(const TCalcSetting& setting, TDateTime day) {
    TDateTime start, lastMonth;
    // GetBusinessYear fills the first and last month of the business year holding day under this
    // rule set.
    GetBusinessYear(day, start, lastMonth, &setting);
    return fmt::format("{}年{}月～{}年{}月", YearOf(start), MonthOf(start), YearOf(lastMonth), MonthOf(lastMonth));
}
} // namespace

std::string PreparePeriodRuleChange(TAppData& data, TCalcSetting& edited) {
    const TCalcSetting& active = data.Setting();
    // The closing day counts as changed when only one rule set has a closing day, or when both
    // have one and the days differ. When neither has a closing day, a differing ClosingDay value
    // does not count.
    const bool closingChanged = edited.HasClosingDay() != active.HasClosingDay() ||
                                (edited.HasClosingDay() && edited.ClosingDay != active.ClosingDay);
    const bool yearChanged = edited.BeginningOfPeriod != active.BeginningOfPeriod;
    const bool monthChanged = edited.AdjustSalaryMonth != active.AdjustSalaryMonth;
    // An empty result means there is nothing to ask, and SaveActiveCalcSetting saves without a
    // question.
    if (!closingChanged && !yearChanged && !monthChanged) return {};
    std::string text;
    if (monthChanged) {
        // A salary is kept under its month; another month name would tie a confirmed salary to another period
        // (and lock other days' cards).
        int y = 0, m = 0;
        // Any confirmed salary makes a change of the salary month names impossible, whatever the
        // other edits.
        if (data.LastClosedSalaryMonth(y, m))
            throw std::runtime_error(fmt::format(
                "確定済みの給与（{}年{}月まで）があるため、給与計算時の表示月は変更できません。\r\n"
                "変更すると、確定済みの給与が別の期間の給与として扱われます。",
                y, m));
        const TPeriod now = active.PeriodOf(Today());
        int oldYear = 0, oldMonth = 0, newYear = 0, newMonth = 0;
        // Today's period is taken under the active rules, and its end date is named once under
        // each rule set to show the old and the new salary month.
        GetSalaryMonth(now.End, oldYear, oldMonth, &active);
        GetSalaryMonth(now.End, newYear, newMonth, &edited);
        text = fmt::format("給与計算時の表示月を「{}」に変更します。\r\n"
                           "今日を含む期間 ({}～{}) の給与は {}年{}月分 から {}年{}月分 になります。\r\n"
                           "未確定の給与は新しい月で計算し直されます。\r\n\r\n",
                           edited.AdjustSalaryMonth ? "調整する" : "調整しない", DateToStr(now.Start),
                           DateToStr(now.End), oldYear, oldMonth, newYear, newMonth);
    }
    if (closingChanged) {
        int y = 0, m = 0, ay = 0, am = 0;
        const bool closed = data.LastClosedSalaryMonth(y, m);
        TDateTime closedEnd;
        if (closed) {
            // The last confirmed salary month is turned back into its attendance month under the
            // active rules, so the end of the confirmed period is the one those salaries were
            // closed with.
            TAppData::AttendanceMonthOf(active, y, m, ay, am);
            closedEnd = active.PeriodOfMonth(ay, am).End;
        }
        // CarryClosedPeriods changes edited, which is why the parameter is not const, and why the
        // PeriodText calls on edited below show the carried periods.
        CarryClosedPeriods(active, edited, closedEnd);
        text += fmt::format("給与計算の締め日を{}から{}に変更します。\r\n\r\n", ClosingText(active.ClosingDay),
                            ClosingText(edited.ClosingDay));
        int ny = 0, nm = 0;
        if (closed) {
            text += "確定済みの最後の期間: " + PeriodText(active, ay, am) + " は変わりません。\r\n";
            // The next period is the attendance month after the last confirmed one; IncMonth takes
            // December over to January of the following year.
            const TDateTime next = IncMonth(EncodeDate(ay, am, 1), 1);
            ny = YearOf(next);
            nm = MonthOf(next);
            text += "次の期間: " + PeriodText(edited, ny, nm) +
                    " は、確定済みの期間の翌日から新しい締め日までの移行期間になります。\r\n";
        } else {
            // With nothing confirmed, the current period is today's period under the new rules,
            // named by the month of its end.
            const TPeriod now = edited.PeriodOf(Today());
            ny = YearOf(now.End);
            nm = MonthOf(now.End);
            text += "確定済みの給与はありません。\r\n今日を含む期間: " + PeriodText(edited, ny, nm) + "\r\n";
        }
        // One more period is listed so the user also sees a regular period under the new closing
        // day.
        const TDateTime after = IncMonth(EncodeDate(ny, nm, 1), 1);
        text += "その次の期間: " + PeriodText(edited, YearOf(after), MonthOf(after)) + "\r\n";
        text += "未確定の給与はこの期間で計算し直されます。\r\n";
    }
    if (yearChanged) {
        if (!text.empty()) text += "\r\n";
        text += fmt::format("事業年度の開始月を{}月から{}月に変更します。\r\n", active.BeginningOfPeriod,
                            edited.BeginningOfPeriod);
        text += "今日を含む事業年度: " + BusinessYearText(active, Today()) + " → " + BusinessYearText(edited, Today()) +
                "\r\n";
        text += "確定済みの給与は変わりません。未確定の給与の年間平均所定労働時間は新しい事業年度で計算されます。\r\n";
    }
    return text + "\r\n変更してよろしいですか？";
}

bool SaveActiveCalcSetting(QWidget* parent, const TCalcSetting& edited) {
    TAppData* data = AppData();
    // Without application data nothing is checked or saved.
    if (!data) return false;
    // The file first: the program works on rules that are stored, and starts again only on saved ones.
    TCalcSetting saved;
    // saved is the copy that PreparePeriodRuleChange may change, so the edited rule set passed in
    // stays untouched.
    saved.Assign(edited);
    std::string periodChange;
    try {
        periodChange = PreparePeriodRuleChange(*data, saved);
    } catch (const std::exception& e) {
        ShowErrorMessage(parent, ErrorText(e));
        return false;
    }
    if (!periodChange.empty() && !Ask(parent, Q(periodChange))) return false;
    // The restart is decided against the active setting before ReplaceCalcSetting overwrites it
    // below; decided afterwards, saved would be compared with itself.
    const bool restart = !saved.IsSameBaseRules(data->Setting());
    // A negative result is a failed save; its message is shown and the active setting in memory is
    // not replaced.
    if (data->SaveCalcSetting(saved) < 0) {
        ShowErrorMessage(parent, Q(data->LastError()));
        return false;
    }
    data->ReplaceCalcSetting(saved);
    if (restart) {
        Inform(parent, RestartForBaseRulesMessage);
        // Without a main window link the saved rules are already active, but the program does not
        // start again.
        if (TMainWindowLink* link = MainWindowLink()) link->RestartApplication();
    }
    return true;
}

bool EditCalcSetting(QWidget* parent, TCalcSettingMode mode) {
    // The editor works on its own copy; the active rule set stays as it is until the copy is saved.
    TCalcSetting active;
    active.Assign(ActiveCalcSetting());
    auto* editor = Screens().Get<TCalcSettingEditor>();
    editor->SetMode(mode);
    editor->SetSetting(active);
    // Cancel returns false before anything is saved.
    if (!editor->Execute()) return false;
    return SaveActiveCalcSetting(parent, editor->Setting());
}
