#pragma once
// TDriverLinkPage: the employee editor's page of the link to a driver of the attendance service. It shows the
// driver tied to the employee being edited and lets the user choose another (the service's driver list) or
// remove the tie. It holds the choice until the editor's OK, when the editor copies DriverID and DriverName into
// the employee. A driver can be tied to one enrolled employee only: a driver already tied to another is refused.

#include <QWidget>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class TEmployee;

class TDriverLinkPage : public QWidget {
    Q_OBJECT
public:
    explicit TDriverLinkPage(QWidget* parent = nullptr);

    // Shows the employee's tie (the employee is not changed).
    void SetEmployee(const TEmployee& employee);
    int DriverID() const { return FDriverID; }
    std::string DriverName() const { return FDriverName; }
    // Fails with the message when the chosen driver is tied to another enrolled employee by now.
    void Validate() const;
    // Copies the chosen tie into the employee (the editor's OK).
    void ApplyTo(TEmployee& employee) const;

    // Runs when a driver was chosen (not when the tie is removed).
    std::function<void()> OnDriverChosen;

    // The choice buttons.
    void ButtonTaldorCodeClick();
    void ButtonTaldorClearClick();

    QLabel* ImageTaldor = nullptr;
    QLabel* ImageTaldorOverlay = nullptr;
    QLabel* LabelCooperationStatus = nullptr;
    QLineEdit* EBoxDriverName = nullptr;
    QPushButton* ButtonTaldorCode = nullptr;
    QPushButton* ButtonTaldorClear = nullptr;

private:
    int FEmployeeID = 0;
    int FDriverID = 0;
    std::string FDriverName;

    void ShowDriver(int id, const std::string& name);
    // The name of another enrolled employee tied to the driver, or an empty text.
    std::string TiedElsewhere(int driverID) const;
};
