// PelagorGerfa: the world-file editor.
#include "app/aboutbox.h"
#include "gerfa/gerfaform.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Halvorix");
    QCoreApplication::setApplicationName("Pelagor");
    GerfaForm = new TGerfaForm;
    AboutBox = new TAboutBox;
    GerfaForm->show();
    return app.exec();
}
