#pragma once
// TCalcSettingEditor: the modal editor of the rule set: week start, statutory holiday, business year, closing
// day and scheduled hours; the statutory limits, late-night times and premium rates; resident tax, employment
// insurance, the personal deductions and the two income tax tables; social insurance; the figures of the
// drivers' working-hours standard. It works on a copy of the caller's rule
// set, which the caller takes back after OK and saves. A mode shows every page as tabs or one page alone; only
// the values of the pages shown are taken. A change of a value fixed by law asks first.

#include <map>
#include <vector>

#include "app/customeditor.h"
#include "domain/calcsetting.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class TExGrid;
class TDriverLimitsSheet;
class TInsuranceSheet;
class TVTImageButton;

enum TCalcSettingMode { csmFull = 0, csmCompany = 1, csmLegal = 2, csmTax = 3, csmInsurance = 4, csmDriver = 5 };

class TCalcSettingEditor : public TCustomEditor {
    Q_OBJECT
public:
    explicit TCalcSettingEditor(QWidget* parent = nullptr);
    ~TCalcSettingEditor() override;

    // The caller's rule set (kept for the comparison of the values fixed by law) is copied into the working
    // copy; the caller must keep it while the editor runs.
    void SetSetting(const TCalcSetting& setting);
    // The working copy, which holds the edited values after OK.
    const TCalcSetting& Setting() const { return FSetting; }
    TCalcSettingMode Mode() const { return FMode; }
    void SetMode(TCalcSettingMode mode);

    // Opens the table editor on the table of the sheet shown (the deduction table on its own sheet, otherwise
    // the tax table); both grids show the result.
    void EditTable();

protected:
    void InitEditor() override;
    void RefreshData() override;
    bool Validate() override;
    void ApplyData() override;

private:
    // A number box and how Validate checks it.
    enum TNumberKind { nkScheduledHours, nkHours, nkClockHour, nkRate, nkInsuranceRate, nkYen };
    struct TNumberCheck {
        QLineEdit* Box;
        TNumberKind Kind;
        QString Message;
    };

    const TCalcSetting* FOriginal = nullptr;
    TCalcSetting FSetting;
    TCalcSettingMode FMode = csmFull;
    TExGrid* FGridIncomeTaxDeduction1 = nullptr;
    TExGrid* FGridIncomeTax = nullptr;
    TVTImageButton* FButtonEditTable = nullptr;

    QTabWidget* FPageMain = nullptr;
    QWidget* FSheetBasic = nullptr;
    QWidget* FSheetLegal = nullptr;
    QWidget* FSheetTax = nullptr;
    TInsuranceSheet* FSheetInsurance = nullptr;
    TDriverLimitsSheet* FSheetDriver = nullptr;
    QTabWidget* FPageIncomeTax = nullptr;
    QWidget* FSheetIncomeTaxDeduction2 = nullptr;
    QWidget* FPanelIncomeTaxTool = nullptr;

    QComboBox* FComboStartOfWeek = nullptr;
    QComboBox* FComboLegalHoliday = nullptr;
    QComboBox* FComboBeginningOfPeriod = nullptr;
    QComboBox* FComboClosingDay = nullptr;
    QLineEdit* FEBoxRegularHour = nullptr;
    QCheckBox* FCBoxEnabledLegalOverMinutesPerMonth = nullptr;
    QCheckBox* FCBoxAdjustSalaryMonth = nullptr;
    QCheckBox* FCBoxIncludeHolidayToOverMinimum = nullptr;
    QLineEdit* FEBoxAbsenceRate = nullptr;
    QLineEdit* FEBoxLateComingRate = nullptr;
    QLineEdit* FEBoxLeaveEarlyRate = nullptr;

    QLineEdit* FEBoxLegalMinutesPerDay = nullptr;
    QLineEdit* FEBoxLegalMinutesPerWeek = nullptr;
    QLineEdit* FEBoxLegalOverMinutesPerMonth = nullptr;
    QLineEdit* FEBoxMidnightStart = nullptr;
    QLineEdit* FEBoxMidnightEndFromYesterday = nullptr;
    QLineEdit* FEBoxMidnightEnd = nullptr;
    QLineEdit* FEBoxRateOverDay = nullptr;
    QLineEdit* FEBoxRateOverWeek = nullptr;
    QLineEdit* FEBoxRateOverMonth = nullptr;
    QLineEdit* FEBoxRateLegalHoliday = nullptr;
    QLineEdit* FEBoxRateMidnight = nullptr;

    QComboBox* FComboResidentTaxAdjustMonth = nullptr;
    QComboBox* FComboEmploymentInsuranceRounding = nullptr;
    QLineEdit* FEBoxEmploymentInsuranceRate = nullptr;
    QComboBox* FComboEmploymentInsuranceYear = nullptr;
    QComboBox* FComboWithholdingEdition = nullptr;
    QLineEdit* FEBoxBaseDeduction = nullptr;
    QLineEdit* FEBoxSpouseDeduction = nullptr;
    QLineEdit* FEBoxDependentDeduction = nullptr;

    std::vector<TNumberCheck> FChecks;    // in the order Validate checks them
    std::map<QLineEdit*, QString> FShown; // the text each box was filled with

    QWidget* CreateBasicSheet();
    QWidget* CreateLegalSheet();
    QWidget* CreateTaxSheet();
    QWidget* CreateIncomeTaxPages(QWidget* parent);
    void CreateChecks();

    void FillBoxes();
    void SetBox(QLineEdit* box, const QString& text);
    void UpdateMonthPremiumBoxes();
    void RefreshGrids();
    void ShowEditionChoice();
    void ChooseEdition(int index);
    void ChooseInsuranceYear(int index);

    // The sheet a mode other than csmFull shows; the sheets whose values are taken in the current mode.
    QWidget* ModeSheet() const;
    bool Takes(const QWidget* sheet) const;
    QWidget* SheetOf(const QWidget* box) const;
    void CheckNumber(const TNumberCheck& check);
    bool ConfirmLegalChange();

    // The box's text is the one it was filled with.
    bool Unchanged(QLineEdit* box) const;
    // The box's value, or the stored one while its text is as it was filled (or is not a value).
    double RateOf(QLineEdit* box, double stored) const;
    int HoursOf(QLineEdit* box, int storedMinutes) const;
    int IntOf(QLineEdit* box, int stored) const;
};

// Fills a read-only grid with a table: two header rows, then one row per range by lower bound, the bounds and
// the formula ("(A)" for the deduction table, "(B)" for the tax table).
void RefreshGrid(const TCalcTable& table, TExGrid* grid, TCalcTableKind kind);
