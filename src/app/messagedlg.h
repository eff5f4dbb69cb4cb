#pragma once
// TMessageDlg: a message in a scrollable text box with the picture of its kind, for long texts such as the
// details of a salary calculation. "コピー" copies the whole text and leaves the dialog open; "OK" closes it.

#include <QString>

#include "app/customeditor.h"

class QPlainTextEdit;

enum TMessageKind { mkInformation, mkConfirm, mkWarning, mkError };

class TMessageDlg : public TCustomEditor {
    Q_OBJECT
public:
    explicit TMessageDlg(QWidget* parent = nullptr);

    void SetKind(TMessageKind kind);
    TMessageKind Kind() const { return FKind; }
    // Lines separated by CR LF.
    void SetBody(const QString& text);
    QString GetBody() const;

protected:
    void InitEditor() override;
    void AcceptEditor() override;

private:
    QPlainTextEdit* FBodyBox = nullptr;
    TMessageKind FKind = mkInformation;
};

// Shows body in a message dialog titled title (the window caption is the application's name).
void ShowMessageBox(const QString& body, TMessageKind kind, const QString& title);
void ShowMessageBox(const QString& body, const QString& title);
