// The main window as drawn: the style's colours in the menus, the closed menu's width, every sub-menu.
// With ORVANE_SCREENSHOT_DIR set, the pictures are also saved there to be looked at.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>

#include "app/appglobals.h"
#include "controls/imagebutton.h"
#include "domain/calcsetting.h"
#include "formmainfixture.h"

namespace {

// Destroying the window in TearDown takes it down before the fixture's own members, including the
// temporary folder.
class MainWindowRender : public FormMainFixture {
protected:
    void TearDown() override { Form.reset(); }

    // Three departments and six employees are added. Employee codes 001-006 go to department ids
    // 2, 3, 1, 2, 3, 1 by code % 3 + 1. Closing day 20 and an April period start are set. The four
    // hooks are set so that UpdateActions enables the day, employee, month and input actions
    // before the 1100x760 window is shown.
    TFormMain& Prepared() {
        TFormMain& form = Started();
        const char* departments[] = {"運行管理", "営業", "総務"};
        for (const char* name : departments) {
            TDepartment d;
            d.Name = name;
            AppData()->SaveDepartment(d);
        }
        const char* names[] = {"山田 太郎", "佐藤 花子", "鈴木 一郎", "高橋 美咲", "田中 健太", "伊藤 さくら"};
        int code = 1;
        for (const char* name : names) {
            TEmployee e;
            e.Name = name;
            e.Code = QString::asprintf("%03d", code).toStdString();
            e.DepartmentID = code % 3 + 1;
            ++code;
            AppData()->SaveEmployee(e);
        }
        ChangeRules([](TCalcSetting& s) { s.ClosingDay = 20; });
        ChangeRules([](TCalcSetting& s) { s.BeginningOfPeriod = 4; });
        form.OnShowTimeCardsByDate = [](TDateTime) {};
        form.OnShowTimeCardsByEmployee = [](int, int, int) {};
        form.OnShowTimeCardsByMonth = [](TDateTime) {};
        form.OnDataEntry = [] {};
        form.UpdateActions();
        form.resize(1100, 760);
        form.show();
        return form;
    }

    QImage Grab(TFormMain& form, const char* name) {
        QApplication::processEvents(); // the layouts settle as they would before the screen is painted
        QImage image = form.grab().toImage();
        const QByteArray dir = qgetenv("ORVANE_SCREENSHOT_DIR");
        // A picture is saved only when ORVANE_SCREENSHOT_DIR is non-empty. Each one goes into that
        // folder as name plus ".png", and the image is returned either way.
        if (!dir.isEmpty()) image.save(QDir(QString::fromUtf8(dir)).filePath(QString(name) + ".png"));
        return image;
    }

    // The point is mapped from the widget's coordinates to the window's, then scaled by the
    // image's device pixel ratio, because the grabbed image is in device pixels.
    static QColor At(const QImage& image, const QWidget* widget, const QPoint& p, const QWidget* window) {
        return image.pixelColor(widget->mapTo(window, p) * image.devicePixelRatio());
    }
};

} // namespace

TEST_F(MainWindowRender, MenusShowTheStyleColoursOpenAndClosed) {
    TFormMain& form = Prepared();
    auto* menu = form.findChild<QWidget*>("AppMenu");
    auto* heading = form.findChild<TVTImageButton*>("ActionTimecardCaptionButton");
    const QImage open = Grab(form, "menu-open");
    // Below the last top button and above the bottom group: the menu's own colour.
    EXPECT_EQ(At(open, menu, QPoint(100, 450), &form), ToQColor(0x00884411));
    // The heading is the menu colour with 0x222222 ORed in: 0x00884411 | 0x222222 = 0x00AA6633.
    EXPECT_EQ(At(open, heading, QPoint(150, 12), &form), ToQColor(0x00884411 | 0x222222));
    // The caption is drawn: white text pixels on the heading.
    bool text = false;
    // Any pixel lighter than 200 in the caption's top-left area counts as drawn text.
    for (int x = 6; x < 60 && !text; ++x)
        for (int y = 4; y < 22 && !text; ++y)
            text = At(open, heading, QPoint(x, y), &form).lightness() > 200;
    EXPECT_TRUE(text);

    form.SetMenuOpen(false);
    const QImage closed = Grab(form, "menu-closed");
    EXPECT_EQ(At(closed, menu, QPoint(30, 450), &form), ToQColor(0x00884411));
    // Right of the closed menu the work area begins.
    EXPECT_NE(closed.pixelColor(QPoint(60, 450) * closed.devicePixelRatio()), ToQColor(0x00884411));
}

TEST_F(MainWindowRender, EverySubMenuIsDrawnInTheSubMenuColour) {
    TFormMain& form = Prepared();
    auto* subMenu = form.findChild<QWidget*>("AppSubMenu");
    const auto check = [&](const char* name) {
        SCOPED_TRACE(name);
        const QImage image = Grab(form, name);
        ASSERT_TRUE(subMenu->isVisible());
        // The sample point sits 5 pixels above the sub-menu's bottom edge, below the last button
        // when the list is short, so it shows the panel's own colour, 0x00FFBB66.
        EXPECT_EQ(At(image, subMenu, QPoint(100, subMenu->height() - 5), &form), ToQColor(0x00FFBB66));
    };
    form.ShowDayList(2025, 4);
    check("submenu-days");
    form.ShowMonthList(2025, "TIMECARD");
    check("submenu-months");
    form.Action("ActionEmployeeList")->trigger();
    check("submenu-employees");
    form.findChild<QLineEdit*>("EBoxEmployeeSearch")->setText("営業");
    form.FilterEmployeeList();
    check("submenu-employee-search");
    form.Action("ActionData")->trigger();
    check("submenu-master");
    // The last check shows that closing the main menu does not change the sub-menu's colour.
    form.SetMenuOpen(false);
    form.ShowDayList(2025, 4);
    check("submenu-days-menu-closed");
}
