/*
 * Shows the linked driver's name read-only, with a status label and a release button. ShowDriver
 * is the one place that sets the identifier, name, label visibility and button state together.
 * Releasing calls ShowDriver with no driver, so only the page changes until ApplyTo copies the
 * identifier and the shown name into the employee on the editor's OK.
 */
#include "screens/master/employeelinkpage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/questions.h"
#include "domain/records.h"

TEmployeeLinkPage::TEmployeeLinkPage(QWidget* parent) : QWidget(parent) {
    setObjectName("SheetCooperation");
    auto* group = new QGroupBox("Taldor", this);
    auto* form = new QGridLayout(group);
    form->setContentsMargins(12, 16, 12, 12);
    LabelCooperationStatus = new QLabel("連携中", group);
    LabelCooperationStatus->setObjectName("LabelCooperationStatus");
    LabelCooperationStatus->setStyleSheet("color: white; background-color: #1E5AA8; padding: 2px 8px;");
    EBoxDriverName = new QLineEdit(group);
    EBoxDriverName->setObjectName("EBoxDriverName");
    EBoxDriverName->setReadOnly(true);
    EBoxDriverName->setMinimumWidth(220);
    ButtonTaldorClear = new QPushButton("連携解除", group);
    ButtonTaldorClear->setObjectName("ButtonTaldorClear");
    form->addWidget(LabelCooperationStatus, 0, 1, Qt::AlignLeft);
    form->addWidget(new QLabel("連携ドライバー", group), 1, 0);
    form->addWidget(EBoxDriverName, 1, 1);
    form->addWidget(ButtonTaldorClear, 1, 2);
    form->setColumnStretch(3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch();
    connect(ButtonTaldorClear, &QPushButton::clicked, this, [this] { ButtonTaldorClearClick(); });
}

void TEmployeeLinkPage::ShowDriver(int driverID, const QString& driverName) {
    // Any identifier below 1 counts as no link: it becomes 0 and the name box empties, so ApplyTo
    // then writes 0 and an empty name.
    const bool linked = driverID >= 1;
    FDriverID = linked ? driverID : 0;
    EBoxDriverName->setText(linked ? driverName : QString());
    LabelCooperationStatus->setVisible(linked);
    ButtonTaldorClear->setEnabled(linked);
}

void TEmployeeLinkPage::ApplyTo(TEmployee& employee) const {
    employee.DriverID = FDriverID;
    employee.DriverName = EBoxDriverName->text().toStdString();
}

void TEmployeeLinkPage::ButtonTaldorClearClick() {
    if (!Ask(this, "Taldorとのドライバー連携を解除します。\r\nよろしいですか？")) return;
    // Declining keeps the link; confirming clears only the page.
    ShowDriver(0, {});
}
