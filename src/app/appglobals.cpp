/*
 * Keeps one pointer per shared instance in file-local variables, each null until its setter runs;
 * the getters hand back whatever was last set, and the setters take no ownership.
 */
#include "app/appglobals.h"

#include "app/mainwindowlink.h"
#include "store/appdata.h"

namespace {
TLocalSetting* GLocalSetting = nullptr;
TKestDriverStyle* GStyle = nullptr;
TResourceModule* GResourceModule = nullptr;
TMainWindowLink* GMainWindowLink = nullptr;
TAppData* GAppData = nullptr;
} // namespace

TLocalSetting* LocalSetting() {
    return GLocalSetting;
}
void SetLocalSetting(TLocalSetting* setting) {
    GLocalSetting = setting;
}
TKestDriverStyle* KestDriverStyle() {
    return GStyle;
}
void SetKestDriverStyle(TKestDriverStyle* style) {
    GStyle = style;
}
TResourceModule* ResourceModule() {
    return GResourceModule;
}
void SetResourceModule(TResourceModule* module) {
    GResourceModule = module;
}
TMainWindowLink* MainWindowLink() {
    return GMainWindowLink;
}
void SetMainWindowLink(TMainWindowLink* link) {
    GMainWindowLink = link;
}
void NotifyMastersChanged() {
    // With no link registered yet, the notice is simply dropped.
    if (GMainWindowLink) GMainWindowLink->MastersChanged();
}
TAppData* AppData() {
    return GAppData;
}
void SetAppData(TAppData* data) {
    GAppData = data;
}

const TCalcSetting& ActiveCalcSetting() {
    // Until a data module is registered, the built-in defaults are returned instead of its rule
    // set.
    return GAppData ? GAppData->Setting() : DefaultCalcSetting();
}
