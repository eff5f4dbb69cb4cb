/*
 * Checks that TResourceModule supplies every named picture, image list entry and SVG icon at the
 * requested logical size with visible ink. Rendered results are kept per size, and painting on a
 * returned copy leaves the kept one untouched. Pictures for the dark main menu are told apart from
 * those for light backgrounds by their brightest opaque pixel. Icon painting is compared pixel for
 * pixel with a direct SVG render, and the disabled mode and replay from a recorded page are
 * checked too. The last test lays everything on one sheet that can be saved for inspection.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QPicture>
#include <QSvgRenderer>
#include <set>

#include "app/resourcemodule.h"

namespace {

// Share of pixels in the picture that are not transparent.
double Coverage(const QPixmap& p) {
    QImage img = p.toImage().convertToFormat(QImage::Format_ARGB32);
    int inked = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) inked += qAlpha(img.pixel(x, y)) > 32;
    return double(inked) / (img.width() * img.height());
}

TEST(ResourceModuleTest, EveryNamedPictureOfTheMenusAndTitlesExists) {
    TResourceModule module;
    const char* names[] = {"MAIN_MENU", "MAIN_HOME", "MAIN_CALENDAR", "MAIN_TIME", "MAIN_EMPLOYEE", "MAIN_DAY",
                           "MAIN_MONTH", "MAIN_SALARY_EMPLOYEE", "MAIN_SALARY", "MAIN_DATA", "MAIN_PRINT",
                           "MAIN_SETTING", "MAIN_EXIT", "MAIN_EXPORT", "MAIN_DOWNLOAD", "SUB_COMPANY",
                           "SUB_DEPARTMENT", "SUB_EMPLOYEES", "SUB_SALARYITEM", "SUB_CALENDAR", "SUB_DAY",
                           "SUB_MONTH", "SUB_EMPLOYEE", "SUB_HOME", "SUB_SALARY", "SUB_SETTING"};
    for (const char* name : names) {
        QPixmap p;
        // The device-independent size must equal the requested 38 whatever the screen's pixel
        // ratio, and over 5 percent of pixels must be inked.
        ASSERT_TRUE(module.LoadPicture(name, p, 38)) << name;
        EXPECT_EQ(p.deviceIndependentSize().toSize(), QSize(38, 38)) << name;
        EXPECT_GT(Coverage(p), 0.05) << name;
    }
}

TEST(ResourceModuleTest, MainMenuPicturesAreLightForTheDarkMenu) {
    TResourceModule module;
    QPixmap onDark, onLight;
    module.LoadPicture("MAIN_HOME", onDark);
    module.LoadPicture("SUB_HOME", onLight);
    // Only fully opaque pixels count, so edges blended into transparency cannot lift the result;
    // qGray runs 0 to 255 and 200 separates light from dark drawings.
    auto brightest = [](const QPixmap& p) {
        QImage img = p.toImage();
        int best = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qAlpha(img.pixel(x, y)) == 255) best = std::max(best, qGray(img.pixel(x, y)));
        return best;
    };
    EXPECT_GT(brightest(onDark), 200);
    EXPECT_LT(brightest(onLight), 200);
}

// A picture is rendered once per size and kept; painting on the copy one screen got leaves the next one clean.
TEST(ResourceModuleTest, PicturesAreKeptPerSizeAndNotChangedThroughACopy) {
    TResourceModule module;
    QPixmap first, again, larger;
    ASSERT_TRUE(module.LoadPicture("SUB_DAY", first, 38));
    ASSERT_TRUE(module.LoadPicture("SUB_DAY", again, 38));
    // Equal cache keys show that the second call returned the kept pixmap rather than a new
    // render.
    EXPECT_EQ(first.cacheKey(), again.cacheKey());
    ASSERT_TRUE(module.LoadPicture("SUB_DAY", larger, 48));
    EXPECT_EQ(larger.deviceIndependentSize().toSize(), QSize(48, 48));
    const double coverage = Coverage(first);
    // Filling detaches this copy under Qt's implicit sharing. The next load must still have the
    // old coverage, and coverage below 1 proves the all-black fill would have shown.
    first.fill(Qt::black);
    QPixmap fresh;
    ASSERT_TRUE(module.LoadPicture("SUB_DAY", fresh, 38));
    EXPECT_DOUBLE_EQ(Coverage(fresh), coverage);
    EXPECT_LT(coverage, 1.0);
}

TEST(ResourceModuleTest, UnknownPictureClearsAndFails) {
    TResourceModule module;
    // The pixmap starts non-null, so isNull afterwards proves that the failed call cleared it.
    QPixmap p(10, 10);
    EXPECT_FALSE(module.LoadPicture("NO_SUCH_PICTURE", p));
    EXPECT_TRUE(p.isNull());
    // The dark menu list holds no icons (count 0 below), so even index 0 fails; iiCount is one
    // past the last index.
    EXPECT_FALSE(module.AttachImage(rkAppMenuDark, 0, p));
    EXPECT_TRUE(p.isNull());
    EXPECT_TRUE(module.AttachImage(rkAppMenuLight, iiMore, p));
    EXPECT_EQ(p.deviceIndependentSize().toSize(), QSize(32, 32));
    EXPECT_FALSE(module.AttachImage(rkAppMenuLight, iiCount, p));
}

TEST(ResourceModuleTest, ImageListsHoldDistinctIconsAtTheirSizes) {
    TResourceModule module;
    struct ListCase {
        const TImageList* List;
        int Size;
        int Count;
    };
    const ListCase lists[] = {{&module.ImageListAppMenuLight, 32, iiCount}, {&module.ImageListButtons, 18, iiCount},
                              {&module.ImageListTool, 18, iiCount},        {&module.ImageListDialogs, 96, 4},
                              {&module.ImageListAppMenuDark, 32, 0}};
    for (const auto& c : lists) {
        ASSERT_EQ(c.List->Count(), c.Count);
        std::set<QByteArray> seen;
        for (int i = 0; i < c.List->Count(); ++i) {
            QPixmap p = c.List->Pixmap(i);
            EXPECT_EQ(p.deviceIndependentSize().toSize(), QSize(c.Size, c.Size)) << i;
            EXPECT_GT(Coverage(p), 0.04) << "list " << c.Size << " icon " << i;
            QImage img = p.toImage();
            // Icons are compared by their raw pixel bytes, so two identical drawings collapse into
            // one set entry.
            seen.insert(QByteArray(reinterpret_cast<const char*>(img.constBits()), int(img.sizeInBytes())));
        }
        EXPECT_EQ(int(seen.size()), c.Count) << "two icons of a list share one drawing";
    }
}

// On screen an icon is rendered once for each size and mode and kept: each size is drawn as the SVG draws at that
// size, not scaled from the first; the disabled icon is paler; a recorded page still gets the drawing.
TEST(ResourceModuleTest, IconsDrawAtEachSizeAndModeOnScreenAndOnPages) {
    TResourceModule module;
    const QIcon icon = TResourceModule::SvgIcon(":/icons/home.svg");
    QFile file(":/icons/home.svg");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is read separately so the expected images come from QSvgRenderer directly, not
    // through the module.
    const QByteArray svg = file.readAll();
    auto blank = [](int size) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    };
    auto onScreen = [&](int size, QIcon::Mode mode) {
        QImage image = blank(size);
        QPainter p(&image);
        icon.paint(&p, QRect(0, 0, size, size), Qt::AlignCenter, mode);
        return image;
    };
    auto drawn = [&](int size) {
        QImage image = blank(size);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QSvgRenderer(svg).render(&p, QRectF(0, 0, size, size));
        return image;
    };
    auto alpha = [](const QImage& image) {
        int64_t sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += qAlpha(image.pixel(x, y));
        return sum;
    };
    // The second round hits the kept renders. Taking sizes out of order catches any size scaled
    // from the first one drawn.
    for (int round = 0; round < 2; ++round)
        for (int size : {32, 16, 48})
            EXPECT_EQ(onScreen(size, QIcon::Normal), drawn(size)) << "size " << size << ", round " << round;
    const int64_t normal = alpha(onScreen(32, QIcon::Normal)), disabled = alpha(onScreen(32, QIcon::Disabled));
    EXPECT_GT(disabled, 0);
    // The disabled icon must still draw, but with under half the total alpha of the normal one.
    EXPECT_LT(disabled, normal / 2);

    // QPicture records paint commands instead of pixels, so replaying them shows that the icon
    // also paints on a non-raster device.
    QPicture page;
    {
        QPainter p(&page);
        icon.paint(&p, QRect(0, 0, 32, 32));
    }
    QImage replayed = blank(32);
    {
        QPainter p(&replayed);
        p.drawPicture(0, 0, page);
    }
    EXPECT_GT(alpha(replayed), normal / 2);
}

// Draws every picture and icon on one sheet; with ORVANE_ICON_SHEET set, the sheet is saved there to look at.
TEST(ResourceModuleTest, SheetOfAllPictures) {
    TResourceModule module;
    const QStringList names = TResourceModule::PictureNames();
    const int cell = 120;
    // The height holds the pictures at nine per row, rounded up, plus six more rows.
    QImage sheet(cell * 9, cell * (4 + (names.size() + 8) / 9 + 2), QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.setFont(QFont("Noto Sans CJK JP", 7));
    int n = 0;
    auto place = [&](const QPixmap& pix, const QString& label, QColor back) {
        // Cell n sits at column n % 9 and row n / 9; for example, n = 10 lands at (120, 120).
        QRect r((n % 9) * cell, (n / 9) * cell, cell, cell);
        p.fillRect(r.adjusted(2, 2, -2, -2), back);
        QSize s = pix.deviceIndependentSize().toSize();
        // Each picture is centred in a 96-pixel band below an 8-pixel margin, which leaves the
        // cell's foot for the label.
        p.drawPixmap(r.center().x() - s.width() / 2, r.top() + 8 + (96 - s.height()) / 2, pix);
        p.setPen(back.lightness() < 128 ? Qt::white : Qt::black);
        p.drawText(r.adjusted(2, 0, -2, -4), Qt::AlignHCenter | Qt::AlignBottom, label);
        ++n;
    };
    for (const QString& name : names) {
        QPixmap pix;
        // MAIN_ pictures sit on dark blue because they are drawn light.
        ASSERT_TRUE(module.LoadPicture(name, pix, name.startsWith("DIALOG") || name == "LOGO" ? 64 : 38));
        place(pix, name, name.startsWith("MAIN_") ? QColor(0x11, 0x44, 0x88) : QColor(0xF4, 0xF7, 0xFB));
    }
    // Rounds n up to a whole row so the icons start on a new line; for example, 26 cells become
    // 27.
    n = (n + 8) / 9 * 9;
    for (int i = 0; i < iiCount; ++i) {
        QPixmap big = module.ImageListAppMenuLight.Pixmap(i), small = module.ImageListButtons.Pixmap(i);
        // The canvas is scaled by the pixel ratio so that the 32-pixel menu icon and the 18-pixel
        // button icon at x 40 are placed in logical units.
        QPixmap both(QSize(60, 36) * big.devicePixelRatio());
        both.setDevicePixelRatio(big.devicePixelRatio());
        both.fill(Qt::transparent);
        QPainter bp(&both);
        bp.drawPixmap(0, 2, big);
        bp.drawPixmap(40, 9, small);
        bp.end();
        place(both, QString::number(i), QColor(0xFF, 0xFF, 0xFF));
    }
    p.end();
    if (qEnvironmentVariableIsSet("ORVANE_ICON_SHEET")) sheet.save(qEnvironmentVariable("ORVANE_ICON_SHEET"));
    // The cell count is the picture cells rounded to whole rows plus one cell per icon index.
    EXPECT_EQ(n, 9 * ((names.size() + 8) / 9) + iiCount);
}

}  // namespace
