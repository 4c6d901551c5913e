#include "LocalFileGuard.h"

#include <QDir>
#include <QFileInfo>

#include "BrowserPage.h"

namespace torvane::ui {
namespace {

// Windows' file names ignore letter case: C:\Torvane\tmp and c:\torvane\TMP are one folder.
#ifdef _WIN32
constexpr Qt::CaseSensitivity kFileNameCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kFileNameCase = Qt::CaseSensitive;
#endif

// The canonical form when the file exists, otherwise the cleaned absolute path: either
// way no "..", and links resolved where there is something to resolve.
QString Resolved(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
}

}  // namespace

LocalFileGuard::LocalFileGuard(const QString& allowedFolder, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent), allowedFolder_(Resolved(allowedFolder)) {}

bool LocalFileGuard::Allows(const QUrl& url) const {
    if (!url.isLocalFile())
        return url.scheme().compare(QStringLiteral("file"), Qt::CaseInsensitive) != 0;
    const QString path = Resolved(url.toLocalFile());
    return path.startsWith(allowedFolder_ + u'/', kFileNameCase);
}

void LocalFileGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
    // A local page may load its own files; it opens no WebSocket to anywhere.
    const bool socketFromLocalPage =
        info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeWebSocket && !BrowserPage::IsWebAddress(info.firstPartyUrl());
    if (socketFromLocalPage || !Allows(info.requestUrl()))
        info.block(true);
}

}  // namespace torvane::ui
