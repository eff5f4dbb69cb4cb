/*
 * Drives TCustomEditor and TMessageDlg through their modal runs, using a small name editor
 * subclass and scripted TModalSteps whose lambdas act in turn on each window that comes up. Each
 * test then checks what Execute returned, how many steps ran and what reached the edited string.
 * TNameEditor builds its one box in InitEditor and fills it from FName in RefreshData. It throws
 * from Validate on a blank entry and writes back only in ApplyData, counting those calls in
 * FApplied so a test can tell a save from a refused or cancelled one. The message dialog tests
 * cover its copy button, its kind picture and ShowMessageBox.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <stdexcept>

#include "app/customeditor.h"
#include "app/messagedlg.h"
#include "app/resourcemodule.h"
#include "modalsteps.h"

namespace {

// A company name editor in miniature: one box, refused when empty.
class TNameEditor : public TCustomEditor {
public:
    // Points at the fixture's string; RefreshData and ApplyData dereference it, so it must be set
    // before any Execute, as SetUp does.
    QString* FName = nullptr;
    // Counts ApplyData calls; it stays 0 when the run is cancelled or Validate throws.
    int FApplied = 0;

protected:
    void InitEditor() override {
        // Parenting the box to EditorArea lets findChild on the editor reach it by this object
        // name, which every test relies on.
        auto* box = new QLineEdit(EditorArea());
        box->setObjectName("EBoxName");
        (new QVBoxLayout(EditorArea()))->addWidget(box);
        SetTitle("会社情報");
    }
    void RefreshData() override {
        // Reads FName on every run, so an edit left in the box by a cancelled run is replaced; the
        // base call comes after the fill.
        findChild<QLineEdit*>("EBoxName")->setText(*FName);
        TCustomEditor::RefreshData();
    }
    bool Validate() override {
        // trimmed() makes a run of spaces count as empty; the thrown text is the one the tests
        // expect in the critical message box.
        if (findChild<QLineEdit*>("EBoxName")->text().trimmed().isEmpty())
            throw std::runtime_error("会社名を入力してください");
        return true;
    }
    void ApplyData() override {
        *FName = findChild<QLineEdit*>("EBoxName")->text();
        ++FApplied;
    }
};

// Looks a child up by object name and records a non-fatal failure naming it when absent, still
// returning nullptr.
template <class T> T* Child(QWidget* w, const char* name) {
    T* child = w->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

void Click(QWidget* w, const char* name) {
    QTest::mouseClick(Child<QPushButton>(w, name), Qt::LeftButton);
}

class CustomEditorTest : public ::testing::Test {
protected:
    QString Name = "";
    // CreateForm builds the editor before SetUp runs, so FName is wired right after construction
    // and before any Execute.
    std::unique_ptr<TNameEditor> Editor{CreateForm<TNameEditor>()};
    void SetUp() override { Editor->FName = &Name; }
};

TEST_F(CustomEditorTest, FailedValidationShowsTheMessageAndKeepsTheEditorOpen) {
    QString shown;
    bool openAfterError = false;
    // Step one types blanks and saves, step two is the error box raised from Validate, step three
    // is the same editor still open.
    TModalSteps steps({
        [](QWidget* editor) {
            QTest::keyClicks(Child<QLineEdit>(editor, "EBoxName"), "   ");
            Click(editor, "ButtonOK");
        },
        [&](QWidget* box) {
            shown = static_cast<QMessageBox*>(box)->text();
            EXPECT_EQ(static_cast<QMessageBox*>(box)->icon(), QMessageBox::Critical);
            static_cast<QMessageBox*>(box)->accept();
        },
        [&](QWidget* editor) {
            openAfterError = editor == Editor.get() && editor->isVisible();
            EXPECT_EQ(Child<QLineEdit>(editor, "EBoxName")->text(), "   "); // the user's input stays
            QLineEdit* box = Child<QLineEdit>(editor, "EBoxName");
            // Clearing first makes the insert replace the blanks instead of adding to them.
            box->clear();
            box->insert("オルヴェイン株式会社");
            Click(editor, "ButtonOK");
        },
    });
    // Execute returns true only after the second save passes validation, and ApplyData ran once,
    // not for the refused attempt.
    EXPECT_TRUE(Editor->Execute());
    EXPECT_EQ(steps.Done(), 3);
    EXPECT_EQ(shown, "会社名を入力してください");
    EXPECT_TRUE(openAfterError);
    EXPECT_EQ(Name, "オルヴェイン株式会社");
    EXPECT_EQ(Editor->FApplied, 1);
}

TEST_F(CustomEditorTest, CancelAfterAFailedCheckAppliesNothing) {
    Name = "元の名前";
    TModalSteps steps({
        [](QWidget* editor) {
            Child<QLineEdit>(editor, "EBoxName")->clear();
            Click(editor, "ButtonOK");
        },
        [](QWidget* box) { static_cast<QMessageBox*>(box)->accept(); },
        [](QWidget* editor) { Click(editor, "ButtonCancel"); },
    });
    // Cancel after the refused save returns false with the original name intact, so the failed
    // check wrote nothing.
    EXPECT_FALSE(Editor->Execute());
    EXPECT_EQ(steps.Done(), 3);
    EXPECT_EQ(Name, "元の名前");
    EXPECT_EQ(Editor->FApplied, 0);
}

// Ctrl+Enter saves from any input, also with a button focused (Enter alone would press the button).
TEST_F(CustomEditorTest, CtrlEnterSavesFromAnyInput) {
    TModalSteps steps({[](QWidget* editor) {
        Child<QLineEdit>(editor, "EBoxName")->setText("オルヴェイン株式会社");
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor)); // the shortcut is the active window's
        auto* cancel = Child<QPushButton>(editor, "ButtonCancel");
        cancel->setFocus();
        // Ctrl+Return goes to the focused cancel button; if the shortcut did not take it, the run
        // would end by cancel and the name check below would fail.
        QTest::keyClick(cancel, Qt::Key_Return, Qt::ControlModifier);
        if (editor->isVisible()) Click(editor, "ButtonCancel"); // the shortcut failed: end the editor
    }});
    EXPECT_TRUE(Editor->Execute());
    EXPECT_EQ(Name, "オルヴェイン株式会社");
}

TEST_F(CustomEditorTest, EachRunRefreshesFromTheEditedObject) {
    Name = "一回目";
    TModalSteps first({[](QWidget* editor) {
        Child<QLineEdit>(editor, "EBoxName")->setText("変更");
        Click(editor, "ButtonCancel");
    }});
    // The first run's edit is thrown away by cancel; the second run must show the name from FName
    // again.
    EXPECT_FALSE(Editor->Execute());
    QString seen;
    TModalSteps second({[&](QWidget* editor) {
        seen = Child<QLineEdit>(editor, "EBoxName")->text();
        Click(editor, "ButtonCancel");
    }});
    EXPECT_FALSE(Editor->Execute());
    EXPECT_EQ(seen, "一回目");
}

TEST_F(CustomEditorTest, ReadOnlyDisablesSaveAndShowsTheMessage) {
    // These controls are read before any run, so the buttons, labels and title exist right after
    // CreateForm.
    auto* ok = Child<QPushButton>(Editor.get(), "ButtonOK");
    auto* label = Child<QLabel>(Editor.get(), "LabelReadOnly");
    EXPECT_EQ(ok->text(), "保存");
    EXPECT_EQ(Child<QPushButton>(Editor.get(), "ButtonCancel")->text(), "キャンセル");
    EXPECT_EQ(Editor->windowTitle(), "会社情報");
    EXPECT_EQ(Child<QLabel>(Editor.get(), "LabelTitle")->text(), "会社情報");

    Editor->SetReadOnly(true);
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(label->text(), "このデータは変更できません");

    // The state holds through a run; Enter cannot save either.
    bool okEnabledWhileShown = true;
    TModalSteps steps({[&](QWidget* editor) {
        okEnabledWhileShown = Child<QPushButton>(editor, "ButtonOK")->isEnabled();
        Child<QLineEdit>(editor, "EBoxName")->setText("変更");
        // Return in the box must not save while read-only; the fallback cancel then ends the run.
        QTest::keyClick(Child<QLineEdit>(editor, "EBoxName"), Qt::Key_Return);
        if (editor->isVisible()) Click(editor, "ButtonCancel");
    }});
    EXPECT_FALSE(Editor->Execute());
    EXPECT_FALSE(okEnabledWhileShown);
    EXPECT_EQ(Editor->FApplied, 0);

    // A new message is set while read-only is being turned off; the label hides whatever its text.
    Editor->FReadOnlyMessage = "確定済みのため変更できません";
    Editor->SetReadOnly(false);
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(label->isHidden());
}

TEST(MessageDlgTest, CopyTwiceKeepsTheDialogOpenAndTheClipboardHoldsTheWholeBody) {
    TResourceModule module;
    // The module lives on the stack, so it is unset at the end of the test to leave no pointer to
    // it behind.
    SetResourceModule(&module);
    std::unique_ptr<TMessageDlg> dlg(CreateForm<TMessageDlg>());
    dlg->SetTitle("計算の詳細");
    dlg->SetKind(mkWarning);
    dlg->SetBody("基本給\t200,000\r\n残業手当\t12,500\r\n合計\t212,500");
    EXPECT_EQ(dlg->GetBody(), "基本給\t200,000\r\n残業手当\t12,500\r\n合計\t212,500");
    EXPECT_FALSE(Child<QLabel>(dlg.get(), "ImageIcon")->pixmap().isNull());
    // On this dialog ButtonOK is the copy button and ButtonCancel is the one that closes it.
    EXPECT_EQ(Child<QPushButton>(dlg.get(), "ButtonOK")->text(), "コピー");
    EXPECT_EQ(Child<QPushButton>(dlg.get(), "ButtonCancel")->text(), "OK");

    QApplication::clipboard()->setText("before");
    bool openAfterCopies = false;
    TModalSteps steps({[&](QWidget* w) {
        auto* body = Child<QPlainTextEdit>(w, "FBodyBox");
        QTextCursor c = body->textCursor();
        // Position 3 puts the cursor inside the first line with nothing selected.
        c.setPosition(3);
        body->setTextCursor(c); // a partial cursor position does not limit the copy
        Click(w, "ButtonOK");
        Click(w, "ButtonOK");
        openAfterCopies = w->isVisible();
        Click(w, "ButtonCancel");
    }});
    EXPECT_FALSE(dlg->Execute());
    EXPECT_TRUE(openAfterCopies);
    // The clipboard holds the whole body with each CRLF turned into LF, replacing the text set
    // before.
    EXPECT_EQ(QApplication::clipboard()->text(), "基本給\t200,000\n残業手当\t12,500\n合計\t212,500");
    SetResourceModule(nullptr);
}

TEST(MessageDlgTest, KindPictureFollowsTheKind) {
    TResourceModule module;
    SetResourceModule(&module);
    std::unique_ptr<TMessageDlg> dlg(CreateForm<TMessageDlg>());
    auto* icon = Child<QLabel>(dlg.get(), "ImageIcon");
    QImage info = icon->pixmap().toImage();
    dlg->SetKind(mkError);
    EXPECT_EQ(dlg->Kind(), mkError);
    // Switching to mkError changes the picture, and the new one equals the module's mkError pixmap
    // at the label's pixel ratio.
    EXPECT_NE(icon->pixmap().toImage(), info);
    EXPECT_EQ(icon->pixmap().toImage(), module.ImageListDialogs.Pixmap(mkError, icon->devicePixelRatioF()).toImage());
    SetResourceModule(nullptr);
}

TEST(MessageDlgTest, ShowMessageBoxTitlesAndShowsTheBody) {
    QString label, caption, body;
    // ShowMessageBox runs modally, so this step reads the dialog while it is up and then closes
    // it.
    TModalSteps steps({[&](QWidget* w) {
        label = Child<QLabel>(w, "LabelTitle")->text();
        caption = w->windowTitle();
        body = static_cast<TMessageDlg*>(w)->GetBody();
        Click(w, "ButtonCancel");
    }});
    ShowMessageBox("一行目\r\n二行目", "給与計算の詳細");
    EXPECT_EQ(label, "給与計算の詳細");
    // The second argument lands in the title label, while the window caption stays the application
    // display name.
    EXPECT_EQ(caption, QApplication::applicationDisplayName());
    EXPECT_EQ(body, "一行目\r\n二行目");
}

} // namespace
