// The wage ledgers: who is listed, what the totals add up to, the business year's columns, the editing of a
// salary from the ledger as a clerk does it (overtype, cancel, confirm, un-confirm, delete), the jump to the time
// cards, CSV export and the printed ledger.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QPageSize>

#include "app/formcreate.h"
#include "app/localsetting.h"
#include "app/modalsteps.h"
#include "app/navigation.h"
#include "controls/ansicodepage.h"
#include "controls/exgrid.h"
#include "domain/numfmt.h"
#include "screens/salary/salaryeditor.h"
#include "screens/salary/salarylistbyemployee.h"
#include "screens/salary/salarylistbymonth.h"
#include "screens/salaryfixture.h"

namespace {

// How high pdftotext makes a word's box for each point of its font size (the font's ascent and descent).
constexpr double MinBoxPerPoint = 1.0;

// Renders an amount through FormatFloat with the ",0" pattern, the same call the expectations use,
// so a sum worked out here can be compared text for text with a total cell.
QString Money(double v) {
    return QString::fromStdString(FormatFloat(",0", v));
}

double Number(const QString& text) {
    QString t = text;
    return t.remove(',').toDouble();
}

// Month holds a list that a test keeps over several steps. OpenMonth builds a new list on each
// call and hands it to the caller.
class SalaryListTest : public SalaryFixture {
protected:
    std::unique_ptr<TFormSalaryListByMonth> Month;

    // The month is set to its first day before RefreshData, so the grid is filled for that month
    // and not for the list's starting one.
    std::unique_ptr<TFormSalaryListByMonth> OpenMonth(int year, int month) {
        std::unique_ptr<TFormSalaryListByMonth> list(CreateForm<TFormSalaryListByMonth>());
        list->resize(1300, 700);
        list->SetMonthDate(EncodeDate(year, month, 1));
        list->RefreshData();
        return list;
    }
    // Takes the column before the row, the same order as TExGrid::Cells.
    QString Cell(const TFormSalaryList* list, int col, int row) const { return list->Grid()->Cells(col, row); }
};

// Four employees, two of them retired. Only three of them should be listed: the retired one with a
// stored salary and both enrolled ones, even the one who has no salary.
TEST_F(SalaryListTest, MonthLedgerListsEveryoneWithASalaryAndItsTotalsAddUp) {
    const int enrolled = AddPaidEmployee("山田 太郎", 300000);
    const int noSalary = AddPaidEmployee("鈴木 一郎", 250000);
    const int retired = AddPaidEmployee("田中 花子", 280000, esRetirement, 30000);
    AddPaidEmployee("伊藤 退職", 200000, esRetirement);
    WorkMonth(enrolled, 2025, 5);
    WorkMonth(retired, 2025, 5, 2);
    StoreSalary(enrolled, 2025, 5);
    StoreSalary(retired, 2025, 5, dsStored);
    auto list = OpenMonth(2025, 5);
    const TExGrid* g = list->Grid();
    EXPECT_EQ(list->GetTitle(), "2025年5月");
    EXPECT_EQ(list->GetPrintTitle(), "2025年5月度 賃金台帳");
    // The count is the two caption rows, three employee rows and the total row. The retired
    // employee with no salary is left out, while the enrolled one without a salary keeps an empty
    // row.
    ASSERT_EQ(g->RowCount(), 2 + 3 + 1) << "the enrolled two and the retired one with a salary";
    EXPECT_GE(list->RowOfEmployee(retired), 0);
    EXPECT_EQ(Cell(list.get(), TFormSalaryListByMonth::NameCol, list->TotalRow()), "合計");
    EXPECT_EQ(Cell(list.get(), TFormSalaryListByMonth::NameCol, list->RowOfEmployee(enrolled)), "山田 太郎");
    EXPECT_EQ(Cell(list.get(), TFormSalaryListByMonth::SexCol, list->RowOfEmployee(enrolled)), "男");
    EXPECT_EQ(Cell(list.get(), TFormSalaryListByMonth::StatusCol, list->RowOfEmployee(retired)), "確定済");
    EXPECT_EQ(Cell(list.get(), list->ColOf("総支給額"), list->RowOfEmployee(noSalary)), "");
    // The fixed overtime column is only widened when a salary has the allowance. Here that is the
    // retired employee's 30000.
    EXPECT_GT(g->ColWidths(list->ColOf("固定残業")), 0) << "one salary has a fixed overtime allowance";

    // Every amount and hour column totals its rows; the net pay is the supply less the deductions on every row.
    const int supply = list->ColOf("総支給額"), deduction = list->ColOf("控除計"), net = list->ColOf("差引支給額");
    // Each column's rows from 2 up to the total row are summed, with blanks counted as 0. The
    // total cell must match the formatted sum, and the sum must be above 0, so a column of blanks
    // cannot pass.
    for (const char* caption : {"基本給", "総支給額", "控除計", "差引支給額", "所得税", "健康保険料", "管理職手当"}) {
        const int col = list->ColOf(caption);
        ASSERT_GT(col, 0) << caption;
        double sum = 0;
        for (int r = 2; r < list->TotalRow(); ++r)
            sum += Number(Cell(list.get(), col, r));
        EXPECT_EQ(Cell(list.get(), col, list->TotalRow()), Money(sum)) << caption;
        EXPECT_GT(sum, 0) << caption;
    }
    // Rows with an empty net cell are skipped, because the employee without a salary has nothing
    // to check.
    for (int r = 2; r < list->TotalRow(); ++r)
        if (!Cell(list.get(), net, r).isEmpty()) {
            EXPECT_EQ(Number(Cell(list.get(), net, r)),
                      Number(Cell(list.get(), supply, r)) - Number(Cell(list.get(), deduction, r)));
        }
    // The law's items follow the ledger's own: the pay period and the hours.
    const int overtime = list->ColOf("時間外労働時間");
    // For May the ledger shows the period from 21 April to 20 May.
    EXPECT_EQ(Cell(list.get(), list->ColOf("賃金計算期間"), list->RowOfEmployee(enrolled)), "4/21～5/20");
    EXPECT_EQ(Cell(list.get(), overtime, list->RowOfEmployee(enrolled)), "5:00");
    // Only two listed employees have a salary. The enrolled one shows 5:00, so the other 2:00 of
    // the 7:00 total comes from the retired employee's shorter work month.
    EXPECT_EQ(Cell(list.get(), overtime, list->TotalRow()), "7:00");
    EXPECT_EQ(Cell(list.get(), list->ColOf("出勤日数"), list->TotalRow()), "") << "days have no total";
    Shot(list.get(), "salarylist_bymonth");
}

// With BeginningOfPeriod at 4, the 2024 business year runs from April 2024 to March 2025. Column 2
// is April and each month adds one, so May is column 3 and March is column 13. The totals are in
// column 14.
TEST_F(SalaryListTest, ByEmployeeColumnsRunOverTheBusinessYear) {
    Setting.BeginningOfPeriod = 4;
    const int id = AddPaidEmployee("山田 太郎");
    WorkMonth(id, 2024, 5);
    WorkMonth(id, 2025, 3);
    StoreSalary(id, 2024, 5, dsStored);
    StoreSalary(id, 2025, 3);
    std::unique_ptr<TFormSalaryListByEmployee> list(CreateForm<TFormSalaryListByEmployee>());
    list->resize(1600, 1000);
    list->SetEmployeeID(id);
    list->SetYear(2024);
    list->RefreshData();
    const TExGrid* g = list->Grid();
    EXPECT_EQ(list->GetPrintTitle(), "2024年度 賃金台帳 山田 太郎 [男]");
    EXPECT_EQ(list->YearSelector()->Caption(), "2024年");
    // The year is written only on the first column and on January, where the calendar year
    // changes. The other months start with an empty line.
    EXPECT_EQ(g->Cells(2, 0), "2024年\r\n4月");
    EXPECT_EQ(g->Cells(3, 0), "\r\n5月");
    EXPECT_EQ(g->Cells(11, 0), "2025年\r\n1月");
    EXPECT_EQ(g->Cells(13, 0), "\r\n3月");
    EXPECT_EQ(g->Cells(14, 0), "合計");
    // May's salary was stored as dsStored and shows as confirmed. March's was stored without that
    // status and shows nothing.
    EXPECT_EQ(g->Cells(3, 1), "確定済");
    EXPECT_EQ(g->Cells(13, 1), "");
    // The group caption fills rows 2 to 4 of the first column, one character in each.
    EXPECT_EQ(g->Cells(0, 2) + g->Cells(0, 3) + g->Cells(0, 4), "勤怠他");
    // The balance of paid leave is March's, not a sum; the amounts add up over the months.
    const int balance = list->RowOf("有給残数"), payment = list->RowOf("差引支給額");
    // The paid-leave balance is a stock, not a flow, so its total column repeats March instead of
    // adding the months.
    EXPECT_EQ(g->Cells(14, balance), g->Cells(13, balance));
    EXPECT_EQ(g->Cells(14, payment),
              Money(list->Salaries()[0]->TotalPayment.Price + list->Salaries()[1]->TotalPayment.Price));
    // A row height of 0 hides the row. Neither salary of the year has the allowance.
    EXPECT_EQ(g->RowHeights(list->RowOf("固定残業")), 0) << "no salary of the year has a fixed overtime allowance";
    EXPECT_EQ(list->GetSelectedEmployeeID(), id);
    Shot(list.get(), "salarylist_byemployee");

    // Moving to 2025 covers April 2025 to March 2026, where nothing is stored. The balance total
    // then follows the empty March.
    list->ChangeYear(2025);
    EXPECT_EQ(g->Cells(2, 0), "2025年\r\n4月");
    EXPECT_TRUE(list->Salaries().empty());
    EXPECT_EQ(g->Cells(14, balance), "") << "March has no salary";
}

TEST_F(SalaryListTest, AClerkCorrectsConfirmsReopensAndDeletesASalary) {
    const int id = AddPaidEmployee("山田 太郎");
    WorkMonth(id, 2025, 5);
    const TPeriod period = Setting.PeriodOfMonth(2025, 5);
    Month = OpenMonth(2025, 5);
    const int row = Month->RowOfEmployee(id);
    // The edit and delete actions work on the selected grid row, so the employee's row is selected
    // first.
    Month->Grid()->SetRow(row);
    TSalaryEditor* editor = nullptr;
    // The steps are set up before the action is triggered, so the step runs on the dialog that the
    // action opens. It checks that the dialog is a TSalaryEditor and keeps it in editor for the
    // typing below.
    auto edit = [&](const std::function<void(QWidget*)>& step) {
        TModalSteps steps({[&](QWidget* dlg) {
            editor = qobject_cast<TSalaryEditor*>(dlg);
            ASSERT_NE(editor, nullptr);
            step(dlg);
        }});
        Month->ActionSalaryEditExecute();
    };
    auto okButton = [](QWidget* dlg) { dlg->findChild<QPushButton*>("ButtonOK")->click(); };
    auto tick = [](QWidget* dlg) { dlg->findChild<QCheckBox*>("CBoxStatus")->click(); };

    // Cancel: a new salary is dropped, the row stays empty.
    edit([&](QWidget* dlg) {
        // Column 2 of item 1's row in the editor is the amount that the ledger shows under 管理職手当.
        // After Cancel, neither the list nor the cell may change.
        TypeIntoCell(editor->Grid(), 2, editor->RowOf(editor->Draft().FindItem(1)), "50000");
        dlg->findChild<QPushButton*>("ButtonCancel")->click();
    });
    EXPECT_TRUE(Month->Salaries().empty());
    EXPECT_EQ(Cell(Month.get(), Month->ColOf("管理職手当"), row), "");

    // Overtype and confirm: saved, the row shows it, the period's cards close.
    edit([&](QWidget* dlg) {
        // An amount typed with a thousands separator is read as 25000, which the stored salary
        // confirms below.
        TypeIntoCell(editor->Grid(), 2, editor->RowOf(editor->Draft().FindItem(1)), "25,000");
        // The status box toggles, so ticking it here confirms the salary and ticking it again in
        // the next edit takes the confirmation back.
        tick(dlg);
        okButton(dlg);
    });
    ASSERT_EQ(Month->Salaries().size(), 1u);
    EXPECT_EQ(Cell(Month.get(), Month->ColOf("管理職手当"), row), "25,000");
    EXPECT_EQ(Cell(Month.get(), TFormSalaryListByMonth::StatusCol, row), "確定済");
    EXPECT_EQ(Cell(Month.get(), Month->ColOf("総支給額"), Month->TotalRow()),
              Money(Month->Salaries()[0]->TotalSupply.Price));
    // Confirming marks all five cards of the period as dsStored. WorkMonth's default month has
    // five working days.
    EXPECT_EQ(CardStatuses(id, period), std::vector<int>(5, dsStored));
    // A card two days into the period is inside the confirmed range, so the card editor's check
    // has to throw for it.
    auto card = Data.LoadTimeCard(id, period.Start.AddDays(2));
    EXPECT_THROW(CheckChangeable(Data, *card), std::runtime_error) << "the card editor refuses the period";
    EXPECT_EQ(Data.LoadSalary(id, 2025, 5)->FindItem(1)->Price, 25000);

    // Un-confirm: the cards open again.
    edit([&](QWidget* dlg) {
        // The second tick clears the confirmation, and the five cards return to dsEditing.
        tick(dlg);
        okButton(dlg);
    });
    EXPECT_EQ(Cell(Month.get(), TFormSalaryListByMonth::StatusCol, row), "");
    EXPECT_EQ(CardStatuses(id, period), std::vector<int>(5, dsEditing));

    // Delete, after the question.
    Month->Grid()->SetRow(row);
    // Exactly one question must be asked, and the checks that follow show the deletion going
    // ahead. The row stays listed with empty amounts.
    Month->ActionSalaryDelExecute();
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_FALSE(Data.LoadSalary(id, 2025, 5));
    EXPECT_TRUE(Month->Salaries().empty());
    EXPECT_EQ(Cell(Month.get(), Month->ColOf("管理職手当"), Month->RowOfEmployee(id)), "");
}

// LoadCount counts real loads. A second refresh with nothing written keeps the count at 1, and a
// sixth working day written to the cards forces the next refresh to load again.
TEST_F(SalaryListTest, ShowingTheSameMonthAgainReusesTheSalariesUntilSomethingIsWritten) {
    const int id = AddPaidEmployee("山田 太郎");
    WorkMonth(id, 2025, 5);
    StoreSalary(id, 2025, 5);
    Month = OpenMonth(2025, 5);
    EXPECT_EQ(Month->LoadCount(), 1);
    Month->RefreshData();
    EXPECT_EQ(Month->LoadCount(), 1);
    const int col = Month->ColOf("出勤日数");
    EXPECT_EQ(Cell(Month.get(), col, Month->RowOfEmployee(id)), "5日");
    WorkMonth(id, 2025, 5, 6); // a sixth day at work
    Month->RefreshData();
    EXPECT_EQ(Month->LoadCount(), 2);
    EXPECT_EQ(Cell(Month.get(), col, Month->RowOfEmployee(id)), "6日");
}

TEST_F(SalaryListTest, TimeCardListOpensTheAttendanceMonth) {
    const int id = AddPaidEmployee("山田 太郎");
    int shownYear = 0, shownMonth = 0, shownID = 0;
    // The navigation hook only records what it was asked to open. The test resets it to null at
    // the end so it does not outlive the captured locals.
    Navigation().OnShowTimeCardsByEmployee = [&](int employeeID, int year, int month) {
        shownID = employeeID;
        shownYear = year;
        shownMonth = month;
    };
    // A January 2025 ledger opens January's time cards when AdjustSalaryMonth is off and December
    // 2024's when it is on.
    for (auto [adjust, year, month] : {std::tuple{false, 2025, 1}, std::tuple{true, 2024, 12}}) {
        Setting.AdjustSalaryMonth = adjust;
        Month = OpenMonth(2025, 1);
        Month->Grid()->SetRow(Month->RowOfEmployee(id));
        Month->ActionTimeCardListExecute();
        EXPECT_EQ(shownID, id);
        // Year and month are folded into one number, for example 2024*100+12 = 202412, so a single
        // comparison checks both.
        EXPECT_EQ(shownYear * 100 + shownMonth, year * 100 + month) << adjust;
    }
    Navigation().OnShowTimeCardsByEmployee = nullptr;
}

// The ledger's CSV adds up in a spreadsheet: one caption row with the units, the code, the name and the sex in
// columns of their own (two employees of the same name told apart), plain numbers, the period with its year; in
// Shift_JIS, or in UTF-8 with a byte order mark when the settings say so.
TEST_F(SalaryListTest, LedgerCsvIsPlainNumbersWithCodesAndUnits) {
    std::vector<int> ids;
    // Two employees with the same name differ only in their codes, so the CSV has to keep them
    // apart by the code column.
    for (const char* code : {"S01", "S02"}) {
        const int id = AddPaidEmployee("清水 誠", 300000);
        TEmployee e;
        ASSERT_TRUE(Data.LoadEmployee(id, e));
        e.Code = code;
        ASSERT_GT(Data.SaveEmployee(e), 0);
        WorkMonth(id, 2025, 5);
        StoreSalary(id, 2025, 5);
        ids.push_back(id);
    }
    Month = OpenMonth(2025, 5);
    EXPECT_EQ(Cell(Month.get(), TFormSalaryListByMonth::CodeCol, Month->RowOfEmployee(ids[1])), "S02");
    // Writes the CSV through the list's export and reads it back as raw bytes, so the encoding and
    // the byte order mark can be checked.
    auto exported = [&](const char* name) {
        const QString file = QString::fromStdString(Folder.File(name));
        Month->ExportToFile(file);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    const QByteArray ansi = exported("ledger.csv");
    // The default export is in the ANSI code page and is turned into UTF-8 before any text is
    // compared.
    const QString text = QString::fromStdString(AnsiToUtf8(std::string_view(ansi.constData(), size_t(ansi.size()))));
    // Lines end in CRLF. SkipEmptyParts drops the empty piece after the last line ending.
    const QStringList lines = text.split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1 + 2 + 1) << "the captions, the two employees and the totals";
    const QStringList captions = lines[0].split(',');
    EXPECT_TRUE(lines[0].startsWith("コード,従業員名,性別,入力,出勤日数(日),")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains("差引支給額(円),法定福利費(円),賃金計算期間,時間外労働時間(分),休日労働時間(分),深夜労働時間(分)"));
    // The name is quoted, the sex is a word, 入力 is empty because this salary is unconfirmed, and
    // the five working days are a bare number.
    EXPECT_TRUE(lines[1].startsWith("S01,\"清水 誠\",男,,5,")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("S02,\"清水 誠\",男,,5,")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith(",合計,,")) << lines[3].toStdString();
    // Finds a caption's index in the header line and takes the same field of the given line.
    // QStringList::value returns an empty string for an index that is missing. A plain comma split
    // works because the numbers carry no separators.
    auto field = [&](int line, const QString& caption) { return lines[line].split(',').value(captions.indexOf(caption)); };
    EXPECT_EQ(field(1, "基本給(円)"), "300000");
    // Overtime is given in minutes, so the 5:00 of the screen becomes 300.
    EXPECT_EQ(field(1, "時間外労働時間(分)"), "300");
    EXPECT_EQ(field(1, "賃金計算期間"), "2025/4/21～2025/5/20");
    // The totals row is the sum of the rows, as a spreadsheet would add them.
    for (const char* caption : {"基本給(円)", "総支給額(円)", "差引支給額(円)", "時間外労働時間(分)"}) {
        const QString value = field(1, caption);
        EXPECT_FALSE(value.isEmpty()) << caption;
        EXPECT_EQ(field(3, caption).toLongLong(), field(1, caption).toLongLong() + field(2, caption).toLongLong())
            << caption;
        // Every character of a total must be a digit: no separator, sign or decimal point that
        // would stop a spreadsheet from adding it.
        for (QChar c : field(3, caption))
            EXPECT_TRUE(c.isDigit()) << caption << ": " << field(3, caption).toStdString();
    }

    // Setting 1 selects UTF-8. The file must start with the three-byte byte order mark, and the
    // rest must read as the same text as the ANSI file.
    Local->Write(LocalKeys::Export::CsvEncoding, 1);
    const QByteArray utf8 = exported("ledger-utf8.csv");
    ASSERT_TRUE(utf8.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(QString::fromUtf8(utf8.mid(3)), text);
}

// The printed month ledger stays readable: its text is never under 7 points on paper; the items run over
// further pages, each with the code and the name in front.
TEST_F(SalaryListTest, PrintedLedgerIsReadableAndRepeatsWhoEachRowIs) {
    const int id = AddPaidEmployee("山田 太郎");
    TEmployee e;
    ASSERT_TRUE(Data.LoadEmployee(id, e));
    e.Code = "E77";
    ASSERT_GT(Data.SaveEmployee(e), 0);
    WorkMonth(id, 2025, 5);
    StoreSalary(id, 2025, 5);
    Month = OpenMonth(2025, 5);
    const QString pdf = QString::fromStdString(Folder.File("ledger-size.pdf"));
    QPrinter& printer = Month->Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    TSalaryPrintParam param;
    param.PrintType = sptSalaryList;
    // The list is printed to an A4 PDF file and read back page by page.
    Month->PrintSalaries(printer, param);
    const QStringList pages = PdfPages(pdf);
    // All the item columns of the ledger cannot fit on one readable A4 page, so at least two pages
    // are expected.
    ASSERT_GE(pages.size(), 2) << "38 columns do not fit one readable A4 page";
    for (const QString& page : pages) {
        // Each page, the continuation pages included, must repeat the employee's name in front of
        // its items.
        EXPECT_TRUE(page.contains(Plain("山田 太郎"))) << page.toStdString();
    }
    EXPECT_TRUE(pages.join("").contains(Plain("差引支給額")));
    // The words' boxes, in points: a line of 7-point text is at least 7 points high.
    QProcess p;
    // With -bbox, pdftotext writes each word with its box in points. The pattern takes yMin, yMax
    // and the word, and the height of a word is yMax minus yMin.
    p.start("pdftotext", {"-bbox", pdf, "-"});
    // The wait gives up after 30000 milliseconds, and the assertion then fails.
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString boxes = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression word("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">([^<]*)<");
    // The starting value of 1000 points is taller than an A4 page, so the first word always
    // replaces it.
    double smallest = 1000;
    int words = 0;
    // The loop's increment counts every match as it is taken.
    for (auto it = word.globalMatch(boxes); it.hasNext(); ++words) {
        const auto m = it.next();
        smallest = std::min(smallest, m.captured(2).toDouble() - m.captured(1).toDouble());
    }
    // Requiring more than 50 words proves the pattern really matched the output. With no match,
    // smallest would stay at 1000 and pass the size check.
    ASSERT_GT(words, 50);
    EXPECT_GE(smallest, 7.0 * MinBoxPerPoint) << "the smallest printed word is " << smallest << " points high";
}

TEST_F(SalaryListTest, PrintedLedgerCarriesTheTitleAndTheFigures) {
    const int id = AddPaidEmployee("山田 太郎");
    WorkMonth(id, 2025, 5);
    auto salary = StoreSalary(id, 2025, 5);
    Month = OpenMonth(2025, 5);
    const QString pdf = QString::fromStdString(Folder.File("ledger.pdf"));
    QPrinter& printer = Month->Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    TSalaryPrintParam param;
    param.PrintType = sptSalaryList;
    Month->PrintSalaries(printer, param);
    const QString printed = PdfPages(pdf).join("");
    // The printout must carry the title, the name, a caption, the formatted net pay and テスト運輸 from
    // the fixture's data.
    for (const QString& expected : {QString("2025年5月度 賃金台帳"), QString("山田 太郎"), QString("差引支給額"),
                                    Money(salary->TotalPayment.Price), QString("テスト運輸")})
        EXPECT_TRUE(printed.contains(Plain(expected))) << expected.toStdString() << "\n" << printed.toStdString();
}

} // namespace

namespace {

// A month whose salaries are still being calculated warns when the withholding tables are not that year's.
TEST_F(SalaryListTest, MonthLedgerWarnsWhenTheWithholdingTablesAreNotTheYears) {
    const int id = AddPaidEmployee("山田 太郎", 300000);
    // May salaries are stored in both 2025 and 2026. The test expects no warning for 2025 and a
    // warning naming 令和8年 for 2026.
    for (int year : {2025, 2026}) {
        WorkMonth(id, year, 5);
        StoreSalary(id, year, 5);
    }
    for (auto [year, warned] : {std::pair{2025, false}, std::pair{2026, true}}) {
        auto list = OpenMonth(year, 5);
        // isHidden is used because the list is never shown. isVisible would be false for every
        // child of a window that is not shown, whereas isHidden only tells whether the label
        // itself was hidden.
        auto* label = list->PanelChildMain()->findChild<QLabel*>("LabelWarning");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(!label->isHidden(), warned) << year;
        EXPECT_EQ(label->text().contains("令和8年分の源泉徴収税額表で計算されていません"), warned) << year;
    }
}

} // namespace
