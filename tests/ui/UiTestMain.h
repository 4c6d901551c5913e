#pragma once

#include <QApplication>
#include <QtTest>

#include "BrowserEngine.h"
#include "UiSettings.h"

// main() of a window test: the browser engine prepared as the program does it, the
// application object named as the program names it.
#define TORVANE_UI_TEST_MAIN(TestClass)                                     \
    int main(int argc, char** argv) {                                       \
        torvane::app::PrepareBrowserEngine();                               \
        QApplication application(argc, argv);                               \
        QApplication::setApplicationName(QStringLiteral(TORVANE_APP_TITLE)); \
        QApplication::setApplicationVersion(QStringLiteral(TORVANE_VERSION)); \
        QApplication::setQuitOnLastWindowClosed(false);                     \
        TestClass test;                                                     \
        return QTest::qExec(&test, argc, argv);                             \
    }
