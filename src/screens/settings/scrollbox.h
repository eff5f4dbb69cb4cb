#pragma once
// The scroll box of the home and settings screens: the mouse wheel scrolls it by a third of the wheel's
// distance, wherever over its content the wheel turns.

class QScrollArea;

void ScrollByWheelThird(QScrollArea* box);
