#pragma once
// A list of pictures of one size, addressed by number: the image lists of the grid, the buttons and the
// tool bar. Pictures are kept as icons so that they stay crisp on high-density screens and in print.

#include <QIcon>
#include <QPixmap>
#include <vector>

class QPainter;

class TImageList {
public:
    TImageList(int AWidth, int AHeight) : FWidth(AWidth), FHeight(AHeight) {}

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    QSize Size() const { return {FWidth, FHeight}; }
    int Count() const { return int(FIcons.size()); }
    bool IsValidIndex(int AIndex) const { return AIndex >= 0 && AIndex < Count(); }

    // Appends a picture and returns its number.
    int Add(const QIcon& AIcon);
    int Add(const QPixmap& APixmap) { return Add(QIcon(APixmap)); }
    void Clear() { FIcons.clear(); }

    // The picture AIndex at the list's size (null for an invalid number).
    QIcon Icon(int AIndex) const;
    QPixmap Pixmap(int AIndex, qreal ADevicePixelRatio = 1.0) const;
    // Draws picture AIndex with its top-left corner at (AX, AY); nothing for an invalid number.
    void Draw(QPainter* APainter, int AX, int AY, int AIndex) const;

private:
    int FWidth;
    int FHeight;
    std::vector<QIcon> FIcons;
};
