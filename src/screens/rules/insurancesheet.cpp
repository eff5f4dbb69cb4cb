/*
 * Builds the social insurance page: three combos for the insurer, the prefecture branch and when
 * premiums are withheld, and an editable grid of rate rows keyed by their first premium month.
 * ShowRates writes rows into the grid with spare empty rows below them. GridRates reads the rows
 * back, skips those with an empty month, checks each cell and sorts the rows by month. Read
 * combines the combos and the rows, applies CheckRates and the insurer's own rules, and drops rows
 * equal to the prefecture's association rows. PrefectureChanged and ShowSource compare the typed
 * rows with AssociationRates to decide whether to refill the grid and which source text to show.
 */
#include "screens/rules/insurancesheet.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QHBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "app/qtext.h"
#include "controls/exgrid.h"
#include "controls/imagebutton.h"
#include "domain/numfmt.h"
#include "screens/rules/ruleinputs.h"

namespace {

// Column indices of the rate grid; grid row 0 is the header.
constexpr int MonthCol = 0, HealthCol = 1, CareCol = 2, LevyCol = 3, PensionCol = 4, ColCount = 5;
// Empty rows below the rates for a new edition.
constexpr int SpareRows = 2;

// Ends the editing of a cell, keeping what was typed.
void CommitOpenEdit(TExGrid* grid) {
    // The in-place editor is a direct child of the viewport, or holds a line edit of that name.
    // Committing and closing it through the delegate writes the pending text into its cell, so
    // Cells then sees what is still being typed.
    for (QWidget* w : grid->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->isVisible()) continue;
        if (w->objectName() != "FInplaceEdit" && !w->findChild<QLineEdit*>("FInplaceEdit")) continue;
        emit grid->itemDelegate()->commitData(w);
        emit grid->itemDelegate()->closeEditor(w, QAbstractItemDelegate::NoHint);
    }
}

QString MonthText(int yearMonth) {
    return Q(YearMonthSlashText(yearMonth));
}

// A result of 0 is taken by GridRates as an unreadable month.
int MonthOfText(const QString& text) {
    return YearMonthOfText(text.toStdString());
}

QString RateText(double rate) {
    return Q(FormatFloat("0.00#", rate));
}

QComboBox* Combo(QWidget* parent, const char* name, const QStringList& items) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems(items);
    return combo;
}

} // namespace

TInsuranceSheet::TInsuranceSheet(QWidget* parent) : QWidget(parent) {
    setObjectName("SheetInsurance");
    auto* form = new QGridLayout(this);
    form->setContentsMargins(16, 12, 16, 12);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(8);
    form->setColumnStretch(3, 1);

    // The item order must match the enum: the code compares currentIndex() with ikAssociation and
    // maps index 1 to ikSociety.
    FComboInsurer = Combo(this, "ComboInsurer", {Q(InsurerKindText(ikAssociation)), Q(InsurerKindText(ikSociety))});
    // Index 0 is the placeholder, so each prefecture's index equals its number 1..PrefectureCount
    // and goes straight to AssociationRates and PrefectureName; 0 means none is chosen.
    QStringList prefectures{"(選択してください)"};
    for (int p = 1; p <= PrefectureCount; ++p)
        prefectures << Q(PrefectureName(p));
    FComboPrefecture = Combo(this, "ComboPrefecture", prefectures);
    FComboPrefecture->setMaxVisibleItems(16);
    FComboCollection = Combo(this, "ComboCollection",
                             {Q(PremiumCollectionText(pcNextMonth)), Q(PremiumCollectionText(pcSameMonth))});
    AddRow(form, "健康保険の保険者", FComboInsurer);
    AddRow(form, "協会けんぽの都道府県支部", FComboPrefecture);
    AddRow(form, "保険料の控除", FComboCollection);

    auto* caption = new QLabel("保険料率(％、事業主と被保険者の合計)", this);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    form->addWidget(caption, form->rowCount(), 0, 1, 4);

    FGridRates = new TExGrid(this);
    FGridRates->setObjectName("FGridRates");
    FGridRates->SetColCount(ColCount);
    // The grid starts with the header and one empty row; ShowRates sets the real row count.
    FGridRates->SetRowCount(2);
    FGridRates->SetFixedRows(1);
    FGridRates->SetFixedCols(0);
    FGridRates->SetReadOnly(false);
    // Enter moves right along a row and wraps down to the next row.
    FGridRates->SetEnterDirection(doeRight);
    FGridRates->SetEnterWrapDirection(doeDown);
    const char* headers[ColCount] = {"適用開始(保険料の月)", "健康保険", "介護保険", "子ども・子育て支援金", "厚生年金"};
    const int widths[ColCount] = {150, 90, 90, 150, 90};
    for (int c = 0; c < ColCount; ++c) {
        FGridRates->SetCells(c, 0, headers[c]);
        FGridRates->SetColWidths(c, widths[c]);
    }
    FGridRates->OnGetCellParam = [](TExGrid*, int col, int row, TCellParam& p) {
        p.Alignment = row == 0 ? Qt::AlignHCenter : Qt::AlignRight;
        if (row == 0) return;
        // The month column accepts date keys and the rate columns numeric keys, with the input
        // method off; the header row only gets centred text.
        p.AllowKeyType = col == MonthCol ? aktDate : aktNumber;
        p.ImeMode = imDisable;
    };
    FGridRates->setMinimumSize(FGridRates->TotalGridWidth() + 24, 170);
    form->addWidget(FGridRates, form->rowCount(), 0, 1, 4);

    FLabelSource = new QLabel(this);
    FLabelSource->setObjectName("LabelRateSource");
    FLabelSource->setWordWrap(true);
    form->addWidget(FLabelSource, form->rowCount(), 0, 1, 4);

    auto* tool = new QWidget(this);
    auto* toolRow = new QHBoxLayout(tool);
    toolRow->setContentsMargins(0, 0, 0, 0);
    FButtonAssociation = EditButton(tool, "FButtonAssociation", "協会けんぽの料率に戻す", 200);
    // Replaces whatever is typed with the chosen prefecture's association rows. ShowSource enables
    // this button only for the association with a prefecture chosen.
    FButtonAssociation->OnClick = [this] {
        ShowRates(AssociationRates(FComboPrefecture->currentIndex()));
        ShowSource();
    };
    toolRow->addWidget(FButtonAssociation);
    toolRow->addStretch(1);
    form->addWidget(tool, form->rowCount(), 0, 1, 4);
    auto* hint = new QLabel("※適用開始の月を空にした行は削除されます。健康保険組合の場合は組合の料率を入力してください", this);
    hint->setWordWrap(true);
    form->addWidget(hint, form->rowCount(), 0, 1, 4);
    form->setRowStretch(form->rowCount(), 1);

    // activated is emitted only when the user picks an item, not by setCurrentIndex, so Load
    // neither refills the grid nor re-enters these handlers.
    connect(FComboInsurer, &QComboBox::activated, this, [this] {
        FComboPrefecture->setEnabled(FComboInsurer->currentIndex() == ikAssociation);
        ShowSource();
    });
    connect(FComboPrefecture, &QComboBox::activated, this, [this] { PrefectureChanged(); });
}

QWidget* TInsuranceSheet::FirstInput() const {
    return FComboInsurer;
}

void TInsuranceSheet::Load(const TSocialInsuranceSetting& s) {
    // Any insurer other than a society is shown as the association, and a prefecture number
    // outside 1..PrefectureCount shows the placeholder.
    FComboInsurer->setCurrentIndex(s.Insurer == ikSociety ? 1 : 0);
    FComboPrefecture->setCurrentIndex(s.Prefecture >= 1 && s.Prefecture <= PrefectureCount ? s.Prefecture : 0);
    FComboPrefecture->setEnabled(s.Insurer == ikAssociation);
    FComboCollection->setCurrentIndex(s.Collection == pcSameMonth ? 1 : 0);
    ShowRates(s.EffectiveRates());
    ShowSource();
}

void TInsuranceSheet::ShowRates(const std::vector<TInsuranceRates>& rows) {
    FGridRates->Clear(true);
    // The row count is the header, the data rows and SpareRows; for example 3 rate rows give 6
    // grid rows.
    FGridRates->SetRowCount(1 + int(rows.size()) + SpareRows);
    int r = 1;
    for (const TInsuranceRates& rates : rows) {
        FGridRates->SetCells(MonthCol, r, MonthText(rates.FromMonth));
        FGridRates->SetCells(HealthCol, r, RateText(rates.Health));
        FGridRates->SetCells(CareCol, r, RateText(rates.Care));
        FGridRates->SetCells(LevyCol, r, RateText(rates.Levy));
        FGridRates->SetCells(PensionCol, r, RateText(rates.Pension));
        ++r;
    }
}

// The rows as typed, without the rows whose month is empty; a wrong cell fails with the focus on it.
std::vector<TInsuranceRates> TInsuranceSheet::GridRates(bool showFault) const {
    // Commits any open cell editor first, so a value still being typed is read.
    CommitOpenEdit(FGridRates);
    std::vector<TInsuranceRates> rows;
    for (int r = 1; r < FGridRates->RowCount(); ++r) {
        const QString month = FGridRates->Cells(MonthCol, r).trimmed();
        // A row whose month is blank is dropped whatever its rate cells hold; this is how the
        // clerk deletes a row.
        if (month.isEmpty()) continue;
        // The message uses the grid row r, which counts data rows from 1 because the header is row
        // 0. With showFault the focus and current cell move to the faulty cell; FFault is mutable
        // so this const method can record it.
        auto fail = [&](int col, const QString& message) {
            if (showFault) {
                FFault = FGridRates;
                FGridRates->setFocus();
                FGridRates->SetCell(col, r);
            }
            throw std::runtime_error(QString("保険料率の%1行目: %2").arg(r).arg(message).toStdString());
        };
        TInsuranceRates rates;
        rates.FromMonth = MonthOfText(month);
        if (rates.FromMonth == 0) fail(MonthCol, "適用開始の月は「2026/04」の形で入力してください");
        const std::pair<int, double*> cells[] = {
            {HealthCol, &rates.Health}, {CareCol, &rates.Care}, {LevyCol, &rates.Levy}, {PensionCol, &rates.Pension}};
        for (const auto& [col, value] : cells) {
            const QString text = FGridRates->Cells(col, r).trimmed();
            double number = 0;
            // An empty rate cell counts as 0. A rate must satisfy 0 ≤ rate < 100, so 100 itself is
            // refused.
            if (!text.isEmpty() && !TryStrToFloat(text.toStdString(), number)) fail(col, "料率は数値で入力してください");
            if (number < 0 || number >= 100) fail(col, "料率は0〜100%の範囲で入力してください");
            *value = number;
        }
        rows.push_back(rates);
    }
    // The rows come back in month order whatever order they were typed in, before the equality
    // tests with AssociationRates.
    std::sort(rows.begin(), rows.end(),
              [](const TInsuranceRates& a, const TInsuranceRates& b) { return a.FromMonth < b.FromMonth; });
    return rows;
}

TSocialInsuranceSetting TInsuranceSheet::Read() const {
    TSocialInsuranceSetting s;
    FFault = nullptr;
    s.Insurer = FComboInsurer->currentIndex() == 1 ? ikSociety : ikAssociation;
    // Only the association keeps a prefecture; a society stores 0.
    s.Prefecture = s.Insurer == ikAssociation ? FComboPrefecture->currentIndex() : 0;
    s.Collection = FComboCollection->currentIndex() == 1 ? pcSameMonth : pcNextMonth;
    s.Rates = GridRates(true);
    const std::string fault = s.CheckRates();
    if (!fault.empty()) {
        FFault = FGridRates;
        FocusFault();
        // CheckRates judges the rows as a whole, and its message is prefixed with the rate grid's
        // name.
        throw std::runtime_error("保険料率の" + fault);
    }
    // An association with neither a prefecture nor rows is accepted as it is; as ShowSource says,
    // no premiums are calculated until a branch is chosen.
    if (s.Insurer == ikAssociation && s.Rates.empty() && s.Prefecture == 0) return s;
    // Rows typed while no branch is chosen are refused, with the focus on the prefecture combo.
    if (s.Insurer == ikAssociation && s.Prefecture == 0) {
        FFault = FComboPrefecture;
        FocusFault();
        throw std::runtime_error("協会けんぽの都道府県支部を選択してください");
    }
    if (s.Insurer == ikSociety && s.Rates.empty()) {
        FFault = FGridRates;
        FocusFault();
        throw std::runtime_error("健康保険組合の保険料率を入力してください");
    }
    // Rows that are the association's own follow the program's future editions.
    if (s.Insurer == ikAssociation && s.Rates == AssociationRates(s.Prefecture)) s.Rates.clear();
    return s;
}

void TInsuranceSheet::FocusFault() const {
    if (FFault) FFault->setFocus();
}

// A new prefecture brings its association rows unless the rows were typed over.
void TInsuranceSheet::PrefectureChanged() {
    std::vector<TInsuranceRates> rows;
    try {
        rows = GridRates(false);
    } catch (const std::exception&) {
        rows = {{1, -1, 0, 0, 0}}; // unreadable rows are the clerk's
    }
    // An empty grid, or rows equal to any prefecture's association rows, count as filled by the
    // program. A switch from one branch to another therefore replaces the old branch's rows, while
    // rows typed by hand stay.
    bool association = rows.empty();
    for (int p = 1; p <= PrefectureCount && !association; ++p)
        association = rows == AssociationRates(p);
    if (association) ShowRates(AssociationRates(FComboPrefecture->currentIndex()));
    ShowSource();
}

void TInsuranceSheet::ShowSource() {
    // GridRates(false) reads the rows without moving the focus. Unreadable rows count as none,
    // which shows the text for rates typed by the clerk whenever a branch is chosen.
    const int prefecture = FComboPrefecture->currentIndex();
    std::vector<TInsuranceRates> rows;
    try {
        rows = GridRates(false);
    } catch (const std::exception&) {
        rows.clear();
    }
    const bool association = FComboInsurer->currentIndex() == ikAssociation;
    // The reset button works only when the association is the insurer and a branch is chosen.
    FButtonAssociation->setEnabled(association && prefecture > 0);
    QString text;
    if (association && prefecture == 0)
        text = "都道府県支部を選ぶと協会けんぽの料率が入ります。選ぶまで社会保険料は計算されません。";
    else if (association && rows == AssociationRates(prefecture))
        text = "協会けんぽ " + Q(PrefectureName(prefecture)) + "支部の料率(プログラムに登録済み)です。";
    else
        text = "独自に入力した料率です。";
    FLabelSource->setText(text);
}
