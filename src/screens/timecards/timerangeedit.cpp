#include "screens/timecards/timerangeedit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "app/appglobals.h"
#include "app/resourcemodule.h"
#include "controls/imagebutton.h"

namespace {

// Discards typed characters that are not part of a time; control keys pass. A box that gets the focus (by Tab,
// Enter or a click) selects its whole text, so that typing "930" replaces "9:00".
class TTimeKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            // After the click that gave the focus has placed the cursor.
            QPointer<QLineEdit> edit = qobject_cast<QLineEdit*>(watched);
            QTimer::singleShot(0, edit, [edit] {
                if (edit && edit->hasFocus()) edit->selectAll();
            });
            return false;
        }
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
        for (QChar c : text) {
            if (c.unicode() < 32 && c.unicode() != 8) return false; // Enter, Tab and the like
            if (c.unicode() > 255 || !IsTimeKeyChar(c.unicode())) return true;
        }
        return false;
    }
};

// A day selector changes its day only by choosing from its list or by the arrow keys: typed characters and the
// mouse wheel over the closed list leave the day alone.
class TDaySelectorFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Wheel) return true;
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        // Space still opens the list.
        const QString text = key->text();
        return !text.isEmpty() && text.front().isPrint() && text != " ";
    }
};

} // namespace

void InstallDaySelectorFilter(QComboBox* combo) {
    combo->installEventFilter(new TDaySelectorFilter(combo));
}

void InstallTimeKeyFilter(QLineEdit* edit) {
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->setAlignment(Qt::AlignCenter);
    edit->installEventFilter(new TTimeKeyFilter(edit));
}

void FillDaySelector(QComboBox* combo, const std::vector<TDateListEntry>& list) {
    QSignalBlocker block(combo);
    combo->clear();
    for (const auto& entry : list)
        combo->addItem(QString::fromStdString(entry.Text), entry.DayNumber);
}

void SelectDay(QComboBox* combo, TDateTime t) {
    QSignalBlocker block(combo);
    combo->setCurrentIndex(combo->findData(t.DayNumber()));
}

QString ClockText(TDateTime t) {
    return QString::fromStdString(THMTime::FromTime(t).ToString());
}

TDateTime WithTypedTime(TDateTime t, int hours, int minutes) {
    THMTime typed(hours, minutes);
    return t.DateOnly().AddHours(typed.Hour % 24).AddMinutes(typed.Minutes);
}

TDateTime WithDay(TDateTime t, int dayNumber) {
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
    for (QWidget* w : std::initializer_list<QWidget*>{ComboStartDate, EBoxStartTime, ComboEndDate, EBoxEndTime})
        w->installEventFilter(this);
}

void TTimeRangeEdit::SetDateList(const std::vector<TDateListEntry>& list) {
    FDateList = list;
    FillDaySelector(ComboStartDate, FDateList);
    FillDaySelector(ComboEndDate, FDateList);
    ShowRange();
}

void TTimeRangeEdit::SetTimeRange(TTimeRange* range) {
    FTimeRange = range;
    ShowRange();
}

void TTimeRangeEdit::ShowRange() {
    if (!FTimeRange) return;
    SelectDay(ComboStartDate, FTimeRange->StartTime);
    SelectDay(ComboEndDate, FTimeRange->EndTime);
    QSignalBlocker b1(EBoxStartTime), b2(EBoxEndTime);
    EBoxStartTime->setText(ClockText(FTimeRange->StartTime));
    EBoxEndTime->setText(ClockText(FTimeRange->EndTime));
}

void TTimeRangeEdit::ApplyEnabled(bool enabled) {
    setEnabled(enabled);
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->setEnabled(enabled);
}

void TTimeRangeEdit::TimeTextChanged(int tag) {
    if (!FTimeRange) return;
    int h, m;
    QLineEdit* box = tag == 0 ? EBoxStartTime : EBoxEndTime;
    if (!ParseTimeText(box->text().toStdString(), h, m)) return;
    TDateTime& t = tag == 0 ? FTimeRange->StartTime : FTimeRange->EndTime;
    t = WithTypedTime(t, h, m);
    if (OnTimeChange) OnTimeChange(this);
}

void TTimeRangeEdit::DayChanged(int tag) {
    QComboBox* combo = tag == 0 ? ComboStartDate : ComboEndDate;
    if (!FTimeRange || combo->currentIndex() < 0) return;
    TDateTime& t = tag == 0 ? FTimeRange->StartTime : FTimeRange->EndTime;
    t = WithDay(t, combo->currentData().toInt());
}

bool TTimeRangeEdit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && (watched == EBoxStartTime || watched == EBoxEndTime)) {
        auto* box = static_cast<QLineEdit*>(watched);
        if (!box->text().isEmpty()) box->setText(QString::fromStdString(NormalizeTimeText(box->text().toStdString())));
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const bool shift = key->modifiers() & Qt::ShiftModifier;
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
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
