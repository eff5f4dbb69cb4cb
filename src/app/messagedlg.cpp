/*
 * Shows a message in a read-only, unwrapped text box inside the editor frame, beside the picture
 * of its kind. The constructor swaps the frame's buttons: Cancel becomes the default "OK" that
 * closes, and OK becomes "コピー", which copies. SetBody calls FormCreate before it writes into the
 * box, which InitEditor makes. ShowMessageBox makes a dialog over the active window, fills it,
 * runs it and deletes it on return.
 */
#include "app/messagedlg.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "app/resourcemodule.h"

TMessageDlg::TMessageDlg(QWidget* parent) : TCustomEditor(parent) {
    ButtonCancel()->setText("OK");
    ButtonOK()->setText("コピー");
    ButtonOK()->setDefault(false);
    ButtonCancel()->setDefault(true);
    resize(640, 420);
}

void TMessageDlg::InitEditor() {
    TCustomEditor::InitEditor();
    FBodyBox = new QPlainTextEdit(EditorArea());
    FBodyBox->setObjectName("FBodyBox");
    FBodyBox->setReadOnly(true);
    FBodyBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    FBodyBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FBodyBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QVBoxLayout(EditorArea());
    layout->setContentsMargins(0, 8, 0, 0);
    layout->addWidget(FBodyBox);
    SetKind(mkInformation);
}

void TMessageDlg::AcceptEditor() {
    // Selecting everything first makes the copy take the whole body, not just whatever part the
    // user had selected.
    FBodyBox->selectAll();
    FBodyBox->copy();
}

void TMessageDlg::SetKind(TMessageKind kind) {
    FKind = kind;
    ImageIcon()->clear();
    const TResourceModule* module = ResourceModule();
    // The kind doubles as the index into the dialog picture list; with no resource module, or a
    // kind past the list's end, the icon stays cleared.
    if (module && kind < module->ImageListDialogs.Count())
        ImageIcon()->setPixmap(module->ImageListDialogs.Pixmap(kind, devicePixelRatioF()));
}

void TMessageDlg::SetBody(const QString& text) {
    FormCreate();
    // A copy is needed because replace changes the string in place; GetBody turns the LF back into
    // CR LF.
    QString plain = text;
    FBodyBox->setPlainText(plain.replace("\r\n", "\n"));
}

QString TMessageDlg::GetBody() const {
    // Before the box exists the body is empty.
    return FBodyBox ? FBodyBox->toPlainText().replace("\n", "\r\n") : QString();
}

void ShowMessageBox(const QString& body, TMessageKind kind, const QString& title) {
    std::unique_ptr<TMessageDlg> dialog(CreateForm<TMessageDlg>(QApplication::activeWindow()));
    dialog->SetTitle(title);
    dialog->setWindowTitle(QApplication::applicationDisplayName());
    dialog->SetKind(kind);
    dialog->SetBody(body);
    dialog->Execute();
}

void ShowMessageBox(const QString& body, const QString& title) { ShowMessageBox(body, mkInformation, title); }
