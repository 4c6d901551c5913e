#include "RightBrowser.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QPointer>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>

#include "BrowserPage.h"
#include "LocalFileGuard.h"

namespace torvane::ui {
namespace {

QString ReasonOf(const QWebEngineLoadingInfo& info) {
    if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain)
        return QStringLiteral("服务器回答 HTTP %1").arg(info.errorCode());
    const QString text = info.errorString().isEmpty() ? QStringLiteral("未知错误") : info.errorString();
    return QStringLiteral("%1（错误 %2）").arg(text).arg(info.errorCode());
}

// One profile for the process, kept in memory only (no cookies or cache on disk). It
// belongs to the application object, so it outlives every page.
QWebEngineProfile* SharedProfile() {
    static QWebEngineProfile* profile = new QWebEngineProfile(QCoreApplication::instance());
    return profile;
}

}  // namespace

RightBrowser::RightBrowser(const QString& pageFolder, QWidget* parent) : QWebEngineView(parent), pageFolder_(pageFolder) {
    newWindowHandler_ = [](const QUrl& url) {
        if (BrowserPage::IsWebAddress(url))
            QDesktopServices::openUrl(url);
    };
    InstallNewPage();
}

void RightBrowser::InstallNewPage() {
    BrowserPage* old = page_;
    page_ = new BrowserPage(SharedProfile(), this);
    // Local pages (the result page, the welcome page) draw their own images; the guard
    // keeps them from every other local file, and script in them cannot reach the web.
    page_->setUrlRequestInterceptor(new LocalFileGuard(pageFolder_, page_));
    QWebEngineSettings* settings = page_->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    connect(page_, &BrowserPage::newWindowRequested, this, [this](const QUrl& url) { newWindowHandler_(url); });
    // Counted when a navigation is accepted, in order with everything else on this thread;
    // the engine's own start reports can come later than the completion they precede.
    connect(page_, &BrowserPage::mainFrameNavigationAccepted, this, [this] { ++loadSerial_; });
    connect(page_, &QWebEnginePage::loadingChanged, this, &RightBrowser::OnLoadingChanged);
    setPage(page_);
    loading_ = false;
    if (old) {
        // Whatever the old page still reports is about a document no longer shown.
        old->disconnect(this);
        old->deleteLater();
    }
}

QUrl RightBrowser::AddressOf(const QString& target) {
    if (QDir::isAbsolutePath(target))
        return QUrl::fromLocalFile(target);
    return QUrl(target, QUrl::TolerantMode);
}

void RightBrowser::Navigate(const QString& target) {
    // Counted now, not when the engine reports the start: an answer about the page on
    // screen that arrives after this call is about a page already being replaced.
    ++loadSerial_;
    // A long result page keeps its renderer busy for seconds after its first screen is
    // drawn, and a navigation of the same page would wait for it; a fresh page has a
    // renderer of its own, and the busy one goes with the old page.
    if (loading_)
        InstallNewPage();
    page_->load(AddressOf(target));
}

bool RightBrowser::ShowsOwnErrorPage(const QWebEngineLoadingInfo& info) {
    if (info.errorDomain() != QWebEngineLoadingInfo::HttpStatusCodeDomain)
        return true;  // no connection, unknown host, refused, timed out...
    // Other HTTP errors come with the server's own page, which is shown as it is.
    return info.errorCode() == 404 || info.errorCode() == 410;
}

void RightBrowser::OnLoadingChanged(const QWebEngineLoadingInfo& info) {
    loading_ = info.status() == QWebEngineLoadingInfo::LoadStartedStatus;
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
    case QWebEngineLoadingInfo::LoadStoppedStatus:  // replaced by a newer navigation, which completes instead
        return;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        if (ShowsOwnErrorPage(info)) {
            // In place of the failed page, our own; its completion is this navigation's.
            page_->setHtml(ErrorPageHtml(info.url(), ReasonOf(info)), QUrl(QStringLiteral("about:blank")));
            return;
        }
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        break;
    }
    emit DocumentComplete();
}

void RightBrowser::ReadBodyText(std::function<void(const QString&, quint64)> done) {
    const quint64 serial = loadSerial_;
    // Read in a world of our own, where the page's scripts cannot change what we see.
    // A page torn down before it answers gives no answer at all.
    page_->runJavaScript(QStringLiteral("document.body ? document.body.innerText : ''"), QWebEngineScript::ApplicationWorld,
                         [self = QPointer<RightBrowser>(this), done = std::move(done), serial](const QVariant& result) {
                             if (self && result.isValid())
                                 done(result.toString(), serial);
                         });
}

QString RightBrowser::ErrorPageHtml(const QUrl& address, const QString& reason) {
    const QString shown = address.toDisplayString().toHtmlEscaped();
    return QStringLiteral(
               "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>无法找到该页</title>"
               "<style>body{font-family:sans-serif;background:#EAFFE8;color:#333;margin:40px;}"
               "h1{font-size:20px;}p{font-size:14px;}</style></head><body>"
               "<h1>无法找到该页</h1><p>地址：%1</p><p>原因：%2</p>"
               "<p>请检查网络连接和地址，或稍后再试。</p></body></html>")
        .arg(shown, reason.toHtmlEscaped());
}

}  // namespace torvane::ui
