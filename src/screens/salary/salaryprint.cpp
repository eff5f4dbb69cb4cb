/*
 * Lets the user choose between printing the ledger grid as shown and printing one month's payslips
 * for ticked employees. InitEditor builds the two radio buttons and the employee panel once.
 * RefreshData refills the name list and the button captions from FParam each time it runs, so
 * SetParam has to come before it. Validate refuses payslips with no name ticked, and ApplyData
 * writes the choice back into FParam for the caller to read through Param. The employee panel is
 * visible only while the payslip button is checked.
 */
#include "screens/salary/salaryprint.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "app/appglobals.h"
#include "app/qtext.h"
#include "store/appdata.h"

TSalaryPrintDialog::TSalaryPrintDialog(QWidget* parent) : TCustomEditor(parent) {
    setObjectName("SalaryPrintDialog");
}

void TSalaryPrintDialog::InitEditor() {
    SetIconPicture("MAIN_SALARY");
    SetTitle("賃金台帳/給与明細印刷");
    ButtonOK()->setText("実行");
    auto* layout = new QVBoxLayout(EditorArea());
    layout->setContentsMargins(24, 16, 8, 8);
    RadioTypeListByEmployee = new QRadioButton("賃金台帳一覧の印刷", EditorArea());
    RadioTypeListByEmployee->setObjectName("RadioTypeListByEmployee");
    RadioTypeSalaryDetail = new QRadioButton("給与明細の印刷", EditorArea());
    RadioTypeSalaryDetail->setObjectName("RadioTypeSalaryDetail");
    for (QRadioButton* radio : {RadioTypeListByEmployee, RadioTypeSalaryDetail}) {
        radio->setMinimumWidth(369);
        // Both buttons' toggled signals show or hide the panel, so it follows every change of
        // choice, including the setChecked in RefreshData.
        connect(radio, &QRadioButton::toggled, this, [this] { ShowEmployeePanel(); });
    }
    layout->addWidget(RadioTypeListByEmployee);
    layout->addSpacing(24);
    layout->addWidget(RadioTypeSalaryDetail);

    PanelEmployees = new QWidget(EditorArea());
    PanelEmployees->setObjectName("PanelEmployees");
    PanelEmployees->setFixedSize(353, 226);
    auto* panelLayout = new QVBoxLayout(PanelEmployees);
    panelLayout->setContentsMargins(3, 3, 3, 3);
    CLBoxEmployees = new QListWidget(PanelEmployees);
    CLBoxEmployees->setObjectName("CLBoxEmployees");
    // Two columns of names, filled top to bottom.
    CLBoxEmployees->setFlow(QListView::TopToBottom);
    CLBoxEmployees->setWrapping(true);
    CLBoxEmployees->setResizeMode(QListView::Adjust);
    CLBoxEmployees->setFixedSize(347, 182);
    // Each cell is half the list's inner width, rounded down, so two names sit side by side. With
    // a 1-pixel frame: (347 - 2 - 1) / 2 = 172 pixels.
    CLBoxEmployees->setGridSize(QSize((347 - 2 * CLBoxEmployees->frameWidth() - 1) / 2, 20));
    CLBoxEmployees->setUniformItemSizes(true);
    panelLayout->addWidget(CLBoxEmployees, 1);
    auto* buttons = new QHBoxLayout;
    for (auto [name, caption, tag] :
         {std::tuple{"ButtonSelectAll", "すべて選択", true}, std::tuple{"ButtonUnselectAll", "すべて解除", false}}) {
        auto* button = new QPushButton(caption, PanelEmployees);
        button->setObjectName(name);
        button->setFlat(true);
        button->setFixedSize(90, 22);
        // The tag is captured by value: the first button ticks every name and the second clears
        // every name.
        connect(button, &QPushButton::clicked, this, [this, checked = tag] { SetAllChecked(checked); });
        buttons->addWidget(button);
    }
    buttons->addStretch();
    panelLayout->addLayout(buttons);
    auto* indent = new QHBoxLayout;
    indent->setContentsMargins(16, 0, 0, 0);
    indent->addWidget(PanelEmployees);
    indent->addStretch();
    layout->addLayout(indent);
    layout->addStretch();
    setMinimumSize(600, 540);
}

void TSalaryPrintDialog::RefreshData() {
    TCustomEditor::RefreshData();
    CLBoxEmployees->clear();
    if (TAppData* data = AppData()) {
        // Everyone with a salary of the month is listed, retired employees included.
        TSalary month(0, FParam.Year, FParam.Month);
        month.Setting = &data->Setting();
        TEmployeeList employees;
        data->LoadEmployees(employees,
                            TEmployeeFilter::RecordedIn(data->SalaryPeriod(month), FParam.Year, FParam.Month), false);
        const std::vector<int>& chosen = FParam.Employees;
        for (const auto& employee : employees) {
            auto* item = new QListWidgetItem(Q(employee->Name), CLBoxEmployees);
            item->setData(Qt::UserRole, employee->ID);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // An empty FParam.Employees ticks every name. Otherwise only the listed IDs are
            // ticked: with Employees {3, 7}, only IDs 3 and 7 start ticked. A listed ID with no
            // salary that month is not shown at all.
            const bool ticked = chosen.empty() || std::find(chosen.begin(), chosen.end(), employee->ID) != chosen.end();
            item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        }
    }
    RadioTypeListByEmployee->setText("画面の一覧表を印刷");
    // Payslips are of one month: without one (no month column chosen) they cannot be chosen.
    const bool hasMonth = FParam.Year > 0 && FParam.Month >= 1 && FParam.Month <= 12;
    RadioTypeSalaryDetail->setText(hasMonth ? QString("%1年%2月度の給与明細一覧を印刷").arg(FParam.Year).arg(FParam.Month)
                                            : QString("給与明細の印刷 (印刷する月の列を選んでください)"));
    RadioTypeSalaryDetail->setEnabled(hasMonth);
    (FParam.PrintType == sptSalaryDetail && hasMonth ? RadioTypeSalaryDetail : RadioTypeListByEmployee)
        ->setChecked(true);
    // Called directly because setChecked on a button that is already checked emits no toggled
    // signal, and the panel would keep its old visibility.
    ShowEmployeePanel();
}

void TSalaryPrintDialog::showEvent(QShowEvent* event) {
    TCustomEditor::showEvent(event);
    // The arrow keys choose between the two kinds at once.
    QTimer::singleShot(0, this, [this] {
        (RadioTypeSalaryDetail->isChecked() ? RadioTypeSalaryDetail : RadioTypeListByEmployee)->setFocus();
    });
}

void TSalaryPrintDialog::ShowEmployeePanel() {
    PanelEmployees->setVisible(RadioTypeSalaryDetail->isChecked());
}

void TSalaryPrintDialog::SetAllChecked(bool checked) {
    for (int i = 0; i < CLBoxEmployees->count(); ++i)
        CLBoxEmployees->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// The list choice always passes. Payslips need at least one ticked name. Failure is reported by
// throwing the message, never by returning false.
bool TSalaryPrintDialog::Validate() {
    if (!RadioTypeSalaryDetail->isChecked()) return true;
    for (int i = 0; i < CLBoxEmployees->count(); ++i)
        if (CLBoxEmployees->item(i)->checkState() == Qt::Checked) return true;
    throw std::runtime_error("従業員を選択してください");
}

// Choosing the list leaves FParam.Employees untouched. Choosing payslips replaces it with the
// ticked IDs in list order: ticking the second and fourth names gives exactly those two IDs.
void TSalaryPrintDialog::ApplyData() {
    if (!RadioTypeSalaryDetail->isChecked()) {
        FParam.PrintType = sptSalaryList;
        return;
    }
    FParam.PrintType = sptSalaryDetail;
    FParam.Employees.clear();
    for (int i = 0; i < CLBoxEmployees->count(); ++i)
        if (CLBoxEmployees->item(i)->checkState() == Qt::Checked)
            FParam.Employees.push_back(CLBoxEmployees->item(i)->data(Qt::UserRole).toInt());
}
