#pragma once
// What the master editors share: Enter moves through the inputs as Tab does (Shift+Enter back), labelled rows
// of a form, and the reading of number boxes, which refuses a text that is not a whole number in range with a
// Japanese message instead of taking it as 0.

#include <QList>
#include <QString>

class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

// The largest amount of money an amount box takes (yen).
constexpr int MaxAmount = 99999999;

// Enter (Shift+Enter) in a line edit, drop-down, check box or radio button of the editor moves the focus to the
// next (previous) input in the tab order; on a button Enter presses it as usual.
void MoveFocusOnEnter(QWidget* editor);

// A line edit for numbers: right-aligned, no input method.
QLineEdit* NewNumberBox(QWidget* parent, const QString& name, int width = 110);
// The identifier box of an editor: shown, never edited.
QLineEdit* NewIDBox(QWidget* parent);
// A label with its text (and object name when given).
QLabel* NewLabel(QWidget* parent, const QString& text, const char* name = nullptr);
// Inputs and labels side by side at the left of a row, spaced by spacing pixels.
QWidget* NewRow(QWidget* parent, const QList<QWidget*>& parts, int spacing = 6);
// Two radio buttons of one choice side by side (ids 0 and 1 in their group); returns their row.
QWidget* NewRadioPair(QWidget* parent, QRadioButton*& first, const char* firstName, const QString& firstText,
                      QRadioButton*& second, const char* secondName, const QString& secondText);
// A line edit for Japanese text.
QLineEdit* NewTextBox(QWidget* parent, const QString& name);
// Adds "caption" and the field in row `row` of a two-column form; returns the caption label.
QLabel* AddFormRow(QGridLayout* form, int row, const QString& caption, QWidget* field);

// The whole number a text holds, commas allowed ("12,000"); false for an empty text or anything else.
bool ReadWholeNumber(const QString& text, long long& value);
// The amount in the box: 0 when empty, else a whole number from 0 to max. A box that is disabled is not read
// (0). Fails with "<caption>には0から<max>までの整数を入力してください" otherwise.
int CheckedAmount(const QLineEdit* box, const QString& caption, int max = MaxAmount);
// The number (decimals allowed, commas ignored) in a box, or def when it holds none.
double NumberIn(const QLineEdit* box, double def = 0);
// A number by a pattern of "#" digits ("#", "#.#"), which shows nothing for 0.
QString DigitsText(double value, const char* pattern = "#");
