#pragma once
// The program's pictures: named pictures for menus and screen titles, and the image lists whose icons other
// code picks by number. Every drawing is our own SVG, rendered at the size it is shown so it stays sharp.

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <map>
#include <tuple>

#include "app/appglobals.h"
#include "controls/imagelist.h"

enum TResourceKind { rkAppMenuLight, rkAppMenuDark };

// Icon numbers shared by the light menu list, the button list and the tool list (the same drawing under the
// same number in each, at that list's size).
enum TIconIndex {
    iiHome = 0, iiCalendar = 1, iiEmployee = 2, iiDay = 3, iiMonth = 4, iiEmployees = 5, iiCompany = 6,
    iiSalary = 7, iiDepartment = 8, iiList = 9, iiAdd = 10, iiSearch = 11, iiMore = 12, iiSetting = 13,
    iiEdit = 14, iiRate = 15, iiDelete = 16, iiLeft = 17, iiRight = 18, iiUp = 19, iiDown = 20, iiPrint = 21,
    iiExport = 22, iiClock = 23, iiBreak = 24, iiOverTime = 25, iiTotal = 26, iiScheduled = 27, iiNight = 28,
    iiLocked = 29, iiBackup = 30, iiRestore = 31, iiEditable = 32, iiCopy = 33, iiMoney = 34, iiImport = 35,
    iiCount = 36
};

class TResourceModule {
public:
    TResourceModule();

    TImageList ImageListAppMenuDark{32, 32};  // kept empty
    TImageList ImageListAppMenuLight{32, 32};
    TImageList ImageListButtons{18, 18};
    TImageList ImageListTool{18, 18};
    TImageList ImageListDialogs{96, 96};  // picture k belongs to message kind k

    // The named picture ("MAIN_HOME", "SUB_DAY", ...) at size × size logical pixels. An unknown name clears
    // picture and gives false.
    bool LoadPicture(const QString& resourceName, QPixmap& picture, int size = 32) const;
    // Copies icon index of the dark or light menu list into picture; false (and an empty picture) when the
    // list has no such icon.
    bool AttachImage(TResourceKind kind, int index, QPixmap& picture) const;

    // Every picture name LoadPicture knows.
    static QStringList PictureNames();
    // Renders an SVG resource of the program at size × size logical pixels for the screen's pixel ratio.
    static QPixmap RenderSvg(const QString& resourcePath, int size, bool onDark = false);
    // The SVG resource as an icon that draws itself at any size (as vectors when printed).
    static QIcon SvgIcon(const QString& resourcePath);

private:
    // The named pictures rendered so far, by name, size and pixel ratio: a screen sets its title picture at every
    // refresh.
    mutable std::map<std::tuple<QString, int, qreal>, QPixmap> FPictures;
};
