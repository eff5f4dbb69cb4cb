#include "screens/calendar/calendareditactions.h"

#include <fmt/format.h>

#include "app/errorreport.h"
#include "app/qtext.h"
#include "app/questions.h"
#include "app/screenregistry.h"
#include "domain/holidays.h"
#include "screens/calendar/calendaritemeditor.h"
#include "screens/calendar/holidayfilldialog.h"
#include "store/appdata.h"

namespace {

bool SaveOne(TAppData& data, TCalendarItem& day, QWidget* parent) {
    std::vector<TCalendarItem> days{day};
    return SaveCalendarDays(data, days, parent) > 0;
}

void InformSaved(int count, QWidget* parent, const std::function<void()>& onSaved) {
    if (count <= 0) return;
    if (onSaved) onSaved();
    Inform(parent, Q(fmt::format("{}件のデータを保存しました", count)));
}

} // namespace

int SaveCalendarDays(TAppData& data, std::vector<TCalendarItem>& days, QWidget* parent) {
    try {
        return SaveCalendarDays(data, days);
    } catch (const std::exception& e) {
        ShowErrorMessage(parent, Q(e.what()));
        return -1;
    }
}

bool EditCalendarDay(TAppData& data, const TCalendar& calendar, TDateTime date, QWidget* parent) {
    TCalendarItem day = CalendarDayOf(calendar, date, data.Setting());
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
    TCalendarItem model(templateDate);
    model.BusinessKind = bkScheduledHoliday;
    model.RegularMinutes = setting.RegularMinutes;
    auto* editor = Screens().Get<TRepeatCalendarItemEditor>();
    editor->ViewMode = viewMode;
    editor->Year = year;
    editor->Month = viewMode == vmYear ? 0 : month;
    editor->ClosingDay = setting.ClosingDay;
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
    for (const THolidayChange& change : dialog->Changes())
        days.push_back(change.After);
    dialog->SetPlan(QString(), {}, nullptr, nullptr);
    if (!confirmed) return 0;
    const int saved = SaveCalendarDays(data, days, parent);
    InformSaved(saved, parent, onSaved);
    return saved;
}
