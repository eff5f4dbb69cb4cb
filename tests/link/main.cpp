// The link tests run inside one application object (the client's requests and the substitute service share its
// event loop; the dialog tests need widgets), on the offscreen platform unless told otherwise.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>

#include "app/appglobals.h"
#include "app/resourcemodule.h"

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Orvane");
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK JP"), 9));
    TResourceModule resources;
    SetResourceModule(&resources);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
