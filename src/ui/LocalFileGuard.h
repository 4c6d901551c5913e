#pragma once

#include <QString>
#include <QWebEngineUrlRequestInterceptor>

namespace torvane::ui {

// Lets the browser read local files inside one folder only (the page folder in use):
// a page there draws its own images, but no page reaches any other local file, and a
// page that is not from the web opens no WebSocket.
class LocalFileGuard : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    LocalFileGuard(const QString& allowedFolder, QObject* parent = nullptr);
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

    bool Allows(const QUrl& url) const;

private:
    QString allowedFolder_;  // canonical, without trailing separator
};

}  // namespace torvane::ui
