#pragma once
// TRegistDialog: the first-run dialog that asks for the company's name before the program can be used.

#include <QDialog>
#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;

class TRegistDialog : public QDialog {
    Q_OBJECT
public:
    explicit TRegistDialog(QWidget* parent = nullptr);

    // Shows the dialog modally; true when the user started with a name.
    bool Execute();
    // The name as typed (not trimmed).
    QString CompanyName() const;

    // Reports a refused input; by default the program's error report.
    std::function<void(const QString&)> OnError;

    QLineEdit* EBoxName() const { return FEBoxName; }
    QPushButton* ButtonOK() const { return FButtonOK; }
    QPushButton* ButtonCancel() const { return FButtonCancel; }

private:
    QLineEdit* FEBoxName;
    QPushButton* FButtonOK;
    QPushButton* FButtonCancel;

    void ButtonOKClick();
};
