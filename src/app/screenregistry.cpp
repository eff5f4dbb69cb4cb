/*
 * Holds the program-wide registry: SetScreens installs one, or clears it with nullptr, and Screens
 * falls back to a lazily made registry that is deleted at application shutdown.
 */
#include "app/screenregistry.h"

#include <QCoreApplication>

namespace {

TScreenRegistry* GScreens = nullptr;
TScreenRegistry* GFallbackScreens = nullptr;

} // namespace

void TScreenRegistry::Clear() {
    while (!FEntries.empty()) {
        // Each entry leaves the list before its form is deleted, so a destructor that reaches the
        // registry never finds its own form; a form already destroyed gives nullptr, and deleting
        // that does nothing.
        QPointer<QWidget> form = FEntries.back().Form;
        FEntries.pop_back();
        delete form.data();
    }
}

TScreenRegistry& Screens() {
    if (GScreens) return *GScreens;
    if (!GFallbackScreens) {
        GFallbackScreens = new TScreenRegistry;
        // Its screens go with the application, while the toolkit still runs.
        qAddPostRoutine([] {
            delete GFallbackScreens;
            GFallbackScreens = nullptr;
        });
    }
    return *GFallbackScreens;
}

void SetScreens(TScreenRegistry* registry) {
    GScreens = registry;
}
