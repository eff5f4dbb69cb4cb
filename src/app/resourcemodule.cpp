/*
 * Reads the program's SVG resources, recolours them for the dark main menu by swapping two ink
 * texts, and renders them at the size they are shown. Named pictures go through LoadPicture, which
 * renders a fixed-size pixmap once for each name, size and pixel ratio and caches it. The icon
 * lists hold QIcons backed by TSvgIconEngine, which keeps one pixmap for each size, mode and ratio
 * on screen and paints vectors on other devices. The constructor fills the light menu, button and
 * tool lists in the order of IconFiles, so one icon number gives the same drawing in each list.
 */
#include "app/resourcemodule.h"

#include <array>
#include <map>
#include <tuple>

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// The drawings' two inks; pictures shown on the dark main menu use white and a pale blue instead.
constexpr const char* Ink = "#1F3A5F";
constexpr const char* Accent = "#3D8BFD";
constexpr const char* InkOnDark = "#FFFFFF";
constexpr const char* AccentOnDark = "#9CCBFF";

// The drawing of each shared icon number.
constexpr std::array<const char*, iiCount> IconFiles{
    "home", "calendar", "person", "day", "month", "people", "building", "salary", "orgchart", "list", "plus",
    "search", "more", "gear", "edit", "percent", "delete", "left", "right", "up", "down", "printer", "export",
    "clock", "break", "overtime", "sigma", "scheduled", "moon", "lock", "backup", "restore", "unlock", "copy",
    "yen", "download"};

// File is the drawing's name under :/icons; OnDark makes ReadSvg swap the inks for the dark-menu
// ones.
struct TPicture {
    const char* File;
    bool OnDark;  // shown on the main menu's dark background
};

// Named pictures: the main menu's (on the dark menu), the sub-menus' and screen titles', and the dialogs'.
const std::map<QString, TPicture>& Pictures() {
    // Built once, on the first call. Some drawings appear under two names with different OnDark,
    // such as MAIN_HOME and SUB_HOME, and each name is rendered and cached separately.
    static const std::map<QString, TPicture> pictures{
        {"MAIN_MENU", {"menu", true}},         {"MAIN_HOME", {"home", true}},
        {"MAIN_CALENDAR", {"calendar", true}}, {"MAIN_TIME", {"timecard", true}},
        {"MAIN_EMPLOYEE", {"person", true}},   {"MAIN_DAY", {"day", true}},
        {"MAIN_MONTH", {"month", true}},       {"MAIN_SALARY_EMPLOYEE", {"salary_employee", true}},
        {"MAIN_SALARY", {"salary", true}},     {"MAIN_DATA", {"database", true}},
        {"MAIN_PRINT", {"printer", true}},     {"MAIN_SETTING", {"gear", true}},
        {"MAIN_EXIT", {"exit", true}},         {"MAIN_EXPORT", {"export", true}},
        {"MAIN_DOWNLOAD", {"download", true}}, {"SUB_HOME", {"home", false}},
        {"MAIN_CHECK", {"hourcheck", true}},   {"SUB_CHECK", {"hourcheck", false}},
        {"SUB_COMPANY", {"building", false}},  {"SUB_DEPARTMENT", {"orgchart", false}},
        {"SUB_EMPLOYEES", {"people", false}},  {"SUB_EMPLOYEE", {"person", false}},
        {"SUB_SALARYITEM", {"tag", false}},    {"SUB_SALARY", {"salary", false}},
        {"SUB_CALENDAR", {"calendar", false}}, {"SUB_DAY", {"day", false}},
        {"SUB_MONTH", {"month", false}},       {"SUB_SETTING", {"gear", false}},
        {"LOGO", {"logo", false}},             {"DIALOG_INFORMATION", {"dialog_information", false}},
        {"DIALOG_CONFIRM", {"dialog_confirm", false}}, {"DIALOG_WARNING", {"dialog_warning", false}},
        {"DIALOG_ERROR", {"dialog_error", false}},     {"MAIN_INSURANCE", {"percent", true}},
    };
    return pictures;
}

// For example, "home" gives ":/icons/home.svg".
QString IconPath(const char* file) { return QStringLiteral(":/icons/%1.svg").arg(QLatin1String(file)); }

QByteArray ReadSvg(const QString& resourcePath, bool onDark) {
    QFile file(resourcePath);
    // An unreadable resource gives an empty array. SvgIcon then returns a null icon, and RenderSvg
    // returns a null pixmap because the renderer is invalid.
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray svg = file.readAll();
    // The swap matches the exact bytes of each ink text, so a drawing that writes a colour
    // differently (for instance in lower case) keeps its original ink.
    if (onDark) svg.replace(Ink, InkOnDark).replace(Accent, AccentOnDark);
    return svg;
}

// Draws the SVG into the rectangle; disabled icons are drawn pale and grey.
void PaintSvg(QPainter* painter, const QByteArray& svg, const QRectF& rect, QIcon::Mode mode) {
    QSvgRenderer renderer(svg);
    // An invalid SVG draws nothing, which leaves a fresh pixmap fully transparent.
    if (!renderer.isValid()) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The opacity is multiplied, so an already faded painter stays proportionally faded: 1.0
    // becomes 0.4.
    if (mode == QIcon::Disabled) painter->setOpacity(painter->opacity() * 0.4);
    renderer.render(painter, rect);
    // Restoring gives the caller's painter back its opacity and render hints.
    painter->restore();
}

// The SVG drawn into a transparent picture of the size (logical pixels) at the pixel ratio.
QPixmap SvgPixmap(const QByteArray& svg, QSize size, QIcon::Mode mode, qreal ratio) {
    // The pixmap holds device pixels; at ratio 2, a 32×32 size gives 64×64 pixels, and the set
    // ratio makes it lay out as 32×32 again.
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    PaintSvg(&painter, svg, QRectF(QPointF(0, 0), QSizeF(size)), mode);
    return pixmap;
}

class TSvgIconEngine : public QIconEngine {
public:
    explicit TSvgIconEngine(QByteArray svg) : FSvg(std::move(svg)) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // On screen an icon is drawn from the SVG once for each size and mode and kept; prints and recorded pages
        // keep the drawing's lines.
        const QPaintDevice* device = painter->device();
        // A painter without a device gets type 0, which is none of the three screen types, so it
        // takes the vector path.
        const int type = device ? device->devType() : 0;
        if (type != QInternal::Widget && type != QInternal::Pixmap && type != QInternal::Image) {
            PaintSvg(painter, FSvg, rect, mode);
            return;
        }
        // The cached pixmap is rendered at the rect's size and the device's ratio, so a sharper
        // screen gets its own entry.
        painter->drawPixmap(rect, Rendered(rect.size(), mode, device->devicePixelRatioF()));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // The pixmap carries ratio 1, and a pixmap device takes the cached path, so this returns
        // the cached rendering at ratio 1.
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }
    // A clone copies the SVG bytes only and fills its own cache.
    QIconEngine* clone() const override { return new TSvgIconEngine(FSvg); }

private:
    const QPixmap& Rendered(QSize size, QIcon::Mode mode, qreal ratio) {
        // The ratio is kept as whole hundredths so that float noise shares one key: 1.5 gives 150.
        const auto key = std::make_tuple(size.width(), size.height(), int(mode), qRound(ratio * 100));
        if (const auto found = FRendered.find(key); found != FRendered.end()) return found->second;
        // Inserting into a std::map keeps references to other entries valid, so the reference
        // returned here stays usable by paint.
        return FRendered.emplace(key, SvgPixmap(FSvg, size, mode, ratio)).first->second;
    }

    QByteArray FSvg;
    std::map<std::tuple<int, int, int, int>, QPixmap> FRendered;
};

// Each list gains the drawings in IconFiles order, so TIconIndex k picks IconFiles[k].
void FillList(TImageList& list) {
    for (const char* file : IconFiles) list.Add(TResourceModule::SvgIcon(IconPath(file)));
}

}  // namespace

TResourceModule::TResourceModule() {
    FillList(ImageListAppMenuLight);
    FillList(ImageListButtons);
    FillList(ImageListTool);
    // The dialog list takes information, confirm, warning and error in that order.
    for (const char* file : {"dialog_information", "dialog_confirm", "dialog_warning", "dialog_error"})
        ImageListDialogs.Add(SvgIcon(IconPath(file)));
}

QPixmap TResourceModule::RenderSvg(const QString& resourcePath, int size, bool onDark) {
    QByteArray svg = ReadSvg(resourcePath, onDark);
    // A size of zero or less, or an unreadable or invalid SVG, gives a null pixmap. Without a
    // QGuiApplication, ratio 1 is used.
    if (size <= 0 || !QSvgRenderer(svg).isValid()) return QPixmap();
    return SvgPixmap(svg, QSize(size, size), QIcon::Normal, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
}

QIcon TResourceModule::SvgIcon(const QString& resourcePath) {
    QByteArray svg = ReadSvg(resourcePath, false);
    // A readable but invalid SVG still gets an engine, which then draws nothing.
    return svg.isEmpty() ? QIcon() : QIcon(new TSvgIconEngine(std::move(svg)));
}

bool TResourceModule::LoadPicture(const QString& resourceName, QPixmap& picture, int size) const {
    auto it = Pictures().find(resourceName);
    if (it == Pictures().end()) {
        picture = QPixmap();
        return false;
    }
    // The application's pixel ratio is part of the key, so a change of ratio renders again instead
    // of reusing an older, blurrier picture.
    const auto key = std::make_tuple(resourceName, size, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
    auto cached = FPictures.find(key);
    if (cached == FPictures.end())
        cached = FPictures.emplace(key, RenderSvg(IconPath(it->second.File), size, it->second.OnDark)).first;
    picture = cached->second;
    return !picture.isNull();
}

bool TResourceModule::AttachImage(TResourceKind kind, int index, QPixmap& picture) const {
    // Every kind other than rkAppMenuDark takes the light list.
    const TImageList& list = kind == rkAppMenuDark ? ImageListAppMenuDark : ImageListAppMenuLight;
    picture = list.Pixmap(index, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
    return !picture.isNull();
}

QStringList TResourceModule::PictureNames() {
    QStringList names;
    // A std::map iterates by key, so the names come sorted rather than in the table's order.
    for (const auto& [name, picture] : Pictures()) names << name;
    return names;
}
