#pragma once
// TPrintJob: one printed document on a printer or into a PDF file (QPrinter::PdfFormat). It begins the
// document when made and ends it however the printing ends. Screens with a free layout (payslips) draw
// straight on its painter, placing things in millimetres with MmToDevice.

#include <QFont>
#include <QPainter>
#include <QRect>
#include <QString>
#include <functional>

class QPicture;
class QPrinter;

class TPrintJob {
public:
    // Begins the document titled title; fails with "印刷を開始できませんでした" when the printer refuses.
    TPrintJob(QPrinter& printer, const QString& title);
    ~TPrintJob();
    TPrintJob(const TPrintJob&) = delete;
    TPrintJob& operator=(const TPrintJob&) = delete;

    QPainter& Painter() { return FPainter; }
    QPrinter& Printer() { return FPrinter; }
    void NewPage();
    // The page in printer pixels (the printable area, origin at its top left).
    QRect PageRect() const;
    // Printer pixels of a length in millimetres, across and down.
    int MmX(double mm) const;
    int MmY(double mm) const;

private:
    QPrinter& FPrinter;
    QPainter FPainter;
};

// Device pixels of a length in millimetres at a resolution in dots per inch.
int MmToDevice(double mm, int dpi);

// The print frame of the screens: a document whose pages are drawn on a picture in screen pixels and each
// stretched onto the part of the printer's page that target gives (from the printable area). prepare lays the
// pages out on the picture, told how large a point of the picture's text comes out on paper (paperFactor: the
// page is stretched into the print margins); drawPage draws page index with the font and returns true on the
// last page.
void PrintPicturePages(QPrinter& printer, const QString& title, const QFont& font,
                       const std::function<void(QPicture&, double paperFactor)>& prepare,
                       const std::function<bool(QPainter&, int)>& drawPage,
                       const std::function<QRect(const QRect&)>& target);
