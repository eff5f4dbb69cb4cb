#pragma once
// TCustomEditor: the base of every modal editor. Execute fills the controls from the edited object
// (RefreshData), shows the dialog, and on OK checks the input (Validate) before it closes; after an OK close
// ApplyData copies the controls back. Editors never save: the screen that opened one saves afterwards.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <map>

#include "app/formcreate.h"

class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class QWidget;

class TCustomEditor : public QDialog {
    Q_OBJECT
public:
    explicit TCustomEditor(QWidget* parent = nullptr);

    // The creation steps: the read-only message, then InitEditor. Run once (CreateForm runs it; Execute runs
    // it if needed).
    void FormCreate();

    // RefreshData, modal showing, ApplyData after an OK close; true exactly when closed with OK.
    virtual bool Execute();
    void SetReadOnly(bool value);
    bool ReadOnly() const { return FReadOnly; }
    void SetTitle(const QString& value);
    // A warning shown in red below the title (empty: none), e.g. rules that do not fit the record's year.
    void SetWarning(const QString& text);
    QString Title() const { return FTitle; }

    // Shows the named picture of the resource module as the editor's icon (none when it cannot be loaded).
    void SetIconPicture(const QString& name);
    // Where an editor puts its controls (below the title and its line).
    QWidget* EditorArea() const { return FEditorArea; }
    QLabel* ImageIcon() const { return FImageIcon; }
    QPushButton* ButtonOK() const { return FButtonOK; }
    QPushButton* ButtonCancel() const { return FButtonCancel; }

    QString FReadOnlyMessage;

    // Cancel, Escape and the close box (see AskBeforeDiscarding).
    void reject() override;

protected:
    virtual void InitEditor() {}
    // Closes with OK when Validate passes; a failed check shows its message and the editor stays open.
    virtual void AcceptEditor();
    // Editors fill their controls here, then call the base.
    virtual void RefreshData() { UpdateControls(); }
    virtual void ApplyData() {}
    // Editors check their input here and throw an exception carrying the message when it is wrong.
    virtual bool Validate() { return true; }
    virtual void UpdateControls();

    void ButtonOKClick();
    // A record editor calls this once: closing it by Cancel, Escape or the close box after an input changed asks
    // "変更を保存しますか？" (yes: save as OK does; no: discard; cancel: stay). Inputs are the editor's text
    // boxes, combo boxes, check and radio buttons, spin boxes and text areas, compared with what RefreshData
    // filled in.
    void AskBeforeDiscarding() { FAskBeforeDiscarding = true; }
    bool InputsChanged() const;
    // An editor of several pages: the first input of the page shown takes the keyboard's focus when the editor
    // opens and whenever another page is chosen, so Ctrl+Tab and Ctrl+Shift+Tab step through the pages.
    void FocusFollowsPages(QTabWidget* pages);
    void showEvent(QShowEvent* event) override;

    QString FTitle;
    bool FReadOnly = false;

private:
    bool FCreated = false;
    bool FAskBeforeDiscarding = false;
    std::map<const QWidget*, QString> FFilledInputs; // the inputs as RefreshData filled them
    QTabWidget* FPages = nullptr;
    QWidget* FEditorArea;
    QLabel* FImageIcon;
    QLabel* FLabelTitle;
    QLabel* FLabelReadOnly;
    QLabel* FLabelWarning;
    QPushButton* FButtonOK;
    QPushButton* FButtonCancel;
};

class QLineEdit;
// A box that only shows a value (the editor changes it by a button): read-only, with the background of a
// read-only input, reached by a click (keys typed then go nowhere, never into another input) but not by Tab.
void MakeShowOnlyBox(QLineEdit* box);
