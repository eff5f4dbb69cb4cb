/*
 * Draws the colour square and turns clicks and keys into its callbacks. paintEvent fills the
 * square with FColor and frames it. The hover flag from the enter and leave events, or keyboard
 * focus, thickens the frame. A left-button release inside the square goes to OnCaptionClick when
 * it lands on the caption text, and to OnClick otherwise. Space and Return call only OnClick.
 */
#include "screens/settings/colorsquare.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "app/appglobals.h"
#include "app/color.h"
#include "app/styles.h"

TColorSquare::TColorSquare(const QString& name, QWidget* parent, const QString& caption) : QFrame(parent) {
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Without a caption no label is made, so FCaption stays null. SetTextColor then only stores
    // the colour, and caption clicks never happen.
    if (caption.isEmpty()) {
        setFixedSize(44, 24);
        return;
    }
    setFixedSize(110, 28);
    FCaption = new QLabel(caption, this);
    FCaption->setAlignment(Qt::AlignCenter);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 3, 4, 3);
    layout->addWidget(FCaption);
}

void TColorSquare::SetColor(const QColor& color) {
    FColor = color;
    update();
}

void TColorSquare::SetTextColor(const QColor& color) {
    FTextColor = color;
    if (FCaption) FCaption->setStyleSheet(QString("color: %1;").arg(color.name()));
}

void TColorSquare::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), FColor);
    const TKestDriverStyle* style = KestDriverStyle();
    const bool marked = FHover || hasFocus();
    const int width = marked ? 2 : 1;
    // When no style is available, a fixed light blue frames the marked square.
    const QColor frame = marked ? (style ? ToQColor(style->FSubMenuFocusColor) : QColor(0x87, 0xCE, 0xFA)) : Qt::black;
    p.setPen(QPen(frame, width));
    p.setBrush(Qt::NoBrush);
    // A pen is centred on the path, so insetting by half its width keeps the whole frame inside
    // the widget. With width 2, the 44×24 rectangle is drawn at (1,1) with size 42×22.
    p.drawRect(QRectF(rect()).adjusted(width / 2.0, width / 2.0, -width / 2.0, -width / 2.0));
}

void TColorSquare::enterEvent(QEnterEvent* event) {
    FHover = true;
    update();
    QFrame::enterEvent(event);
}

void TColorSquare::leaveEvent(QEvent* event) {
    FHover = false;
    update();
    QFrame::leaveEvent(event);
}

void TColorSquare::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // The release must be a left-button release inside the square, so pressing and then dragging
    // off the square cancels the click.
    if (event->button() != Qt::LeftButton || !rect().contains(pos)) return;
    // This needs a caption, a handler and a hit within the padded text. A click anywhere else in a
    // captioned square falls through to OnClick.
    if (FCaption && OnCaptionClick && CaptionTextRect().contains(pos)) {
        OnCaptionClick();
        return;
    }
    if (OnClick) OnClick();
}

// The caption's own text with a little room around it: a click there chooses the text colour, a click on the
// rest of the square the background.
QRect TColorSquare::CaptionTextRect() const {
    const QFontMetrics metrics = FCaption->fontMetrics();
    QRect r(0, 0, metrics.horizontalAdvance(FCaption->text()), metrics.height());
    r.moveCenter(FCaption->geometry().center());
    return r.adjusted(-4, -3, 4, 3);
}

void TColorSquare::keyPressEvent(QKeyEvent* event) {
    // The keys never reach OnCaptionClick, so a caption's text colour can be chosen only with the
    // mouse.
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) && OnClick) {
        OnClick();
        return;
    }
    QFrame::keyPressEvent(event);
}
