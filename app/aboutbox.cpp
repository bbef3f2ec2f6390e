/*
 * Turns the about box into the program's message endpoint: FormCreate opens a server under the
 * box's caption and routes each incoming message to empfange. Position messages go straight to
 * infoposition, which moves the map centre and the search mark and asks for one redraw. Command
 * messages go to infobefehl, which either brings the main window forward or runs aktualisiere.
 * aktualisiere runs at most one project refresh at a time, queues requests that arrive during one,
 * and parks them on the single-shot wartezeit_ timer while ProgrammBereit is false. The actual
 * work goes through the std::function actions set in the constructor, each of which does nothing
 * while its window pointer is null.
 */
#include "app/aboutbox.h"

#include "app/hilfeform.h"
#include "app/pelagorform.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenform.h"
#include "mapview/kartenzustand.h"
#include "project/projektform.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTimer>

#include <cmath>

// Category for the message window's warnings and for the logged map centre.
Q_LOGGING_CATEGORY(lcInfofenster, "pelagor.infofenster")

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* parent, bool nachrichtenfenster) : TInfoBox(parent), wartezeit_(new QTimer(this))
{
    wartezeit_->setObjectName("Wartezeit");
    wartezeit_->setSingleShot(true);
    wartezeit_->setInterval(kWarteMs);
    // The pending reload flag is taken and cleared before the call. A program that is still not
    // ready then records it afresh in aktualisiere and starts the timer again.
    connect(wartezeit_, &QTimer::timeout, this, [this] {
        const bool nl = wartetNeuladen_;
        wartetNeuladen_ = false;
        aktualisiere(nl);
    });
    hilfeAktion = [] {
        // F1: the help window (topic 1).
        if (HilfeForm) HilfeForm->ShowHilfe(1);
    };
    vorneAktion = [] {
        if (!PelagorForm) return;
        // Only the minimized bit is cleared: other state bits such as maximized are kept, and the
        // active bit is added.
        PelagorForm->setWindowState((PelagorForm->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        PelagorForm->show();
        PelagorForm->raise();
        PelagorForm->activateWindow();
    };
    aktualisierenAktion = [] {
        if (ProjektForm) ProjektForm->aktualisieren();
    };
    initprojektAktion = [] {
        if (KartenForm) KartenForm->initprojekt();
    };
    neuzeichnenAktion = [] {
        // A redraw asked for before ProgrammBereit is set does nothing.
        if (KartenForm && ProgrammBereit) KartenForm->neuzeichnen();
    };

    if (nachrichtenfenster)
        FormCreate();
}

void TAboutBox::FormCreate()
{
    setWindowTitle(platform::eigenerInfoFensterTitel());
    // The caption is the server's name, so it must be set first. On failure only a warning with
    // the server's reason is logged, and the box still works as a dialog.
    if (!server_.starte(windowTitle(), [this](const platform::InfoNachricht& n) { return empfange(n); }))
        qCWarning(lcInfofenster).noquote() << "Nachrichtenfenster" << windowTitle() << "nicht geöffnet:" << server_.grund();
}

bool TAboutBox::empfange(const platform::InfoNachricht& n)
{
    // A position message is answered with whether infoposition accepted the position.
    if (n.nachricht == platform::WM_INFOPOSITION) return infoposition(n.wParam, n.lParam);
    if (n.nachricht != platform::WM_INFOBEFEHL) return false;
    const int32_t code = n.wParam;
    if (code == platform::INFO_AKTUALISIEREN || code == platform::INFO_NEULADEN) {
        // The sender gets its answer at once; the refresh runs right after.
        QTimer::singleShot(0, this, [this, code] { infobefehl(code); });
        return true;
    }
    infobefehl(code);
    // Of the remaining codes only INFO_VORNE reports itself handled. Unknown codes are passed on,
    // do nothing and give false.
    return code == platform::INFO_VORNE;
}

void TAboutBox::infobefehl(int64_t wParam)
{
    // Only the low 32 bits count: a wParam of 0x100000063 gives 0x63, that is 99.
    const int32_t code = int32_t(uint32_t(uint64_t(wParam) & 0xFFFFFFFFu));
    switch (code) {
    case platform::INFO_VORNE:
        if (vorneAktion) vorneAktion();
        break;
    case platform::INFO_AKTUALISIEREN: aktualisiere(false); break;
    case platform::INFO_NEULADEN: aktualisiere(true); break;
    default: break;
    }
}

// One refresh at a time: a request that arrives while one runs (the import
// lets events through) is remembered and run once more afterwards.
void TAboutBox::aktualisiere(bool neuladen)
{
    // Before the map window has finished its creation (it loads the project
    // itself) and after the quit dialog, a refresh waits.
    if (!ProgrammBereit) {
        // Reload requests are ORed, so a later plain refresh does not drop an earlier reload.
        wartetNeuladen_ = wartetNeuladen_ || neuladen;
        // An active timer is not restarted, so a stream of requests does not keep pushing the
        // retry back.
        if (!wartezeit_->isActive())
            wartezeit_->start();
        return;
    }
    if (laeuft_) {
        nachlauf_ = true;
        nachlaufNeuladen_ = nachlaufNeuladen_ || neuladen;
        return;
    }
    laeuft_ = true;
    // Example: a plain refresh runs and a reload arrives during it; the loop makes a second pass,
    // this time also calling initprojektAktion. The flags are cleared at the top of each pass, so
    // only requests made during that pass cause another.
    bool mitInit = neuladen;
    for (;;) {
        nachlauf_ = false;
        nachlaufNeuladen_ = false;
        if (aktualisierenAktion) aktualisierenAktion();
        if (mitInit && initprojektAktion) initprojektAktion();
        if (!nachlauf_) break;
        mitInit = nachlaufNeuladen_;
    }
    laeuft_ = false;
}

bool TAboutBox::infoposition(int32_t wParam, int32_t lParam)
{
    // Degrees times 1,000,000: a wParam of 53500000 becomes 53.5.
    const double lat = double(wParam) / 1000000.0;
    double lon = double(lParam) / 1000000.0;
    // lon goes through normiereLaenge; its false rejects the message before anything is changed.
    if (!std::isfinite(lat) || lat < -90.0 || lat > 90.0 || !normiereLaenge(lon)) return false;
    Karte.Hochwert = lat;
    Karte.Rechtswert = lon;
    Ebenen.MarkeHochwert = lat;
    Ebenen.MarkeRechtswert = lon;
    qCInfo(lcInfofenster, "map centre %.6f %.6f", lat, lon);
    // The mark is visible only during this one redraw, and later redraws do not show it; the new
    // centre stays.
    Ebenen.MarkeSichtbar = 1;
    if (neuzeichnenAktion) neuzeichnenAktion();
    Ebenen.MarkeSichtbar = 0;
    return true;
}
