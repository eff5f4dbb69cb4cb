/*
 * Draws the service's logo and the refresh icon from inline SVG text into pixmaps sharp at the
 * screen's pixel ratio. The logo can be washed out with a translucent light fill.
 * TaldorLogoWithOverlay stacks a washed-out copy as a child label over the normal logo, so callers
 * switch the greyed look just by showing or hiding that child.
 */
#include "screens/link/linkpictures.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// A punch clock's face on the service's colour, with a road below it.
const char* const LogoSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 48 48">
<rect x="2" y="2" width="44" height="44" rx="10" fill="#0E7C66"/>
<rect x="11" y="8" width="26" height="26" rx="6" fill="none" stroke="#FFFFFF" stroke-width="3"/>
<path d="M24 14v7h6" fill="none" stroke="#B8F2E2" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>
<path d="M8 41h32" stroke="#FFFFFF" stroke-width="3" stroke-linecap="round" stroke-dasharray="7 4"/>
</svg>)";

const char* const RefreshSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none"
stroke="#1F3A5F" stroke-width="1.8" stroke-linecap="round" stroke-linejoin="round">
<path d="M19.5 8A8 8 0 1 0 20 14"/><path d="M20 3.5V8.5h-5"/>
</svg>)";

// The backing pixmap is size times ratio physical pixels with the ratio set on it, so it paints as
// size logical pixels. For example, size 64 at ratio 2 gives a 128×128 backing. Without an
// application object the ratio is 1.
QPixmap Render(const char* svg, int size) {
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // The transparent fill keeps every area the SVG leaves unpainted see-through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // The SVG's viewBox is scaled into the size×size logical square.
    QSvgRenderer(QByteArray(svg)).render(&painter, QRectF(0, 0, size, size));
    return pixmap;
}

} // namespace

QPixmap TaldorLogo(int size, bool greyed) {
    QPixmap logo = Render(LogoSvg, size);
    if (greyed) {
        QPainter painter(&logo);
        // SourceAtop paints only where the logo already has pixels, so transparent areas stay
        // transparent. Alpha 200 of 255 leaves the logo faintly visible under the light grey.
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter.fillRect(QRectF(0, 0, size, size), QColor(235, 235, 235, 200));
    }
    return logo;
}

QPixmap RefreshPicture(int size) {
    return Render(RefreshSvg, size);
}

QLabel* TaldorLogoWithOverlay(QWidget* parent, QLabel*& overlay) {
    auto* logo = new QLabel(parent);
    logo->setObjectName("ImageTaldor");
    logo->setPixmap(TaldorLogo(64));
    logo->setFixedSize(64, 64);
    // As a child placed at 0,0 with the same 64×64 size, the overlay covers the logo exactly and
    // moves with it.
    overlay = new QLabel(logo);
    overlay->setObjectName("ImageTaldorOverlay");
    overlay->setPixmap(TaldorLogo(64, true));
    overlay->setGeometry(0, 0, 64, 64);
    return logo;
}
