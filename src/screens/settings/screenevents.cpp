/*
 * Installs event filters that hand a widget's events to a function, and uses them so the wheel
 * over a scroll box's viewport, or over any extra widget given, moves its vertical bar by a third
 * of the wheel's angle.
 */
#include "screens/settings/screenevents.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

class TEventWatch : public QObject {
public:
    TEventWatch(QObject* watched, std::function<bool(QEvent*)> onEvent, QObject* context)
        : QObject(watched), FOnEvent(std::move(onEvent)), FContext(context), FHasContext(context != nullptr) {}
    bool eventFilter(QObject*, QEvent* event) override {
        // A widget's destruction clears the guards before it deletes its children.
        if (FHasContext && !FContext) return false;
        return FOnEvent(event);
    }

private:
    std::function<bool(QEvent*)> FOnEvent;
    QPointer<QObject> FContext;
    bool FHasContext;
};

} // namespace

void WatchEvents(QObject* watched, std::function<bool(QEvent* event)> onEvent, QObject* context) {
    watched->installEventFilter(new TEventWatch(watched, std::move(onEvent), context));
}

void ScrollByWheelThird(QScrollArea* box, std::initializer_list<QWidget*> alsoOver) {
    const auto scroll = [box](QEvent* event) {
        if (event->type() != QEvent::Wheel) return false;
        QScrollBar* bar = box->verticalScrollBar();
        // A notch of 120 moves the bar by 40; turning away gives a positive y and so scrolls up.
        bar->setValue(bar->value() - static_cast<QWheelEvent*>(event)->angleDelta().y() / 3);
        return true;
    };
    WatchEvents(box->viewport(), scroll);
    for (QWidget* w : alsoOver)
        WatchEvents(w, scroll);
}
