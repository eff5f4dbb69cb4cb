/*
 * Runs the Taldor link dialog, which has two modes in one window: choosing a driver from the
 * service's list, and importing data for a chosen period and set of linked employees. Each entry
 * point (SelectDriver, ImportData) first calls SetDialogType, which calls FormCreate, resets the
 * state, picks the page and creates the selection object of the matching kind. In driver mode the
 * list is requested once the dialog shows, and ApplyData copies the chosen row into FSelected. In
 * import mode the radio buttons, date pickers and checked rows decide the period and employees,
 * and OK is enabled only while a row is checked. A third page holds the progress label, bar, stop
 * button and log.
 */
#include "screens/link/cooperationdialog.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/appglobals.h"
#include "app/errorreport.h"
#include "app/qtext.h"
#include "app/resourcemodule.h"
#include "controls/imagebutton.h"
#include "link/taldorwire.h"
#include "screens/link/linkpictures.h"
#include "screens/link/taldorlink.h"

namespace {

// Converts between the program's date type and QDate through year, month and day, dropping any
// time of day.
QDate ToQDate(TDateTime t) {
    int y, m, d;
    DecodeDate(t, y, m, d);
    return QDate(y, m, d);
}

TDateTime FromQDate(const QDate& d) {
    return EncodeDate(d.year(), d.month(), d.day());
}

// An empty icon when no resources are loaded.
QIcon RowIcon() {
    const TResourceModule* resources = ResourceModule();
    return resources ? resources->ImageListButtons.Icon(iiEmployee) : QIcon();
}

// A caption-less picture button that can take focus by keyboard.
TVTImageButton* PictureButton(QWidget* parent, const char* name, const QPixmap& picture) {
    auto* button = new TVTImageButton(parent);
    button->setObjectName(name);
    button->SetShowCaption(false);
    button->SetPicture(isLeft, picture);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

QPixmap ButtonPixmap(int index) {
    const TResourceModule* resources = ResourceModule();
    return resources ? resources->ImageListButtons.Pixmap(index) : QPixmap();
}

// A flat, single-row, non-editable list. Widths apply to the columns in order, so columns past the
// given widths keep their defaults.
QTreeWidget* ListView(QWidget* parent, const char* name, const QStringList& columns,
                      std::initializer_list<int> widths) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHeaderLabels(columns);
    int c = 0;
    for (int w : widths)
        list->setColumnWidth(c++, w);
    return list;
}

} // namespace

// Resets to a Taldor item with no ID, empty texts and status 0; the derived Init methods call it
// before clearing their own fields.
void TCooperationItem::Init() {
    CooperationType = ctTaldor;
    ID = 0;
    Name.clear();
    Memo.clear();
    Status = 0;
}

void TCooperationDriver::Init() {
    TCooperationItem::Init();
    BranchID = 0;
}

// An import's period defaults to today at both ends.
void TCooperationImport::Init() {
    TCooperationItem::Init();
    StartDate = EndDate = Today();
    Employees.clear();
}

TCooperationDialog::TCooperationDialog(QWidget* parent) : TCustomEditor(parent) {
    setObjectName("CooperationDialog");
}

TCooperationDialog::~TCooperationDialog() = default;

// The pages are added in the order driver, import, progress. SetDialogType switches between them
// by widget, not by index.
void TCooperationDialog::InitEditor() {
    FReadOnly = false;
    SetTitle("Taldor");
    ImageIcon()->setPixmap(TaldorLogo(96));
    ButtonOK()->setText("OK");
    auto* layout = new QVBoxLayout(EditorArea());
    layout->setContentsMargins(0, 4, 0, 0);
    LabelCooperationURL = new QLabel(EditorArea());
    LabelCooperationURL->setObjectName("LabelCooperationURL");
    LabelCooperationURL->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelCooperationURL->setStyleSheet("color: palette(dark);");
    layout->addWidget(LabelCooperationURL);
    PageMain = new QStackedWidget(EditorArea());
    PageMain->setObjectName("PageMain");
    PageMain->addWidget(BuildDriverPage());
    PageMain->addWidget(BuildImportPage());
    PageMain->addWidget(BuildProgressPage());
    layout->addWidget(PageMain, 1);
    setMinimumWidth(720);
}

QWidget* TCooperationDialog::BuildDriverPage() {
    SheetSelectDriver = new QWidget;
    SheetSelectDriver->setObjectName("SheetSelectDriver");
    auto* layout = new QVBoxLayout(SheetSelectDriver);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tools = new QHBoxLayout;
    ButtonRefresh = PictureButton(SheetSelectDriver, "ButtonRefresh", RefreshPicture(18));
    ButtonRefresh->setFixedSize(28, 28);
    ButtonRefresh->setToolTip("更新");
    // The refresh button requests the list again through the same path as the first load.
    ButtonRefresh->OnClick = [this] { RefreshDrivers(); };
    tools->addWidget(ButtonRefresh);
    tools->addWidget(new QLabel("対応するドライバーを選択してください", SheetSelectDriver), 1);
    layout->addLayout(tools);
    ListVDrivers = ListView(SheetSelectDriver, "ListVDrivers", {"名前", "備考"}, {160, 240});
    ListVDrivers->setMinimumHeight(280);
    // Double-clicking a driver row calls AcceptEditor.
    connect(ListVDrivers, &QTreeWidget::itemDoubleClicked, this, [this] { AcceptEditor(); });
    layout->addWidget(ListVDrivers, 1);
    return SheetSelectDriver;
}

QWidget* TCooperationDialog::BuildImportPage() {
    SheetImport = new QWidget;
    SheetImport->setObjectName("SheetImport");
    auto* layout = new QVBoxLayout(SheetImport);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* term = new QGroupBox("インポートする期間", SheetImport);
    auto* termLayout = new QVBoxLayout(term);
    auto* radios = new QHBoxLayout;
    RadioTermDay = new QRadioButton("1日", term);
    RadioTermDay->setObjectName("RadioTermDay");
    RadioTermMonth = new QRadioButton("月", term);
    RadioTermMonth->setObjectName("RadioTermMonth");
    RadioTermDirect = new QRadioButton("期間指定", term);
    RadioTermDirect->setObjectName("RadioTermDirect");
    auto* group = new QButtonGroup(this);
    // Each radio button is paired with its term type.
    const std::pair<QRadioButton*, TCooperationImportTermType> terms[] = {
        {RadioTermDay, cittDay}, {RadioTermMonth, cittMonth}, {RadioTermDirect, cittDirect}};
    for (auto [radio, type] : terms) {
        group->addButton(radio);
        radios->addWidget(radio);
        // The init-capture copies the structured binding, which a lambda cannot capture directly
        // in C++17. Only the radio being switched on calls SetTermType, so the one turning off in
        // the same group does nothing.
        connect(radio, &QRadioButton::toggled, this, [this, type = type](bool on) {
            if (on) SetTermType(type);
        });
    }
    radios->addStretch(1);
    termLayout->addLayout(radios);
    auto* dates = new QHBoxLayout;
    ButtonPrior = PictureButton(term, "ButtonPrior", ButtonPixmap(iiLeft));
    ButtonNext = PictureButton(term, "ButtonNext", ButtonPixmap(iiRight));
    // StepStartDate moves by one day, or by one month in month mode.
    ButtonPrior->OnClick = [this] { StepStartDate(-1); };
    ButtonNext->OnClick = [this] { StepStartDate(1); };
    DatePickerStart = new QDateEdit(term);
    DatePickerStart->setObjectName("DatePickerStart");
    DatePickerEnd = new QDateEdit(term);
    DatePickerEnd->setObjectName("DatePickerEnd");
    for (QDateEdit* picker : {DatePickerStart, DatePickerEnd}) {
        picker->setCalendarPopup(true);
        picker->setMinimumWidth(130);
        picker->setDisplayFormat("yyyy/MM/dd");
    }
    // The step buttons are made square at the date picker's height.
    const int pickerHeight = DatePickerStart->sizeHint().height();
    ButtonPrior->setFixedSize(pickerHeight, pickerHeight);
    ButtonNext->setFixedSize(pickerHeight, pickerHeight);
    LabelTilde = new QLabel("～", term);
    dates->addWidget(ButtonPrior);
    dates->addWidget(DatePickerStart);
    dates->addWidget(ButtonNext);
    dates->addWidget(LabelTilde);
    dates->addWidget(DatePickerEnd);
    dates->addStretch(1);
    termLayout->addLayout(dates);
    LabelTerm = new QLabel(term);
    LabelTerm->setObjectName("LabelTerm");
    termLayout->addWidget(LabelTerm);
    // Only the start date updates the label; the label is shown only in month mode, and the period
    // there depends on the start alone.
    connect(DatePickerStart, &QDateEdit::dateChanged, this, [this] { UpdateTermLabel(); });
    layout->addWidget(term);

    auto* people = new QGroupBox("インポートする従業員", SheetImport);
    auto* peopleLayout = new QVBoxLayout(people);
    ListVImportEmployees = ListView(people, "ListVImportEmployees", {"名前", "連携ドライバー"}, {160, 160});
    ListVImportEmployees->setMinimumHeight(200);
    // The pressed row and its check state are recorded so the click handler can tell whether the
    // press already toggled the box.
    connect(ListVImportEmployees, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem* item) {
        FPressedItem = item;
        FPressedState = item->checkState(0);
    });
    // A click anywhere on the row toggles its check (a click on the box itself has toggled it already).
    connect(ListVImportEmployees, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (item == FPressedItem && item->checkState(0) == FPressedState)
            item->setCheckState(0, FPressedState == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        // Cleared after every click, so a click whose press began on another row toggles nothing.
        FPressedItem = nullptr;
    });
    // Any item change, including a check toggled by the user, recounts the selection.
    connect(ListVImportEmployees, &QTreeWidget::itemChanged, this, [this] { UpdateSelectedState(); });
    peopleLayout->addWidget(ListVImportEmployees, 1);
    auto* choice = new QHBoxLayout;
    ButtonSelectAll = new QPushButton("全て選択する", people);
    ButtonSelectAll->setObjectName("ButtonSelectAll");
    ButtonClearAll = new QPushButton("全て選択解除", people);
    ButtonClearAll->setObjectName("ButtonClearAll");
    connect(ButtonSelectAll, &QPushButton::clicked, this, [this] { SetAllChecked(true); });
    connect(ButtonClearAll, &QPushButton::clicked, this, [this] { SetAllChecked(false); });
    LabelSelectedState = new QLabel(people);
    LabelSelectedState->setObjectName("LabelSelectedState");
    choice->addWidget(ButtonSelectAll);
    choice->addWidget(ButtonClearAll);
    choice->addStretch(1);
    choice->addWidget(LabelSelectedState);
    peopleLayout->addLayout(choice);
    layout->addWidget(people, 1);
    return SheetImport;
}

QWidget* TCooperationDialog::BuildProgressPage() {
    SheetImportProgress = new QWidget;
    SheetImportProgress->setObjectName("SheetImportProgress");
    auto* layout = new QVBoxLayout(SheetImportProgress);
    layout->setContentsMargins(0, 0, 0, 0);
    LabelImportState = new QLabel(SheetImportProgress);
    LabelImportState->setObjectName("LabelImportState");
    LabelImportState->setAlignment(Qt::AlignCenter);
    QFont large = LabelImportState->font();
    large.setPointSize(16);
    LabelImportState->setFont(large);
    layout->addWidget(LabelImportState);
    ProgressImport = new QProgressBar(SheetImportProgress);
    ProgressImport->setObjectName("ProgressImport");
    ProgressImport->setTextVisible(false);
    layout->addWidget(ProgressImport);
    auto* target = new QHBoxLayout;
    LabelImportTarget = new QLabel(SheetImportProgress);
    LabelImportTarget->setObjectName("LabelImportTarget");
    ButtonStop = new QPushButton("中止", SheetImportProgress);
    ButtonStop->setObjectName("ButtonStop");
    // The stop button calls StopImport.
    connect(ButtonStop, &QPushButton::clicked, this, [this] { StopImport(); });
    target->addWidget(LabelImportTarget, 1);
    target->addWidget(ButtonStop);
    layout->addLayout(target);
    MemoLog = new QPlainTextEdit(SheetImportProgress);
    MemoLog->setObjectName("MemoLog");
    MemoLog->setReadOnly(true);
    MemoLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoLog->setMinimumHeight(300);
    layout->addWidget(MemoLog, 1);
    return SheetImportProgress;
}

void TCooperationDialog::SetDialogType(TCooperationDialogType AType) {
    // FormCreate runs first because every step below uses the editor's widgets.
    FormCreate();
    FDialogType = AType;
    // isReady lets UpdateSelectedState enable OK according to the checked rows.
    FImportState = isReady;
    ButtonOK()->setText(AType == cdtImport ? "インポート" : "OK");
    ButtonOK()->setEnabled(true);
    PageMain->setCurrentWidget(AType == cdtImport ? SheetImport : SheetSelectDriver);
    // FSelected takes the derived type of the mode, and its Init resets that type's fields as
    // well.
    if (AType == cdtImport)
        FSelected = std::make_unique<TCooperationImport>();
    else
        FSelected = std::make_unique<TCooperationDriver>();
    FSelected->Init();
    ButtonCancel()->setEnabled(true);
    // The cooperation URL is read once per call and shown above the pages.
    FCooperationUrl = CooperationUrl();
    LabelCooperationURL->setText(FCooperationUrl);
}

// Returns the editor's Execute result; the chosen driver is in FSelected after ApplyData.
bool TCooperationDialog::SelectDriver() {
    SetDialogType(cdtSelectDriver);
    return TCustomEditor::Execute();
}

void TCooperationDialog::showEvent(QShowEvent* event) {
    TCustomEditor::showEvent(event);
    // The list is requested once the dialog shows, so that the progress window has its owner on screen; the
    // arrow keys and Enter choose a driver.
    if (FDialogType == cdtSelectDriver) {
        ListVDrivers->setFocus();
        // A zero-delay single shot runs after the show event returns, and with this as the context
        // it is dropped if the dialog is destroyed first.
        QTimer::singleShot(0, this, [this] { RefreshDrivers(); });
    }
}

void TCooperationDialog::RefreshDrivers() {
    if (FRefreshing) return; // a second press while the list is on its way
    FRefreshing = true;
    try {
        // A new client on each refresh. The progress object's scope covers both the load and the
        // rebuild of the list.
        auto client = MakeLinkClient();
        const TLinkProgress progress(this, *client, "ドライバーの一覧を受信しています...");
        const std::vector<TTaldorDriver> drivers = client->LoadDrivers(LinkedAccount());
        // A row chosen while the list was on its way stays chosen.
        const QTreeWidgetItem* current = ListVDrivers->currentItem();
        // Only a current row that is also selected is remembered, by the driver ID in its UserRole
        // data.
        const QVariant chosen = current && current->isSelected() ? current->data(0, Qt::UserRole) : QVariant();
        ListVDrivers->clear();
        for (const TTaldorDriver& d : drivers) {
            auto* item = new QTreeWidgetItem(ListVDrivers, {Q(d.name), Q(d.memo)});
            item->setIcon(0, RowIcon());
            item->setData(0, Qt::UserRole, d.driver_id);
            // The row whose driver ID matches the remembered one becomes current again.
            if (chosen.isValid() && chosen.toInt() == d.driver_id) ListVDrivers->setCurrentItem(item);
        }
    } catch (const std::exception& e) {
        // On a failed load the error is shown and the list keeps its earlier rows.
        ShowErrorMessage(this, ErrorText(e));
    }
    FRefreshing = false;
}

// A missing date becomes today. In direct mode the period is the whole month of the date; in day
// and month modes both pickers start on the date. Example: the 15th of a 30-day month gives the
// 1st to the 30th in direct mode.
bool TCooperationDialog::ImportData(TCooperationImportTermType ATermType, int AEmployeeID, TDateTime ADate) {
    SetDialogType(cdtImport);
    if (IsMissingTime(ADate)) ADate = Today();
    const QDate day = ToQDate(ADate);
    if (ATermType == cittDirect) {
        DatePickerStart->setDate(QDate(day.year(), day.month(), 1));
        DatePickerEnd->setDate(QDate(day.year(), day.month(), day.daysInMonth()));
    } else {
        DatePickerStart->setDate(day);
        DatePickerEnd->setDate(day);
    }
    QRadioButton* radio = ATermType == cittDay     ? RadioTermDay
                          : ATermType == cittMonth ? RadioTermMonth
                                                   : RadioTermDirect;
    // setChecked fires toggled only when the state changes, so SetTermType is also called directly
    // for a radio that was already checked.
    radio->setChecked(true);
    SetTermType(ATermType);
    // The employees are loaded last, when the mode is cdtImport and the state isReady, so the
    // count can set OK's enabled state.
    LoadImportEmployees(AEmployeeID);
    return TCustomEditor::Execute();
}

// Month mode shows only year and month in the start picker, plus the resolved period label. Direct
// mode hides the step buttons and shows the end picker.
void TCooperationDialog::SetTermType(TCooperationImportTermType AType) {
    FTermType = AType;
    const bool direct = AType == cittDirect;
    DatePickerStart->setDisplayFormat(AType == cittMonth ? "yyyy/MM" : "yyyy/MM/dd");
    DatePickerEnd->setVisible(direct);
    LabelTilde->setVisible(direct);
    LabelTerm->setVisible(AType == cittMonth);
    ButtonPrior->setVisible(!direct);
    ButtonNext->setVisible(!direct);
    ButtonPrior->setToolTip(AType == cittDay ? "前日" : AType == cittMonth ? "前月" : "");
    ButtonNext->setToolTip(AType == cittDay ? "翌日" : AType == cittMonth ? "翌月" : "");
    UpdateTermLabel();
}

void TCooperationDialog::StepStartDate(int ADirection) {
    const QDate d = DatePickerStart->date();
    // The new date fires dateChanged, which updates the period label.
    DatePickerStart->setDate(FTermType == cittMonth ? d.addMonths(ADirection) : d.addDays(ADirection));
}

// Month mode uses the period the active calculation setting gives for the picked year and month.
// Direct mode runs from the start picker to the end picker. Day mode uses the start date alone.
TPeriod TCooperationDialog::ImportPeriod() const {
    const QDate start = DatePickerStart->date();
    switch (FTermType) {
    case cittMonth:
        return ActiveCalcSetting().PeriodOfMonth(start.year(), start.month());
    case cittDirect:
        return {FromQDate(start), FromQDate(DatePickerEnd->date())};
    default:
        return {FromQDate(start), FromQDate(start)};
    }
}

void TCooperationDialog::UpdateTermLabel() {
    const TPeriod period = ImportPeriod();
    LabelTerm->setText(Q(FormatDateTime("yyyy年M月d日", period.Start) + FormatDateTime("～yyyy年M月d日", period.End)));
}

// Only enrolled employees with a positive driver ID are listed. With AEmployeeID 0 or less every
// row is checked; otherwise only that employee's row is. Signals are blocked during the fill so
// itemChanged does not recount once per row.
void TCooperationDialog::LoadImportEmployees(int AEmployeeID) {
    FEmployees.clear();
    if (TAppData* data = AppData()) data->LoadEmployees(FEmployees, {}, false);
    const QSignalBlocker blocker(ListVImportEmployees);
    ListVImportEmployees->clear();
    for (const auto& e : FEmployees) {
        if (e->State != esEnrollment || e->DriverID <= 0) continue;
        auto* item = new QTreeWidgetItem(ListVImportEmployees, {Q(e->Name), Q(e->DriverName)});
        item->setIcon(0, RowIcon());
        item->setData(0, Qt::UserRole, e->ID);
        item->setCheckState(0, AEmployeeID <= 0 || e->ID == AEmployeeID ? Qt::Checked : Qt::Unchecked);
    }
    UpdateSelectedState();
}

// The inner scope ends the blocker before the single recount, so later user changes signal again.
void TCooperationDialog::SetAllChecked(bool AChecked) {
    {
        const QSignalBlocker blocker(ListVImportEmployees);
        for (int i = 0; i < ListVImportEmployees->topLevelItemCount(); ++i)
            ListVImportEmployees->topLevelItem(i)->setCheckState(0, AChecked ? Qt::Checked : Qt::Unchecked);
    }
    UpdateSelectedState();
}

void TCooperationDialog::UpdateSelectedState() {
    const int rows = ListVImportEmployees->topLevelItemCount();
    int checked = 0;
    for (int i = 0; i < rows; ++i)
        if (ListVImportEmployees->topLevelItem(i)->checkState(0) == Qt::Checked) ++checked;
    // For example, 5 rows with 2 checked reads 5人中2人を選択中.
    LabelSelectedState->setText(QString("%1人中%2人を選択中").arg(rows).arg(checked));
    // OK is touched only in import mode while no import is under way.
    if (FDialogType == cdtImport && FImportState == isReady) ButtonOK()->setEnabled(checked > 0);
}

void TCooperationDialog::RefreshData() {
    TCustomEditor::RefreshData();
    if (FDialogType == cdtImport) UpdateSelectedState();
}

// Only driver mode stores a result. FSelected is reset first, so without a selected row the ID
// stays 0 and the name and memo stay empty.
void TCooperationDialog::ApplyData() {
    if (FDialogType != cdtSelectDriver) return;
    FSelected->Init();
    if (const QTreeWidgetItem* item = ListVDrivers->currentItem(); item && item->isSelected()) {
        FSelected->ID = item->data(0, Qt::UserRole).toInt();
        FSelected->Name = item->text(0).toStdString();
        FSelected->Memo = item->text(1).toStdString();
    }
}
