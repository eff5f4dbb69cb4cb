/*
 * Hooks the navigation's calendar request to the registered calendar screen, which switches to the
 * month or year view and shows itself in the work area.
 */
#include "screens/calendar/calendarscreens.h"

#include <QPointer>

#include "app/navigation.h"
#include "app/screenregistry.h"
#include "screens/calendar/formcalendar.h"

void ConnectCalendarScreens(TNavigation& navigation, QWidget* workArea) {
    // The QPointer turns null if the work area is deleted before a request comes.
    QPointer<QWidget> area = workArea;
    navigation.OnShowCalendar = [area](bool yearView) {
        auto* calendar = Screens().Get<TFormCalendar>();
        calendar->SetViewMode(yearView ? vmYear : vmMonth);
        calendar->ShowTo(area);
    };
}
