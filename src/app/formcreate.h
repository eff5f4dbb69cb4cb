#pragma once
// Screens and editors finish their creation after construction, when their overrides are in place:
// CreateForm builds one and runs its FormCreate (which calls the InitChild / InitEditor hooks).

#include <utility>

template <class T, class... A>
T* CreateForm(A&&... args) {
    T* form = new T(std::forward<A>(args)...);
    form->FormCreate();
    return form;
}
