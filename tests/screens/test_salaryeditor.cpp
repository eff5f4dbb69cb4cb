// The salary editor: overtyped amounts recalculate the salary at once, Cancel leaves the caller's salary as it
// was, the confirm box settles the status (a locked salary stays locked), the totals panel shows the period.
#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/messagedlg.h"
#include "app/modalsteps.h"
#include "app/screenregistry.h"
#include "controls/exgrid.h"
#include "domain/numfmt.h"
#include "domain/taxeditions.h"
#include "screens/salary/salaryeditor.h"
#include "screens/salaryfixture.h"
#include <QLabel>

namespace {

class SalaryEditorTest : public SalaryFixture {
protected:
    TSalaryEditor* Editor = nullptr;
    int EmployeeID = 0;
    std::unique_ptr<TSalary> Salary;

    void SetUp() override {
        SalaryFixture::SetUp();
        EmployeeID = AddPaidEmployee("山田 太郎");
        WorkMonth(EmployeeID, 2025, 4);
        // The April salary built from the worked month is what each test hands to the editor and
        // compares again after it closes.
        Salary = OpenSalary(Data, EmployeeID, 2025, 4);
        Editor = Screens().Get<TSalaryEditor>();
    }

    // Runs the editor on the salary; the step works the open dialog and closes it.
    bool Run(const std::function<void(QWidget*)>& step) {
        // Execute returns true only when the dialog closed with OK; the tests rely on that for the
        // saved and cancelled cases.
        Editor->SetTitle(SalaryEditorTitle(Data, *Salary));
        Editor->SetSalary(Salary.get());
        TModalSteps steps({step});
        return Editor->Execute();
    }

    TExGrid* Grid() const { return Editor->Grid(); }
    // The amount the grid shows for one of the draft's lines.
    QString Amount(const TSalaryItem& draftLine) const { return Grid()->Cells(2, Editor->RowOf(&draftLine)); }
    static QString Money(double v) { return QString::fromStdString(FormatFloat(",0", v)); }
};

TEST_F(SalaryEditorTest, OvertypedAmountRecalculatesAtOnceAndOKHandsItBack) {
    // The salary as it must come out: the allowance at 12,000 and everything calculated anew (the allowance
    // counts in the hourly price of the premiums).
    TSalary expected;
    // The expected salary is a copy recalculated with Calc(), apart from the editor, so the totals
    // and income tax handed back by OK can be checked against it.
    CopySalary(*Salary, expected);
    expected.FindItem(1)->Price = 12000;
    expected.Calc();
    QString title, supplyShown, deductionShown, paymentShown, afterFraction;
    double priceAfterFraction = 0;
    ASSERT_TRUE(Run([&](QWidget* dlg) {
        title = Editor->Title();
        const int row = Editor->RowOf(Editor->Draft().FindItem(1));
        // The totals are read straight after typing, before OK, to show the draft is recalculated
        // as soon as the cell is entered.
        TypeIntoCell(Grid(), 2, row, "12,000");
        supplyShown = Amount(Editor->Draft().TotalSupply);
        deductionShown = Amount(Editor->Draft().TotalDeduction);
        paymentShown = Amount(Editor->Draft().TotalPayment);
        // 12.5 is refused as no whole number: the price stays 12,000 and the cell goes back to
        // "12,000".
        TypeIntoCell(Grid(), 2, row, "12.5");
        priceAfterFraction = Editor->Draft().FindItem(1)->Price;
        afterFraction = Grid()->Cells(2, row);
        // The refusal is said once the cell is left.
        QApplication::processEvents();
        TypeIntoCell(Grid(), 3, row, "memo");
        Shot(dlg, "salaryeditor");
        dlg->findChild<QPushButton*>("ButtonOK")->click();
    }));
    EXPECT_EQ(title, "2025年4月給与 山田 太郎");
    const TSalaryItem* item = Salary->FindItem(1);
    EXPECT_EQ(item->Price, 12000);
    EXPECT_EQ(item->Memo, "memo");
    EXPECT_EQ(priceAfterFraction, 12000) << "12.5 is no whole number";
    EXPECT_EQ(afterFraction, "12,000");
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_TRUE(Messages[0].contains("12.5")) << Messages[0].toStdString();
    for (auto [got, want] :
         {std::pair{&Salary->TotalSupply, &expected.TotalSupply}, std::pair{&Salary->IncomeTax, &expected.IncomeTax},
          std::pair{&Salary->TotalDeduction, &expected.TotalDeduction},
          std::pair{&Salary->TotalPayment, &expected.TotalPayment}})
        EXPECT_EQ(got->Price, want->Price) << want->Name;
    EXPECT_EQ(supplyShown, Money(Salary->TotalSupply.Price));
    EXPECT_EQ(deductionShown, Money(Salary->TotalDeduction.Price));
    EXPECT_EQ(paymentShown, Money(Salary->TotalSupply.Price - Salary->TotalDeduction.Price));
    // The status box was never ticked, so OK hands the salary back still in editing.
    EXPECT_EQ(Salary->Status, dsEditing);
}

TEST_F(SalaryEditorTest, CancelLeavesTheCallersSalaryAsItWas) {
    const double price = Salary->FindItem(1)->Price, payment = Salary->TotalPayment.Price;
    EXPECT_FALSE(Run([&](QWidget* dlg) {
        TypeIntoCell(Grid(), 2, Editor->RowOf(Editor->Draft().FindItem(1)), "99999");
        dlg->findChild<QPushButton*>("ButtonCancel")->click();
    }));
    EXPECT_EQ(Salary->FindItem(1)->Price, price);
    EXPECT_EQ(Salary->TotalPayment.Price, payment);
    // After Cancel the draft keeps 99999 while the caller's price and payment are unchanged.
    EXPECT_EQ(Editor->Draft().FindItem(1)->Price, 99999) << "only the editor's draft took the change";
}

TEST_F(SalaryEditorTest, ComputedLinesCannotBeEditedAndShowTheirDetailsOrMemo) {
    const double base = Salary->BaseSalary.Price;
    ASSERT_TRUE(Run([&](QWidget* dlg) {
        const int row = Editor->RowOf(&Editor->Draft().BaseSalary);
        // The cell's parameters are read before any key is pressed; a computed line has AllowEdit
        // off and the style's disabled back colour.
        const TCellParam p = Grid()->CellParam(2, row);
        Activate(dlg);
        Grid()->setFocus();
        ASSERT_TRUE(Grid()->SetCell(2, row));
        EXPECT_FALSE(p.AllowEdit);
        EXPECT_EQ(p.BackColor, ToQColor(KestDriverStyle()->FDisabledBackColor));
        // A digit typed on a computed cell must leave the focus on the grid, since no in-place
        // editor opens there.
        QTest::keyClick(Grid(), '5');
        EXPECT_EQ(QApplication::focusWidget(), Grid()) << "no editor opens on a computed line";
        // Column 3 of the income tax row shows the detail link text, while another computed line,
        // the absence, shows its own memo.
        EXPECT_EQ(Grid()->Cells(3, Editor->RowOf(&Editor->Draft().IncomeTax)), TSalaryEditor::DetailLink);
        const TSalaryItem& absence = Editor->Draft().Absence;
        EXPECT_EQ(absence.Price, 0);
        EXPECT_EQ(Grid()->Cells(3, Editor->RowOf(&absence)), QString::fromStdString(absence.Memo));
        dlg->findChild<QPushButton*>("ButtonOK")->click();
    }));
    EXPECT_EQ(Salary->BaseSalary.Price, base);
}

TEST_F(SalaryEditorTest, TheConfirmBoxSettlesTheStatus) {
    struct {
        TDataStatus opened;
        bool click;
        bool readOnlyAtOpen, okAtOpen, boxEnabled;
        TDataStatus saved;
    } cases[] = {
        {dsEditing, true, false, true, true, dsStored},  // confirming makes it read-only, OK stays on
        {dsStored, false, true, false, true, dsStored},  // opened confirmed: read-only, nothing to save
        {dsStored, true, true, false, true, dsEditing},  // unticking opens it again
        {dsLocked, false, true, false, false, dsLocked}, // a locked salary cannot be unticked
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.opened) + (c.click ? " click" : ""));
        // The status is set on the caller's salary before each run, and Salary->Status after the
        // run is the status OK handed back.
        Salary->Status = c.opened;
        bool readOnly = false, ok = false, boxEnabled = false, gridReadOnlyAfter = false, okAfter = false;
        Run([&](QWidget* dlg) {
            auto* box = dlg->findChild<QCheckBox*>("CBoxStatus");
            readOnly = Editor->ReadOnly();
            ok = Editor->ButtonOK()->isEnabled();
            boxEnabled = box->isEnabled();
            if (c.click) box->click();
            gridReadOnlyAfter = Grid()->ReadOnly();
            okAfter = Editor->ButtonOK()->isEnabled();
            // OK when it is enabled, otherwise Cancel, so the dialog always closes; a confirmed
            // salary opened without a click has OK disabled and keeps its status.
            if (okAfter)
                Editor->ButtonOK()->click();
            else
                Editor->ButtonCancel()->click();
        });
        EXPECT_EQ(readOnly, c.readOnlyAtOpen);
        EXPECT_EQ(ok, c.okAtOpen);
        EXPECT_EQ(boxEnabled, c.boxEnabled);
        if (c.click) {
            EXPECT_TRUE(okAfter) << "a confirmed or un-confirmed salary can always be saved";
            // After a click the grid is read-only unless the salary ends up back in editing.
            EXPECT_EQ(gridReadOnlyAfter, c.saved != dsEditing);
        }
        EXPECT_EQ(Salary->Status, c.saved);
    }
}

// Opened on a confirmed salary, the keyboard starts on the confirm box, not on キャンセル: Space unticks it and
// Enter saves (保存 is the default button however the editor was opened).
TEST_F(SalaryEditorTest, TheKeyboardStartsOnTheConfirmBoxAndEnterSaves) {
    Salary->Status = dsStored;
    QString focused;
    bool okDefault = false, cancelDefault = true;
    const bool saved = Run([&](QWidget* dlg) {
        Activate(dlg);
        QTest::qWait(30); // the first input takes the focus after the dialog is shown
        QWidget* focus = QApplication::focusWidget();
        focused = focus ? focus->objectName() : QString();
        okDefault = Editor->ButtonOK()->isDefault();
        cancelDefault = Editor->ButtonCancel()->isDefault();
        // Space on the focused box unticks it, and Return then fires the default OK button, so the
        // run saves and the status returns to editing.
        if (focus) QTest::keyClick(focus, Qt::Key_Space);
        if (QWidget* now = QApplication::focusWidget()) QTest::keyClick(now, Qt::Key_Return);
        // Cancel runs only if the editor is still shown, so the modal loop ends even when the keys
        // did not close it.
        if (Editor->isVisible()) Editor->ButtonCancel()->click();
    });
    EXPECT_EQ(focused, "CBoxStatus");
    EXPECT_TRUE(okDefault);
    EXPECT_FALSE(cancelDefault);
    EXPECT_TRUE(saved);
    EXPECT_EQ(Salary->Status, dsEditing);
}

TEST_F(SalaryEditorTest, TotalsShowThePeriodAndTheMonthlyExcessOnlyWhenItIsOn) {
    struct {
        int closingDay;
        bool monthLimit;
        QString period;
    } cases[] = {{20, true, "3/21～4/20"}, {0, false, "4/1～30"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period.toStdString());
        Setting.ClosingDay = c.closingDay;
        Setting.EnabledLegalOverMinutesPerMonth = c.monthLimit;
        Salary = OpenSalary(Data, EmployeeID, 2025, 4);
        // The setting's caption for the monthly excess must appear once in the totals and once in
        // the items only when the monthly limit is on.
        const QString excess = QString::fromStdString(Setting.GetWorkTimeKindString(wtkOverMonth));
        QStringList totals, items;
        Run([&](QWidget* dlg) {
            // Both loops start at row 1, skipping the header row, and collect caption and value
            // pairs or item captions.
            for (int r = 1; r < Editor->TotalGrid()->RowCount(); ++r)
                totals << Editor->TotalGrid()->Cells(1, r) + "=" + Editor->TotalGrid()->Cells(2, r);
            for (int r = 1; r < Grid()->RowCount(); ++r)
                items << Grid()->Cells(1, r);
            Shot(dlg, "salaryeditor_totals");
            dlg->findChild<QPushButton*>("ButtonCancel")->click();
        });
        EXPECT_TRUE(totals.contains("集計期間=" + c.period)) << totals.join(" ").toStdString();
        EXPECT_EQ(totals.filter(excess).size(), c.monthLimit ? 1 : 0);
        EXPECT_EQ(items.filter(excess).size(), c.monthLimit ? 1 : 0);
        EXPECT_TRUE(totals.contains("月給=300,000"));
    }
}

TEST_F(SalaryEditorTest, TheDetailLinkShowsHowTheTaxWasCalculated) {
    QString title, body;
    Editor->SetSalary(Salary.get());
    TModalSteps steps({[&](QWidget*) {
                           const int row = Editor->RowOf(&Editor->Draft().IncomeTax);
                           // Clicks the centre of the income tax row's column 3 cell; the second
                           // step then gets the message box that the click opens.
                           QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {},
                                             Grid()->visualRect(Grid()->Model()->index(row, 3)).center());
                       },
                       [&](QWidget* box) {
                           auto* dialog = qobject_cast<TMessageDlg*>(box);
                           ASSERT_NE(dialog, nullptr);
                           title = dialog->Title();
                           body = dialog->GetBody();
                           dialog->accept();
                           // After the box is accepted, Cancel closes the editor so that Execute
                           // returns.
                           Editor->ButtonCancel()->click();
                       }});
    Editor->Execute();
    EXPECT_EQ(title, "所得税の計算詳細");
    EXPECT_TRUE(body.contains("所得税額:" + Money(Salary->IncomeTax.Price))) << body.toStdString();
}

} // namespace

namespace {

// A salary still being calculated warns when the rule set's withholding tables are not its year's edition.
TEST_F(SalaryEditorTest, WarnsWhenTheWithholdingTablesAreNotTheYears) {
    struct {
        int year;
        bool tables2026; // the rule set holds the edition of 2026 onwards
        TDataStatus status;
        bool warned;
    } cases[] = {{2025, false, dsEditing, false},
                 {2026, false, dsEditing, true},
                 {2026, true, dsEditing, false},
                 {2025, true, dsEditing, true},
                 {2026, false, dsStored, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + (c.tables2026 ? " 2026 tables" : " built-in tables"));
        TCalcSetting rules;
        // With the 2026 flag set, the edition for 2026 is applied to the rules; otherwise a
        // default TCalcSetting is used.
        if (c.tables2026) WithholdingEditionOfYear(2026)->ApplyTo(rules);
        Data.ReplaceCalcSetting(rules);
        // The rules are replaced before the salary is opened, so the salary is calculated under
        // them.
        Salary = OpenSalary(Data, EmployeeID, c.year, 4);
        Salary->Status = c.status;
        QString warning;
        bool shown = false;
        Run([&](QWidget* dlg) {
            auto* label = dlg->findChild<QLabel*>("LabelWarning");
            warning = label->text();
            // The label is read as visible or not, since its text alone does not show whether the
            // warning was on.
            shown = label->isVisible();
            dlg->findChild<QPushButton*>("ButtonCancel")->click();
        });
        EXPECT_EQ(shown, c.warned);
        if (c.warned) {
            EXPECT_TRUE(warning.contains("源泉徴収税額表で計算されていません")) << warning.toStdString();
        }
    }
}

} // namespace
