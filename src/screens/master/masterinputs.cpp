/*
 * Builds the shared pieces of the master editors' forms and reads their number boxes. An event
 * filter parented to the editor turns Enter on inputs into Tab, so focus follows the tab order.
 * The factory functions create widgets under a parent, which deletes them with itself. The readers
 * strip commas and either return a number or a default, or throw a runtime_error carrying a
 * Japanese message.
 */
#include "screens/master/masterinputs.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <stdexcept>

#include "app/qtext.h"
#include "domain/numfmt.h"

namespace {

bool TakesEnterAsTab(QObject* watched) {
    // A combo box whose drop-down is open keeps Enter to pick the highlighted item; only a closed
    // one passes focus on.
    if (auto* combo = qobject_cast<QComboBox*>(watched)) return !combo->view()->isVisible();
    return qobject_cast<QLineEdit*>(watched) || qobject_cast<QCheckBox*>(watched) ||
           qobject_cast<QRadioButton*>(watched);
}

// Enter does what Tab does (Shift+Enter what Shift+Tab does), so the focus follows the same order.
class TEnterAsTab : public QObject {
public:
    explicit TEnterAsTab(QObject* owner) : QObject(owner) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        if (!TakesEnterAsTab(watched)) return false;
        const bool back = key->modifiers() & Qt::ShiftModifier;
        // Shift+Enter becomes Backtab with Shift held, the key Qt's focus chain treats as moving
        // back.
        QKeyEvent tab(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab,
                      back ? Qt::ShiftModifier : Qt::NoModifier);
        // The Tab is delivered at once to the same widget and passes through this filter again,
        // where it is let through because it is not Enter; returning true swallows the original
        // Enter.
        QCoreApplication::sendEvent(watched, &tab);
        return true;
    }
};

} // namespace

void MoveFocusOnEnter(QWidget* editor) {
    // The filter is parented to the editor, so one instance serves every input and is deleted with
    // the editor. Only children existing at the time of the call are hooked, so call this after
    // the form is built.
    auto* filter = new TEnterAsTab(editor);
    for (QWidget* w : editor->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w) ||
            qobject_cast<QRadioButton*>(w))
            w->installEventFilter(filter);
}

QLineEdit* NewNumberBox(QWidget* parent, const QString& name, int width) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    box->setInputMethodHints(Qt::ImhPreferNumbers);
    box->setFixedWidth(width);
    return box;
}

QLineEdit* NewIDBox(QWidget* parent) {
    QLineEdit* box = NewNumberBox(parent, "EBoxID", 80);
    box->setReadOnly(true);
    // Being disabled as well as read-only, the box takes no focus, and CheckedAmount reads such a
    // box as 0.
    box->setEnabled(false);
    return box;
}

QLabel* NewLabel(QWidget* parent, const QString& text, const char* name) {
    auto* label = new QLabel(text, parent);
    if (name) label->setObjectName(name);
    return label;
}

QWidget* NewRow(QWidget* parent, const QList<QWidget*>& parts, int spacing) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* part : parts)
        layout->addWidget(part);
    // The trailing stretch keeps the parts packed at the left when the row is wider than they are.
    layout->addStretch();
    return row;
}

QWidget* NewRadioPair(QWidget* parent, QRadioButton*& first, const char* firstName, const QString& firstText,
                      QRadioButton*& second, const char* secondName, const QString& secondText) {
    first = new QRadioButton(firstText, parent);
    first->setObjectName(firstName);
    second = new QRadioButton(secondText, parent);
    second->setObjectName(secondName);
    QWidget* row = NewRow(parent, {first, second}, 16);
    // The group, owned by the row, makes the two buttons exclusive with each other rather than
    // with every radio button of the same parent.
    auto* group = new QButtonGroup(row);
    group->addButton(first, 0);
    group->addButton(second, 1);
    return row;
}

QLineEdit* NewTextBox(QWidget* parent, const QString& name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_InputMethodEnabled, true);
    return box;
}

QLabel* AddFormRow(QGridLayout* form, int row, const QString& caption, QWidget* field) {
    auto* label = new QLabel(caption, form->parentWidget());
    // The buddy lets a mnemonic in the caption move focus to the field.
    label->setBuddy(field);
    form->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
    form->addWidget(field, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

bool ReadWholeNumber(const QString& text, long long& value) {
    QString digits = text.trimmed();
    // Commas are removed anywhere, so " 12,000 " reads as 12000 and "1,2,3" as 123; "1.5" or "abc"
    // fails.
    digits.remove(',');
    if (digits.isEmpty()) return false;
    bool ok = false;
    value = digits.toLongLong(&ok);
    return ok;
}

int CheckedAmount(const QLineEdit* box, const QString& caption, int max) {
    // A disabled or blank box counts as 0 without error; a negative, fractional or too large text
    // throws, e.g. "100000000" against the default max 99999999.
    if (!box->isEnabled() || box->text().trimmed().isEmpty()) return 0;
    long long value = 0;
    if (!ReadWholeNumber(box->text(), value) || value < 0 || value > max)
        throw std::runtime_error(
            (caption + "には0から" + Q(FormatFloat(",0", max)) + "までの整数を入力してください").toStdString());
    return int(value);
}

double NumberIn(const QLineEdit* box, double def) {
    QString text = box->text().trimmed();
    text.remove(',');
    double value = 0;
    // Any text TryStrToFloat rejects gives def rather than an error.
    return TryStrToFloat(text.toStdString(), value) ? value : def;
}

QString DigitsText(double value, const char* pattern) {
    const std::string text = FormatFloat(pattern, value);
    // The test is on the formatted text, so any value that formats to "0" shows as an empty box.
    return text == "0" ? QString() : Q(text);
}
