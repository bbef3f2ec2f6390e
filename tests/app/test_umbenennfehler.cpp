// The converters with a rename failing (as on a failing disk) at each step
// of a re-conversion: the call fails, and the cache is the earlier one byte
// for byte, or one that the next call brings to the same state as a
// conversion that never failed (a chart cell without Linien.dat, an OSM
// cache without the earlier set or marked to be cleared). The failures are
// injected by a preloaded rename (tests/common/umbenennfehler/).
#include "tests/common/testutil.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace {

using Lauf = testutil::Werkzeuglauf;

// Runs a tool; `fehlschritte` ("2" or "3,7"): the calls of rename() that
// fail; `log`: where the calls are written down.
Lauf starte(const QString& name, const QStringList& args, const QString& fehlschritte = {}, const QString& log = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    testutil::vorladen(env, "umbenennfehler");
    env.insert("PELAGOR_UMBENENNFEHLER", fehlschritte);
    env.insert("PELAGOR_UMBENENNLOG", log);
    p.setProcessEnvironment(env);
    return testutil::werkzeugLaufen(p, name, args);
}

// The renames a run made: "new name" per call, in order.
QStringList umbenennungen(const QString& log)
{
    QFile f(log);
    QStringList ziele;
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& z : f.readAll().split('\n'))
            if (const QList<QByteArray> t = z.split('\t'); t.size() == 4)
                ziele << QString::fromUtf8(t[2]);
    return ziele;
}

void kopiere(const QString& von, const QString& nach)
{
    QDir(nach).removeRecursively();
    ASSERT_EQ(QProcess::execute("cp", {"-a", von, nach}), 0);
}

void schreibe(const QString& pfad, const QByteArray& b)
{
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
}

QString liste(const std::vector<int>& schritte)
{
    QStringList s;
    for (int n : schritte)
        s << QString::number(n);
    return s.join(',');
}

} // namespace

// A changed cell converted again: its cache files are put in place with a
// rename failing at each step, and at each two steps after each other (so
// that putting back fails as well).
TEST(Umbenennfehler, EncconvertKeepsTheEarlierCacheOfAChangedCell)
{
    QTemporaryDir tmp;
    const QString zelle = tmp.path() + "/GB4GDAL1.000", cache = tmp.path() + "/cache",
                  vorher = tmp.path() + "/vorher", log = tmp.path() + "/log";
    ASSERT_TRUE(QFile::copy(testutil::fixture("enc/GB4GDAL1.000"), zelle));
    ASSERT_EQ(starte("encconvert", {zelle, vorher}).code, 0);
    {
        QFile f(zelle);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime::currentDateTime().addDays(2), QFileDevice::FileModificationTime);
    }
    const auto alt = testutil::ordnerinhalt(vorher, true);
    ASSERT_TRUE(alt.count("GB4GDAL1/Linien.dat"));

    // the renames of a conversion that succeeds, and its cache
    kopiere(vorher, cache);
    ASSERT_EQ(starte("encconvert", {zelle, cache}, {}, log).code, 0);
    const int renames = int(umbenennungen(log).size());
    ASSERT_GE(renames, 2) << "the cell's files replace the earlier ones";
    const auto neu = testutil::ordnerinhalt(cache);

    int unveraendert = 0, ohneLinien = 0;
    for (int k = 1; k <= renames; ++k)
        for (const std::vector<int>& schritte : {std::vector<int>{k}, std::vector<int>{k, k + 1}}) {
            SCOPED_TRACE("failing renames " + liste(schritte).toStdString());
            kopiere(vorher, cache);
            const Lauf l = starte("encconvert", {zelle, cache}, liste(schritte));
            EXPECT_EQ(l.code, 4) << l.fehler.constData();
            EXPECT_TRUE(l.fehler.contains("GB4GDAL1/")) << "names the file: " << l.fehler.constData();
            const auto ist = testutil::ordnerinhalt(cache, true);
            if (ist == alt) {
                ++unveraendert;
            } else {
                // left without the file that marks a complete cache, and
                // nothing else beside the cell's own files
                ++ohneLinien;
                EXPECT_EQ(schritte.size(), 2u) << "a single failure puts everything back:" << testutil::ordnerunterschiede(alt, ist);
                EXPECT_FALSE(ist.count("GB4GDAL1/Linien.dat")) << testutil::ordnerunterschiede(alt, ist);
                for (const auto& [n, d] : ist)
                    EXPECT_TRUE(alt.count(n)) << n.toStdString();
                // the next call converts it again
                EXPECT_EQ(starte("encconvert", {zelle, cache}).code, 0);
                EXPECT_TRUE(testutil::ordnerinhalt(cache) == neu) << testutil::ordnerunterschiede(neu, testutil::ordnerinhalt(cache));
            }
        }
    EXPECT_GT(unveraendert, 0);
    EXPECT_GT(ohneLinien, 0);
}

// Two OSM files in the cache; the first is changed and converted again with
// one rename failing at each step. Then one rename fails the run after it
// took out the earlier set (renumbering the second), a further one fails
// while the earlier set is put back, and one more fails putting that back.
TEST(Umbenennfehler, OsmconvertKeepsOrMarksTheCacheWhenARenameFails)
{
    QTemporaryDir tmp;
    const QString a = tmp.path() + "/a.osm", b = tmp.path() + "/b.osm", cache = tmp.path() + "/cache",
                  vorher = tmp.path() + "/vorher", log = tmp.path() + "/log";
    auto quelle = [](double lat, int wege) {
        QByteArray x = "<?xml version='1.0' encoding='UTF-8'?>\n<osm version=\"0.6\">\n";
        for (int i = 1; i <= 4; ++i)
            x += "<node id=\"" + QByteArray::number(i) + "\" lat=\"" + QByteArray::number(lat + (i > 2) * 0.01, 'f', 7) +
                 "\" lon=\"" + QByteArray::number(10 + (i == 2 || i == 3) * 0.01, 'f', 7) + "\"/>\n";
        x += "<node id=\"5\" lat=\"" + QByteArray::number(lat, 'f', 7) +
             "\" lon=\"10.005\"><tag k=\"amenity\" v=\"bench\"/></node>\n";
        for (int w = 0; w < wege; ++w)
            x += "<way id=\"" + QByteArray::number(10 + w) +
                 "\"><nd ref=\"1\"/><nd ref=\"2\"/><nd ref=\"3\"/><tag k=\"highway\" v=\"residential\"/>"
                 "<tag k=\"name\" v=\"Weg " + QByteArray::number(w) + "\"/></way>\n";
        return x + "</osm>\n";
    };
    schreibe(a, quelle(54.1, 2));
    schreibe(b, quelle(54.2, 3));
    ASSERT_EQ(starte("osmconvert", {"--cache", vorher, a, b}).code, 0);
    schreibe(a, quelle(54.1, 4));
    const auto alt = testutil::ordnerinhalt(vorher);

    // a conversion that succeeds: its renames and its cache
    kopiere(vorher, cache);
    ASSERT_EQ(starte("osmconvert", {"--cache", cache, a}, {}, log).code, 0);
    const QStringList erfolg = umbenennungen(log);
    const auto neu = testutil::ordnerinhalt(cache);
    // the rename that fails the run once the earlier set is out: the
    // catalogue written with the new set's record (the last one of it)
    const int katalog = int(erfolg.lastIndexOf(QRegularExpression(".*/Osmcatalog\\.osx$"))) + 1;
    ASSERT_GT(katalog, 1);
    QFile::remove(log);
    kopiere(vorher, cache);
    ASSERT_EQ(starte("osmconvert", {"--cache", cache, a}, QString::number(katalog), log).code, 1);
    const int zurueck = int(umbenennungen(log).size()); // with those putting the earlier set back
    ASSERT_GT(zurueck, katalog + 1);
    EXPECT_TRUE(testutil::ordnerinhalt(cache) == alt) << testutil::ordnerunterschiede(alt, testutil::ordnerinhalt(cache));

    // One rename failing anywhere in the run: the run fails and leaves the
    // earlier cache, or (the category filter, the working stores, which are
    // no part of what is drawn) it succeeds with every set as it should be.
    const QStringList nebensache{"Osmfilter.osx", "Osmnod.osx", "Osmnol.osx", "Osmway.osx"};
    auto ohneNebensache = [&](std::map<QString, QByteArray> m) {
        for (const QString& n : nebensache)
            m.erase(n);
        return m;
    };
    for (int k = 1; k <= int(erfolg.size()); ++k) {
        SCOPED_TRACE("failing rename " + std::to_string(k) + " (" + erfolg[k - 1].toStdString() + ")");
        kopiere(vorher, cache);
        const Lauf l = starte("osmconvert", {"--cache", cache, a}, QString::number(k));
        const auto ist = testutil::ordnerinhalt(cache);
        if (l.code == 0) {
            EXPECT_TRUE(nebensache.contains(QFileInfo(erfolg[k - 1]).fileName())) << "a failure unnoticed";
            EXPECT_TRUE(ohneNebensache(ist) == ohneNebensache(neu)) << testutil::ordnerunterschiede(ohneNebensache(neu), ohneNebensache(ist));
        } else {
            EXPECT_EQ(l.code, 1);
            EXPECT_TRUE(ist == alt) << testutil::ordnerunterschiede(alt, ist);
        }
    }

    std::vector<std::vector<int>> faelle;
    for (int k = katalog + 1; k <= zurueck; ++k) {
        faelle.push_back({katalog, k});
        faelle.push_back({katalog, k, k + 1});
    }
    int ohneFassung = 0, markiert = 0;
    for (const auto& schritte : faelle) {
        SCOPED_TRACE("failing renames " + liste(schritte).toStdString());
        kopiere(vorher, cache);
        const Lauf l = starte("osmconvert", {"--cache", cache, a}, liste(schritte));
        EXPECT_EQ(l.code, 1) << l.fehler.constData();
        const auto ist = testutil::ordnerinhalt(cache);
        EXPECT_FALSE(ist.count("Osmvorher")) << "the kept state goes";
        for (const auto& [n, d] : ist)
            EXPECT_TRUE(alt.count(n) || n == "Osmumbau.osx") << "left behind: " << n.toStdString();
        if (ist == alt)
            continue;
        EXPECT_TRUE(l.fehler.contains(QString::fromUtf8("nicht zurückgeholt").toUtf8())) << l.fehler.constData();
        const bool mark = ist.count("Osmumbau.osx");
        // the next call: a marked cache is cleared first; one without the
        // earlier set gets it as if nothing had failed
        EXPECT_EQ(starte("osmconvert", {"--cache", cache, a}).code, 0);
        const auto danach = testutil::ordnerinhalt(cache);
        if (mark) {
            ++markiert;
            for (const auto& [n, d] : danach)
                EXPECT_FALSE(n.startsWith("b_")) << "cleared: " << n.toStdString();
        } else {
            ++ohneFassung;
            EXPECT_TRUE(danach == neu) << testutil::ordnerunterschiede(neu, danach);
        }
    }
    EXPECT_GT(ohneFassung, 0);
    EXPECT_GT(markiert, 0);
}
