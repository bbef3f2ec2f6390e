// Pelagor: program entry.
#include "app/aboutbox.h"
#include "app/formulare.h"
#include "app/pelagorform.h"
#include "editors/anmeldung.h"
#include "mapview/ebene_anmeldung.h"
#include "navigation/anmeldung.h"
#include "project/ebene_anmeldung.h"
#include "platform/uebersetzung.h"
#include "project/importfoto.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Halvorix");
    QCoreApplication::setApplicationName("Pelagor");
    platform::ladeQtUebersetzung(app);
    // The subsystems hand their services to the map window before any window exists.
    navigation::anmelden();
    mapview::ebenenAnmelden();
    project::ebenenAnmelden();
    editors::anmelden();
    project::fotodiensteAnmelden();
    // The main window alone ends the program (through its quit dialog).
    app.setQuitOnLastWindowClosed(false);
    if (!app::erzeugeFormulare()) return 0; // a running instance came to the front
    // The message window's socket goes with the program.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] {
        if (AboutBox) AboutBox->infoServer().stoppe();
    });
    PelagorForm->show();
    return app.exec();
}
