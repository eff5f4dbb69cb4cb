/*
 * One static hook, set at any time; each TBusyScope calls it with true when made and false when
 * destroyed, unless none is set.
 */
#include "workflows/busy.h"

namespace {

std::function<void(bool)>& BusyHook() {
    static std::function<void(bool)> hook;
    return hook;
}

} // namespace

void SetBusyHook(std::function<void(bool busy)> hook) {
    BusyHook() = std::move(hook);
}

TBusyScope::TBusyScope() {
    if (BusyHook()) BusyHook()(true);
}

TBusyScope::~TBusyScope() {
    if (BusyHook()) BusyHook()(false);
}
