#pragma once
// The program's questions and messages: one place that asks the user, with the Japanese button captions and
// the line-break rule of the program's texts (CR LF in a text is one line break on screen). Tests answer in
// place of the user through SetQuestionHandler; without a handler the message boxes are shown.

#include <QString>
#include <functional>

class QWidget;

enum class TQuestionKind { Confirm, Information, Warning, Error, Input };
enum class TAnswer { Yes, No, Cancel, OK };
enum class TButtons { OK, YesCancel, YesNo, YesNoCancel, OKCancel };

struct TQuestion {
    TQuestionKind Kind = TQuestionKind::Confirm;
    TButtons Buttons = TButtons::YesCancel;
    QString Text;  // as the program wrote it (CR LF kept)
    QString Value; // InputText: the proposed value
};

struct TReply {
    TAnswer Answer = TAnswer::Cancel;
    QString Value; // InputText: the value entered
};

using TQuestionHandler = std::function<TReply(const TQuestion&)>;
// While set, every question and message goes to the handler instead of a dialog (tests). Returns the previous
// handler.
TQuestionHandler SetQuestionHandler(TQuestionHandler handler);

// A confirmation with はい / キャンセル; true on はい.
bool Ask(QWidget* parent, const QString& text, TQuestionKind kind = TQuestionKind::Confirm);
// A question with はい / いいえ; true on はい.
bool AskYesNo(QWidget* parent, const QString& text, TQuestionKind kind = TQuestionKind::Confirm);
// A question with はい / いいえ / キャンセル ("変更を保存しますか？").
TAnswer AskYesNoCancel(QWidget* parent, const QString& text);
// A message with an OK button.
void Inform(QWidget* parent, const QString& text, TQuestionKind kind = TQuestionKind::Information);
// A one-line text entry with OK / キャンセル; false when cancelled (value unchanged).
bool InputText(QWidget* parent, const QString& caption, const QString& prompt, QString& value);

// The text as a message box shows it: CR LF as one line break.
QString ShownText(const QString& text);
