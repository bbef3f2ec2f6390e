#include "project/meldung.h"

#include <QApplication>
#include <QMessageBox>

namespace project {

void meldungsfenster(const QString& text)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) &&
        QGuiApplication::platformName() != QLatin1String("offscreen"))
        QMessageBox::warning(nullptr, QString(), text);
}

Meldungsfunktion& meldungsfunktion()
{
    static Meldungsfunktion f = meldungsfenster;
    return f;
}

void meldung(const QString& text)
{
    if (meldungsfunktion())
        meldungsfunktion()(text);
}

} // namespace project
