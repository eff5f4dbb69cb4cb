// The import run of TCooperationDialog: the confirmation, the requests per employee, the saving of their days
// and the log.

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTreeWidget>
#include <stdexcept>

#include "app/appglobals.h"
#include "app/errorreport.h"
#include "app/qtext.h"
#include "app/questions.h"
#include "link/attendanceimport.h"
#include "screens/link/cooperationdialog.h"
#include "screens/link/taldorlink.h"
#include "screens/timecards/timecardeditactions.h"
#include "screens/timecards/timecardeditor.h"

namespace {

QString DayText(TDateTime day) {
    return Q(FormatDateTime("yyyy年M月d日", day));
}

// Stops the run where it is: the user pressed 中止.
struct TImportStopped : std::runtime_error {
    // Thrown only inside RunImport to leave the employee loop. It derives from std::runtime_error,
    // so RunImport must catch it before the std::exception handler; it then ends as "中止しました" with
    // no error box.
    TImportStopped() : std::runtime_error("インポートを中止しました") {}
};

} // namespace

// Drives the import button by FImportState. In driver selection, and after a finished run (OK then
// reads "完了"), it lets the dialog close; while confirming or importing it refuses. From isReady it
// builds the import, asks the questions and runs the import inside this call.
bool TCooperationDialog::Validate() {
    if (FDialogType == cdtSelectDriver) return true;
    if (FImportState == isFinished) return true;
    if (FImportState != isReady) return false;
    // Set before the questions so a second press during a modal question fails the check above;
    // every early exit puts it back to isReady.
    FImportState = isConfirming;
    auto item = std::make_unique<TCooperationImport>();
    item->Init();
    item->Name = "Taldorからのインポート";
    const TPeriod period = ImportPeriod();
    item->StartDate = period.Start;
    item->EndDate = period.End;
    // Only checked rows count. Each row holds its employee ID in Qt::UserRole; an ID that FindByID
    // does not find in FEmployees is skipped, and the stored pointers point into FEmployees.
    for (int i = 0; i < ListVImportEmployees->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = ListVImportEmployees->topLevelItem(i);
        if (row->checkState(0) != Qt::Checked) continue;
        if (const TEmployee* e = FindByID(FEmployees, row->data(0, Qt::UserRole).toInt())) item->Employees.push_back(e);
    }
    // Checked before any question; the state goes back to isReady first, so the button works again
    // after the error.
    if (item->StartDate > item->EndDate) {
        FImportState = isReady;
        throw std::runtime_error("インポートする期間の終わりが始まりより前になっています");
    }
    const bool confirmed = Ask(this, ConfirmationText(*item), TQuestionKind::Information);
    if (!confirmed) {
        FImportState = isReady;
        return false;
    }
    // Cancelling the hand-entered question also returns to isReady without running anything.
    if (!ChooseHandEnteredDays(*item)) {
        FImportState = isReady;
        return false;
    }
    // FSelected takes ownership and RunImport gets the stored object, because item is empty after
    // the move.
    FSelected = std::move(item);
    RunImport(static_cast<const TCooperationImport&>(*FSelected));
    // Returns false even after a run, so the dialog stays open on the progress page; the next OK
    // passes the isFinished check.
    return false;
}

QString TCooperationDialog::ConfirmationText(const TCooperationImport& AImport) const {
    QString text = "以下のデータをインポートします\r\n\r\n[期間]\r\n";
    // A one-day period shows a single date; a longer one shows start～end.
    text += AImport.StartDate == AImport.EndDate ? DayText(AImport.StartDate)
                                                 : DayText(AImport.StartDate) + "～" + DayText(AImport.EndDate);
    text += "\r\n\r\n[従業員]\r\n";
    for (const TEmployee* e : AImport.Employees)
        text += Q(e->Name) + "\r\n";
    return text + "\r\nよろしければOKボタンを押してください";
}

bool TCooperationDialog::ChooseHandEnteredDays(const TCooperationImport& AImport) {
    // Reset first, so a "replace" answer from an earlier run never carries over. Without app data
    // nothing is checked and the import keeps hand-entered days.
    FReplaceHandEntered = false;
    TAppData* data = AppData();
    if (!data) return true;
    QStringList lines;
    int count = 0;
    for (const TEmployee* e : AImport.Employees) {
        const std::vector<TDateTime> days = data->HandEnteredWorkDays(e->ID, AImport.StartDate, AImport.EndDate);
        if (days.empty()) continue;
        QStringList dates;
        for (TDateTime day : days)
            dates << Q(FormatDateTime("M月d日", day));
        lines << Q(e->Name) + " : " + dates.join("、");
        // Sums the days over the employees: for example, two employees with 3 and 1 hand-entered
        // days give a count of 4 and two lines.
        count += int(days.size());
    }
    if (count == 0) return true;
    const QString text = QString("手入力された勤怠データが%1日分あります。\r\n\r\n").arg(count) + lines.join("\r\n") +
                         "\r\n\r\nはい : 手入力のデータを残し、ほかの日だけインポートします"
                         "\r\nいいえ : 手入力のデータをインポートしたデータで置き換えます"
                         "\r\nキャンセル : インポートしません";
    // Yes keeps the hand-entered days, No sets replacing, and any other answer stops the import.
    switch (AskYesNoCancel(this, text)) {
    case TAnswer::Yes:
        return true;
    case TAnswer::No:
        FReplaceHandEntered = true;
        return true;
    default:
        return false;
    }
}

// Runs every chosen employee in turn within this call. While it runs, OK and cancel are disabled
// and only the stop button is active.
void TCooperationDialog::RunImport(const TCooperationImport& AImport) {
    FImportState = isImporting;
    FStopRequested = false;
    ButtonOK()->setEnabled(false);
    ButtonCancel()->setEnabled(false);
    ButtonStop->setVisible(true);
    ButtonStop->setEnabled(true);
    LabelImportTarget->setVisible(true);
    LabelImportState->setText("インポートしています...");
    MemoLog->clear();
    PageMain->setCurrentWidget(SheetImportProgress);
    // A 0..0 range makes the bar a busy indicator; FinishImport sets it full.
    ProgressImport->setRange(0, 0);
    int refused = 0;
    QString state = "完了";
    try {
        auto client = MakeLinkClient();
        // Lets StopImport cancel the request in flight. It is cleared after the try block, because
        // the client it points to ends with that block.
        FRunningClient = client.get();
        for (size_t i = 0; i < AImport.Employees.size(); ++i) {
            // The flag is checked between employees; a stop during a request shows up instead as
            // ImportEmployee returning false.
            if (FStopRequested) throw TImportStopped();
            if (!ImportEmployee(*client, *AImport.Employees[i], AImport, int(i), refused)) throw TImportStopped();
        }
        Log("");
        Log("データのインポートが完了しました");
        // The refused days are summed over all employees by ImportEmployee.
        if (refused > 0) Log(QString("%1件のデータはインポートできませんでした").arg(refused));
    } catch (const TImportStopped& stopped) {
        state = "中止しました";
        Log("");
        Log(stopped.what());
    } catch (const std::exception& e) {
        state = "中断しました";
        Log("");
        Log("インポートを中断しました");
        ShowErrorMessage(this, ErrorText(e));
    }
    FRunningClient = nullptr;
    FinishImport(state);
}

// Fetches one employee's cards for the period, logs how many came back, and hands them to
// ImportAttendance with the hand-entered choice. It returns false only when the fetch was
// cancelled.
bool TCooperationDialog::ImportEmployee(TTaldorClient& AClient, const TEmployee& AEmployee,
                                        const TCooperationImport& AImport, int AIndex, int& ARefused) {
    // Shows the employee's name, driver name and position: for example, the second of five
    // employees shows 2/5.
    const QString who = QString("%1（%2）%3/%4 ")
                            .arg(Q(AEmployee.Name), Q(AEmployee.DriverName))
                            .arg(AIndex + 1)
                            .arg(AImport.Employees.size());
    LabelImportTarget->setText(who + "のデータを受信しています");
    std::vector<TTaldorTimecard> records;
    try {
        records = AClient.LoadTimecards(LinkedAccount(), AEmployee.DriverID, AImport.StartDate, AImport.EndDate);
    } catch (const TTaldorFailure& failure) {
        const bool cancelled = failure.Kind == TTaldorFailure::fkCancelled;
        Log(Q(AEmployee.Name) + (cancelled ? " : 受信を中止しました" : " : データを受信できませんでした"));
        if (cancelled) return false;
        // Any failure other than a cancel is rethrown, so RunImport ends the whole run.
        throw;
    }
    Log(Q(AEmployee.Name) + (records.empty() ? QString(" : データは見つかりませんでした")
                                             : QString(" : %1件のデータが見つかりました").arg(records.size())));
    LabelImportTarget->setText(who + "のデータを保存しています");
    TAppData& data = *AppData();
    TImportParams params;
    params.Period = {AImport.StartDate, AImport.EndDate};
    params.DateRange = DateRangeSetting();
    params.ReplaceHandEntered = FReplaceHandEntered;
    // ImportAttendance gets each employee's card for a day through this hook; it copies the card
    // that MakeTimeCard points to.
    params.MakeCard = [&data](int employeeID, TDateTime day) { return *MakeTimeCard(data, employeeID, day); };
    const TEmployeeImport result = ImportAttendance(data, AEmployee, records, params);
    for (const TImportLine& line : result.Lines)
        Log("    " + Q(line.Date) + ":" + Q(line.Outcome));
    ARefused += result.Refused;
    return true;
}

// After this, OK reads "完了" and closes through Validate, and reject closes the same way.
void TCooperationDialog::FinishImport(const QString& AState) {
    ProgressImport->setRange(0, 1);
    ProgressImport->setValue(1);
    ButtonStop->setVisible(false);
    LabelImportTarget->setVisible(false);
    LabelImportState->setText(AState);
    ButtonOK()->setText("完了");
    ButtonOK()->setEnabled(true);
    ButtonCancel()->setEnabled(false);
    FImportState = isFinished;
}

// Ignored unless an import runs. Disabling the stop button blocks repeated presses; Cancel aborts
// the current request, which ImportEmployee sees as fkCancelled.
void TCooperationDialog::StopImport() {
    if (FImportState != isImporting) return;
    FStopRequested = true;
    ButtonStop->setEnabled(false);
    if (FRunningClient) FRunningClient->Cancel();
}

void TCooperationDialog::Log(const QString& ALine) {
    MemoLog->appendPlainText(ALine);
    // Scrolls to the end after each line so the newest line stays visible.
    MemoLog->verticalScrollBar()->setValue(MemoLog->verticalScrollBar()->maximum());
}

// The close box does nothing during a run; after a finished import it accepts, so the caller sees
// OK.
void TCooperationDialog::reject() {
    if (FImportState == isImporting) return;
    if (FDialogType == cdtImport && FImportState == isFinished) {
        accept();
        return;
    }
    TCustomEditor::reject();
}
