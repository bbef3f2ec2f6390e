// Pelagor: program entry.
#include "app/pelagorform.h"
#include "mapview/kartenform.h"
#include "navigation/anmeldung.h"
#include "platform/ordner.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Halvorix");
    QCoreApplication::setApplicationName("Pelagor");
    platform::initOrdner();
    navigation::anmelden();
    PelagorForm = new TPelagorForm;
    KartenForm = new TKartenForm;
    PelagorForm->setCentralWidget(KartenForm);
    PelagorForm->showMaximized();
    return app.exec();
}
