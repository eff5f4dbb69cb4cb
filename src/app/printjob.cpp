#include "app/printjob.h"

#include <QGuiApplication>
#include <QPicture>
#include <QPrinter>
#include <QScreen>
#include <cmath>
#include <stdexcept>

TPrintJob::TPrintJob(QPrinter& printer, const QString& title) : FPrinter(printer) {
    FPrinter.setDocName(title);
    if (!FPainter.begin(&FPrinter)) throw std::runtime_error("印刷を開始できませんでした");
}

TPrintJob::~TPrintJob() {
    if (FPainter.isActive()) FPainter.end();
}

void TPrintJob::NewPage() {
    if (!FPrinter.newPage()) throw std::runtime_error("印刷を続けられませんでした");
}

QRect TPrintJob::PageRect() const {
    return QRect(QPoint(0, 0), FPrinter.pageRect(QPrinter::DevicePixel).size().toSize());
}

int TPrintJob::MmX(double mm) const {
    return MmToDevice(mm, FPrinter.logicalDpiX());
}
int TPrintJob::MmY(double mm) const {
    return MmToDevice(mm, FPrinter.logicalDpiY());
}

int MmToDevice(double mm, int dpi) {
    return int(std::nearbyint(mm * dpi / 25.4));
}

namespace {

qreal ScreenDpi() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

} // namespace

void PrintPicturePages(QPrinter& printer, const QString& title, const QFont& font,
                       const std::function<void(QPicture&, double paperFactor)>& prepare,
                       const std::function<bool(QPainter&, int)>& drawPage,
                       const std::function<QRect(const QRect&)>& target) {
    TPrintJob job(printer, title);
    const QRect page = job.PageRect();
    // The page picture is drawn in screen pixels and stretched onto the printer's page.
    const int pictureWidth = int(std::lround(page.width() * ScreenDpi() / printer.resolution()));
    const int pictureHeight = int(std::lround(double(page.height()) / page.width() * pictureWidth));
    QPicture picture;
    picture.setBoundingRect(QRect(0, 0, pictureWidth, pictureHeight));
    // A point of the picture's text is this many points on paper: the page is stretched into the margins.
    prepare(picture, double(target(page).width()) / page.width() * picture.logicalDpiX() / ScreenDpi());

    for (int index = 0;; ++index) {
        QPainter canvas(&picture);
        canvas.setFont(font);
        const bool last = drawPage(canvas, index);
        canvas.end();
        const QRect area = target(page);
        job.Painter().save();
        job.Painter().translate(area.topLeft());
        // Playing a picture on a device scales it by the device's resolution over the picture's; that is
        // taken back out so the page fills exactly the target rectangle.
        job.Painter().scale(double(area.width()) / pictureWidth * picture.logicalDpiX() / printer.logicalDpiX(),
                            double(area.height()) / pictureHeight * picture.logicalDpiY() / printer.logicalDpiY());
        job.Painter().drawPicture(0, 0, picture);
        job.Painter().restore();
        if (last) break;
        job.NewPage();
    }
}
