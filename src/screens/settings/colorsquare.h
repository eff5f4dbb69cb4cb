#pragma once
// TColorSquare: a square of colour the user clicks (or presses Space on) to choose another. While the mouse is
// over it, its frame is 2 pixels wide in the style's focus colour; otherwise 1 pixel black. It may carry a
// caption in a text colour of its own, which is chosen by a click on the caption.

#include <QColor>
#include <QFrame>
#include <functional>

class QLabel;

class TColorSquare : public QFrame {
    Q_OBJECT
public:
    explicit TColorSquare(const QString& name, QWidget* parent = nullptr, const QString& caption = {});

    QColor Color() const { return FColor; }
    void SetColor(const QColor& color);
    // The caption's text colour (only with a caption).
    QColor TextColor() const { return FTextColor; }
    void SetTextColor(const QColor& color);
    QLabel* Caption() const { return FCaption; }

    // A click on the square and a click on its caption.
    std::function<void()> OnClick;
    std::function<void()> OnCaptionClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRect CaptionTextRect() const;

    QColor FColor;
    QColor FTextColor;
    QLabel* FCaption = nullptr;
    bool FHover = false;
};
