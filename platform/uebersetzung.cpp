#include "platform/uebersetzung.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

void setzeGebietsschema()
{
    // Qt's widgets write month and day names, dates and the first day of
    // the week by the default locale (the calendar): German, whatever the
    // environment says. Numbers are written by the program itself and do
    // not depend on it.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

bool ladeQtUebersetzung(QCoreApplication& app)
{
    const QString ordner = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    bool geladen = false;
    // "qt_de" gathers the modules' catalogues; "qtbase_de" alone where it is missing.
    for (const char* name : {"qt_de", "qtbase_de"}) {
        auto* t = new QTranslator(&app);
        if (t->load(QString::fromLatin1(name), ordner)) {
            app.installTranslator(t);
            geladen = true;
            break;
        }
        delete t;
    }
    return geladen;
}

} // namespace platform
