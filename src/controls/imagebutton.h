#pragma once
// TVTImageButton: the flat button of every menu entry, tool button, choice button and month switcher.
// A coloured panel with up to four side pictures and a caption; one of a group of mutually exclusive
// buttons (group index above 0); separate reactions to clicks on its pictures; an optional drop-down menu.

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

class QAction;
class QLabel;
#include <QMenu>
class TImageList;

enum TVTDropdownPos { dpNone, dpFull, dpLeft, dpRight, dpTop, dpBottom };
// Sides of the pictures, numbered as SetByIndex takes them.
enum TVTImageSide { isLeft = 1, isRight = 2, isTop = 3, isBottom = 4 };

class TVTImageButton : public QWidget {
    Q_OBJECT
public:
    explicit TVTImageButton(QWidget* parent = nullptr);

    // Events: a click on a picture raises that picture's event when set; otherwise the button's click
    // (OnClick, or the linked action when there is no OnClick).
    std::function<void()> OnClick;
    std::function<void()> OnLeftClick;
    std::function<void()> OnRightClick;
    std::function<void()> OnTopClick;
    std::function<void()> OnBottomClick;

    QString Caption() const;
    void SetCaption(const QString& ACaption);
    Qt::Alignment Alignment() const;
    void SetAlignment(Qt::Alignment AAlignment); // horizontal alignment of the caption
    void SetFontColor(const QColor& AColor);     // caption colour
    QLabel* CaptionLabel() const { return FCaptionLabel; }
    // The caption's text width plus the caption's left and right margins (a tool button is this wide
    // plus the bar's height, the room of its square left picture).
    int CaptionWidth() const;
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool AValue);

    // Background: own colour (invalid: the parent's shows through), hover and down colours (invalid: none).
    QColor Color() const { return FColor; }
    void SetColor(const QColor& AColor);
    QColor FocusColor() const { return FFocusColor; }
    void SetFocusColor(const QColor& AColor);
    QColor DownColor() const { return FDownColor; }
    void SetDownColor(const QColor& AColor);
    // The colour painted now (invalid when the parent's shows through).
    QColor CurrentColor() const;

    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int AValue);
    bool Down() const { return FDown; }
    void SetDown(bool AValue); // stays up with group index 0; going down puts the group's others up

    QMenu* DropdownMenu() const { return FDropdownMenu; }
    void SetDropdownMenu(QMenu* AMenu); // not owned
    TVTDropdownPos DropdownPos() const { return FDropdownPos; }
    void SetDropdownPos(TVTDropdownPos APos) { FDropdownPos = APos; }

    // Pictures by number from the image list (not owned), or set directly.
    const TImageList* Images() const { return FImages; }
    void SetImages(const TImageList* AImages);
    int ImageIndex(TVTImageSide ASide) const { return FIndexes[size_t(ASide - 1)]; }
    void SetByIndex(int ASide, int AIndex);
    void SetPicture(TVTImageSide ASide, const QPixmap& APicture);
    QPixmap Picture(TVTImageSide ASide) const { return FGlyphs[size_t(ASide - 1)]; }
    QLabel* ImageLabel(TVTImageSide ASide) const { return FImageLabels[size_t(ASide - 1)]; }

    // Linked action: caption, hint, enabled state, help keyword and left picture follow it (the picture
    // number is the action's "ImageIndex" property, else its icon); clicking triggers it.
    QAction* Action() const { return FAction; }
    void SetAction(QAction* AAction);

    // The button's own click: down first when grouped, then OnClick or the action.
    void Click();

    QSize sizeHint() const override { return {200, 44}; }

signals:
    void Clicked();
    void ActionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void UpdateFromAction();
    void RefreshPictures();
    void LayoutParts();
    // The side picture under APos, or 0 for the caption.
    int PartAt(const QPoint& APos) const;
    void ReleaseGroup();

    std::array<QLabel*, 4> FImageLabels{}; // left, right, top, bottom
    QLabel* FCaptionLabel;
    std::array<QPixmap, 4> FGlyphs;
    std::array<int, 4> FIndexes{-1, -1, -1, -1};
    int FGroupIndex = 0;
    bool FDown = false;
    QColor FColor;
    QColor FFocusColor;
    QColor FDownColor;
    QPointer<QMenu> FDropdownMenu;
    TVTDropdownPos FDropdownPos = dpNone;
    const TImageList* FImages = nullptr;
    bool FShowCaption = true;
    bool FHover = false;
    bool FPressed = false;
    QPointer<QAction> FAction;
};
