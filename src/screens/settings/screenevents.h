#pragma once
// Event helpers of the home and settings screens: the wheel over their scroll box (and over the grids in it)
// scrolls it by a third of the wheel's distance, and a function can watch a widget's events.

#include <QEvent>
#include <QObject>
#include <functional>
#include <initializer_list>

class QScrollArea;
class QWidget;

void ScrollByWheelThird(QScrollArea* box, std::initializer_list<QWidget*> alsoOver = {});

// Hands the widget's events to onEvent first (true: the event is handled and goes no further) for as long as
// the widget lives and, when given, the context (the screen whose members onEvent uses) is not being destroyed.
void WatchEvents(QObject* watched, std::function<bool(QEvent* event)> onEvent, QObject* context = nullptr);
