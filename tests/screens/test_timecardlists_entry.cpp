// The time card lists as a clerk works them by the keyboard and reads them: the card keys, the codes that
// tell employees of the same name apart, the day and its kind kept in view, readable kind cells.
#include <QAction>
#include <QFile>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "app/color.h"
#include "app/formcreate.h"
#include "controls/ansicodepage.h"
#include "screens/listfixture.h"
#include "screens/timecards/timecardlistbydate.h"
#include "screens/timecards/timecardlistbyemployee.h"
#include "screens/timecards/timecardlistbymonth.h"

namespace {

// Makes the Japanese expectations explicit UTF-8 QStrings.
QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

// Adds to ListTest employees with a code and a by-employee list of April 2025.
class ListEntryTest : public ListTest {
protected:
    // Saves a new employee. SaveEmployee must return more than zero, and the id it leaves in e is
    // returned.
    int AddCoded(const std::string& name, const std::string& code) {
        TEmployee e;
        e.Name = name;
        e.Code = code;
        EXPECT_GT(Data.SaveEmployee(e), 0) << Data.LastError();
        return e.ID;
    }
    // Sets the employee and the 2025/4 month before RefreshData fills the grid.
    std::unique_ptr<TFormTimeCardListByEmployee> EmployeeList(int employeeID) {
        std::unique_ptr<TFormTimeCardListByEmployee> list(CreateForm<TFormTimeCardListByEmployee>());
        list->SetEmployeeID(employeeID);
        list->SetYearMonth(2025, 4);
        list->RefreshData();
        return list;
    }
};

TEST_F(ListEntryTest, TheKeysCopyPasteDeleteAndTheMenuShowsThem) {
    const int id = AddCoded("山田太郎", "001");
    AddCard(id, D(2025, 4, 1), 0, 830, 0, 1730);
    auto list = EmployeeList(id);
    TExGrid* g = list->Grid();
    g->setFocus();
    // The row is found by its date through RowOfDay, so the test does not depend on how many
    // header rows the grid has.
    g->SetRow(RowOfDay(g, D(2025, 4, 1)));
    // Ctrl+C copies the 1 April card, which runs from 8:30 to 17:30.
    QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(g, Qt::Key_Down); // to 2 April by the keyboard: the actions follow the row
    EXPECT_FALSE(list->ActionDel()->isEnabled()) << "no card on 2 April yet";
    QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
    auto pasted = Data.LoadTimeCard(id, D(2025, 4, 2));
    // A non-empty UpdateKey marks a stored card; a day without a card loads with an empty one.
    ASSERT_FALSE(pasted->UpdateKey.empty());
    EXPECT_EQ(pasted->WorkTime.StartTime, D(2025, 4, 2).AddMinutes(8 * 60 + 30));
    // ListTest records each question asked in Questions and answers it with Answer.
    EXPECT_TRUE(Questions.empty()) << "an empty day takes the paste without a question";

    Answer = false; // the delete question answered キャンセル keeps the card
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_FALSE(Data.LoadTimeCard(id, D(2025, 4, 2))->UpdateKey.empty());
    Answer = true;
    // With Answer true, the second Delete removes the card. Two questions were asked in all, and
    // the second is the delete question.
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_TRUE(Data.LoadTimeCard(id, D(2025, 4, 2))->UpdateKey.empty());
    ASSERT_EQ(Questions.size(), 2u);
    EXPECT_TRUE(Questions[1].endsWith(Utf8("この勤怠データを削除します。\r\nよろしいですか？")));
    QTest::keyClick(g, Qt::Key_Delete); // no card left: nothing to ask
    EXPECT_EQ(Questions.size(), 2u);

    // A menu text carries its shortcut after a tab, and section('\t', 1) keeps that part, so each
    // action must show its key in the menu.
    QStringList menu;
    for (const char* name : {"popCopyTimeCard", "popPasteTimeCard", "popDel", "popEdit"})
        menu << list->findChild<QAction*>(name)->text().section('\t', 1);
    EXPECT_EQ(menu, QStringList({"Ctrl+C", "Ctrl+V", "Delete", "Enter"}));
}

TEST_F(ListEntryTest, EmployeesOfTheSameNameAreToldApartByTheirCode) {
    const int first = AddCoded("小林 聡", "0013");
    const int second = AddCoded("小林 聡", "0020");
    // Only the second employee has a card, so both rows must come from the employee list and not
    // from the cards.
    AddCard(second, D(2025, 4, 14), 0, 900, 0, 1800);

    std::unique_ptr<TFormTimeCardListByDate> byDate(CreateForm<TFormTimeCardListByDate>());
    byDate->SetDate(D(2025, 4, 14));
    byDate->RefreshData();
    std::unique_ptr<TFormTimeCardListByMonth> byMonth(CreateForm<TFormTimeCardListByMonth>());
    byMonth->SetMonthDate(D(2025, 4, 14));
    byMonth->RefreshData();
    // Both lists derive from TFormTimeCardList, so the same checks on the code column run on each.
    for (TFormTimeCardList* list : std::initializer_list<TFormTimeCardList*>{byDate.get(), byMonth.get()}) {
        const TExGrid* g = list->Grid();
        // Column 1 holds the header コード on row 2, and its width must be positive so the column is
        // shown.
        EXPECT_EQ(g->Cells(1, 2), Utf8("コード"));
        EXPECT_GT(g->ColWidths(1), 0);
        EXPECT_EQ(g->Cells(1, RowOfEmployee(g, first)), "0013");
        EXPECT_EQ(g->Cells(1, RowOfEmployee(g, second)), "0020");
    }
    const std::string file = Folder.File("day.csv");
    byDate->ExportToFile(QString::fromStdString(file));
    QFile f(QString::fromStdString(file));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The export is read as ANSI bytes, converted to UTF-8, and split on CRLF.
    const QStringList lines = QString::fromStdString(AnsiToUtf8(f.readAll().toStdString())).split("\r\n");
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(Utf8("コード,従業員名,種別,"))) << lines[0].toStdString();
    // The employee without a card has empty start and end fields after the kind, while the next
    // line holds the quoted start and end with their date.
    EXPECT_TRUE(lines[1].startsWith(Utf8("0013,\"小林 聡\",営業,,"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(Utf8("0020,\"小林 聡\",営業,\"2025/04/14 9:00\",\"2025/04/14 18:00\"")))
        << lines[2].toStdString();

    auto byEmployee = EmployeeList(second);
    // The title adds the code in brackets, and the printed title puts the salary month 2025年4月度 in
    // front of it.
    EXPECT_EQ(byEmployee->GetTitle(), Utf8("小林 聡 [0020]"));
    EXPECT_EQ(byEmployee->GetPrintTitle(), Utf8("2025年4月度勤怠表  小林 聡 [0020]"));
}

TEST_F(ListEntryTest, TheDayAndItsKindStayInViewWhenTheListScrollsRight) {
    const int id = AddCoded("山田太郎", "001");
    auto list = EmployeeList(id);
    list->resize(1366 - 200, 768 - 120); // the work area of the main window at 1366×768
    list->show();
    // processEvents lets the layout settle, so the scroll bar has its real maximum before it is
    // moved.
    QApplication::processEvents();
    TExGrid* g = list->Grid();
    g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
    ASSERT_GT(g->horizontalScrollBar()->maximum(), 0) << "the list is wider than the screen";
    // 23 March 2025 is a Sunday, the statutory holiday: its kind cell stays drawn, in its colour, in the part of
    // the grid that does not scroll.
    auto* left = g->findChild<QTableView*>("FFixedColView");
    ASSERT_NE(left, nullptr);
    EXPECT_TRUE(left->isVisible());
    // Column 3 of 23 March's row in the fixed view, whose rectangle is checked against the
    // viewport below.
    const QRect cell = left->visualRect(g->Model()->index(RowOfDay(g, D(2025, 3, 23)), 3));
    EXPECT_LE(cell.right(), left->viewport()->width()) << "the kind column lies within the fixed part";
    const QImage image = left->viewport()->grab().toImage();
    ASSERT_TRUE(image.rect().contains(cell.center())) << image.height() << " " << cell.center().y();
    // The pixel a third of the cell's width right of its centre must be exactly the style's
    // statutory-holiday background colour.
    EXPECT_EQ(image.pixelColor(cell.center() + QPoint(cell.width() / 3, 0)),
              ToQColor(Globals->Style.FCalendarLegalHolidayBackColor));
    // The header does not break a word over its lines.
    EXPECT_EQ(g->Cells(13, 1) + "|" + g->Cells(13, 2), Utf8("所定|労働時間"));
    EXPECT_EQ(g->Cells(14, 1) + "|" + g->Cells(14, 2), Utf8("法内|残業時間"));
}

// Black on white gives 21, one colour on itself gives 1, and #777777 on white gives about 4.48,
// just under the 4.5 required below. Each pair is also checked reversed, so the order of the
// arguments does not matter.
TEST(KindColours, ContrastRatios) {
    struct {
        QColor a, b;
        double ratio;
    } cases[] = {
        {Qt::black, Qt::white, 21.0}, {Qt::white, Qt::white, 1.0}, {QColor(0x77, 0x77, 0x77), Qt::white, 4.48}};
    for (const auto& c : cases) {
        EXPECT_NEAR(Contrast(c.a, c.b), c.ratio, 0.01) << c.a.name().toStdString();
        EXPECT_NEAR(Contrast(c.b, c.a), c.ratio, 0.01) << "either way round";
    }
}

TEST_F(ListEntryTest, KindTextsReadOnTheirColoursAndEmptyDaysExportNoScheduledTime) {
    const int id = AddCoded("山田太郎", "001");
    AddDayOff(id, D(2025, 4, 2), bkPaidHoliday);
    TTimeCard& confirmed = AddDayOff(id, D(2025, 4, 3), bkSpecialHoliday);
    // The 3 April card is saved again with status dsStored, which makes it confirmed, and that
    // save must return 1.
    confirmed.Status = dsStored;
    ASSERT_EQ(Data.SaveTimeCard(confirmed), 1);
    auto list = EmployeeList(id);
    TExGrid* g = list->Grid();
    // The current row is put on 1 April, away from the three days checked.
    g->SetRow(RowOfDay(g, D(2025, 4, 1)));
    // 13 April without a card (grey text), 2 April with a card, 3 April with a confirmed card (its own colour).
    for (TDateTime day : {D(2025, 4, 13), D(2025, 4, 2), D(2025, 4, 3)}) {
        // Each kind cell's text must reach a contrast of at least 4.5 against its background.
        const TCellParam p = g->CellParam(TFormTimeCardList::FBusinessKindCol, RowOfDay(g, day));
        EXPECT_GE(Contrast(p.TextColor, p.BackColor), 4.5) << SqlDate(day);
    }
    const std::string file = Folder.File("month.csv");
    list->ExportToFile(QString::fromStdString(file));
    QFile f(QString::fromStdString(file));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromStdString(AnsiToUtf8(f.readAll().toStdString())).split("\r\n");
    for (const QString& line : lines.mid(1, lines.size() - 3)) // the days; the totals row holds real totals
        EXPECT_EQ(line.section(',', 12, 12), "") << line.toStdString();
}
