#pragma once
// The master screens on a fresh data file (the time card lists' fixture: company 1, questions answered and
// recorded), with helpers that drive their modal editors as a user would.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "app/modalsteps.h"
#include "screens/listfixture.h"
#include "store/appdatasql.h"

class MasterTest : public ListTest {
public:
    template <class T> static T* Child(QWidget* parent, const char* name) {
        T* w = parent->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Replaces a box's text as typing does (text the test keyboard has no keys for comes in as from an input
    // method).
    static void Type(QWidget* parent, const char* name, const QString& text) {
        auto* box = Child<QLineEdit>(parent, name);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        for (QChar ch : text) {
            if (ch.unicode() < 128)
                QTest::keyClick(box, ch.toLatin1());
            else
                box->insert(ch);
        }
    }
    static void ClickOK(QWidget* dialog) { Child<QPushButton>(dialog, "ButtonOK")->click(); }
    static void ClickCancel(QWidget* dialog) { Child<QPushButton>(dialog, "ButtonCancel")->click(); }

    // Runs an action that opens an editor; the step fills it in and closes it.
    static void WithEditor(const std::function<void()>& open, const std::function<void(QWidget*)>& step) {
        TModalSteps steps({step});
        open();
        EXPECT_EQ(steps.Done(), 1) << "the editor was not opened";
    }

protected:
    template <class T> std::unique_ptr<T> MakeList() {
        std::unique_ptr<T> list(CreateForm<T>());
        list->RefreshData();
        return list;
    }

    int AddDepartment(const std::string& name, bool deleted = false) {
        TDepartment d;
        d.Name = name;
        d.Deleted = deleted;
        EXPECT_GT(Data.SaveDepartment(d), 0) << Data.LastError();
        return d.ID;
    }
    int AddItem(const std::string& name, TSalaryItemKind kind, int price = 0, bool perHour = false,
                bool commission = false) {
        TSalaryItem item(name, kind, price);
        item.ID = 0;
        item.IncludePerHour = perHour;
        item.IsCommission = commission;
        EXPECT_GT(Data.SaveSalaryItem(item), 0) << Data.LastError();
        return item.ID;
    }
    void FailWritesTo(const std::string& table) {
        Sql(Data).ExecSQL("CREATE TRIGGER fail_" + table + " BEFORE INSERT ON " + table +
                          " BEGIN SELECT RAISE(ABORT, 'test failure'); END");
    }

    // The texts of a grid row from column from to to.
    static QStringList Row(const TExGrid* g, int row, int from, int to) { return RowTexts(g, row, from, to); }
};
