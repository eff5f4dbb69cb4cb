#include "app/resourcemodule.h"

#include <array>
#include <map>

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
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

struct TPicture {
    const char* File;
    bool OnDark;  // shown on the main menu's dark background
};

// Named pictures: the main menu's (on the dark menu), the sub-menus' and screen titles', and the dialogs'.
const std::map<QString, TPicture>& Pictures() {
    static const std::map<QString, TPicture> pictures{
        {"MAIN_MENU", {"menu", true}},         {"MAIN_HOME", {"home", true}},
        {"MAIN_CALENDAR", {"calendar", true}}, {"MAIN_TIME", {"timecard", true}},
        {"MAIN_EMPLOYEE", {"person", true}},   {"MAIN_DAY", {"day", true}},
        {"MAIN_MONTH", {"month", true}},       {"MAIN_SALARY_EMPLOYEE", {"salary_employee", true}},
        {"MAIN_SALARY", {"salary", true}},     {"MAIN_DATA", {"database", true}},
        {"MAIN_PRINT", {"printer", true}},     {"MAIN_SETTING", {"gear", true}},
        {"MAIN_EXIT", {"exit", true}},         {"MAIN_EXPORT", {"export", true}},
        {"MAIN_DOWNLOAD", {"download", true}}, {"SUB_HOME", {"home", false}},
        {"SUB_COMPANY", {"building", false}},  {"SUB_DEPARTMENT", {"orgchart", false}},
        {"SUB_EMPLOYEES", {"people", false}},  {"SUB_EMPLOYEE", {"person", false}},
        {"SUB_SALARYITEM", {"tag", false}},    {"SUB_SALARY", {"salary", false}},
        {"SUB_CALENDAR", {"calendar", false}}, {"SUB_DAY", {"day", false}},
        {"SUB_MONTH", {"month", false}},       {"SUB_SETTING", {"gear", false}},
        {"LOGO", {"logo", false}},             {"DIALOG_INFORMATION", {"dialog_information", false}},
        {"DIALOG_CONFIRM", {"dialog_confirm", false}}, {"DIALOG_WARNING", {"dialog_warning", false}},
        {"DIALOG_ERROR", {"dialog_error", false}},
    };
    return pictures;
}

QString IconPath(const char* file) { return QStringLiteral(":/icons/%1.svg").arg(QLatin1String(file)); }

TResourceModule* GModule = nullptr;

void FillList(TImageList& list, bool onDark = false) {
    for (const char* file : IconFiles) list.Add(TResourceModule::RenderSvg(IconPath(file), list.Width(), onDark));
}

}  // namespace

QPixmap TImageList::Pixmap(int index) const {
    return index >= 0 && index < FImages.size() ? FImages[index] : QPixmap();
}

void TImageList::Draw(QPainter& painter, int x, int y, int index, bool enabled) const {
    QPixmap image = Pixmap(index);
    if (image.isNull()) return;
    if (!enabled) image = QIcon(image).pixmap(QSize(FWidth, FHeight), image.devicePixelRatio(), QIcon::Disabled);
    painter.drawPixmap(QRect(x, y, FWidth, FHeight), image);
}

TResourceModule::TResourceModule() {
    FillList(ImageListAppMenuLight);
    FillList(ImageListButtons);
    FillList(ImageListTool);
    for (const char* file : {"dialog_information", "dialog_confirm", "dialog_warning", "dialog_error"})
        ImageListDialogs.Add(RenderSvg(IconPath(file), ImageListDialogs.Width()));
}

QPixmap TResourceModule::RenderSvg(const QString& resourcePath, int size, bool onDark) {
    QFile file(resourcePath);
    if (size <= 0 || !file.open(QIODevice::ReadOnly)) return QPixmap();
    QByteArray svg = file.readAll();
    if (onDark) svg.replace(Ink, InkOnDark).replace(Accent, AccentOnDark);
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) return QPixmap();
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
    return pixmap;
}

bool TResourceModule::LoadPicture(const QString& resourceName, QPixmap& picture, int size) const {
    auto it = Pictures().find(resourceName);
    picture = it == Pictures().end() ? QPixmap() : RenderSvg(IconPath(it->second.File), size, it->second.OnDark);
    return !picture.isNull();
}

bool TResourceModule::AttachImage(TResourceKind kind, int index, QPixmap& picture) const {
    picture = (kind == rkAppMenuDark ? ImageListAppMenuDark : ImageListAppMenuLight).Pixmap(index);
    return !picture.isNull();
}

QStringList TResourceModule::PictureNames() {
    QStringList names;
    for (const auto& [name, picture] : Pictures()) names << name;
    return names;
}

TResourceModule* ResourceModule() { return GModule; }
void SetResourceModule(TResourceModule* module) { GModule = module; }
