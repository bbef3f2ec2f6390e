// Two running programs, each with a project of its own: neither one's opening
// touches the chart and OSM cache files the other draws from, and opening a
// project again converts nothing that has not changed. End to end with two
// real processes of the program.
#include "platform/dateistempel.h"
#include "tests/common/testutil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>

namespace {

template <class F>
bool warteBis(F done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Every file below `ordner` with its identity, size and times (a file
// converted or written again gets another inode or time).
QMap<QString, platform::Dateistempel> dateienUnter(const QString& ordner)
{
    QMap<QString, platform::Dateistempel> m;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        m.insert(QDir(ordner).relativeFilePath(p), platform::dateistempel(p));
    }
    return m;
}

// A project folder with one chart cell and one OSM file, under the names given.
QString projekt(const QString& ordner, const QString& zelle, const QString& osm)
{
    QDir().mkpath(ordner);
    EXPECT_TRUE(QFile::copy(testutil::fixture("enc/GB4GDAL1.000"), ordner + "/" + zelle + ".000"));
    EXPECT_TRUE(QFile::copy(testutil::fixture("osm/seed.osm"), ordner + "/" + osm));
    const QString pfad = ordner + "/Projekt.txt";
    QFile f(pfad);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("Enc1=" + zelle + ".000\r\nOsm1=" + osm + "\r\n").toUtf8());
    return pfad;
}

// A home folder of the two programs' own: their data folder and its locks,
// caches and settings owe nothing to what the tests before did in this
// process (which may hold the lock of its own data folder for its lifetime).
struct Heim {
    QTemporaryDir dir;
    Heim()
    {
        QDir().mkpath(dir.filePath("run"));
        QFile::setPermissions(dir.filePath("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QString datenordner() const { return dir.filePath(".local/share/Halvorix/Pelagor/"); }
    void setze(QProcessEnvironment& env) const
    {
        env.insert("HOME", dir.path());
        env.insert("XDG_CONFIG_HOME", dir.filePath(".config"));
        env.insert("XDG_DATA_HOME", dir.filePath(".local/share"));
        env.insert("XDG_CACHE_HOME", dir.filePath(".cache"));
        env.insert("XDG_DOCUMENTS_DIR", dir.filePath("Documents"));
        env.insert("XDG_RUNTIME_DIR", dir.filePath("run"));
    }
};

struct Instanz {
    QProcess p;
    Instanz(const Heim& heim, const QString& projektdatei)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        heim.setze(env);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(testutil::programm("Pelagor"), {"/S800X600", projektdatei});
    }
    ~Instanz()
    {
        p.kill();
        p.waitForFinished(testutil::kProzessGrenze);
    }
};

// The opening in the data folder `daten` has converted `zelle` (in either
// chart cache below `basis`) and is over (its import mark is gone).
bool geoeffnet(const QString& basis, const QString& daten, const QString& zelle)
{
    const bool zelleDa = QFile::exists(basis + "Enc_data/" + zelle + "/Punkte.dat") ||
                         QFile::exists(basis + "Instanz2/Enc_data/" + zelle + "/Punkte.dat");
    return zelleDa && QFile::exists(daten + "Pelagor.lock") && !QFile::exists(daten + "Import.laeuft");
}

} // namespace

TEST(Instanzen, SecondInstanceLeavesTheFirstOnesCachesAlone)
{
    const Heim heim;
    const QString basis = heim.datenordner(); // the first program takes it
    QTemporaryDir tmp;
    const QString projektA = projekt(tmp.path() + "/a", "GB4AAAA1", "erste.osm");
    const QString projektB = projekt(tmp.path() + "/b", "GB4GDAL1", "zweite.osm");

    Instanz a(heim, projektA);
    ASSERT_TRUE(warteBis([&] { return geoeffnet(basis, basis, "GB4AAAA1"); }, testutil::kProzessGrenze)) << a.p.readAll().toStdString();
    const auto encA = dateienUnter(basis + "Enc_data"), osmA = dateienUnter(basis + "Osm_data");
    ASSERT_TRUE(encA.contains("GB4AAAA1/Punkte.dat"));
    ASSERT_TRUE(std::any_of(osmA.keyBegin(), osmA.keyEnd(), [](const QString& n) {
        return n.startsWith("erste") && n.endsWith(".osp");
    }));

    const QString datenB = basis + "Instanz2/";
    QMap<QString, platform::Dateistempel> encB, osmB;
    {
        Instanz b(heim, projektB);
        ASSERT_TRUE(warteBis([&] { return geoeffnet(basis, datenB, "GB4GDAL1"); }, testutil::kProzessGrenze)) << b.p.readAll().toStdString();
        EXPECT_EQ(dateienUnter(basis + "Enc_data"), encA) << "the first program's chart cache was changed";
        EXPECT_EQ(dateienUnter(basis + "Osm_data"), osmA) << "the first program's OSM cache was changed";
        encB = dateienUnter(datenB + "Enc_data");
        osmB = dateienUnter(datenB + "Osm_data");
        EXPECT_TRUE(encB.contains("GB4GDAL1/Punkte.dat"));
        EXPECT_FALSE(encB.contains("GB4AAAA1/Punkte.dat"));
        EXPECT_TRUE(std::any_of(osmB.keyBegin(), osmB.keyEnd(), [](const QString& n) {
            return n.startsWith("zweite") && n.endsWith(".osp");
        }));
        EXPECT_EQ(b.p.state(), QProcess::Running);
    }
    EXPECT_EQ(a.p.state(), QProcess::Running);

    // The second project opened again beside the first: nothing has changed,
    // so nothing is converted again (the opening only writes its stamps
    // anew), and the first program's files stay.
    const QString encStempel = "Ladestempel.txt", osmStempel = "Osmstempel.osx";
    Instanz b(heim, projektB);
    ASSERT_TRUE(warteBis(
        [&] {
            return platform::dateistempel(datenB + "Enc_data/" + encStempel) != encB.value(encStempel) &&
                   platform::dateistempel(datenB + "Osm_data/" + osmStempel) != osmB.value(osmStempel) &&
                   geoeffnet(basis, datenB, "GB4GDAL1");
        },
        testutil::kProzessGrenze))
        << b.p.readAll().toStdString();
    auto ohneStempel = [](QMap<QString, platform::Dateistempel> m, const QString& stempel) {
        m.remove(stempel);
        return m;
    };
    EXPECT_EQ(ohneStempel(dateienUnter(datenB + "Enc_data"), encStempel), ohneStempel(encB, encStempel))
        << "the chart cache was converted again";
    EXPECT_EQ(ohneStempel(dateienUnter(datenB + "Osm_data"), osmStempel), ohneStempel(osmB, osmStempel))
        << "the OSM cache was converted again";
    EXPECT_EQ(dateienUnter(basis + "Enc_data"), encA);
    EXPECT_EQ(dateienUnter(basis + "Osm_data"), osmA);
}
