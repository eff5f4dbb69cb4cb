#pragma once
// The pictures of the attendance service's screens: its logo (with the greyed look of an unlinked service) and
// the refresh picture.

#include <QPixmap>

class QLabel;
class QWidget;

QPixmap TaldorLogo(int size, bool greyed = false);
// The logo (ImageTaldor) with its greyed look lying over it (ImageTaldorOverlay, shown while unlinked).
QLabel* TaldorLogoWithOverlay(QWidget* parent, QLabel*& overlay);
QPixmap RefreshPicture(int size);
