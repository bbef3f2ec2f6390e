// PelagorGerfa: the world-file editor.
#include "gerfa/gerfaform.h"
#include "platform/infobox.h"

#include <QApplication>
#include "platform/uebersetzung.h"

int main(int argc, char** argv)
{
    platform::setzeGebietsschema();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Halvorix");
    QCoreApplication::setApplicationName("Pelagor");
    platform::ladeQtUebersetzung(app);
    GerfaForm = new TGerfaForm;
    // The information dialog alone: the message window belongs to Pelagor.
    gerfa::AboutBox = new TInfoBox;
    GerfaForm->show();
    const int rc = app.exec();
    delete gerfa::AboutBox;
    delete GerfaForm;
    return rc;
}
