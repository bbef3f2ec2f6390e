#include "project/meldung.h"

#include <QApplication>

#include "platform/dateimeldung.h"
#include "platform/meldungsbox.h"

namespace project {

void meldungsfenster(const QString& text)
{
    // Without a widget application or on the offscreen platform nothing is shown, so headless runs
    // never block.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) ||
        QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    // above the program's windows, those that stay on top among them
    platform::Meldungsbox box(text, QString());
    box.exec();
}

Meldungsfunktion& meldungsfunktion()
{
    static Meldungsfunktion f = meldungsfenster;
    return f;
}

void meldung(const QString& text)
{
    // Messages are dropped when the function has been set empty.
    if (meldungsfunktion())
        meldungsfunktion()(text);
}

void dateimeldung(const QString& pfad, const QString& text)
{
    if (platform::dateimeldungNeu(pfad, text))
        meldung(text);
}

} // namespace project
