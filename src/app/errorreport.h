#pragma once
// The program's single error report: a failure's message shown in a message box.

#include <exception>

#include <QString>

class QWidget;

void ShowErrorMessage(QWidget* parent, const QString& message);
// The message of a failure (Japanese texts are UTF-8); a fault of the data file is told in Japanese.
QString ErrorText(const std::exception& error);
