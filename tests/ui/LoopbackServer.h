#pragma once

#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <QTcpServer>

namespace torvane::testing {

// A small HTTP server on 127.0.0.1 for the browser tests. It records the request target
// of every GET and answers from a table of paths; an unknown path gets a plain 200 page.
class LoopbackServer : public QTcpServer {
    Q_OBJECT
public:
    struct Reply {
        int status = 200;
        QByteArray body;
    };

    LoopbackServer();
    QString Host() const;  // "http://127.0.0.1:PORT"

    void SetReply(const QString& path, Reply reply) { replies_[path] = std::move(reply); }
    const QStringList& Targets() const { return targets_; }
    void ClearTargets() { targets_.clear(); }

private:
    void Answer(class QTcpSocket* socket);

    QMap<QString, Reply> replies_;
    QStringList targets_;
};

}  // namespace torvane::testing
