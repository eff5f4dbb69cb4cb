#pragma once
// A large spinning ring of dots shown while the program is busy.

#include <QTimer>
#include <QWidget>

class TActivityIndicator : public QWidget {
public:
    explicit TActivityIndicator(QWidget* parent = nullptr);

    void SetAnimate(bool animate);
    bool Animate() const { return FTimer.isActive(); }
    QSize sizeHint() const override { return {64, 64}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer FTimer;
    int FStep = 0;
};
