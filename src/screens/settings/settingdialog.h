#pragma once
// TSettingDialog: "環境設定", the editor of the local settings of this workstation: the start screen and menu
// behaviour, the defaults of time card entry, the colours, payslip printing, print margins, the paid holiday
// limit, the link with the service Taldor and the defaults of its import. It is filled from the settings file
// and the colour style; nothing is written before OK, and then every setting shown is written at once.
//
// It lives with the settings screen, which opens it, and not among the program's shared pieces, because the link
// page uses the service link of the screens' side.

#include <QColor>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "app/color.h"
#include "app/customeditor.h"
#include "app/styles.h"
#include "domain/timerange.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QVBoxLayout;
class TColorSquare;
class TExGrid;
class TLinkCodeBox;
class TVTImageButton;

class TSettingDialog : public TCustomEditor {
    Q_OBJECT
public:
    explicit TSettingDialog(QWidget* parent = nullptr);

    // The colour chooser, preset with a colour; true and the chosen colour on OK. Tests replace it.
    std::function<bool(QColor& color)> ChooseColor;

    // The breaks being edited.
    const std::vector<THMTimeRange>& DefaultBreaks() const { return FDefaultBreaks; }
    void AddBreak();
    void DeleteBreak();

    QTabWidget* PageMain = nullptr;
    // 全般
    QComboBox* ComboHomeType = nullptr;
    QComboBox* ComboCsvEncoding = nullptr;
    QCheckBox* CBoxConfirmExit = nullptr;
    QCheckBox* CBoxCloseEmployeeList = nullptr;
    QCheckBox* CBoxCloseDateList = nullptr;
    QCheckBox* CBoxCloseMasterMenu = nullptr;
    QLineEdit* EBoxHomeTimeCardDays = nullptr;
    QLineEdit* EBoxHomeSalaryMonths = nullptr;
    QLabel* LabelDatabase = nullptr;
    // 勤怠データ
    QLineEdit* EBoxDateRange = nullptr;
    QLineEdit* EBoxStartTime = nullptr;
    QLineEdit* EBoxEndTime = nullptr;
    TExGrid* FBreakGrid = nullptr;
    TVTImageButton* ButtonAddBreak = nullptr;
    TVTImageButton* ButtonDeleteBreak = nullptr;
    QComboBox* ComboInputInitDate = nullptr;
    TColorSquare* ShapeSavedTimeCardBackColor = nullptr; // its caption is LabelSavedTimecard
    TColorSquare* ShapeNewTimeCardBackColor = nullptr;   // its caption is LabelNewTimecard
    TColorSquare* ShapePaidHoliday = nullptr;
    TColorSquare* ShapeSpecialHoliday = nullptr;
    TColorSquare* ShapeSubstituteHoliday = nullptr;
    TColorSquare* ShapeAbsence = nullptr;
    TColorSquare* ShapeLateEarlyTextColor = nullptr;
    TColorSquare* ShapeStoredDataTextColor = nullptr;
    QCheckBox* CBoxShowZero = nullptr;
    // 給与明細印刷
    QLineEdit* EBoxSalaryTitle = nullptr;
    QCheckBox* CBoxSalaryPrintCopy = nullptr;
    QLineEdit* EBoxSalaryCopyTitleAdd = nullptr;
    QLineEdit* EBoxOverMinimumName = nullptr;
    QComboBox* ComboCutLineType = nullptr;
    QCheckBox* CBoxPrintEmploymentInsuranceRate = nullptr;
    QCheckBox* CBoxOverTimeAndMinusPrintLast = nullptr;
    QCheckBox* CBoxPrintPenaltyMinus = nullptr;
    QCheckBox* CBoxSalaryShowSexuality = nullptr;
    QCheckBox* CBoxPrintSelectedSupplyOnly = nullptr;
    QCheckBox* CBoxPrintSelectedDeductionOnly = nullptr;
    QLineEdit* EBoxSalaryPrintMarginLeft = nullptr;
    QLineEdit* EBoxSalaryPrintMarginTop = nullptr;
    TColorSquare* ShapeSalaryDarkColor = nullptr;
    TColorSquare* ShapeSalaryLightColor = nullptr;
    // その他
    TColorSquare* ShapeLegalHoliday = nullptr;
    TColorSquare* ShapeScheduledHoliday = nullptr;
    QPushButton* ButtonDefaultColor = nullptr;
    QCheckBox* CBoxShowDetail = nullptr;
    QLineEdit* EBoxPaidHolidayAllowFutureDays = nullptr;
    QLineEdit* EBoxPrintMarginLeft = nullptr;
    QLineEdit* EBoxPrintMarginTop = nullptr;
    QLineEdit* EBoxPrintMarginRight = nullptr;
    QLineEdit* EBoxPrintMarginBottom = nullptr;
    // データ連携
    TLinkCodeBox* LinkCodeBox = nullptr;
    QRadioButton* RadioImportHomeLast = nullptr;
    QRadioButton* RadioImportHomeSetting = nullptr;
    QComboBox* ComboImportHomeTerm = nullptr;
    QComboBox* ComboImportHomeDriver = nullptr;
    QRadioButton* RadioImportMainLast = nullptr;
    QRadioButton* RadioImportMainSetting = nullptr;
    QComboBox* ComboImportMainTerm = nullptr;
    QComboBox* ComboImportMainDriver = nullptr;

protected:
    void InitEditor() override;
    void RefreshData() override;
    bool Validate() override;
    void ApplyData() override;

private:
    std::vector<THMTimeRange> FDefaultBreaks;
    bool FFillingBreaks = false;

    // Pages (settingdialog.cpp).
    QWidget* BuildGeneralPage();
    QWidget* BuildTimeCardPage();
    QWidget* BuildSalaryPage();
    QWidget* BuildOtherPage();
    QWidget* BuildLinkPage();
    void BuildBreakGrid(QWidget* parent);
    TColorSquare* AddColorSquare(QGridLayout* layout, int row, int col, const char* name, const QString& label);
    void ConnectColorSquares();

    // Filling and writing (settingdialogdata.cpp).
    void FillColors();
    void FillBreakGrid(int currentRow);
    void BreakCellEdited(int col, int row);
    void FillLink();
    void FillImport();
    void ApplyColors(TKestDriverStyle& style) const;
    // Each colour square with the colour of the style it shows.
    std::vector<std::pair<TColorSquare*, TColor TKestDriverStyle::*>> ColorFields() const;
    void ApplyImport();
    void PickColor(TColorSquare* square, bool textColor);
    void UpdateImportCombos();
};
