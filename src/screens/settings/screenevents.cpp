#include "screens/settings/screenevents.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

class TEventWatch : public QObject {
public:
    TEventWatch(QObject* watched, std::function<bool(QEvent*)> onEvent)
        : QObject(watched), FOnEvent(std::move(onEvent)) {}
    bool eventFilter(QObject*, QEvent* event) override { return FOnEvent(event); }

private:
    std::function<bool(QEvent*)> FOnEvent;
};

} // namespace

void WatchEvents(QObject* watched, std::function<bool(QEvent* event)> onEvent) {
    watched->installEventFilter(new TEventWatch(watched, std::move(onEvent)));
}

void ScrollByWheelThird(QScrollArea* box, std::initializer_list<QWidget*> alsoOver) {
    const auto scroll = [box](QEvent* event) {
        if (event->type() != QEvent::Wheel) return false;
        QScrollBar* bar = box->verticalScrollBar();
        bar->setValue(bar->value() - static_cast<QWheelEvent*>(event)->angleDelta().y() / 3);
        return true;
    };
    WatchEvents(box->viewport(), scroll);
    for (QWidget* w : alsoOver)
        WatchEvents(w, scroll);
}
