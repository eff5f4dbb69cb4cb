#include "app/printjob.h"

#include <QPrinter>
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
