// The converters against a power loss: every file they give a name in a
// cache (a chart cell's files, the catalogues, the OSM sets, the shared
// files a renumbering rewrites) is on the disk before it is named, and the
// folder that holds the name is synced after; the file that says a set is
// complete (a cell's Linien.dat, an OSM set's points file) is gone on the
// disk before anything else of its folder changes. The syncs, namings and
// deletions of a tool run are written down by a preloaded library
// (tests/common/sicherungslog/).
#include "tests/common/testutil.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace {

testutil::Werkzeuglauf starte(const QString& name, const QStringList& args, const QString& log)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_PRELOAD", testutil::programm("tests/sicherungslog.so"));
    env.insert("ASAN_OPTIONS", "verify_asan_link_order=0");
    env.insert("PELAGOR_SICHERUNGSLOG", log);
    p.setProcessEnvironment(env);
    return testutil::werkzeugLaufen(p, name, args);
}

// What the log of a run inside `cache` shows against the rules: the names
// given before their data were synced, those whose folder was not synced
// after, and the changes made while a set's completeness file was gone but
// its folder not yet synced; `namen` counts the names checked.
struct Pruefung {
    QStringList ohneDaten, ohneOrdner, vorDerMarke;
    int namen = 0;
};

Pruefung pruefe(const QString& log, const QString& cache)
{
    // a temporary name ("X.dat.Ab12Cd") or a second name kept while a set is
    // put in place: no name of the cache
    static const QRegularExpression zwischenname(QStringLiteral("\\.[A-Za-z0-9]{1,8}\\.([A-Za-z0-9]{6})$"));
    Pruefung p;
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly))
        return p;
    std::set<QString> gesichert;           // files (device:inode) whose data were synced
    std::map<QString, QStringList> offen; // folder -> names waiting for its sync
    std::map<QString, QString> markeWeg;  // folder -> completeness file gone, not yet synced
    auto aenderung = [&](const QString& pfad) {
        const auto m = markeWeg.find(QFileInfo(pfad).absolutePath());
        if (m != markeWeg.end() && !zwischenname.match(pfad).hasMatch())
            p.vorDerMarke << pfad + " after " + m->second;
    };
    for (const QByteArray& zeile : f.readAll().split('\n')) {
        const QStringList t = QString::fromUtf8(zeile).split('\t');
        if (t.size() == 3 && t[0] == "sync") {
            gesichert.insert(t[1]);
            offen.erase(QDir::cleanPath(t[2]));
            markeWeg.erase(QDir::cleanPath(t[2]));
            continue;
        }
        // (the kept earlier state in Osmvorher/ is no part of the cache)
        if (t.size() == 2 && t[0] == "gone" && t[1].startsWith(cache + '/') && !t[1].contains("/Osmvorher")) {
            const QString pfad = QDir::cleanPath(t[1]);
            aenderung(pfad);
            if (pfad.endsWith(QLatin1String("/Linien.dat")) || pfad.endsWith(QLatin1String(".osp")))
                markeWeg[QFileInfo(pfad).absolutePath()] = pfad;
            continue;
        }
        if (t.size() != 4 || t[0] != "name")
            continue;
        const QString datei = t[1], neu = QDir::cleanPath(t[3]);
        const bool daten = t[2] == "-" || gesichert.count(datei);
        if (!neu.startsWith(cache + '/') || zwischenname.match(neu).hasMatch() ||
            neu.contains(QStringLiteral("/Osmvorher")))
            continue;
        ++p.namen;
        aenderung(neu);
        if (!daten)
            p.ohneDaten << neu;
        offen[QFileInfo(neu).absolutePath()] << neu;
    }
    for (const auto& [ordner, namen] : offen)
        p.ohneOrdner << namen;
    return p;
}

void kopiere(const QString& von, const QString& nach)
{
    QFile::remove(nach);
    ASSERT_TRUE(QFile::copy(von, nach)) << von.toStdString();
}

} // namespace

TEST(Datentraeger, EveryNameInACacheFollowsItsDataAndPrecedesItsFolderSync)
{
    QTemporaryDir tmp;
    const QString enc = tmp.path() + "/enc", osm = tmp.path() + "/osm";
    const QString zelle = tmp.path() + "/GB4GDAL1.000", a = tmp.path() + "/a.osm", b = tmp.path() + "/b.osm";
    ASSERT_NO_FATAL_FAILURE(kopiere(testutil::fixture("enc/GB4GDAL1.000"), zelle));
    ASSERT_NO_FATAL_FAILURE(kopiere(testutil::fixture("osm/seed.osm"), a));
    ASSERT_NO_FATAL_FAILURE(kopiere(testutil::fixture("osm/seed.osm"), b));
    auto neuerDatum = [](const QString& pfad) {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(2), QFileDevice::FileModificationTime));
    };
    const struct {
        const char* name;
        QString werkzeug;
        QStringList args;
        QString cache;
        std::function<void()> vorher;
    } laeufe[] = {
        {"a new cell", "encconvert", {zelle, enc}, enc, {}},
        {"a changed cell over its cache", "encconvert", {zelle, enc}, enc, [&] { neuerDatum(zelle); }},
        {"a first OSM source", "osmconvert", {"--cache", osm, a}, osm, {}},
        {"a second OSM source", "osmconvert", {"--cache", osm, b}, osm, {}},
        // the earlier set of a goes, and the sets after it are renumbered
        {"a changed OSM source before another", "osmconvert", {"--cache", osm, a}, osm, [&] { neuerDatum(a); }},
    };
    int n = 0;
    for (const auto& l : laeufe) {
        SCOPED_TRACE(l.name);
        if (l.vorher)
            ASSERT_NO_FATAL_FAILURE(l.vorher());
        const QString log = tmp.path() + QStringLiteral("/log%1").arg(++n);
        const testutil::Werkzeuglauf w = starte(l.werkzeug, l.args, log);
        ASSERT_EQ(w.code, 0) << w.aus.constData() << w.fehler.constData();
        const Pruefung p = pruefe(log, QDir::cleanPath(l.cache));
        EXPECT_GE(p.namen, 3) << "the run named its files";
        EXPECT_EQ(p.ohneDaten.join('\n').toStdString(), "") << "named before their data were on the disk";
        EXPECT_EQ(p.ohneOrdner.join('\n').toStdString(), "") << "named, and the folder never synced after";
        EXPECT_EQ(p.vorDerMarke.join('\n').toStdString(), "")
            << "changed while a set's completeness file was gone in the process only";
    }
}
