// PelagorGerfa: the world-file editor.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Halvorix");
    QCoreApplication::setApplicationName("Pelagor");
    QMainWindow w;
    w.setObjectName("GerfaForm");
    w.setWindowTitle("PelagorGerfa");
    w.resize(800, 600);
    w.show();
    return app.exec();
}
