/*
 * Builds the blank screen's one picture label; each RefreshData reloads the picture named in the
 * local settings, and InitChild hides the title panel.
 */
#include "app/formblank.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "app/appglobals.h"
#include "app/localsetting.h"

TFormBlank::TFormBlank(QWidget* parent) : TFormCustomChild(parent) {
    FImageBackground = new QLabel(FPanelChildMain);
    FImageBackground->setObjectName("ImageBackground");
    FImageBackground->setAlignment(Qt::AlignCenter);
    FImageBackground->setAttribute(Qt::WA_TranslucentBackground);
    // Ignored lets the layout, not the picture's size, decide the label's size.
    FImageBackground->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    FContentLayout->addWidget(FImageBackground, 1);
}

void TFormBlank::InitChild() {
    SetTitle("");
    FPanelTitle->hide();
}

void TFormBlank::RefreshData() {
    TFormCustomChild::RefreshData();
    // With no setting, no name or no such file, the empty pixmap clears any earlier picture.
    QPixmap picture;
    const TLocalSetting* setting = LocalSetting();
    const QString name = setting ? QString::fromStdString(setting->Read(LocalKeys::Blank::BackgroundImage)) : QString();
    if (!name.isEmpty()) {
        // A relative name is taken from the current folder.
        const QFileInfo file(QDir::current().absoluteFilePath(name));
        if (file.isFile()) picture.load(file.absoluteFilePath());
    }
    FImageBackground->setPixmap(picture);
}
