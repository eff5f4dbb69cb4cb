#pragma once
// TFormBlank: the empty screen shown while a sub-menu is open or an editor runs in place of a screen; it
// shows the picture named by setting Blank/BackgroundImage, if any.

#include "app/customchild.h"

class QLabel;

class TFormBlank : public TFormCustomChild {
    Q_OBJECT
public:
    explicit TFormBlank(QWidget* parent = nullptr);

    void RefreshData() override;

protected:
    void InitChild() override;

private:
    QLabel* FImageBackground;
};
