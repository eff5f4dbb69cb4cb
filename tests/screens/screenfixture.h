#pragma once
// A data file in a temporary folder with one company and a few employees, registered as the program's data
// module, for the screen tests.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include "app/appglobals.h"
#include "controls/exgrid.h"
#include "store/appdata.h"
#include "store/storefixture.h"

// The named child of a dialog (a test failure when there is none).
template <class T> T* Child(QWidget* parent, const char* name) {
    T* w = parent->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// The value the time card editor's summary shows for a caption, or "(none)".
inline QString Summary(QWidget* editor, const QString& caption) {
    auto* grid = editor->findChild<TExGrid*>("FSummaryGrid");
    for (int r = 0; grid && r < grid->RowCount(); ++r)
        if (grid->Cells(1, r) == caption) return grid->Cells(2, r);
    return "(none)";
}

class ScreenTest : public ::testing::Test {
protected:
    TTempFolder Folder;
    TCalcSetting Setting;
    TAppData Data;
    int EmployeeID = 0;

    void SetUp() override {
        const std::string file = Folder.File("data.sqlite3");
        CreateDataFile(file);
        Data.SetFileName(file);
        ASSERT_TRUE(Data.Connect()) << Data.LastError();
        Data.Company().ID = 1;
        Data.Company().Name = "テスト運輸";
        ASSERT_EQ(Data.SaveCompany(Data.Company()), 1);
        Data.SetCalcSetting(&Setting);
        SetAppData(&Data);
        TEmployee e;
        e.Name = "山田 太郎";
        e.Code = "001";
        ASSERT_GT(Data.SaveEmployee(e), 0);
        EmployeeID = e.ID;
    }
    void TearDown() override { SetAppData(nullptr); }

    // Waits until the dialog is the active window, so that focus moves and focus-out rewrites happen as they do
    // for a user (under load a modal window can take a moment to become active).
    static void Activate(QWidget* dialog) {
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
    }

    // Replaces the text of a box as typing would: cleared, then typed key by key.
    static void Type(QWidget* box, const QString& text) {
        auto* edit = qobject_cast<QLineEdit*>(box);
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    // With ORVANE_SHOT_DIR set, saves a picture of the widget there for a person to look at.
    static void Shot(QWidget* widget, const QString& name) {
        const QString dir = qEnvironmentVariable("ORVANE_SHOT_DIR");
        if (!dir.isEmpty()) widget->grab().save(dir + "/" + name + ".png");
    }

    // The text of the message box over the editor, which is then closed.
    static QString TakeMessage(QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) return "(no message box)";
        QString text = box->text();
        box->accept();
        return text;
    }
};
