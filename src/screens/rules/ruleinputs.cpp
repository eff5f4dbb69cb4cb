/*
 * Helpers that build the inputs of the rule pages: number boxes that swallow keys outside an
 * allowed set, caption-field-unit rows in a grid layout, and image buttons that the keyboard can
 * click. Both behaviours are event filters parented to the widget they watch, so each filter is
 * deleted with its widget.
 */
#include "screens/rules/ruleinputs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "app/appglobals.h"
#include "app/resourcemodule.h"
#include "controls/imagebutton.h"

namespace {

class TAllowKeysFilter : public QObject {
public:
    TAllowKeysFilter(QObject* parent, QString allowed) : QObject(parent), FAllowed(std::move(allowed)) {}

protected:
    // Only plain key presses are filtered; presses with Ctrl, Alt or Meta pass, so shortcuts still
    // work. A press is swallowed when any printable character of its text is not allowed; keys
    // with empty or unprintable text, such as Backspace or the arrows, pass.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        for (QChar c : key->text())
            if (c.isPrint() && !FAllowed.contains(c)) return true;
        return false;
    }

private:
    QString FAllowed;
};

// The background of a tool button under the mouse.
const QColor HotButtonColor(0xCC, 0xE4, 0xF7);

// Enter and Space click the button; while it has the focus it shows the hover colour.
class TClickKeysFilter : public QObject {
public:
    // FColor is the button's colour at construction and is restored when the focus leaves.
    explicit TClickKeysFilter(TVTImageButton* button) : QObject(button), FColor(button->Color()) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* button = static_cast<TVTImageButton*>(watched);
        // Focus events still go on to the button, because the filter returns false for them; only
        // the click keys are consumed.
        if (event->type() == QEvent::FocusIn) button->SetColor(HotButtonColor);
        if (event->type() == QEvent::FocusOut) button->SetColor(FColor);
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space) return false;
        button->Click();
        return true;
    }

private:
    QColor FColor;
};

} // namespace

void AllowKeys(QLineEdit* edit, const QString& allowed) {
    // The input method is turned off so composed text cannot reach the box without a key press the
    // filter sees.
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->installEventFilter(new TAllowKeysFilter(edit, allowed));
}

QLineEdit* NumberBox(QWidget* parent, const char* name, const QString& allowed, int width) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setFixedWidth(width);
    AllowKeys(edit, allowed);
    return edit;
}

void AddRow(QGridLayout* layout, const QString& caption, QWidget* field, const QString& unit) {
    // Each call appends a new bottom row: the caption goes in column 0 and the field with its unit
    // spans columns 1 to 3.
    const int row = layout->rowCount();
    auto* label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    layout->addWidget(label, row, 0);
    auto* fieldRow = new QHBoxLayout;
    fieldRow->setSpacing(6);
    fieldRow->addWidget(field);
    if (!unit.isEmpty()) {
        auto* unitLabel = new QLabel(unit, field->parentWidget());
        // The unit label's name comes from the field's name, for example EBoxDriverRestMin becomes
        // LabelUnitDriverRestMin.
        unitLabel->setObjectName(QString(field->objectName()).replace("EBox", "LabelUnit"));
        fieldRow->addWidget(unitLabel);
    }
    fieldRow->addStretch(1);
    layout->addLayout(fieldRow, row, 1, 1, 3);
}

TVTImageButton* EditButton(QWidget* parent, const char* name, const QString& caption, int width) {
    auto* button = new TVTImageButton(parent);
    button->setObjectName(name);
    button->SetCaption(caption);
    button->setFixedSize(width, 36);
    // Without a resource module the button shows only its caption.
    if (const TResourceModule* module = ResourceModule()) {
        button->SetImages(&module->ImageListAppMenuLight);
        button->SetByIndex(isLeft, iiEdit);
    }
    button->SetFocusColor(HotButtonColor);
    ClickByKeyboard(button);
    return button;
}

void ClickByKeyboard(TVTImageButton* button) {
    button->setFocusPolicy(Qt::StrongFocus);
    button->installEventFilter(new TClickKeysFilter(button));
}
