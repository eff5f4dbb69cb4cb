/*
 * Edits the social-insurance part of one employee against a working copy, FInsurance, that
 * SetEmployee takes from the employee and ApplyTo writes back together with the birth date and the
 * two insured ticks. Grades are entered in the entry row (start month, remuneration, the two
 * standard amounts, reason). ButtonGradeClick derives the standard amounts from a remuneration,
 * and ButtonSetGradeClick checks the row and stores it as one grade. Deleting a grid row removes
 * grades by start month, and every change redraws the grid through ShowGrades. The editor can push
 * a proposed remuneration through ProposeFirstGrade. FProposal remembers the text it wrote, so a
 * remuneration the clerk typed is never overwritten.
 */
#include "screens/master/employeeinsurancepage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/errorreport.h"
#include "app/qtext.h"
#include "controls/exgrid.h"
#include "domain/numfmt.h"
#include "screens/master/masterinputs.h"

namespace {

// These are the grid's column indexes, and ColCount sizes the header and width arrays.
constexpr int ColFrom = 0, ColHealth = 1, ColPension = 2, ColReason = 3, ColCount = 4;

QString StandardText(const std::vector<TRemunerationGrade>& grades, int standard) {
    // A value of 0 or less shows as a dash. Otherwise, for example, 300000 shows as 300,000円,
    // followed by its grade in parentheses when FindGrade finds one.
    if (standard <= 0) return "-";
    const auto grade = FindGrade(grades, standard);
    return Q(FormatFloat(",0", standard)) + "円" + (grade ? QString(" (%1等級)").arg(grade->Grade) : QString());
}

// The whole amount in the box (commas allowed), or -1.
long long AmountIn(const QLineEdit* box) {
    long long value = 0;
    // A negative number and text that is not a whole number both give -1, for example 1,200 gives
    // 1200 and abc gives -1.
    return ReadWholeNumber(box->text(), value) && value >= 0 ? value : -1;
}

} // namespace

TEmployeeInsurancePage::TEmployeeInsurancePage(QWidget* parent) : QWidget(parent) {
    setObjectName("SheetInsurance");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);

    auto* person = new QWidget(this);
    auto* form = new QGridLayout(person);
    form->setContentsMargins(0, 0, 0, 0);
    form->setColumnStretch(2, 1);
    EBoxBirthDate = NewTextBox(person, "EBoxBirthDate");
    EBoxBirthDate->setPlaceholderText("1980/04/01");
    EBoxBirthDate->setMaximumWidth(140);
    LabelAge = NewLabel(person, {}, "LabelAge");
    AddFormRow(form, 0, "生年月日", NewRow(person, {EBoxBirthDate, LabelAge}, 12));
    CBoxHealthInsured = new QCheckBox("健康保険(40歳から64歳は介護保険も)に加入する", person);
    CBoxHealthInsured->setObjectName("CBoxHealthInsured");
    CBoxPensionInsured = new QCheckBox("厚生年金保険に加入する", person);
    CBoxPensionInsured->setObjectName("CBoxPensionInsured");
    form->addWidget(CBoxHealthInsured, 1, 1);
    form->addWidget(CBoxPensionInsured, 2, 1);
    layout->addWidget(person);
    connect(EBoxBirthDate, &QLineEdit::textChanged, this, [this] { ShowAge(); });

    auto* group = new QGroupBox("標準報酬月額の履歴", this);
    group->setObjectName("GroupGrades");
    auto* column = new QVBoxLayout(group);
    FGradeGrid = new TExGrid(group);
    FGradeGrid->setObjectName("FGradeGrid");
    FGradeGrid->SetColCount(ColCount);
    // There is one header row and one empty data row, the minimum that ShowGrades also keeps.
    FGradeGrid->SetRowCount(2);
    FGradeGrid->SetFixedRows(1);
    FGradeGrid->SetFixedCols(0);
    FGradeGrid->SetReadOnly(true);
    FGradeGrid->SetRowSelect(true);
    const char* headers[ColCount] = {"適用開始", "健康保険", "厚生年金", "決定の理由"};
    const int widths[ColCount] = {110, 190, 190, 130};
    for (int c = 0; c < ColCount; ++c) {
        FGradeGrid->SetCells(c, 0, headers[c]);
        FGradeGrid->SetColWidths(c, widths[c]);
    }
    FGradeGrid->OnGetCellParam = [](TExGrid*, int col, int row, TCellParam& p) {
        // Header cells are centred, the two amount columns are right-aligned, and the other
        // columns are left-aligned.
        p.Alignment = row == 0 ? Qt::AlignHCenter : col == ColHealth || col == ColPension ? Qt::AlignRight : Qt::AlignLeft;
    };
    FGradeGrid->setMinimumHeight(160);
    column->addWidget(FGradeGrid, 1);

    // The row being added: month, remuneration → both grades, reason.
    EBoxGradeFrom = NewTextBox(group, "EBoxGradeFrom");
    EBoxGradeFrom->setPlaceholderText("2026/09");
    EBoxGradeFrom->setMaximumWidth(90);
    EBoxRemuneration = NewNumberBox(group, "EBoxRemuneration", 100);
    ButtonGrade = new QPushButton("等級を求める", group);
    ButtonGrade->setObjectName("ButtonGrade");
    EBoxHealthStandard = NewNumberBox(group, "EBoxHealthStandard", 100);
    EBoxPensionStandard = NewNumberBox(group, "EBoxPensionStandard", 100);
    ComboReason = new QComboBox(group);
    ComboReason->setObjectName("ComboReason");
    // Reasons are added in value order with the reason value as item data, which
    // ButtonSetGradeClick reads.
    for (int r = grAcquisition; r <= grManual; ++r)
        ComboReason->addItem(Q(GradeReasonText(r)), r);
    ButtonSetGrade = new QPushButton("追加", group);
    ButtonSetGrade->setObjectName("ButtonSetGrade");
    ButtonDeleteGrade = new QPushButton("選択行を削除", group);
    ButtonDeleteGrade->setObjectName("ButtonDeleteGrade");
    column->addWidget(NewRow(group, {NewLabel(group, "適用開始"), EBoxGradeFrom, NewLabel(group, "報酬月額"),
                                     EBoxRemuneration, NewLabel(group, "円"), ButtonGrade}));
    column->addWidget(NewRow(group, {NewLabel(group, "健康保険"), EBoxHealthStandard, NewLabel(group, "円  厚生年金"),
                                     EBoxPensionStandard, NewLabel(group, "円"), ComboReason, ButtonSetGrade,
                                     ButtonDeleteGrade}));
    // This line edit is never shown. ShowGrades writes the whole history into it as text.
    FHistoryState = new QLineEdit(group);
    FHistoryState->setObjectName("EBoxGradeHistory");
    FHistoryState->hide();
    LabelNote = NewLabel(group, {}, "LabelNote");
    LabelNote->setWordWrap(true);
    column->addWidget(LabelNote);
    layout->addWidget(group, 1);

    connect(ButtonGrade, &QPushButton::clicked, this, [this] { ButtonGradeClick(); });
    connect(ButtonSetGrade, &QPushButton::clicked, this, [this] {
        // A refusal thrown from ButtonSetGradeClick is reported as an error message here, and the
        // refused input already has the focus.
        try {
            ButtonSetGradeClick();
        } catch (const std::exception& e) {
            ShowErrorMessage(this, ErrorText(e));
        }
    });
    connect(ButtonDeleteGrade, &QPushButton::clicked, this, [this] { ButtonDeleteGradeClick(); });
    // The grades follow a typed remuneration as soon as the box is left (Enter moves on as Tab does).
    connect(EBoxRemuneration, &QLineEdit::editingFinished, this, [this] {
        // An empty box is skipped, so leaving it blank does not bring up the amount error.
        if (!EBoxRemuneration->text().trimmed().isEmpty()) ButtonGradeClick();
    });
}

void TEmployeeInsurancePage::SetEmployee(const TEmployee& employee) {
    // Grades change only in this copy until ApplyTo.
    FInsurance = employee.Insurance;
    EBoxBirthDate->setText(FInsurance.HasBirthDate() ? Q(FormatDateTime("yyyy/MM/dd", FInsurance.BirthDate))
                                                     : QString());
    CBoxHealthInsured->setChecked(FInsurance.HealthInsured);
    CBoxPensionInsured->setChecked(FInsurance.PensionInsured);
    EBoxHealthStandard->clear();
    EBoxPensionStandard->clear();
    EBoxGradeFrom->clear();
    EBoxRemuneration->clear();
    // With FProposal empty, an empty remuneration box counts as untouched, so the next proposal
    // may fill it.
    FProposal.clear();
    ComboReason->setCurrentIndex(grManual);
    LabelNote->clear();
    ShowGrades();
    ShowAge();
}

void TEmployeeInsurancePage::ProposeFirstGrade(int64_t proposed, TDateTime enterDate) {
    if (!FInsurance.Grades.empty()) return;
    // The clerk's own remuneration is never replaced.
    if (EBoxRemuneration->text() != FProposal) return;
    // A proposal of 0 or less withdraws an earlier proposal and empties the entry row. When there
    // was no earlier proposal, nothing changes.
    if (proposed <= 0) {
        if (FProposal.isEmpty()) return;
        for (QLineEdit* box : {EBoxGradeFrom, EBoxRemuneration, EBoxHealthStandard, EBoxPensionStandard})
            box->clear();
        FProposal.clear();
        ComboReason->setCurrentIndex(grManual);
        LabelNote->clear();
        return;
    }
    // The start month is the month of joining, or this month when no date of joining is set.
    const int from = YearMonthOf(enterDate.DayNumber() > 0 ? enterDate : Today());
    EBoxGradeFrom->setText(Q(YearMonthSlashText(from)));
    EBoxRemuneration->setText(Q(FormatFloat(",0", double(proposed))));
    FProposal = EBoxRemuneration->text();
    ComboReason->setCurrentIndex(grAcquisition);
    // The standard amounts are filled at once, so the clerk only has to press 追加.
    ButtonGradeClick();
    LabelNote->setText("固定的な賃金から資格取得時の標準報酬月額を提案しています。確認して「追加」を押してください。");
}

void TEmployeeInsurancePage::ShowGrades() {
    FGradeGrid->Clear(true);
    // At least one data row is kept even when there are no grades.
    FGradeGrid->SetRowCount(1 + std::max<int>(1, int(FInsurance.Grades.size())));
    int row = 1;
    // Newest first: the grade in force now is at the top.
    for (auto g = FInsurance.Grades.rbegin(); g != FInsurance.Grades.rend(); ++g, ++row) {
        FGradeGrid->SetCells(ColFrom, row, Q(YearMonthSlashText(g->FromMonth)));
        FGradeGrid->SetCells(ColHealth, row, StandardText(HealthGrades(), g->Health));
        FGradeGrid->SetCells(ColPension, row, StandardText(PensionGrades(g->FromMonth), g->Pension));
        FGradeGrid->SetCells(ColReason, row, Q(GradeReasonText(g->Reason)));
        // The start month is stored with each row, so deleting finds the grade whatever the
        // display order.
        FGradeGrid->SetObjects(ColFrom, row, g->FromMonth);
    }
    ButtonDeleteGrade->setEnabled(!FInsurance.Grades.empty());
    QStringList state;
    for (const TInsuranceGrade& g : FInsurance.Grades)
        state << QString("%1:%2:%3:%4").arg(g.FromMonth).arg(g.Health).arg(g.Pension).arg(int(g.Reason));
    FHistoryState->setText(state.join(","));
}

TDateTime TEmployeeInsurancePage::BirthDateOf(bool& ok) const {
    const std::string text = EBoxBirthDate->text().trimmed().toStdString();
    TDateTime day;
    // An empty box is accepted. Otherwise the text must parse to a date with a positive day number
    // that is not after today.
    ok = text.empty() || (TryStrToDateTime(text, day) && day.DayNumber() > 0 && day <= Today());
    // An empty box, or a refused one, gives a zero date.
    return ok && !text.empty() ? day.DateOnly() : TDateTime();
}

void TEmployeeInsurancePage::ShowAge() {
    bool ok = false;
    const TDateTime birth = BirthDateOf(ok);
    // Text that cannot be read shows the format hint, and an empty box shows nothing.
    if (!ok || birth.DayNumber() <= 0) {
        LabelAge->setText(ok ? QString() : "日付を「1980/04/01」の形で入力してください");
        return;
    }
    int y, m, d, ty, tm, td;
    DecodeDate(birth, y, m, d);
    DecodeDate(Today(), ty, tm, td);
    // The age drops by one until the birthday in the current year. For example, born on day 1 of
    // month 4, on day 31 of month 3 forty-five years later gives 44.
    const int age = ty - y - ((tm < m || (tm == m && td < d)) ? 1 : 0);
    LabelAge->setText(QString("%1歳").arg(age));
}

void TEmployeeInsurancePage::ButtonGradeClick() {
    const long long pay = AmountIn(EBoxRemuneration);
    int from = YearMonthOfText(EBoxGradeFrom->text().toStdString());
    // A month that cannot be read (0) is graded with this month's tables.
    if (from == 0) from = YearMonthOf(Today());
    // The standard boxes are left as they were and the note explains the refusal.
    if (pay < 0) {
        EBoxRemuneration->setFocus();
        LabelNote->setText("報酬月額を円単位の整数で入力してください");
        return;
    }
    // Only the two standard amounts are taken from the result. The reason combo keeps its
    // selection.
    const TInsuranceGrade grade = GradeForRemuneration(pay, from, grManual);
    // The graded text is remembered, so ButtonSetGradeClick can tell whether the remuneration
    // changed since.
    FGradedRemuneration = EBoxRemuneration->text();
    EBoxHealthStandard->setText(Q(FormatFloat(",0", grade.Health)));
    EBoxPensionStandard->setText(Q(FormatFloat(",0", grade.Pension)));
    LabelNote->setText(QString("健康保険 %1等級、厚生年金 %2等級")
                           .arg(HealthGradeOf(pay).Grade)
                           .arg(PensionGradeOf(pay, from).Grade));
}

void TEmployeeInsurancePage::ButtonSetGradeClick() {
    // refuse puts the focus on the input and throws, which ends the click. The connect handler
    // shows the message.
    auto refuse = [](QWidget* input, const QString& message) {
        input->setFocus();
        throw std::runtime_error(message.toStdString());
    };
    TInsuranceGrade grade;
    grade.FromMonth = YearMonthOfText(EBoxGradeFrom->text().toStdString());
    if (grade.FromMonth == 0) refuse(EBoxGradeFrom, "適用開始の月を「2026/09」の形で入力してください");
    // A remuneration typed since the grades were last found gives the grades (the box may not have been left).
    if (!EBoxRemuneration->text().trimmed().isEmpty() &&
        (EBoxHealthStandard->text().trimmed().isEmpty() || EBoxRemuneration->text() != FGradedRemuneration))
        ButtonGradeClick();
    const long long health = AmountIn(EBoxHealthStandard), pension = AmountIn(EBoxPensionStandard);
    // 0 is accepted for one of the two amounts. Any other value must be a standard amount in the
    // health table.
    if (health < 0 || (health > 0 && !FindGrade(HealthGrades(), int(health))))
        refuse(EBoxHealthStandard, "健康保険の標準報酬月額は等級表の金額(58,000〜1,390,000円)を入力してください");
    // The pension table depends on the start month, and the message quotes that table's largest
    // standard.
    const auto pensionGrades = PensionGrades(grade.FromMonth);
    if (pension < 0 || (pension > 0 && !FindGrade(pensionGrades, int(pension))))
        refuse(EBoxPensionStandard, QString("厚生年金の標準報酬月額は等級表の金額(88,000〜%1円)を入力してください")
                                        .arg(Q(FormatFloat(",0", pensionGrades.back().Standard))));
    // Both amounts being 0 is refused.
    if (health == 0 && pension == 0) refuse(EBoxHealthStandard, "標準報酬月額を入力してください");
    grade.Health = int(health);
    grade.Pension = int(pension);
    grade.Reason = TGradeReason(ComboReason->currentData().toInt());
    FInsurance.SetGrade(grade);
    // With the entry row emptied and a grade stored, ProposeFirstGrade proposes nothing further.
    FProposal.clear();
    EBoxGradeFrom->clear();
    EBoxRemuneration->clear();
    EBoxHealthStandard->clear();
    EBoxPensionStandard->clear();
    // Only the working copy changes, and ApplyTo carries it to the employee.
    LabelNote->setText(Q(YearMonthText(grade.FromMonth)) + "分からの標準報酬月額を登録しました(OKで保存されます)");
    ShowGrades();
}

void TEmployeeInsurancePage::ButtonDeleteGradeClick() {
    const int row = FGradeGrid->Row();
    // Nothing is deleted when no data row is selected.
    if (row < 1) return;
    const int from = FGradeGrid->Objects(ColFrom, row).toInt();
    // Every grade with the selected start month is removed.
    std::erase_if(FInsurance.Grades, [from](const TInsuranceGrade& g) { return g.FromMonth == from; });
    ShowGrades();
}

void TEmployeeInsurancePage::Validate() const {
    bool ok = false;
    BirthDateOf(ok);
    // The birth date is the only input this check refuses.
    if (!ok) {
        EBoxBirthDate->setFocus();
        throw std::runtime_error("生年月日を「1980/04/01」の形で入力してください");
    }
}

void TEmployeeInsurancePage::ApplyTo(TEmployee& employee) const {
    bool ok = false;
    TEmployeeInsurance insurance = FInsurance;
    // Validate refuses an unreadable birth date, which would otherwise become a zero date here.
    insurance.BirthDate = BirthDateOf(ok);
    insurance.HealthInsured = CBoxHealthInsured->isChecked();
    insurance.PensionInsured = CBoxPensionInsured->isChecked();
    employee.Insurance = std::move(insurance);
}
