#pragma once

#include <functional>

#include <QWebEngineView>

class QWebEngineLoadingInfo;
class QWebEngineProfile;

namespace torvane::ui {

class BrowserPage;

// The embedded browser of the main window: Navigate to a typed address or a local
// path, DocumentComplete when a document has loaded, and the body text of the document
// shown. A load that fails (no connection, unknown host, HTTP 404 or 410...) is
// answered with a page of our own that says "无法找到该页", the address and the reason.
class RightBrowser : public QWebEngineView {
    Q_OBJECT
public:
    // Local files are readable inside pageFolder only.
    RightBrowser(const QString& pageFolder, QWidget* parent = nullptr);

    // An absolute local path, or an address as a user would type it: raw spaces,
    // non-ASCII, '&' and '#' are taken the way a browser's address bar takes them.
    void Navigate(const QString& target);
    static QUrl AddressOf(const QString& target);

    // Asks for the text of the current top-level document's body; the answer arrives
    // later, with the number of the load it was read from (see LoadSerial).
    void ReadBodyText(std::function<void(const QString& text, quint64 loadSerial)> done);

    // Counts the navigations started in this browser (by Navigate or by the page), so
    // an answer can tell whether it is still about the document on screen.
    quint64 LoadSerial() const { return loadSerial_; }

    // What is done with the address of a page's request for a new window; by default
    // a web address goes to the user's default browser, anything else is dropped.
    void SetNewWindowHandler(std::function<void(const QUrl&)> handler) { newWindowHandler_ = std::move(handler); }

    static QString ErrorPageHtml(const QUrl& address, const QString& reason);

signals:
    void DocumentComplete();

private:
    // A new page with our settings, guard and connections, in place of the current one.
    void InstallNewPage();
    void OnLoadingChanged(const QWebEngineLoadingInfo& info);
    static bool ShowsOwnErrorPage(const QWebEngineLoadingInfo& info);

    QString pageFolder_;
    BrowserPage* page_ = nullptr;
    bool loading_ = false;  // the page's last navigation has not ended yet
    quint64 loadSerial_ = 0;
    std::function<void(const QUrl&)> newWindowHandler_;
};

}  // namespace torvane::ui
