#pragma once
// TLinkCodeBox: the link with the attendance service inside the settings dialog ("Taldor" group): the link code,
// the button that enters and checks a code or removes the link, the link's address and the service's logo (greyed
// while unlinked). Nothing is stored until the dialog's OK: then Apply stores the code and account, or removes the
// link, and clears the employees' driver ties when the account changed.

#include <QGroupBox>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class TAppData;
class TLocalSetting;

class TLinkCodeBox : public QGroupBox {
    Q_OBJECT
public:
    explicit TLinkCodeBox(QWidget* parent = nullptr);

    // Fills the box from the stored link.
    void Load(const TLocalSetting& settings);
    // Stores what the box shows (the dialog's OK).
    void Apply(TLocalSetting& settings, TAppData& data) const;

    // The link button: asks for a code and checks it, or (an empty code) asks whether to remove the link.
    void ButtonTaldorCodeClick();

    // The account of the code shown (the label's hint).
    std::string Account() const { return FAccount; }

    QLineEdit* EBoxTaldorCode = nullptr;
    QPushButton* ButtonTaldorCode = nullptr;
    QLabel* LabelCooperationURL = nullptr;
    QLabel* ImageTaldor = nullptr;
    QLabel* ImageTaldorOverlay = nullptr;

private:
    std::string FAccount;
    std::string FOldCooperationCode;

    void Show(const std::string& code, const std::string& account);
};
