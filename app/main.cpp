// Pelagor: program entry.
#include "app/aboutbox.h"
#include "app/anmeldung.h"
#include "app/formulare.h"
#include "app/pelagorform.h"
#include "platform/uebersetzung.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTimer>

namespace {
// Silent unless asked for (QT_LOGGING_RULES="pelagor.start.info=true").
Q_LOGGING_CATEGORY(lcStart, "pelagor.start", QtWarningMsg)
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Halvorix");
    QCoreApplication::setApplicationName("Pelagor");
    platform::ladeQtUebersetzung(app);
    // The subsystems register their layers and services before any window exists.
    app::subsystemeAnmelden();
    // The main window alone ends the program (through its quit dialog).
    app.setQuitOnLastWindowClosed(false);
    // The windows go when the event loop has ended, before the application.
    const std::unique_ptr<app::Formulare> fenster = app::erzeugeFormulare();
    if (!fenster) return 0; // a running instance came to the front
    // The message window's socket goes with the program.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] {
        if (AboutBox) AboutBox->infoServer().stoppe();
    });
    PelagorForm->show();
    // The start is over, the project of the command line imported, when the
    // event loop takes its first turn.
    QTimer::singleShot(0, &app, [] { qCInfo(lcStart, "start finished"); });
    return app.exec();
}
