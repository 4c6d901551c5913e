// torvane: the dictionary's window.
#include <QApplication>
#include <QIcon>

#include "BrowserEngine.h"
#include "lookup/FileReplacement.h"
#include "Form1.h"
#include "UiSettings.h"

int main(int argc, char** argv) {
    torvane::app::PrepareBrowserEngine();
    torvane::InstallWriteSafety();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral(TORVANE_APP_TITLE));
    QApplication::setApplicationVersion(QStringLiteral(TORVANE_VERSION));
    // The menu entry's name, so that the desktop shows the entry's icon and name for the window.
    QGuiApplication::setDesktopFileName(QStringLiteral("torvane"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/app/torvane.png")));

    auto* window = new torvane::ui::Form1(QApplication::applicationDirPath().toStdU16String());
    window->show();
    return QApplication::exec();
}
