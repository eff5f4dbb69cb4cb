/*
 * Builds the first-run dialog: a 96-pixel logo, two messages, the company-name field, and start
 * and cancel buttons. Start goes through ButtonOKClick, which keeps the dialog open and reports
 * through OnError while the name is blank, and accepts otherwise. Cancel, or closing the window,
 * rejects without any check. Execute runs the dialog modally, and CompanyName reads the field
 * afterwards, exactly as typed.
 */
#include "app/registdialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/errorreport.h"
#include "app/resourcemodule.h"

TRegistDialog::TRegistDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("RegistDialog");
    setWindowTitle("初期設定");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // OnError is a public field, so a caller or test can replace this default before Execute to
    // catch the refusal message instead of a box.
    OnError = [this](const QString& message) { ShowErrorMessage(this, message); };

    auto* logo = new QLabel(this);
    logo->setObjectName("ImageLogo");
    logo->setFixedSize(96, 96);
    logo->setAlignment(Qt::AlignCenter);
    QPixmap picture;
    // Without a resource module, or when the picture fails, picture stays null and the fixed 96×96
    // label shows empty; the size passed matches the label.
    if (const TResourceModule* module = ResourceModule()) module->LoadPicture("LOGO", picture, 96);
    logo->setPixmap(picture);

    auto* labelNeed = new QLabel("使用するためには、初めに会社名を入力する必要があります", this);
    labelNeed->setObjectName("LabelMessage1");
    QFont strong = labelNeed->font();
    // The message is scaled from the label's own font; a 10-point font becomes 11.5 points.
    strong.setPointSizeF(strong.pointSizeF() * 1.15);
    strong.setBold(true);
    labelNeed->setFont(strong);
    auto* labelLater = new QLabel("会社の情報は後で変更することも可能です", this);
    labelLater->setObjectName("LabelMessage2");

    auto* labelName = new QLabel("会社名", this);
    labelName->setObjectName("LabelName");
    FEBoxName = new QLineEdit(this);
    FEBoxName->setObjectName("EBoxName");
    FEBoxName->setPlaceholderText("例)○○株式会社");
    FEBoxName->setAttribute(Qt::WA_InputMethodEnabled, true);
    FEBoxName->setMinimumWidth(320);
    labelName->setBuddy(FEBoxName);

    FButtonOK = new QPushButton("使用を開始する", this);
    FButtonOK->setObjectName("ButtonOK");
    // As the default button, Enter in the name field presses start, so it passes the same
    // blank-name check.
    FButtonOK->setDefault(true);
    FButtonOK->setMinimumHeight(32);
    FButtonCancel = new QPushButton("キャンセル", this);
    FButtonCancel->setObjectName("ButtonCancel");
    FButtonCancel->setMinimumHeight(32);
    connect(FButtonOK, &QPushButton::clicked, this, &TRegistDialog::ButtonOKClick);
    connect(FButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(labelName);
    nameRow->addWidget(FEBoxName, 1);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(10);
    texts->addWidget(labelNeed);
    texts->addWidget(labelLater);
    texts->addSpacing(12);
    texts->addLayout(nameRow);
    texts->addStretch(1);
    auto* body = new QHBoxLayout;
    body->setSpacing(20);
    body->addWidget(logo, 0, Qt::AlignTop);
    body->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(FButtonOK);
    buttons->addWidget(FButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(16);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
}

bool TRegistDialog::Execute() {
    // True only after accept(), which ButtonOKClick alone calls once the name is non-blank.
    return exec() == QDialog::Accepted;
}

QString TRegistDialog::CompanyName() const {
    return FEBoxName->text();
}

void TRegistDialog::ButtonOKClick() {
    // A name of only spaces (half- or full-width) is no name.
    if (FEBoxName->text().trimmed().isEmpty()) {
        if (OnError) OnError("会社名を入力してください");
        // Focus returns to the field so the user can type at once; with OnError unset, the refusal
        // is silent but the dialog still stays open.
        FEBoxName->setFocus();
        return;
    }
    accept();
}
