#pragma once
// The inputs the rule and company editors are built from: number boxes that take only some characters, rows
// of label, box and unit, and the edit buttons with their picture.

#include <QString>

class QGridLayout;
class QLineEdit;
class QWidget;
class TVTImageButton;

// Characters a number box takes.
inline const QString DigitKeys = QStringLiteral("0123456789");
inline const QString DecimalKeys = QStringLiteral("0123456789.-");

// Typed characters outside allowed are discarded (control keys and shortcuts pass); the input method is off.
void AllowKeys(QLineEdit* edit, const QString& allowed);
// A right-aligned box named name that takes only the allowed characters.
QLineEdit* NumberBox(QWidget* parent, const char* name, const QString& allowed, int width = 80);
// Adds a row to the grid layout: the caption on the left, the field, and the unit after it when given.
void AddRow(QGridLayout* layout, const QString& caption, QWidget* field, const QString& unit = {});

// An image button with the edit picture on its left, the caption and the hover colour of tool buttons.
TVTImageButton* EditButton(QWidget* parent, const char* name, const QString& caption, int width = 140);
// Lets Enter and Space click the button and Tab reach it.
void ClickByKeyboard(TVTImageButton* button);
