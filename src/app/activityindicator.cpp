/*
 * Draws twelve dots on a ring whose radius follows the widget's size, fixed at 64×64 here; while
 * the timer runs, each 80 ms timeout advances the step by one and repaints, so the darkest dot
 * circles. SetAnimate only starts or stops that timer.
 */
#include "app/activityindicator.h"

#include <QPainter>
#include <cmath>

namespace {
constexpr int kDots = 12;
}

TActivityIndicator::TActivityIndicator(QWidget* parent) : QWidget(parent) {
    setFixedSize(64, 64);
    setAttribute(Qt::WA_TranslucentBackground);
    FTimer.setInterval(80);
    connect(&FTimer, &QTimer::timeout, this, [this] {
        FStep = (FStep + 1) % kDots;
        update();
    });
}

void TActivityIndicator::SetAnimate(bool animate) {
    if (animate)
        FTimer.start();
    else
        FTimer.stop();
}

void TActivityIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    const double radius = std::min(width(), height()) / 2.0 - 6;
    QColor ink = palette().color(QPalette::Highlight);
    for (int i = 0; i < kDots; ++i) {
        // The newest dot is the darkest; the trail fades behind it.
        const int age = (FStep - i + kDots) % kDots;
        // The alpha runs from 1.0 at age 0 down to 1/12 at age 11, so every dot stays faintly
        // visible.
        ink.setAlphaF(1.0 - age / double(kDots));
        painter.setBrush(ink);
        painter.setPen(Qt::NoPen);
        const double angle = 2 * M_PI * i / kDots;
        painter.drawEllipse(QPointF(radius * std::cos(angle), radius * std::sin(angle)), 4.5, 4.5);
    }
}
