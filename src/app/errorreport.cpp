/*
 * Shows failure messages as error-kind message boxes and turns exceptions into text through
 * DataErrorText.
 */
#include "app/errorreport.h"

#include "app/questions.h"
#include "store/datafilecheck.h"

void ShowErrorMessage(QWidget* parent, const QString& message) {
    Inform(parent, message, TQuestionKind::Error);
}

QString ErrorText(const std::exception& error) {
    return QString::fromStdString(DataErrorText(error));
}
