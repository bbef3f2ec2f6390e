// PelagorGerfa: the world-file editor.
#include "app/aboutbox.h"
#include "gerfa/gerfaform.h"

#include <QApplication>
#include "platform/uebersetzung.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Halvorix");
    QCoreApplication::setApplicationName("Pelagor");
    platform::ladeQtUebersetzung(app);
    GerfaForm = new TGerfaForm;
    // The about box serves only the information command here: the message
    // window belongs to Pelagor.
    AboutBox = new TAboutBox(nullptr, false);
    GerfaForm->show();
    const int rc = app.exec();
    delete AboutBox;
    delete GerfaForm;
    return rc;
}
