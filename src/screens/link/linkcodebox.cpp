/*
 * Builds the link group box: the logo with a greyed overlay, a show-only code box, a
 * register/change button and a selectable address label. Load reads the stored code and, only when
 * there is one, the stored account, then passes both to Show. Show is the one place that updates
 * the box, the button caption, the address label and the overlay. The button handler asks for a
 * code and checks it, or confirms a removal, and only changes the display. Nothing is written
 * until Apply hands the box's text and FAccount to StoreLink.
 */
#include "screens/link/linkcodebox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/customeditor.h"
#include "app/localsetting.h"
#include "app/qtext.h"
#include "app/questions.h"
#include "screens/link/linkpictures.h"
#include "screens/link/taldorlink.h"

TLinkCodeBox::TLinkCodeBox(QWidget* parent) : QGroupBox("Taldor", parent) {
    setObjectName("GroupTaldor");
    // TaldorLogoWithOverlay sets ImageTaldorOverlay through its reference parameter, so the
    // overlay pointer is valid before Show shows or hides it.
    ImageTaldor = TaldorLogoWithOverlay(this, ImageTaldorOverlay);
    EBoxTaldorCode = new QLineEdit(this);
    EBoxTaldorCode->setObjectName("EBoxTaldorCode");
    MakeShowOnlyBox(EBoxTaldorCode); // changed through the button
    ButtonTaldorCode = new QPushButton("登録", this);
    ButtonTaldorCode->setObjectName("ButtonTaldorCode");
    connect(ButtonTaldorCode, &QPushButton::clicked, this, [this] { ButtonTaldorCodeClick(); });
    LabelCooperationURL = new QLabel(this);
    LabelCooperationURL->setObjectName("LabelCooperationURL");
    LabelCooperationURL->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* layout = new QGridLayout(this);
    layout->addWidget(ImageTaldor, 0, 0, 3, 1, Qt::AlignTop);
    layout->addWidget(new QLabel("連携コード", this), 0, 1);
    layout->addWidget(EBoxTaldorCode, 1, 1);
    layout->addWidget(ButtonTaldorCode, 1, 2);
    layout->addWidget(LabelCooperationURL, 2, 1, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setHorizontalSpacing(12);
    EBoxTaldorCode->setMinimumWidth(220);
}

void TLinkCodeBox::Load(const TLocalSetting& settings) {
    FOldCooperationCode = settings.Read(LocalKeys::Taldor::CooperationCode);
    // The account is read only when a code is stored, so an account left without a code shows no
    // address.
    Show(FOldCooperationCode, FOldCooperationCode.empty() ? std::string() : settings.Read(LocalKeys::Taldor::Account));
}

void TLinkCodeBox::Show(const std::string& code, const std::string& account) {
    FAccount = account;
    EBoxTaldorCode->setText(Q(code));
    // Linked means only a non-empty code. With code "ABC" and account "acme", the label reads
    // "連携URL : " followed by the stored base address and "acme".
    const bool linked = !code.empty();
    ButtonTaldorCode->setText(linked ? "変更/解除" : "登録");
    LabelCooperationURL->setText(linked ? "連携URL : " + Q(LinkBaseUrl() + account) : QString());
    LabelCooperationURL->setToolTip(linked ? Q(account) : QString());
    // The greyed copy covers the logo only while no code is shown.
    ImageTaldorOverlay->setVisible(!linked);
}

void TLinkCodeBox::ButtonTaldorCodeClick() {
    QString code;
    // A false return (the input was cancelled) leaves the box as it was.
    if (!InputText(this, "連携コードの入力", "連携コードを入力してください\r\n空白のままOKを押すと登録解除になります",
                   code))
        return;
    // A blank or whitespace-only entry is a request to remove the link.
    if (code.trimmed().isEmpty()) {
        // With no code shown there is nothing to remove, so no question is asked.
        if (EBoxTaldorCode->text().isEmpty()) return;
        // On yes, Show({}, {}) only empties the display; the settings and the employees' ties
        // change when Apply passes the empty text to StoreLink.
        if (AskYesNo(this,
                     "登録されている連携情報を解除します。\r\n連携設定されているドライバー情報もクリアされます。\r\n"
                     "よろしいですか？",
                     TQuestionKind::Warning))
            Show({}, {});
        return;
    }
    std::string account;
    QString message;
    // The untrimmed entry is checked and shown. Invalid leads to a warning and Failed to an error,
    // and both keep the code shown before.
    switch (CheckLinkCode(this, code.toStdString(), account, message)) {
    case TCodeCheck::Valid:
        Show(code.toStdString(), account);
        break;
    case TCodeCheck::Invalid:
        Inform(this, message, TQuestionKind::Warning);
        break;
    case TCodeCheck::Failed:
        Inform(this, message, TQuestionKind::Error);
        break;
    }
}

void TLinkCodeBox::Apply(TLocalSetting& settings, TAppData& data) const {
    // An empty box here makes StoreLink delete the stored code and account.
    StoreLink(settings, data, EBoxTaldorCode->text().toStdString(), FAccount);
}
