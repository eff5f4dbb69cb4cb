// The lists on a generated demo data file, when ORVANE_DEMO_FILE names one (tools/demodata): the time to open
// them, drawing included, and, when ORVANE_SHOT_DIR names a folder, their pictures and a printed page as PDF.
#include "store/appdatasql.h"
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QPageLayout>
#include <QPrinter>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/formcreate.h"
#include "controls/exgrid.h"
#include "screens/listfixture.h"
#include "screens/timecards/timecardlistbydate.h"
#include "screens/timecards/timecardlistbyemployee.h"
#include "screens/timecards/timecardlistbymonth.h"

namespace {

// Fixture over an existing demo data file instead of a fresh one. SetUp skips the test when
// ORVANE_DEMO_FILE is empty, before any field below is filled.
class DemoListTest : public ::testing::Test {
protected:
    TTempFolder Folder;
    TAppData Data;
    TCalcSetting Setting;
    std::unique_ptr<TListGlobals> Globals;
    QString ShotDir;
    TDateTime LastDay; // the last day with a card
    // The enrolled employee with the most cards on LastDay, chosen in SetUp.
    int EmployeeID = 0;

    void SetUp() override {
        const QByteArray file = qgetenv("ORVANE_DEMO_FILE");
        if (file.isEmpty()) GTEST_SKIP() << "ORVANE_DEMO_FILE names no demo data file";
        ShotDir = QString::fromLocal8Bit(qgetenv("ORVANE_SHOT_DIR"));
        Data.SetFileName(file.toStdString());
        ASSERT_TRUE(Data.Connect()) << Data.LastError();
        // LoadCompany must return more than zero for the company Data names, or the test stops
        // before any list is built.
        ASSERT_GT(Data.LoadCompany(Data.Company()), 0);
        Data.LoadCalcSetting(Setting);
        // Data is given the address of the fixture's Setting, which the by-employee test also
        // reads for its pay periods.
        Data.SetCalcSetting(&Setting);
        // The list globals take the temporary folder and the connected data. TearDown releases
        // them before the fixture's members are destroyed.
        Globals = std::make_unique<TListGlobals>(Folder.Path, Data);
        // The latest date among the non-deleted cards, read back as text and converted by
        // get_datetime.
        LastDay = get_datetime(Sql(Data).GetStringValue("SELECT MAX(date) FROM timecards WHERE deleted=0"));
        // Among enrolled employees (state=0), the one with the most cards on LastDay is chosen,
        // and a tie goes to the lower id. The join on companyId matches each card to its own
        // employee's company.
        EmployeeID = Sql(Data).GetIntValue(
            "SELECT e.id FROM employees e JOIN timecards t ON t.employeeId=e.id AND t.companyId=e.companyId "
            "WHERE e.state=0 AND t.date=? GROUP BY e.id ORDER BY COUNT(*) DESC, e.id LIMIT 1",
            {SqlDate(LastDay)});
    }
    void TearDown() override { Globals.reset(); }

    // The median of five runs of the work, in milliseconds (the first run is printed too).
    static double MedianMs(const std::function<void()>& work) {
        std::vector<double> runs;
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer timer;
            timer.start();
            work();
            // nsecsElapsed is divided by 1e6 to keep fractions of a millisecond, for example
            // 12345678 ns becomes 12.35 ms.
            runs.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        std::printf("first run %.1f ms; ", runs[0]);
        std::sort(runs.begin(), runs.end());
        return runs[2];
    }

    // Writes the widget's picture as PNG under ShotDir, creating the folder first. With no ShotDir
    // nothing is written, so pictures appear only on request.
    void Shot(QWidget* screen, const QString& name) {
        if (ShotDir.isEmpty()) return;
        QDir().mkpath(ShotDir);
        EXPECT_TRUE(screen->grab().save(ShotDir + "/" + name + ".png"));
    }

    // Turns the list's own printer to landscape PDF output in ShotDir and prints the list through
    // it; with no ShotDir nothing is printed.
    void PrintPdf(TFormTimeCardList* list, const QString& name) {
        if (ShotDir.isEmpty()) return;
        QPrinter& printer = list->Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(ShotDir + "/" + name + ".pdf");
        printer.setPageOrientation(QPageLayout::Landscape);
        list->PrintTo(printer);
    }
};

// A screen in a window of the main window's work area size, drawn once.
void Draw(QWidget* screen) {
    // grab() paints the whole widget into a pixmap, which is then thrown away, so each timed run
    // includes the drawing.
    screen->grab();
}

} // namespace

TEST_F(DemoListTest, ByEmployeeOpensAMonthWithin100ms) {
    // The last pay period that is fully in the file.
    const TPeriod lastPeriod = Setting.PeriodOf(LastDay);
    const TPeriod shown = Setting.PeriodOf(lastPeriod.Start.AddDays(-1));
    int year = 0, month = 0;
    // The end of the shown period is turned into the salary year and month that SetYearMonth
    // takes.
    GetSalaryMonth(shown.End, year, month, &Setting);
    std::unique_ptr<TFormTimeCardListByEmployee> list(CreateForm<TFormTimeCardListByEmployee>());
    // A fixed 1600×1000 size keeps the drawing work the same from run to run.
    list->resize(1600, 1000);
    list->show();
    // Every run sets the employee and month again, then refreshes and draws, so all five runs do
    // the same full work.
    const double ms = MedianMs([&] {
        list->SetEmployeeID(EmployeeID);
        list->SetYearMonth(year, month);
        list->RefreshData();
        Draw(list.get());
    });
    std::printf("by-employee list, %d days, drawn: %.1f ms\n", list->Grid()->RowCount() - 4, ms);
    EXPECT_LE(ms, 100.0);
    // At least 15 cards in the month, so the time is measured on a filled list.
    EXPECT_GE(list->TimeCards().size(), 15u);
    Shot(list.get(), "byemployee");
    PrintPdf(list.get(), "byemployee");
    // Each menu is prepared by PopupToolPopup, opened at a fixed point and pictured under its
    // objectName. It is then hidden, so the next menu opens alone.
    for (QMenu* menu : {list->PopupTool(), list->PopupTerm()}) {
        list->PopupToolPopup();
        menu->popup(QPoint(100, 100));
        Shot(menu, menu->objectName());
        menu->hide();
    }
}

TEST_F(DemoListTest, ByMonthTotalsEveryEmployeeWithin300ms) {
    std::unique_ptr<TFormTimeCardListByMonth> list(CreateForm<TFormTimeCardListByMonth>());
    list->resize(1600, 1000);
    list->show();
    // The month before the last card's month.
    const TDateTime monthDate = IncMonth(LastDay, -1);
    const double ms = MedianMs([&] {
        list->SetMonthDate(monthDate);
        list->RefreshData();
        Draw(list.get());
    });
    const int employees = Sql(Data).GetIntValue("SELECT COUNT(*) FROM employees WHERE state=0 AND deleted=0");
    std::printf("by-month totals, %d enrolled employees, drawn: %.1f ms\n", employees, ms);
    // Three rows more than the enrolled employees, and never fewer than one employee row: 40
    // enrolled give 43 rows and none gives 4.
    EXPECT_EQ(list->Grid()->RowCount(), 3 + std::max(employees, 1));
    EXPECT_LE(ms, 300.0);
    Shot(list.get(), "bymonth");
    PrintPdf(list.get(), "bymonth");
}

TEST_F(DemoListTest, ByDateShowsTheDay) {
    std::unique_ptr<TFormTimeCardListByDate> list(CreateForm<TFormTimeCardListByDate>());
    list->resize(1600, 1000);
    list->show();
    const double ms = MedianMs([&] {
        // The day before the last card day. This test sets no time limit; it only reports the time
        // and makes pictures.
        list->SetDate(LastDay.AddDays(-1));
        list->RefreshData();
        Draw(list.get());
    });
    std::printf("by-date list, drawn: %.1f ms\n", ms);
    Shot(list.get(), "bydate");
    PrintPdf(list.get(), "bydate");
}
