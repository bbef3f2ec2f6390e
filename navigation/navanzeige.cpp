/*
 * Finds controls by object name across all top-level windows and writes to them through Qt
 * properties, so widgets and actions are handled alike. Each name gets one entry in a static hash.
 * The entry keeps a QPointer to the object it found, so a destroyed object falls out of the cache
 * and is searched for again. A search that finds nothing is not repeated for half a second. The
 * message, hint and sound calls each go through a std::function held in a function-local static,
 * which tests can replace or clear.
 */
#include "navigation/navanzeige.h"
#include "platform/meldungsbox.h"

#include <QScreen>
#include <QWidget>

#include "platform/ressourcen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>
#include <QWidget>

namespace navigation {

namespace {
// A cache entry. `w` becomes null by itself when the object is destroyed; `gesucht` is -1 whenever
// no failed search is waiting out its pause.
struct Eintrag {
    QPointer<QObject> w;
    qint64 gesucht = -1; // time of the last unsuccessful search
};

// Lives until vergissControls clears it. It holds one entry for every name ever asked for,
// including names that were never found.
QHash<QByteArray, Eintrag>& cache()
{
    static QHash<QByteArray, Eintrag> c;
    return c;
}

// A monotonic clock started on first use; only differences between its readings matter.
QElapsedTimer& uhr()
{
    static QElapsedTimer t;
    if (!t.isValid())
        t.start();
    return t;
}
} // namespace

QObject* objekt(const char* objectName)
{
    // Without a QApplication there are no widgets, so the cache is left untouched.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    // operator[] creates an empty entry the first time a name is asked for.
    Eintrag& e = cache()[QByteArray(objectName)];
    if (e.w)
        return e.w;
    // A search walks every window: repeat an unsuccessful one at most every 0.5 s.
    const qint64 jetzt = uhr().elapsed();
    // Example: a search fails at 1000 ms. A call at 1300 ms returns null without searching, and a
    // call at 1500 ms searches again.
    if (e.gesucht >= 0 && jetzt - e.gesucht < 500)
        return nullptr;
    const QString name = QString::fromLatin1(objectName);
    // Each top-level window is checked itself first, then its descendants (findChild searches
    // recursively by default). The first window in topLevelWidgets order that matches wins.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == name) {
            e.w = top;
            break;
        }
        if (QObject* w = top->findChild<QObject*>(name)) {
            e.w = w;
            break;
        }
    }
    // A hit resets the mark to -1, so if the object is destroyed later, the next call searches at
    // once.
    e.gesucht = e.w ? -1 : jetzt;
    return e.w;
}

void vergissControls()
{
    cache().clear();
}

// Actions and other non-widgets give null here, although objekt finds them.
QWidget* control(const char* objectName)
{
    return qobject_cast<QWidget*>(objekt(objectName));
}

bool istSichtbar(const char* objectName)
{
    QWidget* w = control(objectName);
    return w && w->isVisible();
}

void setzeText(const char* objectName, const QString& text)
{
    if (QObject* w = objekt(objectName))
        w->setProperty("text", text);
}

QString leseText(const char* objectName)
{
    QObject* w = objekt(objectName);
    return w ? w->property("text").toString() : QString();
}

void setzeSchriftfarbe(const char* objectName, platform::TColor farbe)
{
    if (QWidget* w = control(objectName)) {
        QPalette p = w->palette();
        const QColor c = platform::toQColor(farbe);
        // All three roles are set so that labels, edits and buttons all show the colour.
        p.setColor(QPalette::WindowText, c);
        p.setColor(QPalette::Text, c);
        p.setColor(QPalette::ButtonText, c);
        w->setPalette(p);
    }
}

void nichtUeberdecken(const char* beweglich, const char* fest)
{
    QWidget* b = control(beweglich);
    QWidget* f = control(fest);
    if (!b || !f || !b->isVisible() || !f->isVisible())
        return;
    // For a top-level window, frameGeometry includes the title bar and border.
    const QRect fr = f->frameGeometry();
    QRect br = b->frameGeometry();
    if (!fr.intersects(br))
        return;
    const QScreen* schirm = f->screen();
    const QRect flaeche = schirm ? schirm->availableGeometry() : QRect(0, 0, 1920, 1080);
    // Leaves an 8 px gap. QRect::right() is left+width-1, so with a frame at left 100 and width
    // 200, right() is 299, the candidate x is 308, and pixels 300 to 307 stay free.
    const QPoint kandidaten[] = {
        {fr.left() - br.width() - 8, fr.top()},
        {fr.right() + 9, fr.top()},
        {fr.left(), fr.top() - br.height() - 8},
        {fr.left(), fr.bottom() + 9},
    };
    // The first candidate that lies wholly inside the available area is taken; if none fits, the
    // window stays where it is.
    for (const QPoint& p : kandidaten) {
        const QRect r(p, br.size());
        if (flaeche.contains(r)) {
            // move() places the frame of a shown top-level window.
            b->move(p);
            return;
        }
    }
}

void zeige(const char* objectName, bool sichtbar)
{
    if (QObject* w = objekt(objectName))
        w->setProperty("visible", sichtbar);
}

void aktiviere(const char* objectName, bool an)
{
    if (QObject* w = objekt(objectName))
        w->setProperty("enabled", an);
}


Meldung& meldungsfunktion()
{
    // The default blocks in exec() until the box is closed.
    static Meldung m = [](const QString& text) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        platform::Meldungsbox box(text, QCoreApplication::applicationName());
        box.setObjectName("Meldung");
        box.exec();
    };
    return m;
}

void meldung(const QString& text)
{
    // A hook cleared to an empty function is skipped rather than called.
    if (meldungsfunktion())
        meldungsfunktion()(text);
}

Meldung& hinweisfunktion()
{
    static Meldung m = [](const QString& text) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        // Kept between calls. WA_DeleteOnClose deletes the box when it is closed, the QPointer
        // then reads null, and the next call builds a new box.
        static QPointer<QMessageBox> box;
        if (box && box->isVisible())
            return; // one at a time: the standing box says it already
        if (!box) {
            // above the program's windows, without holding them
            box = new platform::Meldungsbox(text, QCoreApplication::applicationName());
            box->setObjectName("Hinweismeldung");
            box->setWindowModality(Qt::NonModal);
            box->setAttribute(Qt::WA_DeleteOnClose);
        }
        // A box that exists but is hidden is reused with the new text.
        box->setText(text);
        platform::zeigeGemalt(box);
    };
    return m;
}

void meldungOhneWarten(const QString& text)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // The queued lambda runs once control is back in the event loop. It reads hinweisfunktion only
    // then, so a replacement made in between is the one that is used.
    QMetaObject::invokeMethod(
        app,
        [text] {
            if (hinweisfunktion())
                hinweisfunktion()(text);
        },
        Qt::QueuedConnection);
}

Signalton& signaltonfunktion()
{
    static Signalton s = [] {
        // Created once and parented to the application object, so it is deleted along with it.
        static QSoundEffect* effekt = nullptr;
        if (!effekt) {
            effekt = new QSoundEffect(QCoreApplication::instance());
            const QString pfad = platform::ressourcenPfad("sounds/alarm.wav"); // ":/sounds/alarm.wav"
            if (!pfad.isEmpty())
                effekt->setSource(QUrl("qrc" + pfad));
        }
        // Null means no source was set (the resource path was empty); Error means loading failed.
        // In either case the desktop beep is used instead.
        if (effekt->status() == QSoundEffect::Error || effekt->status() == QSoundEffect::Null)
            QApplication::beep();
        else
            effekt->play();
    };
    return s;
}

void signalton()
{
    if (signaltonfunktion())
        signaltonfunktion()();
}

} // namespace navigation
