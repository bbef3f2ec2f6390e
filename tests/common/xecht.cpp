#include "tests/common/xecht.h"
#include "tests/common/testutil.h"

#include "tests/common/ereignisse.h"
#include "tests/common/testutil.h"

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QThread>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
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

// The X window of a widget's window as it is on the screen now: a window
// that the platform made anew (a dialog given the stay-on-top flag as it
// showed) has a new id that only its QWindow knows.
static WId fensterId(const QWidget* w)
{
    const QWidget* f = w->window();
    return f->windowHandle() ? f->windowHandle()->winId() : f->winId();
}

bool liegtUeber(const QWidget* oben, const QWidget* unten)
{
    const QList<WId> s = stapelung();
    const qsizetype o = s.indexOf(fensterId(oben));
    const qsizetype u = s.indexOf(fensterId(unten));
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

namespace {

// A connection of the test's own to the X server, beside the program's.
struct XVerbindung {
    xcb_connection_t* c = nullptr;
    xcb_window_t wurzel = 0;
    xcb_window_t probe = 0; // never mapped: the window manager only answers for it
    xcb_atom_t rahmenAnfrage = 0, rahmen = 0, abgleich = 0;

    XVerbindung()
    {
        int nr = 0;
        c = xcb_connect(nullptr, &nr);
        if (xcb_connection_has_error(c))
            return;
        const xcb_setup_t* setup = xcb_get_setup(c);
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
        for (int i = 0; i < nr; ++i)
            xcb_screen_next(&it);
        wurzel = it.data->root;
        probe = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, wurzel, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          it.data->root_visual, 0, nullptr);
        rahmenAnfrage = atom("_NET_REQUEST_FRAME_EXTENTS");
        rahmen = atom("_NET_FRAME_EXTENTS");
        abgleich = atom("PELAGOR_TEST_ABGLEICH");
        xcb_flush(c);
    }
    bool gut() const { return c && !xcb_connection_has_error(c) && probe; }

    xcb_atom_t atom(const char* name)
    {
        auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : 0;
        std::free(r);
        return a;
    }

    bool hatRahmen()
    {
        auto* r = xcb_get_property_reply(
            c, xcb_get_property(c, 0, probe, rahmen, XCB_ATOM_CARDINAL, 0, 4), nullptr);
        const bool da = r && r->type == XCB_ATOM_CARDINAL && xcb_get_property_value_length(r) > 0;
        std::free(r);
        return da;
    }

    // A client message of 32-bit data to `fenster`, its data still 0.
    static xcb_client_message_event_t nachricht(xcb_window_t fenster, xcb_atom_t art)
    {
        xcb_client_message_event_t e;
        std::memset(&e, 0, sizeof e);
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = fenster;
        e.type = art;
        return e;
    }

    // The window manager answers _NET_REQUEST_FRAME_EXTENTS by setting the
    // property on the window; it reads its events in the order the server
    // made them, so once the answer is there, all before it is handled.
    bool fensterverwalterAbgleich()
    {
        xcb_delete_property(c, probe, rahmen);
        const xcb_client_message_event_t e = nachricht(probe, rahmenAnfrage);
        xcb_send_event(c, 0, wurzel, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&e));
        xcb_flush(c);
        QElapsedTimer t;
        t.start();
        while (!hatRahmen()) {
            if (t.elapsed() > testutil::kProzessGrenze)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(2);
        }
        return true;
    }

    void sendeAnProgramm(xcb_window_t ziel, uint32_t nummer)
    {
        xcb_client_message_event_t e = nachricht(ziel, abgleich);
        e.data.data32[0] = nummer;
        xcb_send_event(c, 0, ziel, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
        xcb_flush(c);
    }
};

// Notes the test's messages as the program handles its X events, in the
// order the server sent them.
struct AbgleichFilter : QAbstractNativeEventFilter {
    xcb_atom_t atom = 0;
    uint32_t gesehen = 0;
    bool nativeEventFilter(const QByteArray& art, void* nachricht, qintptr*) override
    {
        if (art != "xcb_generic_event_t")
            return false;
        auto* e = static_cast<xcb_generic_event_t*>(nachricht);
        if ((e->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
        if (m->type != atom)
            return false;
        gesehen = m->data.data32[0];
        return true;
    }
};

} // namespace

bool xAbgleich()
{
    static XVerbindung x;
    static AbgleichFilter* filter = [] {
        auto* f = new AbgleichFilter;
        f->atom = x.abgleich;
        QCoreApplication::instance()->installNativeEventFilter(f);
        return f;
    }();
    // a window of the program that never shows, to send the program a message
    static QWindow* empfaenger = [] {
        auto* w = new QWindow;
        w->create();
        return w;
    }();
    static uint32_t nummer = 0;
    if (!x.gut())
        return false;
    if (!x.fensterverwalterAbgleich())
        return false;
    // what the window manager did reached the program before this message
    const uint32_t n = ++nummer;
    x.sendeAnProgramm(static_cast<xcb_window_t>(empfaenger->winId()), n);
    QElapsedTimer t;
    t.start();
    while (filter->gesehen != n) {
        if (t.elapsed() > testutil::kProzessGrenze)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // what the program asks for in answer goes out at its next turns
    ereignisrunden();
    return x.fensterverwalterAbgleich();
}

bool xWarte(const std::function<bool()>& bedingung, int ms)
{
    return QTest::qWaitFor(bedingung, ms);
}

} // namespace testutil
