/*
 * Builds the employee editor's page for tying an employee to a driver of the attendance service,
 * and holds the pending tie in FDriverID and FDriverName until ApplyTo copies it into the
 * employee. SetEmployee loads the employee's current tie. The select button opens the shared
 * TCooperationDialog, refuses a driver already tied to another enrolled employee, and otherwise
 * shows the driver and calls OnDriverChosen. Validate repeats the same check at the editor's OK,
 * so a tie made in the meantime is caught too. ShowDriver is the one place that changes the
 * pending tie and keeps the overlay, status label and clear button in step with it.
 */
#include "screens/link/driverlinkpage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/appglobals.h"
#include "app/qtext.h"
#include "app/questions.h"
#include "app/screenregistry.h"
#include "screens/link/cooperationdialog.h"
#include "screens/link/linkpictures.h"
#include "store/appdata.h"

namespace {

// The refusal text shared by Validate and the select button, with the other employee's name
// inserted.
std::string TiedMessage(const std::string& other) {
    return "このドライバーは既に「" + other +
           "」と連携しています。\r\n1人のドライバーと連携できる従業員は1人だけです。";
}

} // namespace

TDriverLinkPage::TDriverLinkPage(QWidget* parent) : QWidget(parent) {
    setObjectName("SheetCooperation");
    auto* group = new QGroupBox("Taldor", this);
    ImageTaldor = TaldorLogoWithOverlay(group, ImageTaldorOverlay);
    LabelCooperationStatus = new QLabel("連携中", group);
    LabelCooperationStatus->setObjectName("LabelCooperationStatus");
    LabelCooperationStatus->setAlignment(Qt::AlignCenter);
    LabelCooperationStatus->setStyleSheet("color: white; background-color: #1E5AA8; padding: 2px 8px;");
    EBoxDriverName = new QLineEdit(group);
    EBoxDriverName->setObjectName("EBoxDriverName");
    EBoxDriverName->setReadOnly(true);
    EBoxDriverName->setMinimumWidth(220);
    ButtonTaldorCode = new QPushButton("選択...", group);
    ButtonTaldorCode->setObjectName("ButtonTaldorCode");
    ButtonTaldorClear = new QPushButton("連携解除", group);
    ButtonTaldorClear->setObjectName("ButtonTaldorClear");
    connect(ButtonTaldorCode, &QPushButton::clicked, this, [this] { ButtonTaldorCodeClick(); });
    connect(ButtonTaldorClear, &QPushButton::clicked, this, [this] { ButtonTaldorClearClick(); });

    auto* grid = new QGridLayout(group);
    grid->addWidget(ImageTaldor, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(LabelCooperationStatus, 0, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel("連携ドライバー", group), 1, 1);
    grid->addWidget(EBoxDriverName, 2, 1, Qt::AlignTop);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(ButtonTaldorCode);
    buttons->addWidget(ButtonTaldorClear);
    buttons->addStretch(1);
    grid->addLayout(buttons, 2, 2);
    grid->setHorizontalSpacing(12);
    grid->setColumnStretch(3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch(1);
    // Starts without a driver, so the overlay shows and the clear button is disabled until
    // SetEmployee.
    ShowDriver(0, {});
}

void TDriverLinkPage::SetEmployee(const TEmployee& employee) {
    FEmployeeID = employee.ID;
    ShowDriver(employee.DriverID, employee.DriverName);
}

void TDriverLinkPage::ShowDriver(int id, const std::string& name) {
    // An ID of zero or below counts as no tie and drops the name: ShowDriver(-1, "X") leaves ID 0
    // and an empty name.
    FDriverID = id > 0 ? id : 0;
    FDriverName = id > 0 ? name : std::string();
    EBoxDriverName->setText(Q(FDriverName));
    ImageTaldorOverlay->setVisible(FDriverID == 0);
    LabelCooperationStatus->setVisible(FDriverID > 0);
    ButtonTaldorClear->setEnabled(FDriverID > 0);
}

// Reloads the enrolled employees on each call. A missing data store, or no driver, gives an empty
// name, so clearing the tie always passes Validate.
std::string TDriverLinkPage::TiedElsewhere(int driverID) const {
    TAppData* data = AppData();
    if (!data || driverID <= 0) return {};
    TEmployeeList employees;
    data->LoadEmployees(employees, TEmployeeFilter::Enrolled, false);
    for (const auto& e : employees)
        if (e->ID != FEmployeeID && e->DriverID == driverID) return e->Name;
    return {};
}

void TDriverLinkPage::Validate() const {
    if (const std::string other = TiedElsewhere(FDriverID); !other.empty())
        throw std::runtime_error(TiedMessage(other));
}

void TDriverLinkPage::ApplyTo(TEmployee& employee) const {
    employee.DriverID = FDriverID;
    employee.DriverName = FDriverName;
}

void TDriverLinkPage::ButtonTaldorCodeClick() {
    TCooperationDialog* dialog = Screens().Get<TCooperationDialog>();
    // Nothing changes when the dialog is cancelled or closed with OK and no row chosen (ID 0).
    if (!dialog->SelectDriver() || !dialog->Selected() || dialog->Selected()->ID <= 0) return;
    const TCooperationItem& chosen = *dialog->Selected();
    if (const std::string other = TiedElsewhere(chosen.ID); !other.empty()) {
        Inform(this, Q(TiedMessage(other)), TQuestionKind::Warning);
        return;
    }
    ShowDriver(chosen.ID, chosen.Name);
    if (OnDriverChosen) OnDriverChosen();
}

void TDriverLinkPage::ButtonTaldorClearClick() {
    // Only the page changes; the employee keeps its tie until ApplyTo.
    if (Ask(this, "Taldorとのドライバー連携を解除します。\r\nよろしいですか？")) ShowDriver(0, {});
}
