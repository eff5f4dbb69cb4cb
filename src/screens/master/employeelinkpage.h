#pragma once
// The employee editor's page of the link to a driver of the attendance service: the linked driver's name with
// the state "連携中", and the release of the link. The editor shows the page only while the service account
// (Taldor/Account) is set. Choosing a driver from the service's list belongs to the service link and is added
// there (ButtonTaldorCode).

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class TEmployee;

class TEmployeeLinkPage : public QWidget {
    Q_OBJECT
public:
    explicit TEmployeeLinkPage(QWidget* parent = nullptr);

    // Shows the employee's driver (none when its identifier is below 1).
    void ShowDriver(int driverID, const QString& driverName);
    // The driver shown, into the employee.
    void ApplyTo(TEmployee& employee) const;
    int DriverID() const { return FDriverID; }

    QLabel* LabelCooperationStatus = nullptr;
    QLineEdit* EBoxDriverName = nullptr;
    QPushButton* ButtonTaldorClear = nullptr;

    // Asks, then releases the link.
    void ButtonTaldorClearClick();

private:
    int FDriverID = 0;
};
