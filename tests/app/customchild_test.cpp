/*
 * Tests the screen base class TFormCustomChild through TSampleChild, a sample screen, with
 * TFakeMainWindow standing in for the main window and recording every call a screen makes on it.
 * The fixture installs the local setting, the style, the resource module and the main-window link
 * as process-wide objects before each test and clears them afterwards, so every form made by
 * CreateForm finds them. Screens are shown into the shared WorkArea widget, and the checks cover
 * their panels, their tool bars and the main buttons they hand over. Printing is checked twice: by
 * the rectangle arithmetic alone, and by rasterizing a real PDF to see where the ink lands.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <stdexcept>

#include "app/appglobals.h"
#include "app/customchild.h"
#include "app/formblank.h"
#include "app/localsetting.h"
#include "app/mainwindowlink.h"
#include "app/resourcemodule.h"
#include "app/styles.h"
#include "controls/exgrid.h"
#include "controls/imagebutton.h"
#include "controls/toolbar.h"
#include "tempdir.h"

namespace {

// Stands in for the main window: records what a screen hands over.
class TFakeMainWindow : public TMainWindowLink {
public:
    // Updating rises with BeginUpdate and falls with EndUpdate, while BeginCount only rises.
    // Updating back at 0 shows that every update begun was also ended.
    int Updating = 0, BeginCount = 0;
    TFormCustomChild* Active = nullptr;
    // Indexed by the TMainButton values mbPrint, mbExport and mbImport. Visibility comes from the
    // Update…Button calls, and enabling and the click handler come from SetMainButtonAction.
    struct TButton {
        bool Visible = true, Enabled = true;
        std::function<void()> OnClick;
    } Buttons[3];

    void BeginUpdate() override { ++Updating, ++BeginCount; }
    void EndUpdate() override { --Updating; }
    void SetActiveChildForm(TFormCustomChild* child) override { Active = child; }
    TFormCustomChild* ActiveChildForm() const override { return Active; }
    void UpdatePrintButton(bool visible) override { Buttons[mbPrint].Visible = visible; }
    void UpdateExportButton(bool visible) override { Buttons[mbExport].Visible = visible; }
    void UpdateImportButton(bool visible) override { Buttons[mbImport].Visible = visible; }
    void SetMainButtonAction(TMainButton b, bool enabled, std::function<void()> onClick) override {
        Buttons[b].Enabled = enabled;
        Buttons[b].OnClick = std::move(onClick);
    }
};

// A screen that prints a numbered frame per page and counts its refreshes and exports.
class TSampleChild : public TFormCustomChild {
public:
    int Pages = 1, Refreshes = 0, Exports = 0;
    bool FailRefresh = false;
    std::vector<QSize> PictureSizes;

    void RefreshData() override {
        ++Refreshes;
        // The throw comes before the base class's RefreshData, so ShowTo's failure path is run
        // with the screen half switched.
        if (FailRefresh) throw std::runtime_error("読み込みに失敗しました");
        TFormCustomChild::RefreshData();
    }
    void Export() override { ++Exports; }
    bool PrinterConfirmed = true;
    // Returning false acts as a cancelled printer set-up.
    bool SetupPrinter() override { return PrinterConfirmed; }
    using TFormCustomChild::GetPrintRect;

    // The caption set here is what CreateForm is expected to take as the title.
    TSampleChild() { setWindowTitle("勤怠一覧"); }

protected:
    // Only export is enabled, so this screen shows the export button but leaves print off unless a
    // test sets FEnabledPrint.
    void InitChild() override { FEnabledExport = true; }
    // Fills the whole device black and records its size. The black fill makes the ink's bounding
    // box in the PDF test equal to the printed area. With Pages = 3, indices 0 and 1 return false
    // and index 2 returns true, so three pages are printed.
    bool PrintPage(QPainter& canvas, int pageIndex) override {
        const QRect all = canvas.device() ? QRect(0, 0, canvas.device()->width(), canvas.device()->height()) : QRect();
        PictureSizes.push_back(all.size());
        canvas.fillRect(all, Qt::black);
        canvas.setPen(Qt::white);
        canvas.drawText(all, Qt::AlignCenter, QString("%1 ページ").arg(pageIndex + 1));
        PrintTitle(canvas);
        return pageIndex + 1 >= Pages;
    }
};

class CustomChildTest : public ::testing::Test {
protected:
    TTempDir Dir;
    TLocalSetting Setting{Dir.Path("orvane.ini")};
    // The style reads the same settings file as the local setting.
    TKestDriverStyle Style{Dir.Path("orvane.ini").string()};
    TResourceModule Resources;
    TFakeMainWindow Main;
    // Stands in for the main window's area, into which a shown screen's panel is moved.
    QWidget WorkArea;

    void SetUp() override {
        SetLocalSetting(&Setting);
        SetKestDriverStyle(&Style);
        SetResourceModule(&Resources);
        SetMainWindowLink(&Main);
    }
    void TearDown() override {
        SetLocalSetting(nullptr);
        SetKestDriverStyle(nullptr);
        SetResourceModule(nullptr);
        SetMainWindowLink(nullptr);
    }
};

TEST_F(CustomChildTest, CreationTakesTheCaptionAsTitleAndHidesAnEmptyToolBar) {
    // The unique_ptr deletes the form at the end of the test.
    std::unique_ptr<TSampleChild> child(CreateForm<TSampleChild>());
    EXPECT_EQ(child->GetTitle(), "勤怠一覧");
    EXPECT_FALSE(child->FEnabledPrint);
    EXPECT_TRUE(child->FHideOnEdit);
    // The tool bar is hidden because no actions were added.
    EXPECT_TRUE(child->findChild<QWidget*>("FToolBar")->isHidden());
    EXPECT_EQ(child->ToolBar()->Count(), 0);
}

TEST_F(CustomChildTest, ToolBarHasOneButtonPerActionThatRunsIt) {
    std::unique_ptr<TSampleChild> child(CreateForm<TSampleChild>());
    int edits = 0, deletes = 0;
    // Each action becomes a button named after the action plus "Button", with its caption, hint
    // and picture.
    child->AddToolAction("ActionEdit", "データ編集", "選択した日付の勤怠データを入力します", iiEdit, [&] { ++edits; });
    child->AddToolAction("ActionDel", "削除", "選択した勤怠情報を削除します", iiDelete, [&] { ++deletes; });
    child->BuildToolBar();
    auto* bar = child->findChild<TVTToolBar*>("FToolBar");
    EXPECT_FALSE(bar->isHidden());
    ASSERT_EQ(bar->Count(), 2);
    auto* edit = child->findChild<TVTImageButton*>("ActionEditButton");
    auto* del = child->findChild<TVTImageButton*>("ActionDelButton");
    ASSERT_TRUE(edit && del);
    EXPECT_EQ(edit->Caption(), "データ編集");
    EXPECT_EQ(edit->ImageIndex(isLeft), iiEdit);
    EXPECT_FALSE(edit->Picture(isLeft).isNull());
    EXPECT_EQ(del->toolTip(), "選択した勤怠情報を削除します");
    // Wider captions make wider buttons.
    EXPECT_GT(edit->width(), del->width());
    child->resize(600, 400);
    // The form is shown so that the mouse click reaches a visible button.
    child->show();
    QTest::mouseClick(del, Qt::LeftButton);
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(edits, 0);
    // Rebuilding replaces the buttons instead of adding to them.
    child->BuildToolBar();
    EXPECT_EQ(bar->Count(), 2);
    // The more button is part of the tool bar's children but is not counted by Count.
    EXPECT_EQ(bar->findChildren<TVTImageButton*>().size(), 3);  // two tool buttons and the more button
    EXPECT_EQ(bar->MoreButton()->ImageIndex(isLeft), iiMore);
}

TEST_F(CustomChildTest, TitlePictureFollowsItsName) {
    std::unique_ptr<TSampleChild> child(CreateForm<TSampleChild>());
    auto* image = child->findChild<QLabel*>("ImageTitle");
    child->SetTitleWithImage("賃金台帳", "SUB_SALARY");
    EXPECT_EQ(child->findChild<QLabel*>("LabelTitle")->text(), "賃金台帳");
    EXPECT_EQ(child->TitleImage(), "SUB_SALARY");
    EXPECT_FALSE(image->pixmap().isNull());
    // An unknown picture name clears the picture rather than keeping the earlier one.
    child->SetTitleImage("NO_SUCH_PICTURE");
    EXPECT_TRUE(image->pixmap().isNull());
}

TEST_F(CustomChildTest, ShowToSwitchesScreensAndHandsOverTheButtons) {
    std::unique_ptr<TSampleChild> first(CreateForm<TSampleChild>()), second(CreateForm<TSampleChild>());
    first->FEnabledPrint = true;
    first->ShowTo(&WorkArea);
    EXPECT_EQ(Main.Active, first.get());
    EXPECT_EQ(first->PanelChildMain()->parentWidget(), &WorkArea);
    EXPECT_TRUE(Main.Buttons[mbPrint].Visible && Main.Buttons[mbPrint].Enabled);
    // ShowTo refreshes the screen's data each time it shows it, as the count of 2 below confirms.
    EXPECT_EQ(first->Refreshes, 1);

    second->ShowTo(&WorkArea);
    EXPECT_EQ(Main.Active, second.get());
    // The earlier screen's panel is back in its own form, out of the work area.
    EXPECT_EQ(first->PanelChildMain()->parentWidget(), first.get());
    EXPECT_TRUE(first->PanelChildMain()->isHidden());
    // Only the second screen's panel stays in the work area.
    EXPECT_EQ(WorkArea.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 1);
    // A screen that cannot print hides and disables the print button; export goes to this screen.
    EXPECT_FALSE(Main.Buttons[mbPrint].Visible);
    EXPECT_FALSE(Main.Buttons[mbPrint].Enabled);
    EXPECT_TRUE(Main.Buttons[mbExport].Visible && Main.Buttons[mbExport].Enabled);
    // Neither sample screen enables import.
    EXPECT_FALSE(Main.Buttons[mbImport].Enabled);
    Main.Buttons[mbExport].OnClick();
    EXPECT_EQ(second->Exports, 1);
    EXPECT_EQ(first->Exports, 0);
    // Each ShowTo begins one update and ends it.
    EXPECT_EQ(Main.BeginCount, 2);
    EXPECT_EQ(Main.Updating, 0);

    // Showing the first again brings its panel back.
    first->ShowTo(&WorkArea);
    EXPECT_EQ(first->PanelChildMain()->parentWidget(), &WorkArea);
    EXPECT_EQ(second->PanelChildMain()->parentWidget(), second.get());
    EXPECT_EQ(first->Refreshes, 2);
}

// Even when RefreshData throws during ShowTo, EndUpdate still runs: one update begun, and the
// nesting back at 0.
TEST_F(CustomChildTest, BusyPanelEndsWhenTheSwitchFails) {
    std::unique_ptr<TSampleChild> child(CreateForm<TSampleChild>());
    child->FailRefresh = true;
    EXPECT_THROW(child->ShowTo(&WorkArea), std::runtime_error);
    EXPECT_EQ(Main.BeginCount, 1);
    EXPECT_EQ(Main.Updating, 0);
}

// Grids placed in plain widgets of the panel are coloured, but a grid on a tab page keeps its
// colour.
TEST_F(CustomChildTest, ApplyStyleColoursGridsInPanelsAndTheTitleLine) {
    std::unique_ptr<TSampleChild> child(CreateForm<TSampleChild>());
    auto* panel = new QWidget(child->PanelChildMain());
    auto* inPanel = new TExGrid(panel);
    auto* tabs = new QTabWidget(child->PanelChildMain());
    auto* inTabs = new TExGrid;
    tabs->addTab(inTabs, "一覧");
    const QColor untouched = inTabs->FixedRowColor();

    // 0x00F0AC00 becomes QColor(0x00, 0xAC, 0xF0): the lowest byte is red, the next green and the
    // next blue.
    Style.FGridFixedRowBackColor = 0x00F0AC00;
    Style.FGridFixedColBackColor = 0x00EEEEEE;
    // The underline's height follows this width, and 0 hides the line.
    Style.FTitleUnderLineWidth = 3;
    child->ApplyStyle();
    EXPECT_EQ(inPanel->FixedRowColor(), QColor(0x00, 0xAC, 0xF0));
    EXPECT_EQ(inPanel->FixedColColor(), QColor(0xEE, 0xEE, 0xEE));
    EXPECT_EQ(inTabs->FixedRowColor(), untouched);
    auto* line = child->findChild<QWidget*>("ShapeUnderLine");
    EXPECT_FALSE(line->isHidden());
    EXPECT_EQ(line->maximumHeight(), 3);

    Style.FTitleUnderLineWidth = 0;
    child->ApplyStyle();
    EXPECT_TRUE(line->isHidden());
}

TEST_F(CustomChildTest, CopyMenuCopiesFromTheGridItWasOpenedOn) {
    std::unique_ptr<TSampleChild> child(CreateForm<TSampleChild>());
    auto* layout = new QVBoxLayout;
    child->PanelChildMain()->layout()->addItem(layout);
    TExGrid* grids[2] = {new TExGrid(child->PanelChildMain()), new TExGrid(child->PanelChildMain())};
    for (int g = 0; g < 2; ++g) {
        TExGrid* grid = grids[g];
        grid->SetColCount(2);
        grid->SetRowCount(3);
        grid->SetFixedCols(0);
        grid->SetCells(0, 0, "氏名");
        grid->SetCells(1, 0, "金額");
        grid->SetCells(0, 1, g == 0 ? "山田" : "佐藤");
        grid->SetCells(1, 1, "100");
        grid->SetCells(0, 2, "合計");
        grid->SetCells(1, 2, "100");
        // The arguments are column, then row, as in SetCells, so the current cell is the "100" of
        // the first data row.
        grid->SetCell(1, 1);
        // Every attached grid shares the one PopupGridTool menu.
        child->AttachGridMenu(grid);
        layout->addWidget(grid);
    }
    child->resize(400, 400);
    child->show();
    QMenu* menu = child->PopupGridTool();
    auto item = [menu](const char* name) { return menu->findChild<QAction*>(name); };
    ASSERT_NE(item("popCopyCell"), nullptr);
    EXPECT_EQ(item("popCopyGrid")->text(), "表全体をクリップボードにコピー");
    EXPECT_EQ(item("popCopyGridNoHeader")->data().toInt(), 2);

    // Opens the menu through a context-menu event on the grid's viewport, which also makes that
    // grid the one later copies read from.
    auto openOn = [menu](TExGrid* grid) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), grid->viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(grid->viewport(), &event);
        EXPECT_TRUE(menu->isVisible());
        menu->hide();
    };
    openOn(grids[1]);
    item("popCopyGrid")->trigger();
    // Cells are joined with commas and each line ends with CRLF. The no-header version drops the
    // first row.
    EXPECT_EQ(QApplication::clipboard()->text(), "氏名,金額\r\n佐藤,100\r\n合計,100\r\n");
    item("popCopyGridNoHeader")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "佐藤,100\r\n合計,100\r\n");
    openOn(grids[0]);
    item("popCopyCell")->trigger();
    // The cell is read when the item is triggered, so moving the current cell changes what the
    // same menu copies.
    EXPECT_EQ(QApplication::clipboard()->text(), "100");
    grids[0]->SetCell(0, 1);
    item("popCopyCell")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "山田");
}

TEST(PrintRectTest, MarginsAndPageProportions) {
    struct Case {
        const char* Name;
        QRect Page;
        int Dpi;
        int Left, Top, Right, Bottom;
        QRect Expected;
    };
    const Case cases[] = {
        {"no margins: the page itself", QRect(0, 0, 4960, 7016), 600, 0, 0, 0, 0, QRect(0, 0, 4960, 7016)},
        // 10 mm at 600 dpi is 236 pixels; the remaining 4488 × 6544 is taller than the page, so the bottom moves up.
        {"10 mm at 600 dpi", QRect(0, 0, 4960, 7016), 600, 10, 10, 10, 10, QRect(236, 236, 4488, 6348)},
        {"wide margins left: narrower than the page", QRect(0, 0, 1000, 1000), 254, 0, 0, 0, 50,
         QRect(0, 0, 500, 500)},
        {"tall remainder", QRect(0, 0, 1000, 1000), 254, 0, 0, 50, 0, QRect(0, 0, 500, 500)},
        // Nothing left between the margins: the rectangle keeps its corner and the page's proportions.
        {"margins wider than the page", QRect(0, 0, 100, 100), 254, 10, 0, 10, 0, QRect(100, 0, 100, 100)},
    };
    // At 254 dpi a millimetre is 10 pixels. A 50 mm bottom margin leaves 1000 × 500, so the width
    // shrinks to 500 to keep the square page's proportions; a 50 mm right margin leaves 500 ×
    // 1000, and the height shrinks to 500.
    for (const auto& c : cases)
        EXPECT_EQ(TFormCustomChild::PrintRect(c.Page, c.Dpi, c.Dpi, c.Left, c.Top, c.Right, c.Bottom), c.Expected)
            << c.Name;
}

// Page count of a PDF file as its page tree states it.
int PdfPageCount(const QString& file) {
    // Returns -1 when the file cannot be opened or no Pages dictionary with a Count is found.
    // Reading the bytes as Latin-1 maps each byte to one character.
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    auto m = QRegularExpression("/Type\\s*/Pages\\b[^>]*/Count\\s+(\\d+)").match(QString::fromLatin1(f.readAll()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

TEST_F(CustomChildTest, PrintToPdfMakesOnePagePerPrintedPageWithinTheMargins) {
    Setting.Write(LocalKeys::Print::MarginLeft, 20);
    Setting.Write(LocalKeys::Print::MarginTop, 15);
    std::unique_ptr<TSampleChild> child(CreateForm<TSampleChild>());
    child->Pages = 3;
    const QString pdf = QString::fromStdString(Dir.Path("print.pdf").string());
    QPrinter& printer = child->Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    // The printer's own margins are set to zero, so only the screen's margins from the settings
    // place the printed area.
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    // Cancelling the printer set-up prints nothing.
    child->PrinterConfirmed = false;
    child->Print();
    // A cancelled set-up does not even create the file.
    EXPECT_FALSE(QFile::exists(pdf));
    child->PrinterConfirmed = true;
    child->Print();
    EXPECT_EQ(PdfPageCount(pdf), 3);
    // Pages are drawn on a screen-sized picture with the page's proportions (A4 at 96 dpi is 794 wide).
    ASSERT_EQ(child->PictureSizes.size(), 3u);
    // 210 mm at 96 dpi is 210 / 25.4 × 96 = 793.7 pixels, and 297 mm is 1122.5.
    EXPECT_NEAR(child->PictureSizes[0].width(), 794, 1);
    EXPECT_NEAR(child->PictureSizes[0].height(), 1123, 1);

    // Where the ink lies on page 2: the printed area is 20 mm from the left, 15 mm from the top, 180 mm wide
    // (right margin 10 mm) and 180 × 297 / 210 = 254.6 mm high (the page's proportions).
    const QString rasterizer = QStandardPaths::findExecutable("pdftoppm");
    // Skipping here still keeps the checks made above.
    if (rasterizer.isEmpty()) GTEST_SKIP() << "pdftoppm is not installed; the page positions are not checked";
    const QString prefix = QString::fromStdString(Dir.Path("page").string());
    // Renders only page 2 at 2 pixels per millimetre. pdftoppm names its file from the prefix,
    // hence the wildcard lookup below.
    ASSERT_EQ(QProcess::execute(rasterizer, {"-r", "50.8", "-f", "2", "-l", "2", "-png", pdf, prefix}), 0);
    QImage page(QDir(QString::fromStdString(Dir.Path("").string())).entryInfoList({"page*.png"}).value(0).filePath());
    ASSERT_FALSE(page.isNull());
    QRect ink;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 64) ink |= QRect(x, y, 1, 1);
    const double px = 50.8 / 25.4;  // 2 pixels per millimetre
    EXPECT_NEAR(page.width(), 210 * px, 1);
    EXPECT_NEAR(ink.left(), 20 * px, 1.5);
    EXPECT_NEAR(ink.top(), 15 * px, 1.5);
    EXPECT_NEAR(ink.right() + 1, 200 * px, 1.5);
    // The bottom lies at 15 + 254.6 = 269.6 mm, which is 539.1 pixels.
    EXPECT_NEAR(ink.bottom() + 1, (15 + 180.0 * 297 / 210) * px, 1.5);
}

TEST_F(CustomChildTest, BlankScreenShowsTheBackgroundPictureWhenItExists) {
    std::unique_ptr<TFormBlank> blank(CreateForm<TFormBlank>());
    auto* image = blank->findChild<QLabel*>("ImageBackground");
    // A blank screen hides its title panel and has an empty title.
    EXPECT_TRUE(blank->findChild<QWidget*>("PanelTitle")->isHidden());
    EXPECT_EQ(blank->GetTitle(), "");

    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(QString::fromStdString(Dir.Path("back.jpg").string())));
    const QString previous = QDir::currentPath();
    // The current folder is changed so that the bare name back.jpg is found in the temporary
    // folder; it is restored after the loop.
    QDir::setCurrent(QString::fromStdString(Dir.Path("").string()));
    struct Case {
        const char* Setting;
        bool Shown;
    };
    // An empty setting, a missing file and a folder all leave no picture, and each RefreshData
    // clears a picture shown before.
    for (const Case& c : {Case{"", false}, Case{"back.jpg", true}, Case{"missing.png", false}, Case{".", false}}) {
        Setting.Write(LocalKeys::Blank::BackgroundImage, c.Setting);
        blank->RefreshData();
        EXPECT_EQ(!image->pixmap().isNull(), c.Shown) << c.Setting;
    }
    QDir::setCurrent(previous);
    // The last setting in the loop is ".", so no picture is left.
    EXPECT_TRUE(image->pixmap().isNull());
}

}  // namespace
