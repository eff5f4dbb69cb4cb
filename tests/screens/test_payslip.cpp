// Payslips: where each line goes, that every amount the totals count gets a cell of its own (or the run stops
// with a message), the printed PDF's texts and pages, and the cut line.
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <map>
#include <set>

#include "app/formcreate.h"
#include "app/modalsteps.h"
#include "app/printjob.h"
#include "app/screenregistry.h"
#include "domain/numfmt.h"
#include "printouts/payslip.h"
#include "screens/salary/salarylistbymonth.h"
#include "screens/salaryfixture.h"
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Formats an amount with thousands separators and no decimals, as the slip prints it; for example
// 300000 gives "300,000".
QString Money(double v) {
    return QString::fromStdString(FormatFloat(",0", v));
}

// Runs an external tool and returns what it wrote to standard output; it waits at most 30 seconds
// and returns whatever output there is by then.
QString Output(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The tests build payslip tables from one salary plus the company's item list, which decides where
// items the salary lacks still take a cell.
class PayslipTest : public SalaryFixture {
protected:
    TSalaryItemList CompanyItems;

    void SetUp() override {
        SalaryFixture::SetUp();
        // Loads the company's salary items once per test; AddSupplyItems reloads the list after
        // saving new items so the table builder sees them.
        Data.LoadSalaryItems(CompanyItems, true);
    }

    // Builds one employee's May 2025 salary on a 300,000 monthly pay with the given over-minimum
    // amount; the absence line is forced to -3000 so the penalty cell has an amount, shown as
    // "3,000" or "-3,000" by the setting.
    std::unique_ptr<TSalary> Salary(int overMinimum = 0) {
        const int id = AddPaidEmployee("山田 太郎", 300000, esEnrollment, overMinimum);
        WorkMonth(id, 2025, 5);
        auto s = OpenSalary(Data, id, 2025, 5);
        s->Absence.Price = -3000;
        return s;
    }
    // The captions of the filled cells, by slot.
    static std::map<int, QString> Captions(const std::array<TPayslipCell, 20>& cells) {
        std::map<int, QString> filled;
        for (int i = 0; i < 20; ++i)
            if (!cells[size_t(i)].Caption.isEmpty()) filled[i] = cells[size_t(i)].Caption;
        return filled;
    }
    // Each new item is saved with ID 0 so the store gives it a fresh ID, then copied onto a salary
    // line priced 1000 + i so every amount differs; the company list is reloaded so the new items
    // count as company items too.
    int AddSupplyItems(TSalary& salary, int count) {
        for (int i = 0; i < count; ++i) {
            TSalaryItem item(("手当" + std::to_string(i + 1)).c_str(), sikSupply, 0);
            item.ID = 0;
            EXPECT_GT(Data.SaveSalaryItem(item), 0);
            auto line = std::make_unique<TSalaryItem>();
            line->Assign(item);
            line->Price = 1000 + i;
            salary.Supplies.push_back(std::move(line));
        }
        Data.LoadSalaryItems(CompanyItems, true);
        return count;
    }
};

TEST_F(PayslipTest, PaymentsAndDeductionsTakeTheirCells) {
    struct {
        bool last, minus;
        int overMinimum;
        std::map<int, QString> payments; // slot -> caption
        QString penalty;
    } cases[] = {
        {true,
         false,
         0,
         {{0, "基本給"},
          {1, "管理職手当"},
          {2, "職能手当"},
          {3, "通勤手当"},
          {4, "住宅手当"},
          {18, "残業手当"},
          {19, "減額金"}},
         "3,000"},
        {true,
         false,
         30000,
         {{0, "基本給"},
          {1, "管理職手当"},
          {2, "職能手当"},
          {3, "通勤手当"},
          {4, "住宅手当"},
          {17, "固定残業"},
          {18, "残業手当"},
          {19, "減額金"}},
         "3,000"},
        {false,
         true,
         30000,
         {{0, "基本給"},
          {1, "固定残業"},
          {2, "残業手当"},
          {3, "減額金"},
          {4, "管理職手当"},
          {5, "職能手当"},
          {6, "通勤手当"},
          {7, "住宅手当"}},
         "-3,000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.last) + " " + std::to_string(c.overMinimum));
        auto salary = Salary(c.overMinimum);
        TPayslipSettings settings;
        // With the last-printing setting on, the overtime and penalty captions sit in the bottom
        // slots (17 to 19) and the fixed-overtime cell appears only when overMinimum is non-zero;
        // with it off they follow base pay at slots 1 to 3 and the other allowances move down to 4
        // to 7.
        settings.OverTimeAndMinusPrintLast = c.last;
        settings.PrintPenaltyMinus = c.minus;
        const TPayslipTable t = BuildPayslipTable(*salary, CompanyItems, settings);
        EXPECT_EQ(Captions(t.Payments), c.payments);
        for (const TPayslipCell& cell : t.Payments) {
            // Only the penalty cell's amount is checked here; the sign comes from
            // PrintPenaltyMinus, so the same -3000 reads "3,000" in two cases and "-3,000" in the
            // third.
            if (cell.Caption == "減額金") {
                EXPECT_EQ(cell.Amount, c.penalty);
            }
        }
        EXPECT_EQ(t.Payments[0].Amount, "300,000");
        EXPECT_EQ(Captions(t.Deductions), (std::map<int, QString>{{0, "所得税"},
                                                                  {1, "住民税"},
                                                                  {2, "雇用保険"},
                                                                  {3, "健康保険料"},
                                                                  {4, "介護保険料"},
                                                                  {5, "厚生年金保険料"}}));
        EXPECT_EQ(t.Deductions[3].Amount, "15,000");
        EXPECT_EQ(t.Deductions[4].Amount, "") << "an item the salary lacks shows only its name";
        // The payment total cell must equal total supply less total deduction, formatted as the
        // slip prints it.
        EXPECT_EQ(t.TotalPayment, Money(salary->TotalSupply.Price - salary->TotalDeduction.Price));
    }
}

TEST_F(PayslipTest, ItemsTheSalaryLacksGiveWayButNoAmountIsDropped) {
    auto salary = Salary();
    AddSupplyItems(*salary, 15); // 16 had + 3 lacked for 17 free cells
    const TPayslipTable t = BuildPayslipTable(*salary, CompanyItems, TPayslipSettings());
    std::set<QString> shown;
    // Every non-empty caption must be new to the set; a duplicate would mean one item took two
    // cells.
    for (const TPayslipCell& cell : t.Payments) {
        EXPECT_TRUE(cell.Caption.isEmpty() || shown.insert(cell.Caption).second) << "one cell each";
    }
    // Each of the salary's supply lines, the fifteen added ones included, must appear once, so a
    // lacked company item gave way rather than an amount being dropped.
    for (const auto& line : salary->Supplies)
        EXPECT_EQ(shown.count(QString::fromStdString(line->Name)), 1u) << line->Name;
    EXPECT_EQ(shown.count("住宅手当"), 0u) << "the last item the salary lacks gave way";

    AddSupplyItems(*salary, 2); // 18 amounts for 17 cells
    // With two more amounts than free cells the build must throw instead of dropping a line; the
    // message is matched on its leading words only.
    try {
        BuildPayslipTable(*salary, CompanyItems, TPayslipSettings());
        ADD_FAILURE() << "too many amounts for the slip";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("支給項目が多すぎて"), std::string::npos) << e.what();
    }
}

TEST_F(PayslipTest, PrintedSlipsCarryEveryLineTwoToALandscapePage) {
    TDepartment department;
    department.Name = "配送部";
    ASSERT_GT(Data.SaveDepartment(department), 0);
    std::vector<int> ids;
    std::vector<std::unique_ptr<TSalary>> salaries;
    for (const char* name : {"山田 太郎", "鈴木 一郎", "田中 花子"}) {
        const int id = AddPaidEmployee(name);
        TEmployee e;
        Data.LoadEmployee(id, e);
        e.Code = "00" + std::to_string(id);
        e.DepartmentID = department.ID;
        Data.SaveEmployee(e);
        WorkMonth(id, 2025, 5);
        // The salary whose employee id is 1 is stored and the other two stay in editing, so one
        // print run covers both statuses.
        salaries.push_back(StoreSalary(id, 2025, 5, id == 1 ? dsStored : dsEditing));
        ids.push_back(id);
    }
    std::unique_ptr<TFormSalaryListByMonth> list(CreateForm<TFormSalaryListByMonth>());
    list->SetMonthDate(EncodeDate(2025, 5, 1));
    TSalaryPrintParam param;
    param.PrintType = sptSalaryDetail;
    param.Year = 2025;
    param.Month = 5;
    param.Employees = ids;
    // With copies each employee gets an original and a copy slip: three employees give six slips,
    // three pages at two per page, the first page holding one employee's original and copy.
    // Without copies three slips need two pages, the second holding only an upper half.
    for (bool copy : {true, false}) {
        SCOPED_TRACE(copy);
        Local->Write(LocalKeys::Salary::PrintCopy, copy);
        const QString pdf = QString::fromStdString(Folder.File(copy ? "slips-copy.pdf" : "slips.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        list->PrintSalaries(printer, param);
        const QStringList pages = PdfPages(pdf);
        ASSERT_EQ(pages.size(), copy ? 3 : 2);
        // pdfinfo reports the page size as width x height; landscape means the first captured
        // number is the larger.
        const QString info = Output("pdfinfo", {pdf});
        const QRegularExpressionMatch size = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+)").match(info);
        ASSERT_TRUE(size.hasMatch()) << info.toStdString();
        EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble()) << "landscape";
        EXPECT_EQ(pages[0].count(Plain("山田 太郎")), copy ? 2 : 1);
        EXPECT_EQ(pages[0].count(Plain("(控)")), copy ? 1 : 0);
        if (!copy) {
            EXPECT_EQ(pages[1].count(Plain("田中 花子")), 1) << "the second page has only an upper half";
        }
        const TSalary& s = *salaries[0];
        for (const QString& text : {QString("支給明細書"), // pdftotext drops the title's spaces
                                    QString("2025年5月度 給与"), QString("テスト運輸"),
                                    QString("配送部"),           QString("001"),
                                    QString("基本給"),           Money(s.BaseSalary.Price),
                                    QString("管理職手当"),       QString("20,000"),
                                    QString("健康保険料"),       QString("15,000"),
                                    QString("所得税"),           Money(s.IncomeTax.Price),
                                    QString("住民税"),           QString("10,000"),
                                    QString("雇用保険"),         Money(s.EmploymentInsurance.Price),
                                    QString("総支給金額"),       Money(s.TotalSupply.Price),
                                    QString("控除合計額"),       Money(s.TotalDeduction.Price),
                                    QString("差引支給額"),       Money(s.TotalPayment.Price),
                                    QString("出勤日数"),         QString("5日"),
                                    QString("時間外労働"),       QString("5:00")})
            EXPECT_TRUE(pages[0].contains(Plain(text))) << text.toStdString() << "\n" << pages[0].toStdString();
    }
    // After printing, each salary must still pay exactly its total supply less its total
    // deduction.
    for (const auto& s : salaries)
        EXPECT_EQ(s->TotalPayment.Price, s->TotalSupply.Price - s->TotalDeduction.Price);
}

TEST_F(PayslipTest, TheCutLineRunsAsTheSettingSays) {
    auto salary = Salary();
    const TPayslipTable table = BuildPayslipTable(*salary, CompanyItems, TPayslipSettings());
    // Renders at 100 dpi so millimetre positions map onto a small image quickly.
    const int dpi = 100;
    // Whether grey is drawn on the cut line's column within a span of millimetres from the top.
    auto greyAt = [&](const QImage& image, double fromMm, double toMm) {
        const int x = MmToDevice(15 + 8 + 10.5 * 21, dpi);
        for (int y = MmToDevice(fromMm, dpi); y <= MmToDevice(toMm, dpi); ++y)
            for (int dx = -3; dx <= 3; ++dx)
                if (image.pixelColor(x + dx, y) == QColor(Qt::gray)) return true;
        return false;
    };
    struct {
        int type;
        bool nearTop, middle;
    } cases[] = {{0, false, false}, {1, true, true}, {2, true, true}, {3, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        TPayslipSettings settings;
        settings.CutLineType = c.type;
        // A landscape A4 page, 297 by 210 mm, at the chosen dpi.
        QImage page(MmToDevice(297, dpi), MmToDevice(210, dpi), QImage::Format_RGB32);
        QPainter painter(&page);
        DrawPayslip(painter, page.rect(), dpi, dpi, table,
                    {"配送部", "001", "山田 太郎", "2025年5月度 給与", "テスト運輸"}, settings,
                    TPayslipColors::FromStyle(), 0, true);
        painter.end();
        EXPECT_EQ(greyAt(page, 1, 8), c.nearTop);
        EXPECT_EQ(greyAt(page, 40, 60), c.middle);
    }
}

TEST_F(PayslipTest, ThePrintDialogListsEveryoneWithASalaryAndWantsOneTicked) {
    AddPaidEmployee("山田 太郎");
    const int retired = AddPaidEmployee("田中 花子", 280000, esRetirement);
    // Of the two retired employees, only the one given a stored May salary must be listed; the one
    // with no salary for the month is left out.
    AddPaidEmployee("伊藤 退職", 200000, esRetirement);
    WorkMonth(retired, 2025, 5, 2);
    StoreSalary(retired, 2025, 5, dsStored);
    auto* dialog = Screens().Get<TSalaryPrintDialog>();
    TSalaryPrintParam param;
    param.Year = 2025;
    param.Month = 5;
    dialog->SetParam(param);
    QStringList names;
    QString caption;
    TModalSteps steps({[&](QWidget* dlg) {
        auto* detail = dlg->findChild<QRadioButton*>("RadioTypeSalaryDetail");
        caption = detail->text();
        detail->click();
        for (int i = 0; i < dialog->EmployeeList()->count(); ++i)
            names << dialog->EmployeeList()->item(i)->text();
        dlg->findChild<QPushButton*>("ButtonUnselectAll")->click();
        // Clicking OK with nobody ticked raises one message and leaves the dialog open, so the
        // second OK after ticking row 1 is the click that closes it.
        dialog->ButtonOK()->click(); // refused: nobody is ticked
        dialog->EmployeeList()->item(1)->setCheckState(Qt::Checked);
        dialog->ButtonOK()->click();
    }});
    ASSERT_TRUE(dialog->Execute());
    EXPECT_EQ(caption, "2025年5月度の給与明細一覧を印刷");
    EXPECT_EQ(names, QStringList({"山田 太郎", "田中 花子"})) << "the retired employee with a salary is listed";
    EXPECT_EQ(Messages, std::vector<QString>{"従業員を選択してください"});
    EXPECT_EQ(dialog->Param().PrintType, sptSalaryDetail);
    // Row 1 is the retired employee in the order checked above, so the parameter must carry only
    // that id and the detail print type chosen by the radio button.
    EXPECT_EQ(dialog->Param().Employees, std::vector<int>{retired});
}

} // namespace
