/*
 * Edits times and days for time ranges. The install functions fit filters onto line edits and
 * combo boxes. A time box takes only time characters, selects all on focus and checks its text on
 * leave through TimeBoxFault, warning and taking the focus back on a fault. A day selector ignores
 * typing and the wheel. TTimeRangeEdit joins two day-and-time pairs to a TTimeRange it points at,
 * writes typed times and chosen days into it, and moves through its four fields on Enter.
 * CheckTimeBoxes throws for the first faulty visible box.
 */
#include "screens/timecards/timerangeedit.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <stdexcept>

#include "app/appglobals.h"
#include "app/questions.h"
#include "app/resourcemodule.h"
#include "controls/imagebutton.h"

namespace {

// The box's TTimeBoxKind is stored as an int under this dynamic property; TimeBoxFault reads it
// back.
const char* const TimeBoxKindProperty = "orvaneTimeBoxKind";

// Set while a refused box takes the focus back, so that the box it is taken from is not checked on that leave.
bool gTakingFocusBack = false;

// Discards typed characters that are not part of a time; control keys pass. A box that gets the focus (by Tab,
// Enter or a click) selects its whole text, and so does a click into the box that has the focus: typing "930"
// replaces "9:00" and is never inserted into it. Leaving the box rewrites its time or refuses its text.
class TTimeKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (!edit) return false;
        switch (event->type()) {
        case QEvent::FocusIn: {
            // After the click that gave the focus has placed the cursor.
            QPointer<QLineEdit> box = edit;
            // The selection waits for the event loop, so the box may be gone by then. The QPointer
            // and the focus test skip that case.
            QTimer::singleShot(0, box, [box] {
                if (box && box->hasFocus()) box->selectAll();
            });
            return false;
        }
        case QEvent::FocusOut:
            Left(edit, static_cast<QFocusEvent*>(event)->reason());
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A left press or double click on an enabled box is consumed: it gives the focus and
            // selects all, so no cursor is placed. Other buttons pass through.
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || !edit->isEnabled()) return false;
            edit->setFocus(Qt::MouseFocusReason);
            edit->selectAll();
            return true;
        case QEvent::MouseMove:
            // No drag selection from a press the box did not see.
            return (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton) != 0;
        case QEvent::MouseButtonRelease:
            // The release matching a consumed left press is consumed as well.
            return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        case QEvent::KeyPress:
            return Discarded(static_cast<QKeyEvent*>(event));
        default:
            return false;
        }
    }

private:
    static bool Discarded(const QKeyEvent* key) {
        const QString text = key->text();
        // Empty texts, such as arrows and Delete, and keys with Ctrl or Alt, such as shortcuts and
        // copy and paste, pass.
        if (text.isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
        for (QChar c : text) {
            if (c.unicode() < 32 && c.unicode() != 8) return false; // Enter, Tab and the like
            // Any character above 255 is discarded without asking IsTimeKeyChar.
            if (c.unicode() > 255 || !IsTimeKeyChar(c.unicode())) return true;
        }
        return false;
    }

    // A time the box takes is shown in its one form; any other text is refused once the leave is over, unless
    // the focus only went to another window or a popup (a message, a list) or the box is no longer in use.
    static void Left(QLineEdit* edit, Qt::FocusReason reason) {
        if (gTakingFocusBack || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
        // A box without a fault gets its text rewritten to the form TimeBoxText gives. Only a real
        // change sets the text, so no needless textChanged is raised.
        if (TimeBoxFault(edit).isEmpty()) {
            const QString shown = QString::fromStdString(TimeBoxText(edit->text().toStdString()));
            if (shown != edit->text()) edit->setText(shown);
            return;
        }
        QPointer<QLineEdit> box = edit;
        QTimer::singleShot(0, box, [box] {
            // By the time this runs, the box may be gone, hidden, disabled or read-only, or may
            // already have the focus back; any of these drops the check.
            if (!box || !box->isVisible() || !box->isEnabled() || box->isReadOnly() || box->hasFocus()) return;
            // Another question (the editor's own refusal, a save question) speaks for itself.
            const QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != box->window()) return;
            // The fault is checked again, because the text may have changed since the leave.
            const QString fault = TimeBoxFault(box);
            if (fault.isEmpty()) return;
            Inform(box->window(), fault, TQuestionKind::Warning);
            // Inform can run a modal loop in which the box is destroyed, so the pointer is tested
            // again.
            if (!box) return;
            gTakingFocusBack = true;
            box->setFocus(Qt::OtherFocusReason);
            gTakingFocusBack = false;
            box->selectAll();
        });
    }
};

} // namespace

QString TimeBoxFault(const QLineEdit* edit) {
    const int kind = edit->property(TimeBoxKindProperty).toInt();
    const bool clock = kind != int(TTimeBoxKind::Duration);
    const QString text = edit->text();
    int h = 0, m = 0;
    // Empty text is a fault only for the Clock kind. Any other kind accepts it.
    if (text.isEmpty()) return kind == int(TTimeBoxKind::Clock) ? "時刻を入力してください" : QString();
    if (ReadTimeText(text.toStdString(), h, m)) return {};
    // Every kind but Duration gets the message for a clock time; Duration gets the one for a
    // length of time.
    return clock ? QString("「%1」は時刻として読めません。\r\n0:00～23:59の時刻を「930」または「9:30」のように入力してください")
                       .arg(text)
                 : QString("「%1」は時間として読めません。\r\n0:00～23:59の時間を「130」または「1:30」のように入力してください")
                       .arg(text);
}

void CheckTimeBoxes(std::initializer_list<QLineEdit*> boxes) {
    for (QLineEdit* box : boxes) {
        // Hidden boxes are not checked. The first faulty box gets the focus with all its text
        // selected, and the throw carries its message, so the boxes after it are not checked.
        if (!box->isVisible()) continue;
        const QString fault = TimeBoxFault(box);
        if (fault.isEmpty()) continue;
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
        throw std::runtime_error(fault.toStdString());
    }
}

namespace {

// A day selector changes its day only by choosing from its list or by the arrow keys: typed characters and the
// mouse wheel over the closed list leave the day alone.
class TDaySelectorFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The wheel is always swallowed.
        if (event->type() == QEvent::Wheel) return true;
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keys with Ctrl or Alt pass, and so do keys with no text, such as the arrows.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        // Space still opens the list.
        const QString text = key->text();
        return !text.isEmpty() && text.front().isPrint() && text != " ";
    }
};

} // namespace

void InstallDaySelectorFilter(QComboBox* combo) {
    // The filter is parented to the combo, so it is deleted together with it.
    combo->installEventFilter(new TDaySelectorFilter(combo));
}

void InstallTimeKeyFilter(QLineEdit* edit, TTimeBoxKind kind) {
    edit->setProperty(TimeBoxKindProperty, int(kind));
    // With input methods off, text cannot arrive as input-method events, which the key filter does
    // not see.
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    // "23:59"; a longer text would be refused anyway.
    edit->setMaxLength(5);
    edit->setAlignment(Qt::AlignCenter);
    edit->installEventFilter(new TTimeKeyFilter(edit));
}

void FillDaySelector(QComboBox* combo, const std::vector<TDateListEntry>& list) {
    // Signals are blocked, so refilling does not fire DayChanged. Each item carries its day number
    // as data.
    QSignalBlocker block(combo);
    combo->clear();
    for (const auto& entry : list)
        combo->addItem(QString::fromStdString(entry.Text), entry.DayNumber);
}

void SelectDay(QComboBox* combo, TDateTime t) {
    QSignalBlocker block(combo);
    // A day not in the list gives index -1, so no item is shown. Signals are blocked here too.
    combo->setCurrentIndex(combo->findData(t.DayNumber()));
}

QString ClockText(TDateTime t) {
    return QString::fromStdString(THMTime::FromTime(t).ToString());
}

TDateTime WithTypedTime(TDateTime t, int hours, int minutes) {
    THMTime typed(hours, minutes);
    // The date of t is kept and the hour is taken modulo 24, so the result always stays on t's
    // date. Seconds are dropped.
    return t.DateOnly().AddHours(typed.Hour % 24).AddMinutes(typed.Minutes);
}

TDateTime WithDay(TDateTime t, int dayNumber) {
    // The time of day of t is kept on the chosen day.
    return TDateTime::FromDays(dayNumber).AddMs(t.TimeOfDayMs());
}

TTimeRangeEdit::TTimeRangeEdit(QWidget* parent) : QWidget(parent) {
    setFixedHeight(44);
    setMinimumWidth(355);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 6, 4, 6);
    layout->setSpacing(6);
    ComboStartDate = new QComboBox(this);
    ComboStartDate->setObjectName("ComboStartDate");
    EBoxStartTime = new QLineEdit(this);
    EBoxStartTime->setObjectName("EBoxStartTime");
    EBoxStartTime->setToolTip("休憩の開始時刻");
    Label1 = new QLabel("～", this);
    Label1->setObjectName("Label1");
    ComboEndDate = new QComboBox(this);
    ComboEndDate->setObjectName("ComboEndDate");
    EBoxEndTime = new QLineEdit(this);
    EBoxEndTime->setObjectName("EBoxEndTime");
    EBoxEndTime->setToolTip("休憩の終了時刻");
    ButtonDel = new TVTImageButton(this);
    ButtonDel->setObjectName("ButtonDel");
    ButtonDel->setFixedSize(24, 24);
    ButtonDel->setToolTip("この休憩時間を削除します");
    ButtonDel->SetShowCaption(false);
    if (TResourceModule* resources = ResourceModule())
        ButtonDel->SetPicture(isLeft, resources->ImageListButtons.Pixmap(iiDelete));

    for (QComboBox* combo : {ComboStartDate, ComboEndDate}) {
        combo->setFixedWidth(86);
        InstallDaySelectorFilter(combo);
    }
    for (QLineEdit* edit : {EBoxStartTime, EBoxEndTime}) {
        edit->setFixedWidth(60);
        // Both boxes get the filter's default kind.
        InstallTimeKeyFilter(edit);
    }
    layout->addWidget(ComboStartDate);
    layout->addWidget(EBoxStartTime);
    layout->addWidget(Label1);
    layout->addWidget(ComboEndDate);
    layout->addWidget(EBoxEndTime);
    layout->addStretch(1);
    layout->addWidget(ButtonDel);
    setTabOrder(ComboStartDate, EBoxStartTime);
    setTabOrder(EBoxStartTime, ComboEndDate);
    setTabOrder(ComboEndDate, EBoxEndTime);

    connect(EBoxStartTime, &QLineEdit::textChanged, this, [this] { TimeTextChanged(0); });
    connect(EBoxEndTime, &QLineEdit::textChanged, this, [this] { TimeTextChanged(1); });
    connect(ComboStartDate, &QComboBox::currentIndexChanged, this, [this] { DayChanged(0); });
    connect(ComboEndDate, &QComboBox::currentIndexChanged, this, [this] { DayChanged(1); });
    ButtonDel->OnClick = [this] {
        if (OnDeleteClick) OnDeleteClick(this);
    };
    // The edit itself also filters its four fields, for Enter in eventFilter.
    for (QWidget* w : std::initializer_list<QWidget*>{ComboStartDate, EBoxStartTime, ComboEndDate, EBoxEndTime})
        w->installEventFilter(this);
}

void TTimeRangeEdit::SetDateList(const std::vector<TDateListEntry>& list) {
    // The list is copied and both selectors are refilled. ShowRange then selects the range's days
    // again, since refilling empties the selection.
    FDateList = list;
    FillDaySelector(ComboStartDate, FDateList);
    FillDaySelector(ComboEndDate, FDateList);
    ShowRange();
}

void TTimeRangeEdit::SetTimeRange(TTimeRange* range) {
    // The range is not owned, and a null range makes every handler below do nothing.
    FTimeRange = range;
    ShowRange();
}

void TTimeRangeEdit::ShowRange() {
    if (!FTimeRange) return;
    SelectDay(ComboStartDate, FTimeRange->StartTime);
    SelectDay(ComboEndDate, FTimeRange->EndTime);
    // Blocking the boxes keeps the shown times from being written back into the range and from
    // raising OnTimeChange.
    QSignalBlocker b1(EBoxStartTime), b2(EBoxEndTime);
    EBoxStartTime->setText(ClockText(FTimeRange->StartTime));
    EBoxEndTime->setText(ClockText(FTimeRange->EndTime));
}

void TTimeRangeEdit::ShowDays() {
    // Only the days are shown again; the time texts the user typed are left as they are.
    if (!FTimeRange) return;
    SelectDay(ComboStartDate, FTimeRange->StartTime);
    SelectDay(ComboEndDate, FTimeRange->EndTime);
}

void TTimeRangeEdit::ApplyEnabled(bool enabled) {
    setEnabled(enabled);
    // Only the direct children are changed, and they are switched along with the edit itself.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->setEnabled(enabled);
}

void TTimeRangeEdit::TimeTextChanged(int tag) {
    if (!FTimeRange) return;
    int h, m;
    QLineEdit* box = tag == 0 ? EBoxStartTime : EBoxEndTime;
    // Text that cannot yet be read as a time leaves the range alone. Each readable change writes
    // the range and raises OnTimeChange.
    if (!ReadTimeText(box->text().toStdString(), h, m)) return;
    TDateTime& t = tag == 0 ? FTimeRange->StartTime : FTimeRange->EndTime;
    t = WithTypedTime(t, h, m);
    if (OnTimeChange) OnTimeChange(this);
}

void TTimeRangeEdit::DayChanged(int tag) {
    QComboBox* combo = tag == 0 ? ComboStartDate : ComboEndDate;
    // A cleared selector, index -1, leaves the range alone. A day change raises no callback.
    if (!FTimeRange || combo->currentIndex() < 0) return;
    TDateTime& t = tag == 0 ? FTimeRange->StartTime : FTimeRange->EndTime;
    t = WithDay(t, combo->currentData().toInt());
}

bool TTimeRangeEdit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const bool shift = key->modifiers() & Qt::ShiftModifier;
            // Shift+Enter on the first field or Enter on the last one hands over to OnSelectOther,
            // with true meaning forward. Any other Enter moves the focus to the next or the
            // previous of the four fields.
            if ((shift && watched == ComboStartDate) || (!shift && watched == EBoxEndTime)) {
                if (OnSelectOther) OnSelectOther(this, !shift);
            } else {
                const std::vector<QWidget*> order{ComboStartDate, EBoxStartTime, ComboEndDate, EBoxEndTime};
                auto it = std::find(order.begin(), order.end(), watched);
                if (it != order.end()) {
                    auto next = shift ? it - 1 : it + 1;
                    if (next >= order.begin() && next < order.end()) (*next)->setFocus(Qt::TabFocusReason);
                }
            }
            // Enter and Return are always consumed, even when there is no field to move to.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
