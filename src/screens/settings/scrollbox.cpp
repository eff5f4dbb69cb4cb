/*
 * Makes the wheel over a scroll box's viewport move its vertical bar by a third of the wheel's
 * angle and swallow the event; the box owns the filter.
 */
#include "screens/settings/scrollbox.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

class TWheelThird : public QObject {
public:
    explicit TWheelThird(QScrollArea* box) : QObject(box), FBox(box) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Wheel) return false;
        QScrollBar* bar = FBox->verticalScrollBar();
        bar->setValue(bar->value() - static_cast<QWheelEvent*>(event)->angleDelta().y() / 3);
        return true;
    }

private:
    QScrollArea* FBox;
};

} // namespace

void ScrollByWheelThird(QScrollArea* box) {
    box->viewport()->installEventFilter(new TWheelThird(box));
}
