// The sub-menu: the day list, the month list, the employee list with its search, and the master menu.

#include <QAction>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <exception>

#include "app/appglobals.h"
#include "app/customchild.h"
#include "app/errorreport.h"
#include "app/formblank.h"
#include "app/formmain.h"
#include "app/localsetting.h"
#include "app/periodselector.h"
#include "app/resourcemodule.h"
#include "app/styles.h"
#include "controls/imagebutton.h"
#include "domain/calcsetting.h"
#include "store/appdata.h"

namespace {

// Fixed pixel height that AddSubMenuButton gives every sub-menu button.
constexpr int kChoiceHeight = 36;

// Reads one colour field of the current driver style through a pointer to member. When
// KestDriverStyle() returns null, the fallback is converted instead, so callers always get a
// colour.
QColor StyleColor(TColor TKestDriverStyle::*field, TColor fallback) {
    const TKestDriverStyle* style = KestDriverStyle();
    return ToQColor(style ? style->*field : fallback);
}

// The day list lines up its captions in a fixed-pitch font.
QFont DayListFont(const QFont& base) {
    // Only the family changes. The point size is taken from the base font, and the Monospace hint
    // lets Qt pick another fixed-pitch family if the named one is missing.
    QFont font("Noto Sans Mono CJK JP");
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(base.pointSizeF());
    return font;
}

} // namespace

// Month and day are each padded to two characters, and the whole text is right-justified to 10
// characters (padded, never cut). Captions with and without the month therefore end in the same
// column. For the 5th with showMonth, the text is " 3月" + " 5(" + short day name + ")".
QString DayListCaption(TDateTime day, bool showMonth) {
    int year = 0, month = 0, dayOfMonth = 0;
    DecodeDate(day, year, month, dayOfMonth);
    QString text;
    if (showMonth) text = QString::asprintf("%2d", month) + "月";
    text += QString::asprintf("%2d", dayOfMonth) + "(" + QString::fromStdString(ShortDayName(DayOfWeek(day))) + ")";
    return text.rightJustified(10, ' ');
}

// ---------------------------------------------------------------------------------------------
// Filling the sub-menu

void TFormMain::BeginSubMenu() {
    // Pairs with EndSubMenu, which shows the box again. The previous list's buttons are deleted,
    // and all three tool panels are taken out of the layout, so only the panel the caller attaches
    // afterwards is shown.
    ShowBlank();
    FSCBoxSubMenu->hide();
    FSCBoxSubMenu->verticalScrollBar()->setValue(0);
    // A deleted widget leaves its layout, so SubMenuButtons finds none of these afterwards.
    for (TVTImageButton* button : SubMenuButtons())
        delete button;
    for (QWidget* panel : {FPanelMonthListTool, FPanelDayListTool, FPanelEmployeeListTool}) {
        FSubMenuLayout->removeWidget(panel);
        panel->hide();
    }
}

void TFormMain::EndSubMenu() {
    // Shown only now, after the caller has filled the list while it was hidden.
    FSCBoxSubMenu->show();
    FAppSubMenu->show();
    // The keyboard starts where the user goes on: the employee search, else the chosen entry or the first one.
    if (!FPanelEmployeeListTool->isHidden()) {
        FEBoxEmployeeSearch->setFocus();
        return;
    }
    // Picks the first button that can take focus, is visible and is enabled, but a pressed (Down)
    // button wins and ends the search. With A, B pressed, C, focus goes to B. Headings have
    // NoFocus and are skipped.
    TVTImageButton* first = nullptr;
    for (TVTImageButton* button : SubMenuButtons()) {
        if (button->focusPolicy() == Qt::NoFocus || button->isHidden() || !button->isEnabled()) continue;
        if (!first || button->Down()) first = button;
        if (button->Down()) break;
    }
    // With no focusable button, the scroll box takes the keyboard so it stays in the sub-menu.
    if (first)
        first->setFocus(Qt::TabFocusReason);
    else
        FSCBoxSubMenu->setFocus();
}

// Index 0 puts the tool panel above the button list; BeginSubMenu removed it earlier.
void TFormMain::AttachToolPanel(QWidget* panel) {
    FillBackgroundOf(panel);
    FSubMenuLayout->insertWidget(0, panel);
    panel->show();
}

void TFormMain::FillBackgroundOf(QWidget* panel) {
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, StyleColor(&TKestDriverStyle::FSubBackgroundColor, 0x00FFBB66));
    panel->setPalette(pal);
    // Without auto fill, the Window colour set on the palette would not be painted.
    panel->setAutoFillBackground(true);
}

TVTImageButton* TFormMain::AddSubMenuButton(const QString& caption, int tag, std::function<void(int)> onClick,
                                            const QString& pictureName) {
    // The tag is kept three ways: in the object name, in the "Tag" property, and as the argument
    // passed to onClick.
    auto* button = new TVTImageButton(FSubMenuList);
    button->setObjectName(QString("SubMenuButton%1").arg(tag));
    button->SetCaption(caption);
    button->setProperty("Tag", tag);
    button->setFixedHeight(kChoiceHeight);
    button->SetFocusColor(StyleColor(&TKestDriverStyle::FSubMenuFocusColor, 0x00FACE87));
    button->SetDownColor(StyleColor(&TKestDriverStyle::FSubMenuSelectedColor, 0x00FFBF00));
    button->SetFontColor(StyleColor(&TKestDriverStyle::FSubMenuTextColor, 0x00111111));
    button->SetGroupIndex(1);
    // A picture is loaded only when a name is given and the resource module exists; if loading
    // fails, the button simply has no picture.
    if (!pictureName.isEmpty() && ResourceModule()) {
        QPixmap picture;
        if (ResourceModule()->LoadPicture(pictureName, picture, 24)) button->SetPicture(isLeft, picture);
    }
    // A button without a handler is a heading: EndSubMenu never gives it focus.
    if (!onClick) button->setFocusPolicy(Qt::NoFocus); // a heading
    if (onClick)
        button->OnClick = [this, onClick, tag] {
            // A handler's std::exception is shown as a message, so a failing choice leaves the
            // sub-menu usable.
            try {
                onClick(tag);
            } catch (const std::exception& e) {
                ShowErrorMessage(this, ErrorText(e));
            }
        };
    // Appended at the bottom, above the closing stretch.
    FSubMenuListLayout->insertWidget(FSubMenuListLayout->count() - 1, button);
    return button;
}

std::vector<TVTImageButton*> TFormMain::SubMenuButtons() const {
    // Collects the buttons in layout order; the closing stretch and any other non-button item fail
    // the cast and are skipped.
    std::vector<TVTImageButton*> buttons;
    for (int i = 0; i < FSubMenuListLayout->count(); ++i)
        if (auto* button = qobject_cast<TVTImageButton*>(FSubMenuListLayout->itemAt(i)->widget()))
            buttons.push_back(button);
    return buttons;
}

void TFormMain::HideSubMenuIf(bool hide) {
    // Only hides: false leaves the sub-menu as it is.
    if (hide) FAppSubMenu->hide();
}

// ---------------------------------------------------------------------------------------------
// Day list

void TFormMain::ShowDayList(int year, int month) {
    BeginSubMenu();
    try {
        // The loop below repeats the month in a caption wherever it changes within the period.
        const TCalcSetting& setting = ActiveCalcSetting();
        const TPeriod period = setting.PeriodOfMonth(year, month);
        // Cleared first, so without a database connection no day gets a kind from an older month.
        FCalendar.Items.clear();
        if (AppData() && AppData()->GetConnected())
            AppData()->LoadCalendarItems(period.Start, period.End, FCalendar.Items);
        FDayListMonth = EncodeDate(year, month, 1);
        // The panel's Tag holds the day number of the 1st of the shown month.
        FPanelDayListTool->setProperty("Tag", FDayListMonth.DayNumber());
        QString label = QString("%1年 %2月").arg(year).arg(month);
        // The closing day goes on a second line of the label.
        if (setting.HasClosingDay()) label += QString("\n(%1日締)").arg(setting.ClosingDay);
        FLabelDayListTool->setText(label);
        AttachToolPanel(FPanelDayListTool);

        const QFont font = DayListFont(this->font());
        // Starts at 0, which matches no month, so the first caption always shows its month.
        int previousMonth = 0;
        for (TDateTime day = period.Start; day <= period.End; day = day.AddDays(1)) {
            QString caption = DayListCaption(day, MonthOf(day) != previousMonth);
            previousMonth = MonthOf(day);
            // A calendar entry decides the mark: a normal-kind entry shows nothing, even on the
            // legal holiday's weekday. "法定" is added only to days that have no entry.
            if (const TCalendarItem* item = FCalendar.FindItem(day)) {
                if (item->BusinessKind != bkNormal)
                    caption += " " + QString::fromStdString(BusinessKindText(item->BusinessKind, true));
            } else if (DayOfWeek(day) == setting.LegalHoliday) {
                caption += " 法定";
            }
            // The tag is the date's day number; the handler ignores tags of 0 or below.
            TVTImageButton* button = AddSubMenuButton(
                caption, day.DayNumber(),
                [this](int tag) {
                    if (tag <= 0) return;
                    RunShow([this, tag] { OnShowTimeCardsByDate(TDateTime::FromDays(tag)); });
                    // The sub-menu closes after the choice only when CloseDateList is on (off by
                    // default).
                    HideSubMenuIf(FLocalSetting && FLocalSetting->Read(LocalKeys::General::CloseDateList));
                },
                "SUB_DAY");
            button->CaptionLabel()->setFont(font);
            // Without an OnShowTimeCardsByDate handler, every day is disabled.
            button->setEnabled(bool(OnShowTimeCardsByDate));
            ShowEnabledLook(button);
        }
    } catch (const std::exception& e) {
        // The list may stay partly filled, but EndSubMenu still runs, so the sub-menu is shown.
        ShowErrorMessage(this, ErrorText(e));
    }
    EndSubMenu();
}

// ---------------------------------------------------------------------------------------------
// Month list

void TFormMain::ShowMonthList(int year, const QString& key) {
    BeginSubMenu();
    try {
        // Only the key "SALARYLIST" opens salary lists; every other key opens time cards.
        const bool salary = key == "SALARYLIST";
        // Twelve months start at the configured first month of the period. With BeginningOfPeriod
        // 4 and year Y, the list runs from April of Y to March of Y+1, while the label shows Y.
        const TDateTime first = EncodeDate(year, ActiveCalcSetting().BeginningOfPeriod, 1);
        FMonthListKey = key;
        FMonthListFirst = first;
        for (int i = 0; i < 12; ++i) {
            const TDateTime monthDate = IncMonth(first, i);
            TVTImageButton* button = AddSubMenuButton(
                QString::fromStdString(FormatDateTime("yyyy年M月", monthDate)), monthDate.DayNumber(),
                [this, salary](int tag) {
                    // The tag, the day number of the month's 1st, is turned back into that date.
                    const TDateTime date = TDateTime::FromDays(tag);
                    if (salary)
                        RunShow([this, date] { OnShowSalaryListByMonth(date); });
                    else
                        RunShow([this, date] { OnShowTimeCardsByMonth(date); });
                    HideSubMenuIf(FLocalSetting && FLocalSetting->Read(LocalKeys::General::CloseDateList));
                },
                "SUB_MONTH");
            // Disabled when the handler for the chosen kind of list is not set.
            button->setEnabled(salary ? bool(OnShowSalaryListByMonth) : bool(OnShowTimeCardsByMonth));
            ShowEnabledLook(button);
        }
        FLabelMonthListTool->setText(QString("%1年").arg(year));
        AttachToolPanel(FPanelMonthListTool);
    } catch (const std::exception& e) {
        ShowErrorMessage(this, ErrorText(e));
    }
    EndSubMenu();
}

// ---------------------------------------------------------------------------------------------
// Employee list and search

void TFormMain::ShowEmployeeList(const QString& key) {
    BeginSubMenu();
    try {
        FillEmployeeList(key);
        AttachToolPanel(FPanelEmployeeListTool);
        // The search box is cleared after filling, so the new list starts unfiltered;
        // FillEmployeeList does not read the search.
        FEBoxEmployeeSearch->clear();
    } catch (const std::exception& e) {
        ShowErrorMessage(this, ErrorText(e));
    }
    EndSubMenu();
}

void TFormMain::FillEmployeeList(const QString& key) {
    // Remembered so that MastersChanged can refill with the same kind of list. The buttons are
    // only appended here; callers delete the old ones first.
    FEmployeeListKey = key;
    const bool salary = key == "SALARYLIST";
    TDepartmentList departments;
    TEmployeeList employees;
    AppData()->LoadDepartments(departments);
    AppData()->LoadEmployees(employees, {}, false);
    // Counts only the employees actually listed, which is what the tool label shows.
    int count = 0;
    for (const auto& employee : employees) {
        // Suspended, retired and deleted employees are left out.
        if (employee->State != esEnrollment || employee->Deleted) continue;
        const QString name = QString::fromStdString(employee->Name);
        const QString code = QString::fromStdString(employee->Code);
        // Caption "name [code]", or just the name when the code is empty; the tag is the employee
        // ID.
        TVTImageButton* button = AddSubMenuButton(
            code.isEmpty() ? name : name + QString(" [%1]").arg(code), employee->ID,
            [this, salary](int id) {
                if (salary) {
                    RunShow([this, id] { OnShowSalaryListByEmployee(id); });
                } else {
                    // The salary month containing today is worked out at the click, not when the
                    // list is built.
                    int year = 0, month = 0;
                    SalaryMonthOf(Today(), year, month);
                    RunShow([this, id, year, month] { OnShowTimeCardsByEmployee(id, year, month); });
                }
                // CloseEmployeeList is on by default, so the sub-menu closes after the choice.
                HideSubMenuIf(FLocalSetting && FLocalSetting->Read(LocalKeys::General::CloseEmployeeList));
            },
            "SUB_EMPLOYEE");
        button->setToolTip(code + "\n" + name);
        // An unknown or deleted department gives an empty name. FilterEmployeeList matches the
        // search text exactly against the name kept in "HelpKeyword", so typing a department's
        // full name lists its employees.
        const TDepartment* department = FindByID(departments, employee->DepartmentID);
        const QString departmentName =
            department && !department->Deleted ? QString::fromStdString(department->Name) : QString();
        button->setWhatsThis(departmentName);
        button->setProperty("HelpKeyword", departmentName);
        button->setEnabled(salary ? bool(OnShowSalaryListByEmployee) : bool(OnShowTimeCardsByEmployee));
        ShowEnabledLook(button);
        ++count;
    }
    FLabelEmployeeListTool->setText(QString("従業員一覧 (%1人)").arg(count));
}

void TFormMain::MastersChanged() {
    // The employee list in the sub-menu is filled again in place (the current screen stays), its search kept.
    if (!FPanelEmployeeListTool->isVisibleTo(this) || !FAppSubMenu->isVisibleTo(this)) return;
    try {
        // The old buttons go first because FillEmployeeList only appends.
        for (TVTImageButton* button : SubMenuButtons())
            delete button;
        FillEmployeeList(FEmployeeListKey);
        // New buttons are all visible, so a non-empty search is applied again; this also replaces
        // the count in the label.
        if (!FEBoxEmployeeSearch->text().isEmpty()) FilterEmployeeList();
    } catch (const std::exception& e) {
        ShowErrorMessage(this, ErrorText(e));
    }
}

void TFormMain::FilterEmployeeList() {
    // A button stays visible when its caption contains the text (case-sensitive) or its department
    // name equals it; empty text shows all. "12" keeps "name [123]". The label counts only the
    // visible buttons.
    const QString text = FEBoxEmployeeSearch->text();
    int count = 0;
    for (TVTImageButton* button : SubMenuButtons()) {
        const bool shown = text.isEmpty() || button->Caption().contains(text, Qt::CaseSensitive) ||
                           button->property("HelpKeyword").toString() == text;
        button->setVisible(shown);
        if (shown) ++count;
    }
    FLabelEmployeeListTool->setText(QString("従業員一覧 (%1人)").arg(count));
}

// ---------------------------------------------------------------------------------------------
// Master menu

void TFormMain::ShowMasterMenu() {
    BeginSubMenu();
    try {
        // The heading has no handler, so it takes no focus; group 0 keeps it apart from the action
        // buttons in group 2.
        TVTImageButton* heading = AddSubMenuButton("マスターデータ", 0, {}, {});
        heading->setObjectName("SubMenuHeading");
        heading->SetAlignment(Qt::AlignHCenter);
        heading->SetGroupIndex(0);
        heading->SetFocusColor(StyleColor(&TKestDriverStyle::FSubBackgroundColor, 0x00FFBB66));
        QFont bold = heading->CaptionLabel()->font();
        bold.setBold(true);
        heading->CaptionLabel()->setFont(bold);
        // One button per action whose Category is acMaster, in FActionListMain order. Its picture
        // name is the action's HelpKeyword, and its visibility is copied from the action when the
        // menu is built.
        for (QAction* action : FActionListMain) {
            if (action->property("Category").toInt() != acMaster) continue;
            TVTImageButton* button = AddSubMenuButton({}, 0, {}, action->property("HelpKeyword").toString());
            button->setObjectName(action->objectName() + "Button");
            button->SetAction(action);
            button->SetGroupIndex(2);
            button->setVisible(action->isVisible());
            ShowEnabledLook(button);
        }
    } catch (const std::exception& e) {
        ShowErrorMessage(this, ErrorText(e));
    }
    EndSubMenu();
}

// ---------------------------------------------------------------------------------------------
// Data entry

void TFormMain::RunDataEntry() {
    try {
        // Returns quietly without a handler. With no employees, only a notice is shown and no
        // editor opens.
        if (!OnDataEntry) return;
        if (AppData()->GetEmployeeCount() == 0) {
            Dialogs.ShowInformation("従業員が登録されていません\r\nマスター管理から従業員を登録してください");
            return;
        }
        // A QPointer becomes null if the screen is destroyed during the editor; then neither
        // branch below touches it.
        QPointer<TFormCustomChild> current = FActiveChildForm;
        // The screen is hidden during editing only when it asks for it and is not the blank screen
        // itself.
        const bool hide = current && current->FHideOnEdit && current.data() != FScreens->Find<TFormBlank>();
        if (hide) ShowBlank();
        // Afterwards, a hidden screen is shown again in FPanelMain; a screen left in place is
        // refreshed instead.
        OnDataEntry();
        // The screen comes back with what the editor saved.
        if (hide && current)
            current->ShowTo(FPanelMain);
        else if (current)
            current->RefreshData();
    } catch (const std::exception& e) {
        ShowErrorMessage(this, ErrorText(e));
    }
}
