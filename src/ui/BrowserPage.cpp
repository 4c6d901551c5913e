#include "BrowserPage.h"

#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace torvane::ui {
namespace {

// Stands in for the window a page asked for: takes the first address it is sent to,
// reports it and goes away, without loading anything.
class NewWindowCatcher : public QWebEnginePage {
public:
    NewWindowCatcher(QWebEngineProfile* profile, BrowserPage* opener) : QWebEnginePage(profile, opener), opener_(opener) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        if (!reported_) {
            reported_ = true;
            emit opener_->newWindowRequested(url);
            deleteLater();
        }
        return false;
    }

private:
    BrowserPage* opener_;
    bool reported_ = false;
};

}  // namespace

BrowserPage::BrowserPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

bool BrowserPage::IsBrowsable(const QUrl& url) {
    static const QStringList schemes = {"http", "https", "file", "data", "about"};
    return schemes.contains(url.scheme().toLower());
}

bool BrowserPage::IsWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == "http" || scheme == "https";
}

bool BrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    if (!IsBrowsable(url))
        return false;
    if (isMainFrame) {
        // Our own pages need no script: what the result page's script does, only the old
        // browser control did. Without it a dictionary entry, whatever it holds, can open
        // no connection (WebSocket, WebRTC) from a page that may read local files.
        settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, IsWebAddress(url));
        emit mainFrameNavigationAccepted();
    }
    return true;
}

QWebEnginePage* BrowserPage::createWindow(WebWindowType) { return new NewWindowCatcher(profile(), this); }

}  // namespace torvane::ui
