#pragma once
// TScreenRegistry: the single owner of the program's screens and editors. Each is made on first use with
// CreateForm (its creation steps run) as a child of the registry's owner widget, and lives until Clear, which
// destroys them newest first. The main window owns the program's registry and clears it before anything else
// it owns goes; without a main window (tests) a registry lasts until the application ends.

#include <QPointer>
#include <QWidget>
#include <typeindex>
#include <vector>

#include "app/formcreate.h"

class TScreenRegistry {
public:
    explicit TScreenRegistry(QWidget* owner = nullptr) : FOwner(owner) {}
    ~TScreenRegistry() { Clear(); }
    TScreenRegistry(const TScreenRegistry&) = delete;
    TScreenRegistry& operator=(const TScreenRegistry&) = delete;

    // The single instance of T, made on first use.
    template <class T> T* Get() {
        if (T* form = Find<T>()) return form;
        T* form = CreateForm<T>(FOwner.data());
        FEntries.push_back({std::type_index(typeid(T)), form});
        return form;
    }
    // The instance of T when it has been made (and not destroyed since), else nullptr.
    template <class T> T* Find() const {
        for (const TEntry& e : FEntries)
            if (e.Type == std::type_index(typeid(T)) && e.Form) return static_cast<T*>(e.Form.data());
        return nullptr;
    }
    // Destroys every screen and editor, newest first.
    void Clear();
    QWidget* Owner() const { return FOwner; }

private:
    struct TEntry {
        std::type_index Type;
        QPointer<QWidget> Form;
    };
    QPointer<QWidget> FOwner;
    std::vector<TEntry> FEntries;
};

// The program's registry: the main window's while one is registered, else one that lasts until the
// application ends.
TScreenRegistry& Screens();
void SetScreens(TScreenRegistry* registry);
