#include "platform/fensterlage.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform {

QPoint rahmenposition(const QWidget* w)
{
    return w->frameGeometry().topLeft();
}

QPoint rahmenpositionAufBildschirm(QPoint p, int breite, int sichtbar)
{
    const QList<QScreen*> schirme = QGuiApplication::screens();
    if (schirme.isEmpty())
        return p;
    // The screen that holds the corner, else the nearest one.
    QScreen* bester = nullptr;
    long long bestAbstand = -1;
    for (QScreen* s : schirme) {
        const QRect a = s->availableGeometry();
        const int dx = p.x() < a.left() ? a.left() - p.x() : (p.x() > a.right() ? p.x() - a.right() : 0);
        const int dy = p.y() < a.top() ? a.top() - p.y() : (p.y() > a.bottom() ? p.y() - a.bottom() : 0);
        const long long d = 1LL * dx * dx + 1LL * dy * dy;
        if (bestAbstand < 0 || d < bestAbstand) {
            bester = s;
            bestAbstand = d;
        }
    }
    const QRect a = bester->availableGeometry();
    sichtbar = std::max(1, std::min(sichtbar, std::max(1, breite)));
    const int links = a.left() - std::max(0, breite - sichtbar);
    const int rechts = std::max(links, a.right() + 1 - sichtbar);
    // The title bar is about 30 pixels high: its top stays that far above the bottom.
    const int unten = std::max(a.top(), a.bottom() + 1 - 30);
    return {std::clamp(p.x(), links, rechts), std::clamp(p.y(), a.top(), unten)};
}

void setzeRahmenposition(QWidget* w, QPoint rahmen)
{
    const QPoint p = rahmenpositionAufBildschirm(rahmen, w->frameGeometry().width());
    w->move(p);
    if (w->isVisible() && w->frameGeometry().topLeft() != w->geometry().topLeft())
        return; // a shown window with a known frame is moved by its frame
    // Until the window manager has framed the window, Qt places its client
    // area at `p`; once the frame is known the window is moved back so that
    // the frame's corner lies at `p`. A platform without frames ends the
    // watch after two seconds with the window where it is.
    auto* uhr = new QTimer(w);
    auto* zeit = new QElapsedTimer;
    zeit->start();
    uhr->setInterval(25);
    QObject::connect(uhr, &QTimer::timeout, w, [w, p, uhr, zeit] {
        const bool gerahmt = w->isVisible() && w->frameGeometry().topLeft() != w->geometry().topLeft();
        if (gerahmt && w->frameGeometry().topLeft() != p)
            w->move(p);
        if (gerahmt || zeit->elapsed() > 2000) {
            uhr->stop();
            uhr->deleteLater();
            delete zeit;
        }
    });
    uhr->start();
}

} // namespace platform
