#include "screens/rules/ruleactions.h"

#include "app/appglobals.h"
#include "app/errorreport.h"
#include "app/mainwindowlink.h"
#include "app/qtext.h"
#include "app/questions.h"
#include "app/screenregistry.h"
#include "store/appdata.h"

bool SaveActiveCalcSetting(QWidget* parent, const TCalcSetting& edited) {
    TAppData* data = AppData();
    if (!data) return false;
    const bool restart = !edited.IsSameBaseRules(data->Setting());
    // The file first: the program works on rules that are stored, and starts again only on saved ones.
    TCalcSetting saved;
    saved.Assign(edited);
    if (data->SaveCalcSetting(saved) < 0) {
        ShowErrorMessage(parent, Q(data->LastError()));
        return false;
    }
    data->ReplaceCalcSetting(saved);
    if (restart) {
        Inform(parent, RestartForBaseRulesMessage);
        if (TMainWindowLink* link = MainWindowLink()) link->RestartApplication();
    }
    return true;
}

bool EditCalcSetting(QWidget* parent, TCalcSettingMode mode) {
    // The editor works on its own copy; the active rule set stays as it is until the copy is saved.
    TCalcSetting active;
    active.Assign(ActiveCalcSetting());
    auto* editor = Screens().Get<TCalcSettingEditor>();
    editor->SetMode(mode);
    editor->SetSetting(active);
    if (!editor->Execute()) return false;
    return SaveActiveCalcSetting(parent, editor->Setting());
}
