// torvane_window_bench: what the user waits for. The window runs on a real display (Xvfb
// in scripts/bench-window.sh); a keyword is typed, Enter pressed, and the browser's pixels
// are read back from the display every few milliseconds. Two times per run: from Enter to
// the first frame that differs from the one before (the answer starts to show), and to
// the last change after which nothing moves for kSettle (the answer is drawn). Each run
// starts from the local welcome page; keywords are interleaved over the runs.
//
//   torvane_window_bench APPDIR [RUNS]          the window, and the start-up time
//   torvane_window_bench --floor APPDIR [RUNS]  the same pages in a bare browser view
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QWebEngineView>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "BrowserEngine.h"
#include "Form1.h"
#include "lookup/Lookup.h"
#include "lookup/page/PageTemplates.h"
#include "RightBrowser.h"
#include "UiSettings.h"
#include "WebLookups.h"

namespace {

using namespace torvane;

constexpr qint64 kSettleMs = 700;
constexpr qint64 kTimeoutMs = 20000;

// In this order: "bearing after in" is the first page of some size that the window's fresh
// browser page shows after the long page of `in` was left (the window gives a navigation
// away from a page still loading a page of its own).
const std::vector<std::pair<const char*, std::u16string>> kKeywords = {
    {"bearing", u"bearing"},
    {"hydraulic cylinder", u"hydraulic cylinder"},
    {"轴承", u"轴承"},
    {"er", u"er"},
    {"in", u"in"},
    {"bearing after in", u"bearing"},
    {"nothing found", u"qqxzv"},
};

// A fingerprint of what the widget shows on the display right now, read back from the
// display server: the pixels the user sees.
std::size_t Frame(QWidget* widget) {
    // Read from the whole screen: the browser's GL surface is not in the window's own image.
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    const QImage image = widget->screen()->grabWindow(0, origin.x(), origin.y(), widget->width(), widget->height()).toImage();
    return qHashBits(image.constBits(), static_cast<std::size_t>(image.sizeInBytes()));
}

// Runs the event loop for a few milliseconds, as a waiting user's window would.
void Pump(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Times {
    double firstFrame = -1;
    double settled = -1;
};

// Polls the widget's pixels from now on: when they first differ from `before`, and when
// they last changed before holding still for kSettleMs.
Times WatchFrames(QWidget* widget, std::size_t before, const QElapsedTimer& since) {
    Times times;
    std::size_t last = before;
    qint64 lastChange = -1;
    while (since.elapsed() < kTimeoutMs) {
        Pump(4);
        const std::size_t now = Frame(widget);
        if (now != last) {
            last = now;
            lastChange = since.elapsed();
            if (times.firstFrame < 0)
                times.firstFrame = static_cast<double>(lastChange);
        } else if (lastChange >= 0 && since.elapsed() - lastChange >= kSettleMs) {
            times.settled = static_cast<double>(lastChange);
            break;
        }
    }
    return times;
}

// Waits until the widget's pixels hold still for kSettleMs.
void Settle(QWidget* widget) {
    QElapsedTimer still;
    still.start();
    for (std::size_t last = Frame(widget); still.elapsed() < kSettleMs;) {
        Pump(4);
        if (const std::size_t now = Frame(widget); now != last) {
            last = now;
            still.restart();
        }
    }
}

double Median(std::vector<double> values) {
    values.erase(std::remove(values.begin(), values.end(), -1.0), values.end());
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void PrintTable(const char* title, const std::map<std::string, std::vector<Times>>& runs, const std::map<std::string, std::size_t>& entries) {
    std::printf("%s\n%-20s %8s %6s %14s %14s\n", title, "keyword", "entries", "runs", "first frame ms", "drawn ms");
    for (const auto& [name, _] : kKeywords) {
        std::vector<double> first, drawn;
        for (const Times& t : runs.at(name)) {
            first.push_back(t.firstFrame);
            drawn.push_back(t.settled);
        }
        std::printf("%-20s %8zu %6zu %14.0f %14.0f\n", name, entries.at(name), first.size(), Median(first), Median(drawn));
    }
}

// The result page of each keyword, written by the lookup into a scratch copy of the
// application folder, and the number of entries it lists.
struct Page {
    QUrl url;
    std::size_t entries = 0;
};

std::map<std::string, Page> WritePages(const std::filesystem::path& appDir) {
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "torvane-window-bench";
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    std::filesystem::create_directories(scratch / "data", ec);
    std::filesystem::copy(appDir / "tmp", scratch / "tmp", std::filesystem::copy_options::recursive, ec);
    std::filesystem::copy_file(appDir / "data" / "dict.mdb", scratch / "data" / "dict.mdb", ec);
    std::map<std::string, Page> pages;
    for (const auto& [name, keyword] : kKeywords) {
        ResultList matches;
        RunLocalLookup(keyword, DefaultPageTemplates(), scratch, matches);
        const std::filesystem::path page = scratch / "tmp" / ("page-" + std::to_string(pages.size()) + ".html");
        std::filesystem::rename(scratch / "tmp" / "temp.html", page, ec);
        pages[name] = Page{QUrl::fromLocalFile(QString::fromStdU16String(page.u16string())), matches.EntryCount()};
    }
    return pages;
}

int RunWindow(const std::filesystem::path& appDir, int runs, const QElapsedTimer& processTimer) {
    auto* form = new ui::Form1(appDir);
    form->show();
    // Start-up: the process's start to the welcome page drawn (offline, the local copy).
    const Times startup = WatchFrames(form->RightBrowser, 0, processTimer);
    std::printf("start-up: process start to the first frame of the browser %.0f ms, to the welcome page drawn %.0f ms\n",
                startup.firstFrame, startup.settled);

    const QString welcome = QString::fromStdU16String((appDir / "tmp" / "welcome.html").u16string());
    std::map<std::string, std::vector<Times>> times;
    std::map<std::string, std::size_t> entries;
    for (int run = 0; run < runs; ++run)
        for (const auto& [name, keyword] : kKeywords) {
            form->webLookups()->NavigateTo(welcome);
            Settle(form->RightBrowser);
            form->KeyWord->setText(QString::fromStdU16String(keyword));
            form->KeyWord->setFocus();
            const std::size_t before = Frame(form->RightBrowser);
            QElapsedTimer enter;
            enter.start();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(form->KeyWord, &press);  // the lookup runs inside
            const qint64 lookedUp = enter.elapsed();
            times[name].push_back(WatchFrames(form->RightBrowser, before, enter));
            std::fprintf(stderr, "run %d %s: lookup and page %lld ms, first frame %.0f ms, drawn %.0f ms\n", run + 1, name,
                         static_cast<long long>(lookedUp), times[name].back().firstFrame, times[name].back().settled);
        }
    const std::map<std::string, Page> pages = WritePages(appDir);
    for (const auto& [name, page] : pages)
        entries[name] = page.entries;
    PrintTable("the window: Enter to the answer on screen (medians)", times, entries);
    delete form;
    return 0;
}

// The browser's own floor: a bare view of the window browser's size navigating to the
// very pages the window shows, with nothing of ours around it.
int RunFloor(const std::filesystem::path& appDir, int runs) {
    const std::map<std::string, Page> pages = WritePages(appDir);
    std::map<std::string, std::size_t> entries;
    for (const auto& [name, page] : pages)
        entries[name] = page.entries;
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "torvane-window-bench";
    QWebEngineView view;
    view.resize(801, 476);
    view.show();
    const QUrl welcome = QUrl::fromLocalFile(QString::fromStdU16String((scratch / "tmp" / "welcome.html").u16string()));
    view.load(welcome);
    Settle(&view);
    std::map<std::string, std::vector<Times>> times;
    for (int run = 0; run < runs; ++run)
        for (const auto& [name, keyword] : kKeywords) {
            view.load(welcome);
            Settle(&view);
            const std::size_t before = Frame(&view);
            QElapsedTimer start;
            start.start();
            view.load(pages.at(name).url);
            times[name].push_back(WatchFrames(&view, before, start));
            std::fprintf(stderr, "floor run %d %s: first frame %.0f ms, drawn %.0f ms\n", run + 1, name, times[name].back().firstFrame,
                         times[name].back().settled);
        }
    PrintTable("the floor: a bare browser view loading the same page (medians)", times, entries);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QElapsedTimer processTimer;
    processTimer.start();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    torvane::app::PrepareBrowserEngine();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral(TORVANE_APP_TITLE));
    QApplication::setApplicationVersion(QStringLiteral(TORVANE_VERSION));
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool floor = !args.empty() && args.front() == "--floor";
    if (floor)
        args.erase(args.begin());
    if (args.empty()) {
        std::fprintf(stderr, "usage: torvane_window_bench [--floor] APPDIR [RUNS]\n");
        return 2;
    }
    const std::filesystem::path appDir = std::filesystem::absolute(args[0]);  // as the program's own folder is
    const int runs = args.size() > 1 ? std::max(1, std::stoi(args[1])) : 5;
    return floor ? RunFloor(appDir, runs) : RunWindow(appDir, runs, processTimer);
}
