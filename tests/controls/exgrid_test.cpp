// Behaviour of the extended grid: values, check cells, Enter navigation, key filters, sizes, printing.
#include "controls/columnselector.h"
#include "controls/exgrid.h"
#include "controls/exgridparts.h"
#include "controls/imagelist.h"
#include "qtapp.h"

#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPicture>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The grid is shown, activated and focused in SetUp so that visualRect gives laid-out positions
// and key clicks reach the grid or its editor.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        grid.resize(600, 300);
        grid.SetColCount(5);
        grid.SetRowCount(5);  // fixed row 0 and column 0; data cells 1..4 x 1..4
        grid.show();
        QApplication::setActiveWindow(&grid);
        grid.setFocus();
    }

    // visualRect is in viewport coordinates, which is where Click sends its events.
    QPoint CellCenter(int ACol, int ARow) { return grid.visualRect(grid.Model()->index(ARow, ACol)).center(); }

    void Click(int ACol, int ARow) { QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCenter(ACol, ARow)); }

    // Opens the editor on a data cell and returns its line edit.
    TExInplaceEdit* OpenEditor(int ACol, int ARow) {
        grid.SetCell(ACol, ARow);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // editors closed before
        grid.edit(grid.Model()->index(ARow, ACol));
        // indexWidget gives the open editor; the cast yields null when that editor is not a line
        // edit, such as a drop-down combo, which is why the name-value test opens its editor by
        // hand.
        return qobject_cast<TExInplaceEdit*>(grid.indexWidget(grid.Model()->index(ARow, ACol)));
    }

    // Types AText as key presses carrying the characters (also those beyond Latin-1).
    static void Type(QWidget* AWidget, const QString& AText) {
        // Key code 0 with the character as text makes the filters judge the text alone, so
        // characters with no Qt::Key, such as full-width digits, can be typed.
        for (QChar ch : AText) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(AWidget, &press);
            QApplication::sendEvent(AWidget, &release);
        }
    }

    // Declared before the grid, so it is built first and destroyed last.
    TAppGuard app;
    TExGrid grid;
};

TEST_F(GridTest, CellValues) {
    struct Case {
        QString Text;
        int Int;
        double Float;
    };
    // Read from the cases: thousands commas, a leading backslash or yen sign and surrounding
    // spaces are ignored; a trailing % is accepted as a float (12.5) but not as an integer; any
    // other text, and empty, gives the default passed in.
    const std::vector<Case> cases = {
        {"1,234", 1234, 1234},   {"\\1,500", 1500, 1500}, {"¥2,000", 2000, 2000}, {"12.5%", -1, 12.5},
        {"-3", -3, -3},          {" 42 ", 42, 42},        {"abc", -1, -1.5},      {"", -1, -1.5},
        {"1,2a", -1, -1.5},
    };
    for (const Case& c : cases) {
        grid.SetCells(1, 1, c.Text);
        EXPECT_EQ(grid.CellToInt(1, 1, -1), c.Int) << c.Text.toStdString();
        EXPECT_DOUBLE_EQ(grid.CellToFloat(1, 1, -1.5), c.Float) << c.Text.toStdString();
    }
}

// A list fills thousands of cells: inside an update the view is told once, at the end of the outermost scope,
// and only when something changed; the texts are there at once.
TEST_F(GridTest, CellsChangedInAnUpdateAreAnnouncedOnceAtItsEnd) {
    QSignalSpy changed(grid.Model(), &QAbstractItemModel::dataChanged);
    {
        const TExGridUpdate outer(grid.Model());
        {
            const TExGridUpdate inner(grid.Model());
            grid.SetCells(1, 1, "a");
            grid.SetObjects(2, 3, 7);
        }
        grid.SetCells(4, 4, "b");
        EXPECT_EQ(grid.Cells(1, 1), "a");
        EXPECT_EQ(changed.count(), 0);
    }
    ASSERT_EQ(changed.count(), 1);
    // The single signal runs from index (0,0) to the last cell (4,4), wider than the cells
    // actually set: (1,1), (2,3) and (4,4) in column, row order.
    EXPECT_EQ(changed[0][0].toModelIndex(), grid.Model()->index(0, 0));
    EXPECT_EQ(changed[0][1].toModelIndex(), grid.Model()->index(4, 4));
    {
        const TExGridUpdate unchanged(grid.Model());
        grid.SetCells(1, 1, "a");
    }
    EXPECT_EQ(changed.count(), 1);
    // Outside an update a change is signalled at once.
    grid.SetCells(1, 1, "c");
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(GridTest, CheckedTexts) {
    // Empty text and text reading as zero after trimming are unchecked; any other text, a negative
    // number, a letter or a mark, is checked.
    for (const char* text : {"", "0", " 0 ", "0.0"}) EXPECT_FALSE(TCellParam::IsCheckedText(text)) << text;
    for (const char* text : {"1", "2", "-1", "a", "○"}) EXPECT_TRUE(TCellParam::IsCheckedText(text)) << text;
}

TEST_F(GridTest, ClickTogglesAnEditableCheckCell) {
    grid.OnGetCellParam = [](TExGrid*, int ACol, int, TCellParam& AParam) {
        if (ACol == 2) AParam.DrawStyle = cdsCheck;
    };
    std::vector<bool> events;
    grid.OnCheck = [&](TExGrid*, int ACol, int ARow, bool AChecked) {
        EXPECT_EQ(ACol, 2);
        EXPECT_EQ(ARow, 3);
        events.push_back(AChecked);
    };
    // "2" counts as checked, so the first toggle writes "0" and the second "1": toggled values are
    // written as 0 or 1, not as the old text.
    grid.SetCells(2, 3, "2");
    Click(2, 3);  // read-only grid: nothing toggles
    EXPECT_EQ(grid.Cells(2, 3), "2");
    EXPECT_TRUE(events.empty());

    // The grid starts read-only, so toggling needs this call.
    grid.SetReadOnly(false);
    Click(2, 3);
    EXPECT_EQ(grid.Cells(2, 3), "0");
    Click(2, 3);
    EXPECT_EQ(grid.Cells(2, 3), "1");
    EXPECT_EQ(events, (std::vector<bool>{false, true}));
    // The clicking also made the check cell current.
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.viewport()->findChild<TExInplaceEdit*>(), nullptr);  // no editor on a check cell

    Click(1, 3);  // a plain cell does not toggle
    EXPECT_EQ(grid.Cells(2, 3), "1");
}

TEST_F(GridTest, ClicksOnFixedCellsAndSelectability) {
    std::vector<std::pair<int, int>> fixedClicks, cellClicks;
    grid.OnFixedClick = [&](TExGrid*, int c, int r) { fixedClicks.emplace_back(c, r); };
    grid.OnCellClick = [&](TExGrid*, int c, int r) { cellClicks.emplace_back(c, r); };
    grid.OnGetCellParam = [](TExGrid*, int ACol, int ARow, TCellParam& AParam) {
        // CanSelect false stops (4,4) from becoming current but not its click event.
        if (ACol == 4 && ARow == 4) AParam.CanSelect = false;
    };
    Click(2, 0);  // header, on the fixed-row view
    Click(0, 2);  // fixed column
    EXPECT_EQ(fixedClicks, (std::vector<std::pair<int, int>>{{2, 0}, {0, 2}}));
    Click(3, 2);
    EXPECT_EQ(grid.Col(), 3);
    Click(4, 4);  // cannot be selected: stays on 3,2
    EXPECT_EQ(grid.Col(), 3);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(cellClicks, (std::vector<std::pair<int, int>>{{3, 2}, {4, 4}}));  // every click is reported
    EXPECT_FALSE(grid.SetCell(0, 1));  // fixed cells never become current
}

TEST_F(GridTest, ARowSelectingGridTakesClicksOnFixedCellsAsTheRow) {
    grid.SetRowSelect(true);
    std::vector<std::pair<int, int>> cellClicks, doubleClicks;
    grid.OnCellClick = [&](TExGrid*, int c, int r) { cellClicks.emplace_back(c, r); };
    grid.OnDblClick = [&](TExGrid*, int c, int r) { doubleClicks.emplace_back(c, r); };
    grid.SetCell(2, 1);
    // The fixed column is a separate view found by object name; its viewport receives the mouse
    // events.
    QWidget* left = grid.findChild<QWidget*>("FFixedColView");
    ASSERT_NE(left, nullptr);
    QWidget* area = static_cast<QAbstractScrollArea*>(left)->viewport();
    QTest::mouseClick(area, Qt::LeftButton, {}, CellCenter(0, 3));
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.Col(), 2);
    // In a row-selecting grid the click on the row header keeps the current column 2 and is
    // reported as a click on (2,3); the double click below likewise.
    EXPECT_EQ(cellClicks, (std::vector<std::pair<int, int>>{{2, 3}}));
    QTest::mouseDClick(area, Qt::LeftButton, {}, CellCenter(0, 3));
    EXPECT_EQ(doubleClicks, (std::vector<std::pair<int, int>>{{2, 3}}));
    Click(0, 0);  // the corner header selects nothing
    EXPECT_EQ(grid.Row(), 3);
}

TEST_F(GridTest, EnterMovesAndWraps) {
    struct Case {
        TExDirectionOfEnterPressed Dir, Wrap;
        int Col, Row, ToCol, ToRow;
    };
    // Wrapping moves to the next or previous column or row and starts from its first or last data
    // cell, never a fixed one: down from (2,4) with wrap right lands on (3,1), up from (3,1) with
    // wrap left on (2,4); at the last cell, or with doeNone, nothing moves.
    const std::vector<Case> cases = {
        {doeDown, doeRight, 2, 2, 2, 3},  // plain move
        {doeDown, doeRight, 2, 4, 3, 1},  // last row: next column, first data row
        {doeDown, doeRight, 4, 4, 4, 4},  // last row of the last column: nothing moves
        {doeDown, doeNone, 2, 4, 2, 4},   // no wrap
        {doeUp, doeLeft, 3, 1, 2, 4},     // first data row: previous column, last row
        {doeUp, doeLeft, 1, 1, 1, 1},     // never into the fixed column
        {doeRight, doeDown, 4, 2, 1, 3},  // last column: next row, first data column
        {doeLeft, doeUp, 1, 3, 4, 2},
        {doeRight, doeDown, 4, 4, 4, 4},
        {doeNone, doeDown, 2, 2, 2, 2},
    };
    for (const Case& c : cases) {
        // The grid is reused, so each case sets both directions and the start cell again.
        grid.SetEnterDirection(c.Dir);
        grid.SetEnterWrapDirection(c.Wrap);
        // ASSERT so that a start cell that cannot be set does not show up as a wrong move.
        ASSERT_TRUE(grid.SetCell(c.Col, c.Row));
        QTest::keyClick(&grid, Qt::Key_Return);
        EXPECT_EQ(grid.Col(), c.ToCol) << c.Col << "," << c.Row << " dir " << c.Dir;
        EXPECT_EQ(grid.Row(), c.ToRow) << c.Col << "," << c.Row << " dir " << c.Dir;
    }
}

TEST_F(GridTest, EnterSkipsHiddenRowsAndFollowsTheCell) {
    // Height 0 hides row 3, so moving down from row 2 lands on row 4.
    grid.SetRowHeights(3, 0);
    grid.OnGetCellParam = [](TExGrid*, int ACol, int, TCellParam& AParam) {
        if (ACol == 2) AParam.EnterDirection = doeDown;  // the cell overrides the grid (doeNone)
    };
    grid.SetCell(2, 2);
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(grid.Row(), 4);
    grid.SetCell(1, 2);
    QTest::keyClick(&grid, Qt::Key_Return);
    // Column 1 has no override, so Enter leaves row 2 current.
    EXPECT_EQ(grid.Row(), 2);
}

TEST_F(GridTest, EditorKeyFilters) {
    struct Case {
        TExAllowKeyType Type;
        QString Typed, Kept;
    };
    // Read from the cases: integers keep the minus and drop the point; numbers keep the point but
    // not e; alphanumerics take the point and minus but not the slash; dates take slashes and
    // minuses but not colons; date-times drop the space.
    const std::vector<Case> cases = {
        {aktAll, "ab12:", "ab12:"},
        {aktTime, "12:30ab", "12:30"},
        {aktTime, QStringLiteral("１２：３０"), ""},  // full-width digits are refused
        {aktInteger, "-12.5x", "-125"},
        {aktNumber, "-12.5e", "-12.5"},
        {aktAlpha, "aZ1-", "aZ"},
        {aktAlphaNum, "a1.-/", "a1.-"},
        {aktDate, "2025/5-1:", "2025/5-1"},
        {aktDateTime, "5/1 9:00", "5/19:00"},
    };
    grid.SetReadOnly(false);
    TExAllowKeyType type = aktAll;
    // type is captured by reference, so each case's value is the filter in force for that case's
    // editor.
    grid.OnGetCellParam = [&](TExGrid*, int, int, TCellParam& AParam) { AParam.AllowKeyType = type; };
    for (const Case& c : cases) {
        type = c.Type;
        TExInplaceEdit* edit = OpenEditor(2, 2);
        ASSERT_NE(edit, nullptr);
        // Cleared so only the typed keys decide the text.
        edit->clear();
        Type(edit, c.Typed);
        EXPECT_EQ(edit->text(), c.Kept) << c.Typed.toStdString();
        QTest::keyClick(edit, Qt::Key_Backspace);  // control keys always pass
        // Backspace removes the last kept character; with nothing kept, the text stays empty.
        EXPECT_EQ(edit->text(), c.Kept.chopped(c.Kept.isEmpty() ? 0 : 1));
        // Escape closes the editor; the next OpenEditor flushes its deferred deletion.
        QTest::keyClick(edit, Qt::Key_Escape);
    }
    // Numbers switch the input method off.
    type = aktInteger;
    TExInplaceEdit* numberEdit = OpenEditor(2, 2);
    ASSERT_NE(numberEdit, nullptr);
    EXPECT_FALSE(numberEdit->testAttribute(Qt::WA_InputMethodEnabled));
    QTest::keyClick(numberEdit, Qt::Key_Escape);
    // After the editor is closed the grid still reports the integer key set of the last cell
    // edited.
    EXPECT_EQ(grid.AllowKeys(), AllowedKeysOf(aktInteger));
}

TEST_F(GridTest, PastedTextKeepsOnlyAcceptedCharacters) {
    grid.SetReadOnly(false);
    grid.OnGetCellParam = [](TExGrid*, int, int, TCellParam& AParam) { AParam.AllowKeyType = aktTime; };
    TExInplaceEdit* edit = OpenEditor(1, 1);
    ASSERT_NE(edit, nullptr);
    edit->clear();
    // The pasted text goes through the same time filter: the kanji and the full-width zero are
    // dropped, leaving "9:30".
    QApplication::clipboard()->setText(QStringLiteral("9時:3０0"));
    edit->paste();
    EXPECT_EQ(edit->text(), "9:30");
}

TEST_F(GridTest, EditingCommitsOnEnterAndMoves) {
    grid.SetReadOnly(false);
    grid.SetEnterDirection(doeDown);
    TExInplaceEdit* edit = OpenEditor(1, 1);
    ASSERT_NE(edit, nullptr);
    edit->setText("800");
    // Enter both commits the text and moves down, as set by doeDown.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(grid.Cells(1, 1), "800");
    EXPECT_EQ(grid.Row(), 2);
}

TEST_F(GridTest, NameValueCellsShowValuesAndStoreNames) {
    grid.SetReadOnly(false);
    grid.OnGetCellParam = [](TExGrid*, int, int, TCellParam& AParam) {
        AParam.DrawStyle = cdsNameValue;
        AParam.EditStyle = cesDropDown;
        // Each entry is name=value: the cell stores the name and shows the value, so a stored "2"
        // shows as its value.
        AParam.PickList = {"1=月給", "2=日給", "3=時給"};
    };
    grid.SetCells(1, 1, "2");
    EXPECT_EQ(grid.CellParam(1, 1).ShownText(), "日給");
    grid.SetCell(1, 1);
    // The editor here is a combo, which OpenEditor's cast would turn into null, so it is opened by
    // hand after flushing deleted editors.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    grid.edit(grid.Model()->index(1, 1));
    auto* combo = qobject_cast<QComboBox*>(grid.indexWidget(grid.Model()->index(1, 1)));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentText(), "日給");
    combo->setEditText("時給");
    // Enter commits the chosen value, stored as its name "3".
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(grid.Cells(1, 1), "3");

    grid.SetCell(1, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    grid.edit(grid.Model()->index(1, 1));
    combo = qobject_cast<QComboBox*>(grid.indexWidget(grid.Model()->index(1, 1)));
    ASSERT_NE(combo, nullptr);
    combo->setEditText("賞与");  // neither a name nor a value: stored as typed
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(grid.Cells(1, 1), "賞与");
}

TEST_F(GridTest, ClearKeepsHeaderAndOneEmptyRow) {
    // With two fixed rows, Clear(true) keeps both rows' texts and leaves one empty data row, 3
    // rows in all.
    grid.SetFixedRows(2);
    for (int r = 0; r < 5; ++r) grid.SetCells(1, r, QString::number(r));
    grid.SetObjects(1, 3, 42);
    struct TRecord {
        int ID;
    } record{7};
    // record is on the stack and outlives every use here; ObjectPtr gives it back as a TRecord
    // pointer.
    grid.SetObjectPtr(2, 3, &record);
    EXPECT_EQ(grid.ObjectPtr<TRecord>(2, 3)->ID, 7);
    grid.Clear(true);
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Cells(1, 0), "0");
    EXPECT_EQ(grid.Cells(1, 1), "1");
    EXPECT_EQ(grid.Cells(1, 2), "");
    // Growing back to 5 rows shows that the numbers and pointers were dropped, not kept in rows
    // out of view.
    grid.SetRowCount(5);
    EXPECT_FALSE(grid.Objects(1, 3).isValid());
    EXPECT_EQ(grid.ObjectPtr<TRecord>(2, 3), nullptr);
    // Clear(false) empties the header as well.
    grid.Clear(false);
    EXPECT_EQ(grid.Cells(1, 0), "");
}

TEST_F(GridTest, TotalsAndColumnVisibility) {
    grid.SetDefaultColWidth(50);
    grid.SetDefaultRowHeight(20);
    // Each column counts its width plus one grid line, and one more line closes the grid: 5 * 51 +
    // 1 = 256.
    EXPECT_EQ(grid.TotalGridWidth(), 5 * 51 + 1);
    EXPECT_EQ(grid.TotalGridHeight(), 5 * 21 + 1);
    std::vector<int> changes;
    grid.OnColVisibleChange = [&](TExGrid*, int ACol) { changes.push_back(ACol); };
    grid.SetColVisible(2, false);
    grid.SetColVisible(2, false);  // no change, no event
    // A hidden column reports width -1 and drops out of the total: 4 * 51 + 1 = 205.
    EXPECT_EQ(grid.ColWidths(2), -1);
    EXPECT_EQ(grid.TotalGridWidth(), 4 * 51 + 1);
    // A width makes the column visible again without an event: the three events are the hide at
    // the start, the hide below and the show.
    grid.SetColWidths(2, 80);
    grid.SetColVisible(2, false);
    grid.SetColVisible(2, true);  // shown again at the default width
    // Showing restores the default width 50, not the 80 it had before it was hidden.
    EXPECT_EQ(grid.ColWidths(2), 50);
    EXPECT_EQ(changes, (std::vector<int>{2, 2, 2}));
}

TEST_F(GridTest, AutoColumnWidthTakesTheWidestLine) {
    grid.SetColWidths(2, 10);
    grid.SetCells(2, 0, "見出しの長い列名です");
    grid.SetCells(2, 1, "短い");
    grid.SetCells(2, 2, "とても長い\r\n二行目");
    const QFontMetrics fm(grid.CellParam(2, 1).Font());
    grid.AutoColumnWidth(false, 2);
    // With the header left out the widest line wins, lines being split at CR LF, and the width is
    // that line's advance plus one W; it grows from 10.
    EXPECT_EQ(grid.ColWidths(2), fm.horizontalAdvance("とても長いW"));
    grid.AutoColumnWidth(true, 2, 90);  // the header is wider, but never beyond the maximum
    // The header's width is capped at 90, while the data width stays if it is wider.
    EXPECT_EQ(grid.ColWidths(2), std::max(90, fm.horizontalAdvance("とても長いW")));
    grid.SetColWidths(2, 500);
    grid.AutoColumnWidth(true, 2);  // only ever widens
    EXPECT_EQ(grid.ColWidths(2), 500);
}

TEST_F(GridTest, ColumnSizingByDraggingInTheHeader) {
    grid.SetColWidths(2, 60);
    QWidget* top = grid.findChild<QWidget*>("FFixedRowView");
    ASSERT_NE(top, nullptr);
    QWidget* area = static_cast<QAbstractScrollArea*>(top)->viewport();
    const QRect header = grid.visualRect(grid.Model()->index(0, 2));
    const QPoint edge(header.right(), header.center().y());
    QTest::mousePress(area, Qt::LeftButton, {}, edge);
    QTest::mouseMove(area, edge + QPoint(30, 0));
    QTest::mouseRelease(area, Qt::LeftButton, {}, edge + QPoint(30, 0));
    EXPECT_EQ(grid.ColWidths(2), 60);  // sizing is off

    grid.SetColSizing(true);
    QTest::mousePress(area, Qt::LeftButton, {}, edge);
    // The move is built by hand so that it carries the held left button in its buttons.
    QMouseEvent move(QEvent::MouseMove, QPointF(edge + QPoint(30, 0)), area->mapToGlobal(QPointF(edge + QPoint(30, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &move);
    QTest::mouseRelease(area, Qt::LeftButton, {}, edge + QPoint(30, 0));
    // With sizing on, the 30-pixel drag widens the column from 60 to 90.
    EXPECT_EQ(grid.ColWidths(2), 90);
}

TEST_F(GridTest, ColumnChooserShowsAndHidesColumns) {
    for (int c = 0; c < 5; ++c) grid.SetCells(c, 0, QStringLiteral("列%1").arg(c));
    grid.OnGetColInfo = [](TExGrid*, int ACol, QString& ACaption, bool&) {
        if (ACol == 4) ACaption = "最後";
    };
    grid.SetColWidths(3, 0);
    grid.ShowColumnSelector();
    QListWidget* list = grid.ColumnSelector()->List();
    // One item per column, captioned from header row 0 unless OnGetColInfo gives another caption.
    ASSERT_EQ(list->count(), 5);
    EXPECT_EQ(list->item(1)->text(), "列1");
    EXPECT_EQ(list->item(4)->text(), "最後");
    EXPECT_FALSE(list->item(0)->flags() & Qt::ItemIsEnabled);  // the fixed column
    // A column of width 0 is listed unchecked.
    EXPECT_EQ(list->item(3)->checkState(), Qt::Unchecked);
    list->item(1)->setCheckState(Qt::Unchecked);
    // Changing a check state shows or hides the column at once.
    EXPECT_FALSE(grid.ColVisible(1));
    list->item(3)->setCheckState(Qt::Checked);
    EXPECT_TRUE(grid.ColVisible(3));
}

TEST_F(GridTest, CopyMenuCopiesTheCurrentCell) {
    bool before = false, after = false;
    grid.OnBeforeBuildPopupMenus = [&](TExGrid*, QMenu*) { before = true; };
    grid.OnAfterBuildPopupMenus = [&](TExGrid*, QMenu* AMenu) {
        after = true;
        AMenu->addAction("extra");
    };
    grid.BuildPopupMenus();
    EXPECT_TRUE(before && after);
    // The built menu holds the copy action and the one the after-hook adds.
    ASSERT_EQ(grid.PopupMenu()->actions().size(), 2);
    grid.SetCells(3, 2, "山田");
    grid.SetCell(3, 2);
    grid.PopupMenu()->findChild<QAction*>("popCopy")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "山田");
    grid.SetCells(1, 0, "h");
    // Copying the whole grid writes each of the 5 rows, header included, ending in CR LF.
    grid.CopyToClipboard(true);
    EXPECT_TRUE(QApplication::clipboard()->text().endsWith("\r\n"));
    EXPECT_EQ(QApplication::clipboard()->text().count("\r\n"), 5);
}

TEST_F(GridTest, DrawPrintsEveryVisibleCellWithoutSelection) {
    grid.SetDefaultColWidth(30);
    grid.SetDefaultRowHeight(20);
    grid.SetColWidths(2, 0);
    grid.SetRowSelect(true);
    grid.SetCell(1, 1);
    grid.OnGetCellParam = [](TExGrid*, int ACol, int ARow, TCellParam& AParam) {
        if (ACol == 3 && ARow == 2) AParam.BackColor = Qt::red;
    };
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter painter(&image);
    // Column 2 has width 0, so 4 columns of 30 plus a line each and one closing line give 125
    // wide; 5 rows of 20 give 106 high, placed at (10, 5).
    const QRect used = grid.Draw(&painter, 10, 5);
    painter.end();
    EXPECT_EQ(used, QRect(10, 5, 4 * 31 + 1, 5 * 21 + 1));
    EXPECT_EQ(used.width(), grid.TotalGridWidth());
    // Column 3 is the third visible column; row 2 the third row; each cell starts one line in.
    EXPECT_EQ(image.pixelColor(10 + 2 * 31 + 1 + 15, 5 + 2 * 21 + 1 + 10), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(10, 50), QColor(Qt::black));                       // outer line
    EXPECT_EQ(image.pixelColor(10 + 31 + 1 + 15, 5 + 21 + 1 + 10), QColor(Qt::white));  // current cell, unselected
    EXPECT_EQ(image.pixelColor(used.right() + 2, 50), QColor(Qt::gray));         // nothing drawn beyond

    // Recorded as a picture (the page picture of printing) and played back, the drawing is the same.
    QPicture picture;
    QPainter recorder(&picture);
    grid.Draw(&recorder, 10, 5);
    recorder.end();
    QImage replay(400, 300, QImage::Format_RGB32);
    replay.fill(Qt::gray);
    QPainter player(&replay);
    player.drawPicture(0, 0, picture);
    player.end();
    EXPECT_EQ(replay, image);
}

TEST_F(GridTest, JoinedCellsCoverTheGridLineOnScreen) {
    grid.SetDefaultColWidth(40);
    grid.SetDefaultRowHeight(20);
    grid.OnGetCellParam = [](TExGrid*, int ACol, int ARow, TCellParam& AParam) {
        // ExpandRect with edRight joins header cell 1 to its right neighbour, so the line between
        // them takes the cell's yellow.
        if (ARow == 0 && ACol == 1) AParam.ExpandRect({edRight});
        if (ARow == 0) AParam.BackColor = Qt::yellow;
    };
    const QImage shot = grid.grab().toImage();
    // The shot is of the whole widget, so viewport positions are moved by the viewport's offset;
    // each column is 40 wide plus a 1-pixel line.
    const QPoint origin = grid.viewport()->mapTo(&grid, QPoint(0, 0));
    const int lineX = origin.x() + 2 * 41 - 1;  // the line right of column 1
    const int lineX2 = origin.x() + 3 * 41 - 1;  // the line right of column 2
    const int y = origin.y() + 10;
    EXPECT_EQ(shot.pixelColor(lineX, y), QColor(Qt::yellow));
    // The joined cell ends at column 2, so the line after it is still drawn.
    EXPECT_NE(shot.pixelColor(lineX2, y), QColor(Qt::yellow));
}

TEST_F(GridTest, FixedRowsStayWhileScrolling) {
    grid.SetRowCount(60);
    grid.SetCells(1, 0, "見出し");
    grid.SetCell(1, 59);  // scrolls to the end
    ASSERT_GT(grid.verticalScrollBar()->value(), 0);
    const QWidget* top = grid.findChild<QWidget*>("FFixedRowView");
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->isVisible());
    // The fixed-row view is exactly the header row plus one grid line high.
    EXPECT_EQ(top->height(), grid.RowHeights(0) + grid.GridLineWidth());
    // The current row lies below the fixed row, inside the view.
    const QRect current = grid.visualRect(grid.Model()->index(59, 1));
    EXPECT_GE(current.top(), top->height());
    EXPECT_LE(current.bottom(), grid.viewport()->height());
}

}  // namespace

namespace {

// One cell drawn from a description onto a white 60 x 30 picture.
QImage DrawOne(const TExGrid& AGrid, const std::function<void(TCellParam&)>& ASetUp) {
    // Init takes the grid's defaults; both rects cover the whole picture, and ASetUp then changes
    // only what a case needs before the cell is drawn on its own.
    QImage image(60, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    TCellParam p;
    p.Init(&AGrid);
    p.Rect = p.CellRect = QRect(0, 0, 60, 30);
    ASetUp(p);
    QPainter painter(&image);
    AGrid.DrawCellByParam(&painter, p);
    return image;
}

TEST_F(GridTest, CellDrawingStyles) {
    TImageList images(10, 10);
    QPixmap green(10, 10);
    green.fill(Qt::green);
    images.Add(green);
    QPixmap blue(10, 10);
    blue.fill(Qt::blue);
    images.Add(blue);
    grid.SetImages(&images);

    QImage img = DrawOne(grid, [](TCellParam& p) {
        p.BackStyle = bsGradient;
        p.BackColor = QColor(200, 200, 200);  // no end colour: 50 darker at the bottom
    });
    EXPECT_NEAR(img.pixelColor(30, 0).red(), 200, 2);
    // From 200 at the top to about 150 at the bottom row, within rounding.
    EXPECT_NEAR(img.pixelColor(30, 29).red(), 150, 3);

    img = DrawOne(grid, [](TCellParam& p) {
        p.BorderWidth = 2;
        p.BorderColor = Qt::red;
    });
    // A 2-pixel border fills the two outer pixels on each side but not the inside.
    EXPECT_EQ(img.pixelColor(1, 15), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(58, 28), QColor(Qt::red));
    EXPECT_NE(img.pixelColor(30, 15), QColor(Qt::red));

    img = DrawOne(grid, [](TCellParam& p) {
        p.TopLine = true;
        p.BorderColor = Qt::red;
    });
    EXPECT_EQ(img.pixelColor(30, 0), QColor(Qt::red));
    // TopLine draws a single line along the top edge.
    EXPECT_NE(img.pixelColor(30, 1), QColor(Qt::red));

    img = DrawOne(grid, [](TCellParam& p) {
        p.ImageIndex = 1;
        p.ImageAlign = ciaRight;
    });
    EXPECT_EQ(img.pixelColor(60 - 2 - 5, 15), QColor(Qt::blue));  // ImageMargin from the right edge
    EXPECT_NE(img.pixelColor(2 + 5, 15), QColor(Qt::blue));

    img = DrawOne(grid, [](TCellParam& p) {
        p.DrawStyle = cdsImage;
        p.Text = "1,9,0";  // 9 is not in the list and is skipped
    });
    // Images start 4 pixels in and step 12, 10 wide plus 2 between: blue (1) centred at 9, green
    // (0) at 21.
    EXPECT_EQ(img.pixelColor(4 + 5, 15), QColor(Qt::blue));
    EXPECT_EQ(img.pixelColor(4 + 12 + 5, 15), QColor(Qt::green));

    img = DrawOne(grid, [](TCellParam& p) {
        p.DrawStyle = cdsCheck;
        p.CheckStyle = ccsImage;
        p.CheckValues = {"0", "1"};
        p.Text = "1";
    });
    // Text "1" with these check values draws image 1, the blue one.
    EXPECT_EQ(img.pixelColor(30, 15), QColor(Qt::blue));

    img = DrawOne(grid, [](TCellParam& p) {
        p.Enabled = false;  // hidden cells draw nothing
        p.BackColor = Qt::red;
    });
    EXPECT_EQ(img.pixelColor(30, 15), QColor(Qt::white));
}

}  // namespace
