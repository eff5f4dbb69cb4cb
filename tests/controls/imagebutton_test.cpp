// Image buttons (groups, picture clicks, drop-down, linked action) and the tool bar's "more" menu.
#include "controls/imagebutton.h"
#include "controls/imagelist.h"
#include "controls/toolbar.h"
#include "qtapp.h"

#include <QAction>
#include <QEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Returns an 18 by 18 pixmap filled with one colour, enough to make a picture slot non-null and to
// tell slots apart.
QPixmap Square(const QColor& AColor) {
    QPixmap pm(18, 18);
    pm.fill(AColor);
    return pm;
}

// Two sibling panels let the tests show that a button's group reaches only buttons with the same
// parent; buttons made by Make belong to their panel as Qt children and are not deleted here.
class ButtonTest : public ::testing::Test {
protected:
    // Declared first because members are built in declaration order, and the QWidget members below
    // need the QApplication that TAppGuard sets up.
    TAppGuard app;
    QWidget panel;
    QWidget otherPanel;

    TVTImageButton* Make(QWidget* AParent, int AGroup, const QString& ACaption) {
        auto* b = new TVTImageButton(AParent);
        b->SetGroupIndex(AGroup);
        b->SetCaption(ACaption);
        // A down colour lets CurrentColor tell a down button from one that paints no colour of its
        // own.
        b->SetDownColor(Qt::blue);
        return b;
    }
    // The default point is where later tests expect the caption, clear of the left picture's first
    // 44 pixels.
    static void Click(TVTImageButton* AButton, QPoint APos = QPoint(100, 22)) {
        QTest::mouseClick(AButton, Qt::LeftButton, {}, APos);
    }
};

TEST_F(ButtonTest, DownStateIsExclusiveWithinGroupAndParent) {
    TVTImageButton* a = Make(&panel, 1, "a");
    TVTImageButton* b = Make(&panel, 1, "b");
    TVTImageButton* c = Make(&panel, 2, "c");
    TVTImageButton* other = Make(&otherPanel, 1, "other");
    int clicks = 0;
    b->OnClick = [&] { ++clicks; };
    panel.show();
    otherPanel.show();
    // These two go down before any clicks, so their staying down at the end shows that clicks in
    // group 1 of panel never reached them.
    other->SetDown(true);
    c->SetDown(true);
    Click(a);
    EXPECT_TRUE(a->Down());
    Click(b);
    EXPECT_FALSE(a->Down());
    EXPECT_TRUE(b->Down());
    Click(b); // clicking the down button again keeps it down
    EXPECT_TRUE(b->Down());
    // Two, not one: OnClick is raised on the second click of b too, although its down state does
    // not change.
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(c->Down());     // another group
    EXPECT_TRUE(other->Down()); // another parent
    EXPECT_EQ(b->CurrentColor(), QColor(Qt::blue));
    // An invalid colour means the button paints nothing of its own while up.
    EXPECT_FALSE(a->CurrentColor().isValid());
    // c is down when it joins group 1, so it keeps its state and b, the group's earlier down
    // button, goes up.
    c->SetGroupIndex(1); // joining the group puts the others up
    EXPECT_TRUE(c->Down());
    EXPECT_FALSE(b->Down());
}

TEST_F(ButtonTest, GroupZeroNeverGoesDown) {
    TVTImageButton* b = Make(&panel, 0, "b");
    panel.show();
    // Both SetDown and a click are tried, and neither makes a group 0 button go down.
    b->SetDown(true);
    Click(b);
    EXPECT_FALSE(b->Down());
    EXPECT_NE(b->CurrentColor(), QColor(Qt::blue));
}

TEST_F(ButtonTest, HoverPaintsTheFocusColourUnlessDown) {
    TVTImageButton* b = Make(&panel, 1, "b");
    b->SetFocusColor(Qt::yellow);
    panel.show();
    // sendEvent runs the button's enter and leave handling synchronously, so the colour can be
    // read straight after without a real pointer.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(b, &enter);
    EXPECT_EQ(b->CurrentColor(), QColor(Qt::yellow));
    QApplication::sendEvent(b, &leave);
    EXPECT_FALSE(b->CurrentColor().isValid()); // the parent's colour shows again
    b->SetDown(true);
    QApplication::sendEvent(b, &enter);
    // While down, the down colour wins over the hover colour.
    EXPECT_EQ(b->CurrentColor(), QColor(Qt::blue));
}

// By keyboard: Space and Enter click the focused button, a button without a reaction lets the key pass, the
// arrow keys move the focus through the buttons like through a menu, and a click does not take the focus.
TEST_F(ButtonTest, TheKeyboardReachesAndClicksTheButtons) {
    TVTImageButton* first = Make(&panel, 1, "first");
    TVTImageButton* heading = Make(&panel, 0, "heading");
    TVTImageButton* last = Make(&panel, 1, "last");
    int clicks = 0;
    first->OnClick = [&] { ++clicks; };
    last->OnClick = [&] { ++clicks; };
    panel.show();
    first->setFocus();
    // Each of the three keys counts one click, hence 3.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(first, key);
    EXPECT_EQ(clicks, 3);
    QTest::keyClick(first, Qt::Key_Return, Qt::ControlModifier); // another meaning, not a click
    EXPECT_EQ(clicks, 3);
    // The arrow order follows the order the buttons were made in the panel: first, heading, last.
    QTest::keyClick(first, Qt::Key_Down);
    EXPECT_EQ(panel.focusWidget(), heading);
    QTest::keyClick(heading, Qt::Key_Return); // nothing to do
    EXPECT_EQ(clicks, 3);
    QTest::keyClick(heading, Qt::Key_Down);
    EXPECT_EQ(panel.focusWidget(), last);
    QTest::keyClick(last, Qt::Key_Up);
    EXPECT_EQ(panel.focusWidget(), heading);
    last->clearFocus();
    // The focus is cleared first so that the check after the click shows the mouse did not give it
    // back.
    Click(last);
    EXPECT_EQ(clicks, 4);
    EXPECT_FALSE(last->hasFocus());
}

TEST_F(ButtonTest, PictureClicksRaiseTheirOwnEventOnly) {
    TVTImageButton* b = Make(&panel, 0, "month");
    b->SetPicture(isLeft, Square(Qt::red));
    b->SetPicture(isRight, Square(Qt::green));
    int left = 0, right = 0, click = 0;
    b->OnRightClick = [&] { ++right; };
    b->OnClick = [&] { ++click; };
    panel.show();
    // The picture labels are found by their object names, FRightImage and FLeftImage, so renaming
    // them breaks these lookups.
    QLabel* rightImage = b->findChild<QLabel*>("FRightImage");
    ASSERT_NE(rightImage, nullptr);
    EXPECT_EQ(rightImage->width(), 44); // square: as wide as the button is high
    // The label's centre is passed as the click position inside the button, hitting the picture
    // rather than the caption.
    Click(b, rightImage->geometry().center());
    EXPECT_EQ(right, 1);
    EXPECT_EQ(click, 0);
    Click(b, b->findChild<QLabel*>("FLeftImage")->geometry().center()); // no left event: the button's click
    EXPECT_EQ(click, 1);
    // Once OnLeftClick is set it takes the left picture's clicks alone, and OnClick stays at 1.
    b->OnLeftClick = [&] { ++left; };
    Click(b, b->findChild<QLabel*>("FLeftImage")->geometry().center());
    EXPECT_EQ(left, 1);
    EXPECT_EQ(click, 1);
    Click(b); // the caption
    EXPECT_EQ(click, 2);
}

TEST_F(ButtonTest, PicturesFromTheImageListTakeRoomOnlyWhenPresent) {
    TImageList images(18, 18);
    images.Add(Square(Qt::red));
    TVTImageButton* b = Make(&panel, 0, "x");
    // The index is kept even without a list; the picture appears only once SetImages supplies one.
    b->SetByIndex(isLeft, 0);
    EXPECT_TRUE(b->Picture(isLeft).isNull()); // no list yet
    b->SetImages(&images);
    EXPECT_FALSE(b->Picture(isLeft).isNull());
    // Index 5 in a one-entry list yields no right picture, so no room is kept for it.
    b->SetByIndex(isRight, 5); // not in the list
    panel.show();
    // The caption spans 44 to 199 inclusive: the left picture's 44 pixels come off the start and
    // nothing comes off the end.
    EXPECT_EQ(b->CaptionLabel()->geometry().left(), 44);
    EXPECT_EQ(b->CaptionLabel()->geometry().right(), 199);
    // Removing the list empties the left picture again and gives its 44 pixels back to the
    // caption.
    b->SetImages(nullptr);
    EXPECT_TRUE(b->Picture(isLeft).isNull());
    EXPECT_EQ(b->CaptionLabel()->geometry().left(), 0);
}

// With dpLeft the left picture's part opens the menu: x 10 falls inside its 44 pixels, while the
// default point hits the caption and raises OnClick only.
TEST_F(ButtonTest, DropDownOpensOnItsPart) {
    QMenu menu;
    menu.addAction("2025年5月");
    TVTImageButton* b = Make(&panel, 0, "x");
    b->SetPicture(isLeft, Square(Qt::red));
    b->SetDropdownMenu(&menu);
    b->SetDropdownPos(dpLeft);
    int click = 0;
    b->OnClick = [&] { ++click; };
    panel.show();
    Click(b); // the caption: not the drop-down part
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(click, 1);
    Click(b, QPoint(10, 22));
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(click, 1);
    // Closes the popup the click opened before the local menu is destroyed.
    menu.hide();
}

TEST_F(ButtonTest, FollowsItsAction) {
    QAction action("データ編集");
    action.setToolTip("選択した日付の勤怠データを入力します");
    TImageList images(18, 18);
    images.Add(Square(Qt::red));
    // A dynamic property on the action; the button reads it as an index into its own image list,
    // as the non-null left picture below bears out.
    action.setProperty("ImageIndex", 0);
    int triggered = 0;
    QObject::connect(&action, &QAction::triggered, [&] { ++triggered; });
    TVTImageButton* b = Make(&panel, 0, "");
    b->SetImages(&images);
    b->SetAction(&action);
    panel.show();
    EXPECT_EQ(b->Caption(), "データ編集");
    EXPECT_EQ(b->toolTip(), "選択した日付の勤怠データを入力します");
    EXPECT_FALSE(b->Picture(isLeft).isNull());
    // Text and enabled changes made on the action after SetAction reach the button's caption and
    // enabled state.
    action.setText("削除");
    action.setEnabled(false);
    EXPECT_EQ(b->Caption(), "削除");
    EXPECT_FALSE(b->isEnabled());
    action.setEnabled(true);
    Click(b);
    EXPECT_EQ(triggered, 1);
}

// Each Button records its index in clicks when clicked, so a menu entry can be traced back to the
// button it stands for.
class ToolBarTest : public ::testing::Test {
protected:
    TAppGuard app;
    QWidget window;
    // Built after window, which is declared earlier, and owned by it as a child.
    TVTToolBar* bar = new TVTToolBar(&window);
    std::vector<int> clicks;

    TVTImageButton* Button(int AIndex) {
        auto* b = new TVTImageButton(&window);
        b->SetCaption(QStringLiteral("ボタン%1").arg(AIndex));
        b->resize(100, 44);
        b->OnClick = [this, AIndex] { clicks.push_back(AIndex); };
        return b;
    }
    // Lists the more menu's entries in order, with "-" for each separator.
    QStringList MenuTexts() const {
        QStringList texts;
        for (QAction* a : bar->MoreMenu()->actions())
            texts << (a->isSeparator() ? "-" : a->text());
        return texts;
    }
};

TEST_F(ToolBarTest, ItemsThatDoNotFitGoIntoTheMoreMenu) {
    bar->resize(600, 44);
    window.show();
    EXPECT_FALSE(bar->MoreButton()->isVisible()); // empty bar
    std::vector<TVTImageButton*> buttons;
    bar->BeginUpdate();
    for (int i = 0; i < 4; ++i)
        buttons.push_back(Button(i));
    bar->Add(buttons[0]);
    bar->Add(buttons[1]);
    bar->AddSeparator();
    bar->Add(buttons[2]);
    bar->Add(buttons[3]);
    bar->EndUpdate();
    // Five items: the four buttons and the separator.
    EXPECT_EQ(bar->Count(), 5);
    EXPECT_FALSE(bar->MoreButton()->isVisible()); // 32 + 403 fits in 600
    EXPECT_EQ(buttons[0]->x(), 32);
    // geometry().right() is inclusive, hence the minus one.
    EXPECT_EQ(buttons[3]->geometry().right(), 32 + 403 - 1);

    // The more button takes the last 32 pixels (268 to 299); 32 + 100 + 100 + separator ends at
    // 235, and button 2 would end at 335, past 268, so buttons 2 and 3 move to the menu.
    bar->resize(300, 44); // room for 32 + 2 buttons + separator before the more button
    EXPECT_TRUE(bar->MoreButton()->isVisible());
    EXPECT_EQ(bar->MoreButton()->geometry(), QRect(268, 0, 32, 44));
    EXPECT_TRUE(buttons[1]->isVisible());
    EXPECT_FALSE(buttons[2]->isVisible());
    EXPECT_EQ(MenuTexts(), QStringList({"ボタン2", "ボタン3"}));
    // Triggering the second entry raises OnClick of button 3, the button it stands for.
    bar->MoreMenu()->actions().at(1)->trigger(); // as if the hidden button were clicked
    EXPECT_EQ(clicks, std::vector<int>{3});

    // At 200 the more button starts at 168; button 0 ends at 132 but button 1 would end at 232, so
    // it and everything after it, separator included, go to the menu.
    bar->resize(200, 44);
    EXPECT_EQ(MenuTexts(), QStringList({"ボタン1", "-", "ボタン2", "ボタン3"}));

    bar->resize(600, 44); // wide again: everything back in the bar
    EXPECT_FALSE(bar->MoreButton()->isVisible());
    EXPECT_TRUE(buttons[3]->isVisible());
    EXPECT_TRUE(MenuTexts().isEmpty());
}

TEST_F(ToolBarTest, SmallResizesKeepTheArrangementAndHiddenItemsStayOut) {
    bar->resize(300, 44);
    window.show();
    TVTImageButton* first = Button(0);
    TVTImageButton* second = Button(1);
    TVTImageButton* hidden = Button(2);
    hidden->hide();
    bar->Add(first);
    bar->Add(hidden);
    bar->Add(second);
    EXPECT_FALSE(hidden->isVisible());
    // 132 is 32 plus first's 100: the hidden button takes no room.
    EXPECT_EQ(second->x(), 132);
    EXPECT_FALSE(bar->MoreButton()->isVisible());
    bar->resize(292, 44); // within 10 pixels: not arranged again
    EXPECT_FALSE(bar->MoreButton()->isVisible());
    // At 220 the more button starts at 188 and second would end at 232, so it goes to the menu;
    // hidden, though added, is never listed there.
    bar->resize(220, 44);
    EXPECT_TRUE(bar->MoreButton()->isVisible());
    EXPECT_EQ(MenuTexts(), QStringList({"ボタン1"}));
    bar->Remove(second);
    // Without second the rest fits and the more button goes away.
    EXPECT_FALSE(bar->MoreButton()->isVisible());
    bar->Clear();
    EXPECT_EQ(bar->Count(), 0);
    // Clear takes the buttons off the bar and hides them.
    EXPECT_FALSE(first->isVisible());
}

TEST_F(ToolBarTest, HiddenActionLeavesTheBar) {
    bar->resize(600, 44);
    window.show();
    QAction action("勤怠一覧");
    auto* b = new TVTImageButton(&window);
    b->resize(100, 44);
    b->SetAction(&action);
    bar->Add(Button(0));
    bar->Add(b);
    EXPECT_TRUE(b->isVisible());
    // The button follows the action's visibility, hiding with it and coming back when it is shown.
    action.setVisible(false);
    EXPECT_FALSE(b->isVisible());
    action.setVisible(true);
    EXPECT_TRUE(b->isVisible());
}

} // namespace
