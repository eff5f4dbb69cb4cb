/*
 * Hands out the registered navigation, or a single static one while none is registered.
 */
#include "app/navigation.h"

namespace {

TNavigation* GNavigation = nullptr;

} // namespace

TNavigation& Navigation() {
    static TNavigation fallback;
    return GNavigation ? *GNavigation : fallback;
}

void SetNavigation(TNavigation* navigation) {
    GNavigation = navigation;
}
