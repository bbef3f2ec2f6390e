#pragma once
// A small HTTP server on 127.0.0.1 for the download tests: each request is
// answered by a handler that sees the request line; the answer can be sent
// whole, never (a time-out), or as garbage.
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

class TestServer : public QObject {
public:
    struct Antwort {
        int status = 200;
        QByteArray body;
        bool stumm = false;      // never answer
        QByteArray roh;          // sent as it is instead of an HTTP answer
        qint64 laengeKopf = -1;  // Content-Length to announce (-1: the body's)
    };
    std::function<Antwort(const QByteArray& pfad)> handler;
    QList<QByteArray> anfragen; // request targets in order

    TestServer()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                auto* puffer = new QByteArray;
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, puffer] {
                    *puffer += s->readAll();
                    if (!puffer->contains("\r\n\r\n"))
                        return;
                    const QByteArray zeile = puffer->left(puffer->indexOf("\r\n"));
                    const QList<QByteArray> teile = zeile.split(' ');
                    const QByteArray ziel = teile.size() > 1 ? teile[1] : QByteArray();
                    puffer->clear();
                    anfragen << ziel;
                    const Antwort a = handler ? handler(ziel) : Antwort{404, "nicht da"};
                    if (a.stumm)
                        return;
                    if (!a.roh.isEmpty()) {
                        s->write(a.roh);
                    } else {
                        const qint64 n = a.laengeKopf >= 0 ? a.laengeKopf : a.body.size();
                        s->write("HTTP/1.1 " + QByteArray::number(a.status) + " X\r\nContent-Type: text/plain\r\n"
                                 "Connection: close\r\nContent-Length: " + QByteArray::number(n) + "\r\n\r\n");
                        s->write(a.body);
                    }
                    s->flush();
                    s->disconnectFromHost();
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, [s, puffer] {
                    delete puffer;
                    s->deleteLater();
                });
            }
        });
    }
    quint16 port() const { return server_.serverPort(); }
    QString basis() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

private:
    QTcpServer server_;
};
