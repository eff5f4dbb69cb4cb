#include "app/errorreport.h"

#include <QApplication>
#include <QMessageBox>

void ShowErrorMessage(QWidget* parent, const QString& message) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), message, QMessageBox::Ok, parent);
    box.setObjectName("ErrorMessageBox");
    box.exec();
}

QString ErrorText(const std::exception& error) { return QString::fromUtf8(error.what()); }
