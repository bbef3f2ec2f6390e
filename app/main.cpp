// Pelagor: program entry.
#include "app/aboutbox.h"
#include "app/anmeldung.h"
#include "app/formulare.h"
#include "app/pelagorform.h"
#include "mapview/objektregister.h"
#include "platform/fensterspeicher.h"
#include "platform/grossspeicher.h"
#include "platform/ressourcen.h"
#include "platform/uebersetzung.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLoggingCategory>
#include <QTimer>

#include <sys/resource.h>

namespace {
// Silent unless asked for (QT_LOGGING_RULES="pelagor.start.info=true"):
// then the steps of the start with the milliseconds since main() began.
Q_LOGGING_CATEGORY(lcStart, "pelagor.start", QtWarningMsg)

QElapsedTimer& startUhr()
{
    static QElapsedTimer uhr;
    return uhr;
}

// wall time, the process's processor time (its threads included) and its
// page faults so far
void startSchritt(const char* was)
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    const double cpu = (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
    qCInfo(lcStart, "%6.1f ms %s (processor %.1f ms, %ld page faults)", startUhr().nsecsElapsed() / 1e6, was, cpu,
           r.ru_minflt + r.ru_majflt);
}

// Notes the first paint of the map picture, then goes.
class ErstesBild : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && o->objectName() == QLatin1String("KartenImage")) {
            startSchritt("first map painted");
            deleteLater();
            qApp->removeEventFilter(this);
        }
        return false;
    }
};
} // namespace

int main(int argc, char** argv)
{
    startUhr().start();
    // The German locale before the threads started below: they make locales
    // of the default, which Qt replaces unguarded.
    platform::setzeGebietsschema();
    // The map picture at its largest size and a hit raster are the first
    // large buffers the start fills, then the map files the first view reads
    // (16 MB hold those of a city): their memory is made ready beside the
    // creation of the windows.
    platform::grossspeicherVorbereiten({std::size_t(TrefferrasterBreite) * 4 * TrefferrasterHoehe,
                                        std::size_t(TrefferrasterBreite) * TrefferrasterHoehe * sizeof(uint16_t)},
                                       std::size_t(16) << 20);
    // so is the index of the built-in symbols and pictures
    platform::ressourcenVorbereiten();
    QApplication app(argc, argv);
    if (lcStart().isInfoEnabled()) {
        startSchritt("application");
        app.installEventFilter(new ErstesBild(&app));
    }
    QCoreApplication::setOrganizationName("Halvorix");
    QCoreApplication::setApplicationName("Pelagor");
    platform::ladeQtUebersetzung(app);
    // The subsystems register their layers and services before any window exists.
    app::subsystemeAnmelden();
    // The main window alone ends the program (through its quit dialog).
    app.setQuitOnLastWindowClosed(false);
    // The windows go when the event loop has ended, before the application.
    const std::unique_ptr<app::Formulare> fenster = app::erzeugeFormulare();
    if (!fenster) {
        // A running instance came to the front. The index of the resources
        // may still be in the making: it uses Qt's globals, which go at exit.
        platform::ressourcenVorbereitungAbwarten();
        return 0;
    }
    startSchritt("windows created");
    // The message window's socket goes with the program.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] {
        if (AboutBox) AboutBox->infoServer().stoppe();
    });
    PelagorForm->show();
    platform::fensterspeicherBereitstellen(PelagorForm);
    startSchritt("main window shown");
    // The start is over, the project of the command line imported, when the
    // event loop takes its first turn.
    QTimer::singleShot(0, &app, [] { startSchritt("start finished"); });
    return app.exec();
}
