/*
 * Runs the calendar screen's day edits. Each public function prepares days through an editor, a
 * dialog or a direct change, then saves them through SaveCalendarDays with a parent widget. That
 * function drops unchanged days and refuses those in closed pay periods. It then asks about leave
 * cards and double statutory-holiday weeks, and passes what remains, with the leave choice, to the
 * overload taking a flag. Shared editors and dialogs have their item pointers cleared after each
 * run.
 */
#include "screens/calendar/calendareditactions.h"

#include <fmt/format.h>

#include <climits>
#include <map>

#include "app/errorreport.h"
#include "app/qtext.h"
#include "app/questions.h"
#include "app/screenregistry.h"
#include "domain/holidays.h"
#include "screens/calendar/calendaritemeditor.h"
#include "screens/calendar/holidayfilldialog.h"
#include "store/appdata.h"

namespace {

// The day is copied into a vector because the save may filter it in place. A refusal or cancel (0)
// and a failure (-1) both give false.
bool SaveOne(TAppData& data, TCalendarItem& day, QWidget* parent) {
    std::vector<TCalendarItem> days{day};
    return SaveCalendarDays(data, days, parent) > 0;
}

// Nothing happens when 0 or -1 days were saved.
void InformSaved(int count, QWidget* parent, const std::function<void()>& onSaved) {
    if (count <= 0) return;
    if (onSaved) onSaved();
    Inform(parent, Q(fmt::format("{}件のデータを保存しました", count)));
}

} // namespace

namespace {

// The date is not compared, because the caller always compares a day with the stored or default
// entry for the same date.
bool SameEntry(const TCalendarItem& a, const TCalendarItem& b) {
    return a.BusinessKind == b.BusinessKind && a.DayKind == b.DayKind && a.RegularMinutes == b.RegularMinutes &&
           a.Name == b.Name && a.Memo == b.Memo;
}

bool IsHoliday(TBusinessKind kind) { return kind == bkLegalHoliday || kind == bkScheduledHoliday; }

std::string DayText(TDateTime day) { return FormatDateTime("yyyy/MM/dd(ddd)", day); }

// Keeps the days that change something; the days of a pay period with a confirmed salary are refused with a
// message (all of them) or a question (some). False when nothing is to be saved.
bool LeaveOutClosedDays(TAppData& data, std::vector<TCalendarItem>& days, QWidget* parent) {
    std::vector<TCalendarItem> open;
    std::string closed;
    int closedCount = 0;
    for (const TCalendarItem& day : days) {
        TCalendarItem stored(day.Date);
        // A date with no stored entry is compared with the rule set's default for it, so a default
        // day submitted unchanged is dropped too.
        if (!data.LoadCalendarItem(day.Date, stored)) stored = DefaultCalendarItem(day.Date, data.Setting());
        if (SameEntry(stored, day)) continue;
        if (const int salaries = data.ClosedSalaryCount(day.Date); salaries > 0) {
            int y = 0, m = 0;
            GetSalaryMonth(day.Date, y, m, &data.Setting());
            // Only the first ten closed days are listed: with 13, the message has ten lines
            // followed by one counting the other 3.
            if (++closedCount <= 10)
                closed += fmt::format("{}  {}年{}月度 (確定済みの給与 {}件)\r\n", DayText(day.Date), y, m, salaries);
            continue;
        }
        open.push_back(day);
    }
    if (closedCount > 10) closed += fmt::format("ほか {}日\r\n", closedCount - 10);
    if (closedCount > 0) {
        const std::string why = "給与が確定済みの期間の日は変更できません。\r\n" + closed +
                                "変更するには、その月の給与の確定を取り消してください。";
        if (open.empty()) {
            Inform(parent, Q(why), TQuestionKind::Warning);
            return false;
        }
        if (!Ask(parent, Q(why + fmt::format("\r\n\r\n残りの{}日を保存しますか？", open.size())),
                 TQuestionKind::Warning))
            return false;
    }
    // From here on, days holds only the changed, open days, which is all the rest of the save
    // works on.
    days = std::move(open);
    return !days.empty();
}

// The weeks (by the rule set's first weekday) that would hold more than one statutory holiday after the save.
std::string DoubleLegalHolidayWeeks(TAppData& data, const std::vector<TCalendarItem>& days) {
    const TCalcSetting& setting = data.Setting();
    // Keyed by day number, so days come out in date order and days of the same week are adjacent.
    // This lets lastWeek skip a week already checked; a repeated date keeps its last kind.
    std::map<int, TBusinessKind> changed;
    for (const TCalendarItem& day : days)
        changed[day.Date.DayNumber()] = day.BusinessKind;
    std::string text;
    int lastWeek = INT_MIN;
    for (const auto& [dayNumber, kind] : changed) {
        // Only weeks containing a day saved as a statutory holiday are checked.
        if (kind != bkLegalHoliday) continue;
        const TDateTime day = TDateTime::FromDays(dayNumber);
        // Steps back to the week's first day: with StartOfWeek 2 and a day whose DayOfWeek is 1,
        // (1 - 2 + 7) % 7 = 6 days back.
        const TDateTime weekStart = day.AddDays(-((DayOfWeek(day) - setting.StartOfWeek + 7) % 7));
        if (weekStart.DayNumber() == lastWeek) continue;
        lastWeek = weekStart.DayNumber();
        TBusinessKindMap kinds;
        data.LoadBusinessKinds(weekStart, weekStart.AddDays(6), kinds, 0);
        int holidays = 0;
        for (auto& [d, k] : kinds) {
            // The week's stored kinds are overridden by the kinds being saved before the statutory
            // holidays are counted.
            if (auto it = changed.find(d); it != changed.end()) k = it->second;
            if (k == bkLegalHoliday) ++holidays;
        }
        if (holidays > 1)
            text += fmt::format("{}～{} の週の法定休日が{}日になります。\r\n", DayText(weekStart),
                                DayText(weekStart.AddDays(6)), holidays);
    }
    return text;
}

// The question before days become holidays while leave or absence cards are on them: はい takes the leave back
// (the day is a day off), いいえ keeps the cards; キャンセル saves nothing.
bool AskAboutLeaveCards(TAppData& data, const std::vector<TCalendarItem>& days, bool& clearLeave, QWidget* parent) {
    // Reset first, so that any false return leaves the flag off.
    clearLeave = false;
    std::vector<TDateTime> becomingHolidays;
    for (const TCalendarItem& day : days) {
        TCalendarItem stored(day.Date);
        if (!data.LoadCalendarItem(day.Date, stored)) stored = DefaultCalendarItem(day.Date, data.Setting());
        // Only days turning from a working kind into a statutory or scheduled holiday count; a
        // holiday that merely changes kind does not.
        if (IsHoliday(day.BusinessKind) && !IsHoliday(stored.BusinessKind)) becomingHolidays.push_back(day.Date);
    }
    const std::string weeks = DoubleLegalHolidayWeeks(data, days);
    const std::vector<TLeaveCard> cards = data.LoadLeaveCards(becomingHolidays);
    // Without cards, only the double-holiday warning can be asked; with no such week, the save
    // goes on without a question.
    if (cards.empty()) {
        if (weeks.empty()) return true;
        return Ask(parent,
                   Q(weeks + "法定休日は週1日です。休日労働の割増はどちらの日の勤務にも付きます。\r\n\r\n保存しますか？"),
                   TQuestionKind::Warning);
    }
    std::string list;
    // At most 15 cards are listed, followed by the count of the rest.
    for (size_t i = 0; i < cards.size() && i < 15; ++i) {
        const TLeaveCard& c = cards[i];
        list += fmt::format("{}  {} {}  {}{}\r\n", FormatDateTime("M/d(ddd)", c.Date), c.EmployeeCode, c.EmployeeName,
                            BusinessKindText(c.BusinessKind), c.DayRate < 1.0 ? " (半日)" : "");
    }
    if (cards.size() > 15) list += fmt::format("ほか {}件\r\n", cards.size() - 15);
    const std::string text =
        fmt::format("休日にする日に休暇・欠勤のタイムカードが{}件あります。\r\n", cards.size()) + list +
        "\r\nはい: 休暇・欠勤を取り消して休日にします (有給休暇は使われず、欠勤控除もなくなります)\r\n"
        "いいえ: 休暇・欠勤のまま残します\r\n" +
        (weeks.empty() ? std::string() : "\r\n" + weeks) + "\r\n休暇・欠勤を取り消しますか？";
    switch (AskYesNoCancel(parent, Q(text))) {
    case TAnswer::Yes:
        clearLeave = true;
        return true;
    case TAnswer::No:
        return true;
    // Cancel, or any other answer, saves nothing.
    default:
        return false;
    }
}

} // namespace

int SaveCalendarDays(TAppData& data, std::vector<TCalendarItem>& days, QWidget* parent) {
    if (days.empty()) return 0;
    // Closed days are left out before the leave question, so it covers only the days that will be
    // saved; an exception from the save is shown and returns -1.
    if (!LeaveOutClosedDays(data, days, parent)) return 0;
    bool clearLeave = false;
    if (!AskAboutLeaveCards(data, days, clearLeave, parent)) return 0;
    try {
        return SaveCalendarDays(data, days, clearLeave);
    } catch (const std::exception& e) {
        ShowErrorMessage(parent, Q(e.what()));
        return -1;
    }
}

bool EditCalendarDay(TAppData& data, const TCalendar& calendar, TDateTime date, QWidget* parent) {
    TCalendarItem day = CalendarDayOf(calendar, date, data.Setting());
    // The editor is a shared instance. It works on a local copy, and its pointer is cleared after
    // Execute so it does not keep this stack variable's address.
    auto* editor = Screens().Get<TCalendarItemEditor>();
    editor->SetCalendarItem(&day);
    const bool confirmed = editor->Execute();
    editor->SetCalendarItem(nullptr);
    return confirmed && SaveOne(data, day, parent);
}

bool SetCalendarBusinessKind(TAppData& data, const TCalendar& calendar, TDateTime date, TBusinessKind kind,
                             QWidget* parent) {
    TCalendarItem day = CalendarDayOf(calendar, date, data.Setting());
    if (day.BusinessKind == kind) return false;
    day.BusinessKind = kind;
    return SaveOne(data, day, parent);
}

bool SetCalendarHoliday(TAppData& data, const TCalendar& calendar, TDateTime date, bool holiday, QWidget* parent) {
    TCalendarItem day = CalendarDayOf(calendar, date, data.Setting());
    // Any day kind other than dkNormal counts as a holiday. The name is asked for in both
    // directions, and cancelling saves nothing.
    if ((day.DayKind != dkNormal) == holiday) return false;
    day.DayKind = holiday ? dkPublicHoliday : dkNormal;
    QString name = Q(day.Name);
    if (!InputText(parent, "祝日名称の入力", "祝日の名称を入力してください\r\n例)こどもの日", name)) return false;
    day.Name = name.toStdString();
    return SaveOne(data, day, parent);
}

int InputRepeatedDays(TAppData& data, TCalendarViewMode viewMode, int year, int month, TDateTime templateDate,
                      QWidget* parent, const std::function<void()>& onSaved) {
    const TCalcSetting& setting = data.Setting();
    // The template item starts as a scheduled holiday with the rule set's regular minutes. The
    // year view passes month 0, since its range ignores the month.
    TCalendarItem model(templateDate);
    model.BusinessKind = bkScheduledHoliday;
    model.RegularMinutes = setting.RegularMinutes;
    auto* editor = Screens().Get<TRepeatCalendarItemEditor>();
    editor->ViewMode = viewMode;
    editor->Year = year;
    editor->Month = viewMode == vmYear ? 0 : month;
    editor->SetCalendarItem(&model);
    const bool confirmed = editor->Execute();
    editor->SetCalendarItem(nullptr);
    if (!confirmed) return 0;
    const std::vector<TDateTime>& chosen = editor->Days();
    const std::string question = fmt::format(
        "指定した{}日分を一括で設定します。\r\n既に入力されている場合は上書きされます。\r\nよろしいですか？",
        chosen.size());
    if (!Ask(parent, Q(question), TQuestionKind::Information)) return 0;

    std::vector<TCalendarItem> days = RepeatedCalendarDays(data, chosen, model);
    const int saved = SaveCalendarDays(data, days, parent);
    InformSaved(saved, parent, onSaved);
    return saved;
}

int FillPublicHolidays(TAppData& data, TPeriod span, const QString& caption, QWidget* parent,
                       const std::function<void()>& onSaved) {
    std::vector<TPublicHoliday> holidays = PublicHolidaysBetween(span.Start, span.End);
    // An empty list is reported as a span outside PublicHolidayFirstYear to PublicHolidayLastYear.
    if (holidays.empty()) {
        Inform(parent, Q(fmt::format("祝日を設定できるのは{}年から{}年までです", PublicHolidayFirstYear,
                                     PublicHolidayLastYear)));
        return 0;
    }
    TCalendarItemMap stored;
    data.LoadCalendarItems(span.Start, span.End, stored);
    auto* dialog = Screens().Get<THolidayFillDialog>();
    dialog->SetPlan(caption, std::move(holidays), &stored, &data.Setting());
    const bool confirmed = dialog->Execute();
    std::vector<TCalendarItem> days;
    // The changes are copied out before SetPlan clears the dialog and drops its pointers to the
    // local map and the settings; if cancelled, the copy is thrown away.
    for (const THolidayChange& change : dialog->Changes())
        days.push_back(change.After);
    dialog->SetPlan(QString(), {}, nullptr, nullptr);
    if (!confirmed) return 0;
    const int saved = SaveCalendarDays(data, days, parent);
    InformSaved(saved, parent, onSaved);
    return saved;
}
