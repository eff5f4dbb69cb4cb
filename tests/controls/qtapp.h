#pragma once
// One QApplication for the whole test program (widget tests run on the offscreen platform).

#include <QApplication>
#include <QFont>

inline QApplication& TestApp() {
    static int argc = 1;
    static char name[] = "test_controls";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
        auto* a = new QApplication(argc, argv);
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK JP"), 9));
        return a;
    }();
    return *app;
}

// A first member of a widget fixture, so that the application exists before the widgets.
struct TAppGuard {
    TAppGuard() { TestApp(); }
};
