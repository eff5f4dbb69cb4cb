#pragma once
// The process-wide single instances shared by all screens. Start-up creates them and registers them here
// (the main window owns them); each is null before, and code that uses one copes with its absence the way its
// failure rules say (no picture, default settings).

class TAppData;
class TCalcSetting;
class TFormCustomChild;
class TKestDriverStyle;
class TLocalSetting;
class TMainWindowLink;
class TResourceModule;

TLocalSetting* LocalSetting();
void SetLocalSetting(TLocalSetting* setting);
TKestDriverStyle* KestDriverStyle();
void SetKestDriverStyle(TKestDriverStyle* style);
TResourceModule* ResourceModule();
void SetResourceModule(TResourceModule* module);
TMainWindowLink* MainWindowLink();
void SetMainWindowLink(TMainWindowLink* link);
// The data module: the data file connection and every load and save.
TAppData* AppData();
void SetAppData(TAppData* data);
// The active rule set: the data module's (loaded at start-up), or the built-in defaults without one. Every
// screen reads the rules here; the calculations below are handed the rule set explicitly.
const TCalcSetting& ActiveCalcSetting();
// Tells the main window (when there is one) that master records changed, so that its lists show it at once.
void NotifyMastersChanged();
