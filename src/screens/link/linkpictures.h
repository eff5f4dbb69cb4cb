#pragma once
// The pictures of the attendance service's screens: its logo (with the greyed look of an unlinked service) and
// the refresh picture.

#include <QPixmap>

QPixmap TaldorLogo(int size, bool greyed = false);
QPixmap RefreshPicture(int size);
