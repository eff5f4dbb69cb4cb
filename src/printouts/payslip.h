#pragma once
// The payslip (給与明細書): one employee's salary of a month on half a landscape page, measured in millimetres.
// A header with the department, code and name, the title, the month and the company; a table of the attendance
// days and hours, the payments and the deductions with their totals; and a cut line between the halves.
//
// The table's texts are laid out first (BuildPayslipTable), so that a slip whose items do not fit is refused
// before anything is printed: every amount the totals count gets a cell of its own, and no text is drawn over
// another.

#include <QColor>
#include <QString>
#include <array>

#include "domain/salary.h"

class QPainter;
class QRect;

// The payslip settings (section Salary of the settings file), read for each print run.
struct TPayslipSettings {
    QString Title = "支 給 明 細 書";
    bool PrintCopy = true;
    QString CopyTitleAdd = "(控)";
    int CutLineType = 3; // 0 none, 1 solid, 2 dotted, 3 marks only
    bool PrintEmploymentInsuranceRate = false;
    bool OverTimeAndMinusPrintLast = true;
    bool PrintPenaltyMinus = false;
    bool PrintSelectedSupplyOnly = false;
    bool PrintSelectedDeductionOnly = false;
    int MarginLeft = 15;
    int MarginTop = 0;

    // The program's settings, or these defaults without them.
    static TPayslipSettings Read();
};

// One cell of the table: a caption with a note and an amount below it.
struct TPayslipCell {
    QString Caption;
    QString Memo;
    QString Amount;
    bool MemoCentred = false;
};

// The texts of a slip's table. Payments and deductions have two rows of ten cells each: slots 0-9 are the upper
// row, 10-19 the lower.
struct TPayslipTable {
    std::array<TPayslipCell, 10> Days;  // captions in row 0, values in row 1
    std::array<TPayslipCell, 10> Hours; // captions in row 2, amounts in row 3, notes in row 4
    std::array<TPayslipCell, 20> Payments;
    std::array<TPayslipCell, 20> Deductions;
    QString TotalSupply, TotalDeduction, TotalPayment;
};

// The header's texts.
struct TPayslipHeader {
    QString Department, Code, Name;
    QString Month; // "2025年4月度 給与"
    QString Company;
};

// Places the salary's lines into the table's cells. The company's items (with the commission premium lines)
// give the order of the payment and deduction items. Fails with a message naming the group when the lines the
// totals count do not all fit.
TPayslipTable BuildPayslipTable(const TSalary& salary, const TSalaryItemList& companyItems,
                                const TPayslipSettings& settings);

// The colours of the slip: the style's salary colours, or their defaults.
struct TPayslipColors {
    QColor Dark;
    QColor Light;
    static TPayslipColors FromStyle();
};

// Draws a slip on the upper (half 0) or lower (half 1) half of a page of the given size in device pixels at
// the given resolution. onPicture: the page is a picture that starts blank, so it is filled white first.
void DrawPayslip(QPainter& canvas, const QRect& page, int dpiX, int dpiY, const TPayslipTable& table,
                 const TPayslipHeader& header, const TPayslipSettings& settings, const TPayslipColors& colors, int half,
                 bool onPicture = false);
