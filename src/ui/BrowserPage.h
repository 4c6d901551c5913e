#pragma once

#include <QWebEnginePage>

namespace torvane::ui {

// The page inside RightBrowser. It keeps what a page can make the program do to two
// things: a navigation inside the browser (web, local file, data and blank pages only)
// and, for a request to open a new window, handing a web address to the user's default
// browser. Script runs only in pages from the web.
class BrowserPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit BrowserPage(QWebEngineProfile* profile, QObject* parent = nullptr);

    static bool IsBrowsable(const QUrl& url);
    // An http or https address: a page from the web. Script runs in those only; local,
    // data and blank pages have none.
    static bool IsWebAddress(const QUrl& url);

signals:
    // A page asked for a new window with this address; RightBrowser decides what to do.
    void newWindowRequested(const QUrl& url);
    // A navigation of the top-level document is about to start (asked for by the program
    // or by the page), before the engine reports anything of it.
    void mainFrameNavigationAccepted();

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
};

}  // namespace torvane::ui
