/*
 * Asks the user questions through QMessageBox and QInputDialog, unless SetQuestionHandler has
 * installed a handler; then each question goes to the handler as a TQuestion and its TReply is the
 * answer, with no dialog shown. Show turns the button set into standard buttons and an escape
 * button, names the box by its kind, and labels the buttons in Japanese. Ask, AskYesNo,
 * AskYesNoCancel and Inform build a question and read its answer.
 */
#include "app/questions.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace {

TQuestionHandler& Handler() {
    // A function-local static, so it exists on first use; it stays empty until a handler is set.
    static TQuestionHandler handler;
    return handler;
}

QMessageBox::Icon IconOf(TQuestionKind kind) {
    switch (kind) {
    case TQuestionKind::Information:
        return QMessageBox::Information;
    case TQuestionKind::Warning:
        return QMessageBox::Warning;
    case TQuestionKind::Error:
        return QMessageBox::Critical;
    // Confirm and Input show the question icon.
    default:
        return QMessageBox::Question;
    }
}

TAnswer AnswerOf(int button) {
    switch (button) {
    case QMessageBox::Yes:
        return TAnswer::Yes;
    case QMessageBox::No:
        return TAnswer::No;
    case QMessageBox::Ok:
        return TAnswer::OK;
    // Any other result counts as Cancel.
    default:
        return TAnswer::Cancel;
    }
}

TReply Show(QWidget* parent, const TQuestion& question) {
    // The handler's reply is returned as it is.
    if (const TQuestionHandler& handler = Handler()) return handler(question);
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    // Escape picks the safe answer: Cancel where it is offered, No for Yes/No, and OK for a plain
    // message.
    QMessageBox::StandardButton escape = QMessageBox::Ok;
    switch (question.Buttons) {
    case TButtons::YesCancel:
        buttons = QMessageBox::Yes | QMessageBox::Cancel;
        escape = QMessageBox::Cancel;
        break;
    case TButtons::YesNo:
        buttons = QMessageBox::Yes | QMessageBox::No;
        escape = QMessageBox::No;
        break;
    case TButtons::YesNoCancel:
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        escape = QMessageBox::Cancel;
        break;
    default:
        break;
    }
    QMessageBox box(IconOf(question.Kind), QApplication::applicationDisplayName(), ShownText(question.Text), buttons,
                    parent);
    // The object names tell apart plain messages, error messages and questions with a choice.
    box.setObjectName(question.Buttons == TButtons::OK
                          ? (question.Kind == TQuestionKind::Error ? "ErrorMessageBox" : "MessageBox")
                          : "QuestionBox");
    box.setEscapeButton(escape);
    // The texts name the buttons in Japanese ("「いいえ」を選ぶと..."), so the buttons read so too.
    const std::pair<QMessageBox::StandardButton, const char*> captions[] = {{QMessageBox::Yes, "はい"},
                                                                            {QMessageBox::No, "いいえ"},
                                                                            {QMessageBox::Cancel, "キャンセル"},
                                                                            {QMessageBox::Ok, "OK"}};
    for (const auto& [button, caption] : captions)
        if (QAbstractButton* b = box.button(button)) b->setText(caption);
    return {AnswerOf(box.exec()), {}};
}

} // namespace

TQuestionHandler SetQuestionHandler(TQuestionHandler handler) {
    // The previous handler is returned so a caller can put it back; installing an empty handler
    // returns to real dialogs.
    TQuestionHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

QString ShownText(const QString& text) {
    QString s = text;
    // CR LF becomes LF, as in the message dialog.
    return s.replace("\r\n", "\n");
}

bool Ask(QWidget* parent, const QString& text, TQuestionKind kind) {
    // Only Yes counts; Cancel or Escape gives false.
    return Show(parent, {kind, TButtons::YesCancel, text, {}}).Answer == TAnswer::Yes;
}

bool AskYesNo(QWidget* parent, const QString& text, TQuestionKind kind) {
    return Show(parent, {kind, TButtons::YesNo, text, {}}).Answer == TAnswer::Yes;
}

TAnswer AskYesNoCancel(QWidget* parent, const QString& text) {
    return Show(parent, {TQuestionKind::Confirm, TButtons::YesNoCancel, text, {}}).Answer;
}

void Inform(QWidget* parent, const QString& text, TQuestionKind kind) {
    Show(parent, {kind, TButtons::OK, text, {}});
}

bool InputText(QWidget* parent, const QString& caption, const QString& prompt, QString& value) {
    if (const TQuestionHandler& handler = Handler()) {
        // The handler sees the prompt and the current value; OK or Yes accepts, and then its Value
        // replaces value.
        const TReply reply = handler({TQuestionKind::Input, TButtons::OKCancel, prompt, value});
        if (reply.Answer != TAnswer::OK && reply.Answer != TAnswer::Yes) return false;
        value = reply.Value;
        return true;
    }
    QInputDialog dialog(parent);
    dialog.setObjectName("InputTextDialog");
    dialog.setWindowTitle(caption.isEmpty() ? QApplication::applicationDisplayName() : caption);
    dialog.setLabelText(ShownText(prompt));
    dialog.setTextValue(value);
    dialog.setOkButtonText("OK");
    dialog.setCancelButtonText("キャンセル");
    // Wide enough for its title and a code or name typed in full.
    dialog.setMinimumWidth(std::max(420, dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()) + 160));
    // On cancel, value keeps what the caller passed in.
    if (dialog.exec() != QDialog::Accepted) return false;
    value = dialog.textValue();
    return true;
}
