/*
 * A clickable widget shows a caption with up to four pictures on its sides, and each side can have
 * its own click handler. The constructor makes four hidden picture labels and a caption label that
 * let the mouse through to the button; LayoutParts places them whenever pictures, caption
 * visibility or size change. Pictures come from an image list by index or as given pixmaps, and a
 * linked action supplies the caption, tooltip, enabled state and picture. A left release runs the
 * side's handler, opens the drop-down menu or clicks. Setting a button down releases the others
 * with its group index among the same parent's direct children.
 */
#include "controls/imagebutton.h"

#include "controls/imagelist.h"

#include <QAction>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kPictureMargin = 2;

// Slot i of the labels, indexes and glyphs is side i + 1, in the order left, right, top, bottom.
const char* const kLabelNames[4] = {"FLeftImage", "FRightImage", "FTopImage", "FBottomImage"};

} // namespace

TVTImageButton::TVTImageButton(QWidget* parent) : QWidget(parent) {
    // Reached by the Tab key, not taken by a click: a click on a tool button leaves the focus in the grid.
    setFocusPolicy(Qt::TabFocus);
    for (size_t i = 0; i < 4; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(kLabelNames[i]);
        label->setAlignment(Qt::AlignCenter);
        label->setContentsMargins(kPictureMargin, kPictureMargin, kPictureMargin, kPictureMargin);
        // Mouse events pass through the labels, so the button gets them and PartAt finds the side
        // by geometry.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->hide();
        FImageLabels[i] = label;
    }
    FCaptionLabel = new QLabel(this);
    FCaptionLabel->setObjectName("FCaptionLabel");
    FCaptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FCaptionLabel->setContentsMargins(2, 0, 0, 2);
    FCaptionLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_Hover);
    resize(200, 44);
}

// ---------------------------------------------------------------------------------------------
// Caption and colours

QString TVTImageButton::Caption() const {
    return FCaptionLabel->text();
}

int TVTImageButton::CaptionWidth() const {
    const QMargins m = FCaptionLabel->contentsMargins();
    // The caption text's advance plus the label's left and right margins (2 and 0 as set in the
    // constructor).
    return FCaptionLabel->fontMetrics().horizontalAdvance(Caption()) + m.left() + m.right();
}
void TVTImageButton::SetCaption(const QString& ACaption) {
    FCaptionLabel->setText(ACaption);
}

Qt::Alignment TVTImageButton::Alignment() const {
    return FCaptionLabel->alignment() & Qt::AlignHorizontal_Mask;
}
void TVTImageButton::SetAlignment(Qt::Alignment AAlignment) {
    // Only the horizontal flags are kept; the caption is always centred vertically.
    FCaptionLabel->setAlignment((AAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
}

void TVTImageButton::SetFontColor(const QColor& AColor) {
    QPalette pal = FCaptionLabel->palette();
    pal.setColor(QPalette::WindowText, AColor);
    FCaptionLabel->setPalette(pal);
}

void TVTImageButton::SetShowCaption(bool AValue) {
    FShowCaption = AValue;
    LayoutParts();
}

void TVTImageButton::SetColor(const QColor& AColor) {
    FColor = AColor;
    update();
}
void TVTImageButton::SetFocusColor(const QColor& AColor) {
    FFocusColor = AColor;
    update();
}
void TVTImageButton::SetDownColor(const QColor& AColor) {
    FDownColor = AColor;
    update();
}

QColor TVTImageButton::CurrentColor() const {
    // The down colour wins. The hover or focus colour applies only while the button is up.
    // Otherwise FColor is used, and when it is invalid paintEvent fills nothing.
    if (FDown && FDownColor.isValid()) return FDownColor;
    if ((FHover || hasFocus()) && !FDown && FFocusColor.isValid()) return FFocusColor;
    return FColor;
}

void TVTImageButton::paintEvent(QPaintEvent*) {
    const QColor c = CurrentColor();
    QPainter painter(this);
    if (c.isValid()) painter.fillRect(rect(), c);
    // The keyboard's focus shows as a frame as well: the hover colour alone cannot tell it from the mouse.
    if (hasFocus()) {
        QPen pen(palette().color(QPalette::Highlight));
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        // Inset so the dotted frame lies one pixel inside the edges.
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void TVTImageButton::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // A repaint is needed because CurrentColor depends on hasFocus.
    update();
}

void TVTImageButton::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

// Space or Enter clicks the focused button (its drop-down menu opens where the whole button drops it); the arrow
// keys move the focus to the previous or next control, as through a menu.
void TVTImageButton::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // The keypad modifier is ignored, so keypad Enter counts as a plain key.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        if (!isEnabled()) return;
        if (FDropdownMenu && FDropdownPos == dpFull) {
            FDropdownMenu->popup(mapToGlobal(rect().bottomLeft() + QPoint(0, 1)));
        } else if (OnClick || FAction) {
            Click();
        } else {
            // With no handler and no action the key is ignored, so it goes on to the parent.
            event->ignore();
        }
        return;
    }
    if (plain && (key == Qt::Key_Down || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Left)) {
        // Down and Right move forward; Up and Left move back.
        focusNextPrevChild(key == Qt::Key_Down || key == Qt::Key_Right);
        return;
    }
    QWidget::keyPressEvent(event);
}

void TVTImageButton::enterEvent(QEnterEvent* event) {
    FHover = true;
    update();
    QWidget::enterEvent(event);
}

void TVTImageButton::leaveEvent(QEvent* event) {
    FHover = false;
    update();
    QWidget::leaveEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Group and down state

void TVTImageButton::SetGroupIndex(int AValue) {
    FGroupIndex = AValue;
    // A button outside any group (index 0) cannot be down; a down button joining a group releases
    // the others in it.
    if (FGroupIndex == 0) FDown = false;
    if (FDown) ReleaseGroup();
    update();
}

void TVTImageButton::SetDown(bool AValue) {
    // Group index 0 forces the button up.
    const bool down = AValue && FGroupIndex != 0;
    if (down == FDown) return;
    FDown = down;
    if (FDown) ReleaseGroup();
    update();
}

void TVTImageButton::ReleaseGroup() {
    if (!parentWidget()) return;
    // Other buttons are released by setting their flag directly, without SetDown, and only among
    // the same parent's direct children.
    for (TVTImageButton* other : parentWidget()->findChildren<TVTImageButton*>(Qt::FindDirectChildrenOnly))
        if (other != this && other->FGroupIndex == FGroupIndex && other->FDown) {
            other->FDown = false;
            other->update();
        }
}

// ---------------------------------------------------------------------------------------------
// Pictures and layout

void TVTImageButton::SetImages(const TImageList* AImages) {
    FImages = AImages;
    RefreshPictures();
}

void TVTImageButton::SetByIndex(int ASide, int AIndex) {
    // Sides outside left..bottom are ignored; the side minus one is the slot.
    if (ASide < isLeft || ASide > isBottom) return;
    FIndexes[size_t(ASide - 1)] = AIndex;
    RefreshPictures();
}

void TVTImageButton::SetPicture(TVTImageSide ASide, const QPixmap& APicture) {
    // Index -1 marks a given picture, which RefreshPictures does not reload from the list.
    FIndexes[size_t(ASide - 1)] = -1;
    FGlyphs[size_t(ASide - 1)] = APicture;
    LayoutParts();
}

void TVTImageButton::RefreshPictures() {
    for (size_t i = 0; i < 4; ++i) {
        // Indexed slots reload at the widget's device pixel ratio, and get an empty pixmap when
        // there is no list.
        if (FIndexes[i] >= 0)
            FGlyphs[i] = FImages ? FImages->Pixmap(FIndexes[i], devicePixelRatioF()) : QPixmap();
        else if (i < 2 && !FImages)
            FGlyphs[i] = QPixmap(); // a missing list clears the left and right pictures
    }
    LayoutParts();
}

void TVTImageButton::LayoutParts() {
    const int w = width(), h = height();
    const auto has = [this](size_t i) { return !FGlyphs[i].isNull(); };
    // Top and bottom pictures are as high as the button is wide, within half the height each.
    const int topH = has(2) ? std::min(w, h / 2) : 0;
    const int bottomH = has(3) ? std::min(w, h / 2) : 0;
    const int midH = std::max(0, h - topH - bottomH);
    const int leftW = has(0) ? std::min(midH, w) : 0;
    const int rightW = has(1) ? std::min(midH, std::max(0, w - leftW)) : 0;
    const QRect rects[4] = {QRect(0, topH, leftW, midH), QRect(w - rightW, topH, rightW, midH), QRect(0, 0, w, topH),
                            QRect(0, h - bottomH, w, bottomH)};
    for (size_t i = 0; i < 4; ++i) {
        FImageLabels[i]->setGeometry(rects[i]);
        FImageLabels[i]->setPixmap(FGlyphs[i]);
        FImageLabels[i]->setVisible(has(i));
    }
    FCaptionLabel->setGeometry(leftW, topH, std::max(0, w - leftW - rightW), midH);
    // The caption is placed even when hidden, so showing it needs no new layout.
    FCaptionLabel->setVisible(FShowCaption);
}

void TVTImageButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutParts();
}

void TVTImageButton::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A change of enabled state drops the hover colour until the mouse enters again.
    if (event->type() == QEvent::EnabledChange) FHover = false;
}

// ---------------------------------------------------------------------------------------------
// Clicks

int TVTImageButton::PartAt(const QPoint& APos) const {
    // Returns the side number (1 to 4) of the visible picture under the point, or 0 for the
    // caption area; labels are tested in slot order.
    for (size_t i = 0; i < 4; ++i)
        if (FImageLabels[i]->isVisible() && FImageLabels[i]->geometry().contains(APos)) return int(i) + 1;
    return 0;
}

void TVTImageButton::mousePressEvent(QMouseEvent* event) {
    // Only a left press arms the click; the release checks it.
    FPressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TVTImageButton::mouseReleaseEvent(QMouseEvent* event) {
    const bool pressed = FPressed;
    FPressed = false;
    // A release outside the button cancels the click.
    if (!pressed || event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    const int part = PartAt(event->position().toPoint());
    const std::function<void()>* handlers[4] = {&OnLeftClick, &OnRightClick, &OnTopClick, &OnBottomClick};
    // A side's own handler takes precedence over both the drop-down menu and the click.
    if (part > 0 && *handlers[part - 1]) {
        (*handlers[part - 1])();
        return;
    }
    if (FDropdownMenu && FDropdownPos != dpNone) {
        // Maps the part number to a position. Part 0 maps to dpNone, which never matches here
        // because dpNone is excluded above.
        const TVTDropdownPos partPos[5] = {dpNone, dpLeft, dpRight, dpTop, dpBottom};
        if (FDropdownPos == dpFull || partPos[part] == FDropdownPos) {
            // With dpFull the menu opens under the whole button; otherwise it opens under the
            // picture that was released on.
            const QRect area = FDropdownPos == dpFull ? rect() : FImageLabels[size_t(part - 1)]->geometry();
            FDropdownMenu->popup(mapToGlobal(area.bottomLeft() + QPoint(0, 1)));
            return;
        }
    }
    Click();
}

void TVTImageButton::Click() {
    // OnClick or the action may destroy the button, so Clicked is emitted only if it still exists.
    QPointer<TVTImageButton> self(this);
    // Only a positive group index makes a click set the button down.
    if (FGroupIndex > 0) SetDown(true);
    if (OnClick)
        OnClick();
    else if (FAction)
        FAction->trigger();
    if (self) emit Clicked();
}

void TVTImageButton::SetDropdownMenu(QMenu* AMenu) {
    FDropdownMenu = AMenu;
}

// ---------------------------------------------------------------------------------------------
// Linked action

void TVTImageButton::SetAction(QAction* AAction) {
    // Drops every connection from the previous action to this button, so its changes no longer
    // apply.
    if (FAction) disconnect(FAction, nullptr, this, nullptr);
    FAction = AAction;
    if (!FAction) return;
    connect(FAction, &QAction::changed, this, &TVTImageButton::UpdateFromAction);
    UpdateFromAction();
}

void TVTImageButton::UpdateFromAction() {
    if (!FAction) return;
    SetCaption(FAction->text());
    setToolTip(FAction->toolTip());
    setWhatsThis(FAction->whatsThis());
    setEnabled(FAction->isEnabled());
    // A dynamic ImageIndex property on the action takes precedence over its icon. The icon is
    // drawn at the image list's size, or 18x18 without a list.
    const QVariant index = FAction->property("ImageIndex");
    if (index.isValid())
        SetByIndex(isLeft, index.toInt());
    else if (!FAction->icon().isNull())
        SetPicture(isLeft, FAction->icon().pixmap(FImages ? FImages->Size() : QSize(18, 18), devicePixelRatioF()));
    emit ActionChanged();
}
