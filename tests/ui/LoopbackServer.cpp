/*
 * Gathers the bytes of a connection until the request header is complete, then records the target,
 * writes one reply and closes.
 */
#include "LoopbackServer.h"

#include <QTcpSocket>

namespace torvane::testing {

LoopbackServer::LoopbackServer() {
    // Port 0 lets the system pick a free port, so Host() can name it only after this call.
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections.
        while (QTcpSocket* socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString LoopbackServer::Host() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }

void LoopbackServer::Answer(QTcpSocket* socket) {
    // A header can arrive in pieces, so earlier bytes are kept on the socket between calls.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n"))
        return;  // wait for the whole header
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    const QString target = words.size() > 1 ? QString::fromLatin1(words[1]) : QString();
    if (!target.startsWith(QStringLiteral("/favicon")))
        targets_ << target;

    // The query is dropped for the lookup only: "/dict/?q=a" finds the reply for "/dict/", while
    // targets_ keeps it whole.
    const QString path = target.section(u'?', 0, 0);
    const Reply reply = replies_.value(path, Reply{200, "<html><body>served " + path.toUtf8() + "</body></html>"});
    const QByteArray reason = reply.status == 200 ? "OK" : reply.status == 404 ? "Not Found" : "Gone";
    socket->write("HTTP/1.1 " + QByteArray::number(reply.status) + " " + reason +
                  "\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
                  QByteArray::number(reply.body.size()) + "\r\n\r\n" + reply.body);
    // Closes only after the queued reply is sent.
    socket->disconnectFromHost();
}

}  // namespace torvane::testing
