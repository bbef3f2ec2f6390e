#include "tests/common/xecht.h"
#include "tests/common/testutil.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace testutil {

bool echtesX()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

static QString ausgabe(const QString& programm, const QStringList& argumente, int* status = nullptr)
{
    QProcess p;
    p.start(programm, argumente);
    if (!p.waitForStarted(kProzessGrenze) || !p.waitForFinished(kProzessGrenze)) {
        if (status)
            *status = -1;
        return {};
    }
    if (status)
        *status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

QList<WId> stapelung()
{
    // "_NET_CLIENT_LIST_STACKING(WINDOW): window id # 0x..., 0x..."
    const QString s = ausgabe(QStringLiteral("xprop"),
        {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    QList<WId> ids;
    static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto it = hex.globalMatch(s); it.hasNext();)
        ids.append(static_cast<WId>(it.next().captured().toULongLong(nullptr, 16)));
    return ids;
}

bool liegtUeber(const QWidget* oben, const QWidget* unten)
{
    const QList<WId> s = stapelung();
    const qsizetype o = s.indexOf(oben->window()->winId());
    const qsizetype u = s.indexOf(unten->window()->winId());
    return o >= 0 && u >= 0 && o > u;
}

int xdotool(const QStringList& argumente)
{
    int status = -1;
    ausgabe(QStringLiteral("xdotool"), argumente, &status);
    return status;
}

void xTasten(const QStringList& tasten)
{
    for (const QString& t : tasten) {
        xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), t});
        QTest::qWait(50);
    }
}

void xTippen(const QString& text)
{
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
    QTest::qWait(50);
}

void xKlick(const QWidget* w, QPoint wo)
{
    const QPoint g = w->mapToGlobal(wo);
    xdotool({QStringLiteral("mousemove"), QString::number(g.x()), QString::number(g.y())});
    QTest::qWait(30);
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    QTest::qWait(50);
}

void xKlick(const QWidget* w)
{
    xKlick(w, w->rect().center());
}

WId xFokusfenster()
{
    const QString s = ausgabe(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")});
    return static_cast<WId>(s.trimmed().toULongLong());
}

bool xWarte(const std::function<bool()>& bedingung, int ms)
{
    return QTest::qWaitFor(bedingung, ms);
}

} // namespace testutil
