/*
 * Edits a date and a count of paid leave days held. InitEditor builds the date picker and the
 * count box, RefreshData fills them from FDate and FCount, Validate rejects counts that are not
 * numbers, not whole or half days, or dated too far ahead, and ApplyData writes both back. The
 * event filter moves Enter from the date to the count and drops characters the count cannot take.
 */
#include "screens/timecards/paidholidayeditor.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <stdexcept>

#include "app/appglobals.h"
#include "app/localsetting.h"
#include "app/qtext.h"
#include "domain/numfmt.h"

namespace {

// The count as typed, or -1 when it is not a number.
double TypedCount(const QLineEdit* box) {
    // -1 marks a failed parse because a valid count is never negative; Validate rejects it and
    // ApplyData clamps it to 0.
    double value = 0;
    return TryStrToFloat(box->text().toStdString(), value) ? value : -1;
}

// How many days past today the date may lie; without a local setting, the key's built-in default.
int AllowFutureDays() {
    const TLocalSetting* local = LocalSetting();
    return local ? local->Read(LocalKeys::PaidHoliday::AllowFutureDays)
                 : LocalKeys::PaidHoliday::AllowFutureDays.Default;
}

} // namespace

TPaidHolidayEditor::TPaidHolidayEditor(QWidget* parent) : TCustomEditor(parent) {
    setObjectName("PaidHolidayEditor");
}

void TPaidHolidayEditor::InitEditor() {
    AskBeforeDiscarding();
    SetIconPicture("SUB_CALENDAR");
    QWidget* area = EditorArea();
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(8, 12, 8, 8);
    Label2 = new QLabel("日付とその日付の時点で取得している有給休暇の数を入力してください", area);
    Label2->setObjectName("Label2");
    Label2->setAlignment(Qt::AlignHCenter);
    Label2->setWordWrap(true);
    layout->addWidget(Label2);
    layout->addSpacing(16);

    auto* form = new QGridLayout;
    form->setHorizontalSpacing(8);
    form->setVerticalSpacing(16);
    DBoxDate = new QDateEdit(area);
    DBoxDate->setObjectName("DBoxDate");
    DBoxDate->setDisplayFormat("yyyy年M月d日");
    DBoxDate->setCalendarPopup(true);
    DBoxDate->setMinimumDate(QDate(2010, 1, 1));
    DBoxDate->setFixedSize(193, 28);
    DBoxDate->installEventFilter(this);
    EBoxCount = new QLineEdit(area);
    EBoxCount->setObjectName("EBoxCount");
    EBoxCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The input method is off so the count box gets plain keystrokes, which the event filter
    // checks one by one.
    EBoxCount->setAttribute(Qt::WA_InputMethodEnabled, false);
    EBoxCount->setFixedSize(81, 28);
    EBoxCount->installEventFilter(this);
    auto* label1 = new QLabel("設定日", area);
    label1->setObjectName("Label1");
    auto* countLabel = new QLabel("有給取得数", area);
    auto* label3 = new QLabel("日", area);
    label3->setObjectName("Label3");
    form->addWidget(label1, 0, 0, Qt::AlignRight);
    form->addWidget(DBoxDate, 0, 1, 1, 2, Qt::AlignLeft);
    form->addWidget(countLabel, 1, 0, Qt::AlignRight);
    form->addWidget(EBoxCount, 1, 1, Qt::AlignLeft);
    form->addWidget(label3, 1, 2, Qt::AlignLeft);
    form->setColumnStretch(3, 1);
    layout->addLayout(form);
    layout->addStretch();
    setMinimumSize(592, 291);
}

void TPaidHolidayEditor::RefreshData() {
    SetTitle("有給取得数の設定");
    // "0.#" shows at most one decimal: 1.5 stays 1.5, 2 shows as 2.
    EBoxCount->setText(Q(FormatFloat("0.#", FCount)));
    int y = 0, m = 0, d = 0;
    DecodeDate(FDate, y, m, d);
    DBoxDate->setDate(QDate(y, m, d));
    TCustomEditor::RefreshData();
}

TDateTime TPaidHolidayEditor::PickedDate() const {
    const QDate date = DBoxDate->date();
    return EncodeDate(date.year(), date.month(), date.day());
}

bool TPaidHolidayEditor::Validate() {
    const double count = TypedCount(EBoxCount);
    // Both unparsable text (-1) and typed negative numbers fail here. Doubling must then give a
    // whole number: 1.5 doubles to 3 and passes, 1.3 doubles to 2.6 and fails; the 1e-9 tolerance
    // absorbs binary rounding.
    if (count < 0) throw std::runtime_error("数の入力が不正です。");
    // Leave is taken in whole or half days; anything finer would be shown rounded and stored as typed.
    if (std::fabs(count * 2 - std::nearbyint(count * 2)) > 1e-9)
        throw std::runtime_error("有給取得数は0.5日単位で入力してください。");
    const int futureDays = AllowFutureDays();
    // The limit counts from Today(): with 30, a date 31 days ahead fails and one 30 days ahead
    // passes; 0 or less turns the check off.
    if (futureDays > 0 && PickedDate() > Today().AddDays(futureDays))
        throw std::runtime_error(QString("有給取得日を%1日以上先にすることはできません").arg(futureDays).toStdString());
    return true;
}

void TPaidHolidayEditor::ApplyData() {
    // The clamp keeps -1 from being stored if ApplyData runs on unchecked text.
    FCount = std::max(0.0, TypedCount(EBoxCount));
    FDate = PickedDate();
}

void TPaidHolidayEditor::showEvent(QShowEvent* event) {
    TCustomEditor::showEvent(event);
    // Queued with a zero timer so the date gets focus once the dialog is on screen, after any
    // focus Qt gives while showing it.
    QTimer::singleShot(0, this, [this] { DBoxDate->setFocus(); });
}

// Enter in the date moves on to the count (Enter there saves). The count takes digits, "-", "." and backspace;
// other characters typed are dropped.
bool TPaidHolidayEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return TCustomEditor::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (watched == DBoxDate && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        EBoxCount->setFocus(Qt::TabFocusReason);
        EBoxCount->selectAll();
        return true;
    }
    if (watched == EBoxCount) {
        const QString text = key->text();
        // Only single printable characters are screened; navigation keys and backspace carry no
        // printable text and pass on to the box.
        if (text.size() == 1 && text[0].isPrint()) {
            const QChar ch = text[0];
            // The 255 limit keeps out full-width digits, which isDigit also accepts.
            const bool kept = ch.unicode() <= 255 && (ch.isDigit() || ch == '-' || ch == '.');
            if (!kept) return true;
        }
    }
    return TCustomEditor::eventFilter(watched, event);
}
