#include "platform/dateimeldung.h"

#include "platform/dateistempel.h"
#include "platform/ordner.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>

namespace platform {

namespace {

// What a message's file was when it was told: its stamp without the time of
// the last status change, which moves without the contents (a new link,
// rights).
Dateistempel stand(const QString& pfad)
{
    Dateistempel s = dateistempel(pfad);
    s.status = 0;
    return s;
}

struct Gesagt {
    Dateistempel stand;
    QSet<QString> texte;
};

struct Gedaechtnis {
    QMutex schutz;
    QHash<QString, Gesagt> dateien; // by absolute path: the last state told and its messages
};

Gedaechtnis& gedaechtnis()
{
    static Gedaechtnis g;
    return g;
}

} // namespace

bool dateimeldungNeu(const QString& pfad, const QString& text)
{
    const QString schluessel = QDir::cleanPath(QFileInfo(normalisierePfad(pfad)).absoluteFilePath());
    const Dateistempel jetzt = stand(schluessel);
    Gedaechtnis& g = gedaechtnis();
    const QMutexLocker sperre(&g.schutz);
    Gesagt& gesagt = g.dateien[schluessel];
    if (gesagt.stand != jetzt) {
        // the file changed: what was told about its earlier state counts no more
        gesagt.stand = jetzt;
        gesagt.texte.clear();
    }
    if (gesagt.texte.contains(text))
        return false;
    gesagt.texte.insert(text);
    return true;
}

void dateimeldungenVergessen()
{
    Gedaechtnis& g = gedaechtnis();
    const QMutexLocker sperre(&g.schutz);
    g.dateien.clear();
}

} // namespace platform
