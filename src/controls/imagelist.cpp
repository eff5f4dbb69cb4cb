/*
 * Keeps the pictures as icons in a vector and hands them out by number; each lookup checks the
 * number first and yields a null icon or pixmap, or draws nothing, when it is out of range.
 */
#include "controls/imagelist.h"

#include <QPainter>

int TImageList::Add(const QIcon& AIcon) {
    FIcons.push_back(AIcon);
    return Count() - 1;
}

QIcon TImageList::Icon(int AIndex) const { return IsValidIndex(AIndex) ? FIcons[size_t(AIndex)] : QIcon(); }

QPixmap TImageList::Pixmap(int AIndex, qreal ADevicePixelRatio) const {
    if (!IsValidIndex(AIndex)) return {};
    return FIcons[size_t(AIndex)].pixmap(Size(), ADevicePixelRatio);
}

void TImageList::Draw(QPainter* APainter, int AX, int AY, int AIndex) const {
    if (!IsValidIndex(AIndex)) return;
    FIcons[size_t(AIndex)].paint(APainter, QRect(AX, AY, FWidth, FHeight));
}
