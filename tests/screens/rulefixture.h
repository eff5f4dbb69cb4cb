#pragma once
// The rule and company screens on a fresh data file (listfixture.h), with a main window stand-in that records
// restarts and the state of the data file at that moment.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "app/mainwindowlink.h"
#include "app/modalsteps.h"
#include "listfixture.h"

class TRestartRecorder : public TMainWindowLink {
public:
    int Restarts = 0;
    std::function<void()> OnRestart;

    void BeginUpdate() override {}
    void EndUpdate() override {}
    void SetActiveChildForm(TFormCustomChild* child) override { FActive = child; }
    TFormCustomChild* ActiveChildForm() const override { return FActive; }
    void UpdatePrintButton(bool) override {}
    void UpdateExportButton(bool) override {}
    void UpdateImportButton(bool) override {}
    void SetMainButtonAction(TMainButton, bool, std::function<void()>) override {}
    void RestartApplication() override {
        ++Restarts;
        if (OnRestart) OnRestart();
    }

private:
    TFormCustomChild* FActive = nullptr;
};

class RuleTest : public ListTest {
protected:
    TRestartRecorder Link;

    void SetUp() override {
        ListTest::SetUp();
        SetMainWindowLink(&Link);
    }
    void TearDown() override {
        SetMainWindowLink(nullptr);
        ListTest::TearDown();
    }

    template <class T> static T* Child(QWidget* parent, const char* name) {
        T* w = parent->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static QString Text(QWidget* dialog, const char* box) { return Child<QLineEdit>(dialog, box)->text(); }
    static void SetText(QWidget* dialog, const char* box, const QString& text) {
        Child<QLineEdit>(dialog, box)->setText(text);
    }
    static void Press(QWidget* dialog, const char* button) { Child<QPushButton>(dialog, button)->click(); }

    // With ORVANE_SHOT_DIR set, saves a picture of the widget there for a person to look at.
    static void Shot(QWidget* widget, const QString& name) {
        const QString dir = qEnvironmentVariable("ORVANE_SHOT_DIR");
        if (!dir.isEmpty()) widget->grab().save(dir + "/" + name + ".png");
    }
};
