/*
 * Builds a text stamp of a cache folder and its sources, and compares it with or stores it beside
 * the cache. cachestempel writes a header line, one line for the program file, one line per source
 * (plus the files of the source's folder when mitOrdner is set), then every file of the cache
 * folder recursively. The stamp file and the lock file are left out of that last list.
 * stempelPasst and stempelSchreiben share one layout: the stamp, then the literal "notiz ", then
 * the note. A stamp computed now therefore matches only when every line is byte for byte the
 * stored one.
 */
#include "project/cachestempel.h"

#include "platform/dateisperre.h"
#include "platform/dateistempel.h"
#include "platform/ordner.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace project {

namespace {

// Each line is the name followed by the six fields of platform::dateistempel, joined by '|'. A
// change of existence, device, node, size, time or status alters the line.
void zeile(QByteArray& s, const QByteArray& name, const QString& pfad)
{
    const platform::Dateistempel d = platform::dateistempel(pfad);
    s += name + '|' + QByteArray::number(d.vorhanden) + '|' + QByteArray::number(qulonglong(d.geraet)) + '|'
        + QByteArray::number(qulonglong(d.knoten)) + '|' + QByteArray::number(d.groesse) + '|'
        + QByteArray::number(d.geaendert) + '|' + QByteArray::number(d.status) + '\n';
}

// Every file below `ordner` (links not followed), sorted by relative path.
void ordnerZeilen(QByteArray& s, const QString& ordner, bool rekursiv, const QStringList& ohne)
{
    QStringList namen;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    rekursiv ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    const QDir basis(ordner);
    while (it.hasNext()) {
        const QString rel = basis.relativeFilePath(it.next());
        if (!ohne.contains(rel))
            namen << rel;
    }
    // Sorting keeps the stamp independent of the iterator's order, so an unchanged folder gives
    // the same bytes each time.
    std::sort(namen.begin(), namen.end());
    s += "ordner " + QFile::encodeName(ordner) + ' ' + QByteArray::number(namen.size()) + '\n';
    for (const QString& n : namen)
        zeile(s, QFile::encodeName(n), basis.filePath(n));
}

} // namespace

QByteArray cachestempel(const QString& ordner, const QString& stempeldatei, const QList<Cachequelle>& quellen)
{
    QByteArray s = "Pelagor-Cachestempel 1\n";
    zeile(s, "programm", QCoreApplication::applicationFilePath());
    for (const Cachequelle& q : quellen) {
        const QString pfad = QFileInfo(q.pfad).absoluteFilePath();
        zeile(s, "quelle " + QFile::encodeName(pfad), pfad);
        if (q.mitOrdner)
            ordnerZeilen(s, QFileInfo(pfad).absolutePath(), false, {});
    }
    ordnerZeilen(s, ordner, true, {stempeldatei, QString::fromLatin1(platform::SperrDateiname)});
    return s;
}

bool stempelPasst(const QString& ordner, const QString& stempeldatei, const QByteArray& stempel, QByteArray* notiz)
{
    QFile f(platform::mitSchraegstrich(ordner) + stempeldatei);
    // An empty stamp never matches. A file longer than the stamp plus 4096 bytes is refused before
    // being read whole.
    if (stempel.isEmpty() || !f.open(QIODevice::ReadOnly) || f.size() > stempel.size() + 4096)
        return false;
    const QByteArray inhalt = f.readAll();
    if (!inhalt.startsWith(stempel + "notiz "))
        return false;
    // 6 is the length of "notiz ", so the note is everything after it.
    if (notiz)
        *notiz = inhalt.mid(stempel.size() + 6);
    return true;
}

void stempelSchreiben(const QString& ordner, const QString& stempeldatei, const QByteArray& stempel,
                      const QByteArray& notiz)
{
    const QString pfad = platform::mitSchraegstrich(ordner) + stempeldatei;
    if (stempel.isEmpty())
        QFile::remove(pfad);
    else
        platform::schreibeSicher(pfad, stempel + "notiz " + notiz);
}

} // namespace project
