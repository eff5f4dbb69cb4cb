#pragma once
// The description of one grid cell: what the grid draws, edits, selects and exports for it.
// The grid fills it from its own settings, then hands it to the owner's OnGetCellParam.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <initializer_list>

class TExGrid;

enum TExBackgroundStyle { bsNormal, bsGradient };
enum TExCellDrawStyle { cdsNormal, cdsCheck, cdsImage, cdsNameValue };
enum TExCellEditStyle { cesSimple, cesEllipsis, cesDropDown, cesDropDownList };
enum TExAllowKeyType { aktNone, aktAll, aktInteger, aktNumber, aktAlpha, aktAlphaNum, aktDate, aktTime, aktDateTime };
enum TExExpandDirection { edLeft, edTop, edRight, edBottom };
enum TExDirectionOfEnterPressed { doeNone, doeUp, doeDown, doeLeft, doeRight };
enum TExCellCheckStyle { ccsDefault, ccsText, ccsImage };
enum TExCellImageAlign { ciaLeft, ciaRight };

// Input method state while a cell is edited. Qt can only switch the input method off or leave it on.
enum TImeMode { imDontCare, imDisable, imClose, imOpen };

// Font styles as a set of bits.
enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

struct TCellParam {
    bool Enabled = true;
    Qt::Alignment Alignment = Qt::AlignLeft;              // AlignLeft, AlignRight or AlignHCenter
    Qt::Alignment VerticalAlignment = Qt::AlignVCenter;   // AlignTop, AlignBottom or AlignVCenter
    TExCellDrawStyle DrawStyle = cdsNormal;
    QString Text;
    QColor BackColor;
    TExBackgroundStyle BackStyle = bsNormal;
    QColor TextColor;
    TFontStyles TextStyle = 0;
    int TextSize = 9;
    QString FontName;
    QRect Rect;
    QRect CellRect;
    int HMargin = 4;
    int VMargin = 2;
    bool WordWrap = false;
    bool MultiLine = false;
    bool Ellipsis = false;
    bool IsFixedCol = false;
    bool IsFixedRow = false;
    bool IsSelected = false;
    bool IsSelectedCol = false;
    bool IsSelectedRow = false;
    int DrawWidth = 0;
    int DrawHeight = 0;
    int ImageIndex = -1;
    int ImageMargin = 2;
    TExCellImageAlign ImageAlign = ciaLeft;
    QRect TextRect;
    bool AllowEdit = true;
    TExCellEditStyle EditStyle = cesSimple;
    TExAllowKeyType AllowKeyType = aktAll;
    QStringList PickList;  // for cdsNameValue: "name=value" lines
    TImeMode ImeMode = imDontCare;
    bool FullRepaint = false;
    int GridLineWidth = 1;
    TExDirectionOfEnterPressed EnterDirection = doeNone;
    TExDirectionOfEnterPressed EnterWrapDirection = doeNone;
    QColor GradientColor;  // invalid: none
    TExCellCheckStyle CheckStyle = ccsDefault;
    std::array<QString, 2> CheckValues{QStringLiteral("×"), QStringLiteral("○")};  // unchecked, checked
    bool CanSelect = true;
    int BorderWidth = 0;
    QColor BorderColor;
    bool TopLine = false;
    QVariant Data;

    // Sets the initial values, taking colours, font and the enter directions from the grid when given.
    void Init(const TExGrid* AGrid);
    // Grows Rect by the given amounts.
    void ExpandRect(int ALeft, int ATop, int ARight, int ABottom);
    // Grows Rect by GridLineWidth on each side named.
    void ExpandRect(std::initializer_list<TExExpandDirection> ADirections);

    // A check cell is checked when its text is not empty and is not a number or a non-zero number.
    static bool IsCheckedText(const QString& AText);
    // The font the cell's text is drawn with.
    QFont Font() const;
    // For cdsNameValue: the pick list's value for the name, or the name itself when the list has none.
    QString ShownText() const;
};

// The value of the "name=value" line for AName in APickList; ok false when there is none.
QString PickListValue(const QStringList& APickList, const QString& AName, bool* AOk = nullptr);
