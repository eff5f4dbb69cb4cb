// What the grid and the tool bar look like: a small time-card-like list and a bar of image buttons are
// rendered offscreen and checked where their look matters. With ORVANE_SHOT_DIR set, the pictures are
// also written there as PNG files to be looked at.
#include "controls/exgrid.h"
#include "controls/imagebutton.h"
#include "controls/imagelist.h"
#include "controls/toolbar.h"
#include "qtapp.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Writes only when ORVANE_SHOT_DIR is set, naming the file inside that directory; the save result
// is not checked, so a failed write never fails a test.
void SaveShot(const QImage& AImage, const QString& AName) {
    const QString dir = qEnvironmentVariable("ORVANE_SHOT_DIR");
    if (!dir.isEmpty()) AImage.save(QDir(dir).filePath(AName));
}

// Simple round icons in a few colours, drawn in code.
QIcon Dot(const QColor& AColor) {
    // A 24-pixel circle inset by 6 on a transparent 36-pixel square, handed to the 18 by 18 image
    // list.
    QPixmap pm(36, 36);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AColor);
    p.drawEllipse(QRectF(6, 6, 24, 24));
    return QIcon(pm);
}

// True when the rectangle holds dark pixels (drawn text) on its light background.
bool HasInk(const QImage& AImage, const QRect& ARect) {
    // Both loops include the right and bottom edges, matching QRect's inclusive corners; a pixel
    // with a gray level under 100 counts as ink.
    for (int y = ARect.top(); y <= ARect.bottom(); ++y)
        for (int x = ARect.left(); x <= ARect.right(); ++x)
            if (qGray(AImage.pixel(x, y)) < 100) return true;
    return false;
}

class RenderTest : public ::testing::Test {
protected:
    TAppGuard app;
    // SetUp adds three dots, giving indexes 0 to 2 that the grid's image column and the buttons
    // use.
    TImageList images{18, 18};

    void SetUp() override {
        images.Add(Dot(QColor(0x2e, 0x7d, 0x32)));
        images.Add(Dot(QColor(0x15, 0x65, 0xc0)));
        images.Add(Dot(QColor(0xc6, 0x28, 0x28)));
    }
};

TEST_F(RenderTest, JapaneseListGrid) {
    ASSERT_TRUE(QFontMetrics(QApplication::font()).inFont(QChar(0x52e4)));  // 勤: a Japanese font is there
    TExGrid grid;
    grid.SetImages(&images);
    grid.SetColCount(7);
    grid.SetRowCount(7);
    grid.SetFixedRows(2);
    grid.SetFixedCols(2);
    grid.SetDefaultRowHeight(28);
    grid.SetRowHeights(0, 22);
    grid.SetRowHeights(1, 36);
    const int widths[] = {28, 44, 64, 88, 88, 72, 72};
    for (int c = 0; c < 7; ++c) grid.SetColWidths(c, widths[c]);
    const QStringList head0 = {"", "", "", "", "", "休憩", "時間"};
    // The CRLF in the sixth column's caption pairs with WordWrap for that cell in the callback.
    const QStringList head1 = {"", "日", "種別", "始業時刻", "終業時刻", "深夜\r\n早朝", "承認"};
    for (int c = 0; c < 7; ++c) {
        grid.SetCells(c, 0, head0[c]);
        grid.SetCells(c, 1, head1[c]);
    }
    // Column 0 holds image indexes drawn with cdsImage and column 6 values drawn with cdsCheck.
    const QStringList rows[] = {
        {"0", "5/1", "営業", "9:00", "18:00", "1:00", "1"},  {"0", "2", "営業", "前 22:00", "翌 1:30", "", "0"},
        {"1", "3", "法定", "", "", "", ""},                  {"2", "4", "有半", "13:00", "18:00", "0:30", "1"},
        {"0", "5", "所定", "8:30", "17:30", "", "0"},
    };
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 7; ++c) grid.SetCells(c, r + 2, rows[r][c]);
    grid.SetFixedRowColor(QColor(0xea, 0xea, 0xea));
    grid.SetFixedColColor(QColor(0xf4, 0xf4, 0xf4));
    grid.SetSelectedColor(QColor(0xcc, 0xe4, 0xf7));
    grid.SetSelectedTextColor(Qt::black);
    grid.SetRowSelect(true);
    // Called per cell for its paint parameters; the two header rows return early, before the
    // data-row styles apply.
    grid.OnGetCellParam = [](TExGrid*, int ACol, int ARow, TCellParam& AParam) {
        if (ARow == 0 && ACol == 5) AParam.ExpandRect({edRight});  // 休憩 and 時間 read as one caption
        if (ARow == 0) AParam.Alignment = ACol == 5 ? Qt::AlignRight : Qt::AlignLeft;
        if (ARow == 1 && ACol == 5) AParam.WordWrap = true;
        if (ARow < 2) return;
        if (ACol == 0) AParam.DrawStyle = cdsImage;
        if (ACol == 6) AParam.DrawStyle = cdsCheck;
        if (ACol == 1 || ACol >= 3) AParam.Alignment = Qt::AlignRight;
        if (ACol >= 3) AParam.HMargin = 8;
        if (ACol == 2) {
            AParam.Alignment = Qt::AlignHCenter;
            if (AParam.Text == "法定") {
                AParam.BackColor = QColor(0xfd, 0xe0, 0xe0);
                // Shrinking the rect by 2 on every side keeps the pink off the cell's outer
                // pixels, which the white corner check below relies on.
                AParam.ExpandRect(-2, -2, -2, -2);
            }
        }
    };
    // Makes column 3 of row 3 current; with row select the whole row takes the selected colour,
    // checked in column 4.
    grid.SetCell(3, 3);
    // Sized to the full grid plus the frame on both sides, so every cell appears in the grab.
    grid.resize(grid.TotalGridWidth() + 2 * grid.frameWidth(), grid.TotalGridHeight() + 2 * grid.frameWidth());
    grid.show();
    const QImage shot = grid.grab().toImage();
    SaveShot(shot, "grid.png");

    const QPoint o = grid.viewport()->mapTo(&grid, QPoint(0, 0));
    // visualRect is in viewport coordinates and is moved by the viewport's offset into grid
    // coordinates; the adjust drops the last pixel column and row.
    auto cellRect = [&](int c, int r) { return grid.visualRect(grid.Model()->index(r, c)).translated(o).adjusted(0, 0, -1, -1); };
    EXPECT_EQ(shot.pixelColor(cellRect(3, 1).topLeft() + QPoint(2, 2)), QColor(0xea, 0xea, 0xea));  // header
    EXPECT_EQ(shot.pixelColor(cellRect(4, 3).topLeft() + QPoint(2, 2)), QColor(0xcc, 0xe4, 0xf7));  // current row
    EXPECT_EQ(shot.pixelColor(cellRect(2, 4).topLeft() + QPoint(3, 3)), QColor(0xfd, 0xe0, 0xe0));     // 法定 inset
    EXPECT_EQ(shot.pixelColor(cellRect(2, 4).topLeft()), QColor(Qt::white));
    EXPECT_TRUE(HasInk(shot, cellRect(2, 2)));   // 営業
    EXPECT_FALSE(HasInk(shot, cellRect(3, 4)));  // empty start on 法定

    // The same grid printed through Draw.
    QImage print(grid.TotalGridWidth() + 20, grid.TotalGridHeight() + 20, QImage::Format_RGB32);
    print.fill(Qt::white);
    QPainter painter(&print);
    // Draw paints at (10, 10) on a white image and returns the area it used, whose top-left pixel
    // is expected black.
    const QRect used = grid.Draw(&painter, 10, 10);
    painter.end();
    SaveShot(print, "grid-print.png");
    EXPECT_EQ(print.pixelColor(used.topLeft()), QColor(Qt::black));
    // 30 + 44 + 65 covers columns 0 to 2 (28 + 44 + 64) plus 3 pixels, and 23 + 37 + 29 rows 0 to
    // 2 (22 + 36 + 28) plus one pixel each, so the point sits 10 and 5 pixels into the current
    // cell, column 3 of row 3.
    EXPECT_EQ(print.pixelColor(used.left() + 30 + widths[1] + 65 + 10, used.top() + 23 + 37 + 29 + 5),
              QColor(Qt::white));  // the current row is not highlighted in print
}

// The window is filled white so that dark pixels found by HasInk come from drawn text or marks,
// and the stretch keeps the bar at the top.
TEST_F(RenderTest, ImageButtonBar) {
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, Qt::white);
    window.setPalette(pal);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new TVTToolBar(&window);
    layout->addWidget(bar);
    layout->addStretch();

    auto* month = new TVTImageButton(&window);
    month->SetCaption("2025年5月");
    month->SetAlignment(Qt::AlignHCenter);
    month->SetImages(&images);
    month->SetByIndex(isLeft, 1);
    month->SetByIndex(isRight, 1);
    month->SetFocusColor(QColor(0xe5, 0xf3, 0xff));
    month->resize(180, 44);
    bar->BeginUpdate();
    bar->Add(month);
    bar->AddSeparator();
    const QStringList captions = {"データ編集", "削除", "勤怠一覧", "印刷プレビュー"};
    std::vector<TVTImageButton*> tools;
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new TVTImageButton(&window);
        b->SetCaption(captions[i]);
        b->SetImages(&images);
        b->SetByIndex(isLeft, i % 3);
        b->SetGroupIndex(1);
        b->SetDownColor(QColor(0xcc, 0xe4, 0xf7));
        b->resize(b->CaptionWidth() + TVTToolBar::kHeight, 44);
        bar->Add(b);
        tools.push_back(b);
    }
    bar->EndUpdate();
    // tools[0] goes down after EndUpdate, so the pixel check below sees the down colour on it.
    tools[0]->SetDown(true);
    // At 420 wide the bar cannot hold the month button, separator and four tools, so the more
    // button shows.
    window.resize(420, 60);
    window.show();
    const QImage narrow = window.grab().toImage();
    SaveShot(narrow, "toolbar-narrow.png");
    EXPECT_TRUE(bar->MoreButton()->isVisible());
    EXPECT_EQ(narrow.pixelColor(tools[0]->geometry().topLeft() + QPoint(1, 1)), QColor(0xcc, 0xe4, 0xf7));
    EXPECT_TRUE(HasInk(narrow, bar->MoreButton()->geometry()));  // the chevron

    // At 760 everything fits, and tools[3]'s caption label, moved by the button's position, holds
    // drawn text.
    window.resize(760, 60);
    const QImage wide = window.grab().toImage();
    SaveShot(wide, "toolbar-wide.png");
    EXPECT_FALSE(bar->MoreButton()->isVisible());
    EXPECT_TRUE(HasInk(wide, tools[3]->CaptionLabel()->geometry().translated(tools[3]->pos())));
}

}  // namespace
