// Two running programs, each with a project of its own: neither one's opening
// touches the chart and OSM cache files the other draws from, and opening a
// project again converts nothing that has not changed; which data folder a
// start takes, by the lock it finds there. End to end with real processes of
// the program.
#include "platform/dateistempel.h"
#include "tests/common/testutil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    QString datenordner() const { return dir.filePath(".local/share/Halvorix/Pelagor/"); }
    void setze(QProcessEnvironment& env) const { testutil::eigenesHeim(env, dir.path()); }
};

struct Instanz {
    QProcess p;
    Instanz(const Heim& heim, const QString& projektdatei) : Instanz(heim, QStringList{"/S800X600", projektdatei}) {}
    Instanz(const Heim& heim, const QStringList& argumente)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        heim.setze(env);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(testutil::programm("Pelagor"), argumente);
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

namespace {

// Sets the modification time of `pfad` to `sekunden` ago (0: now).
bool zurueckdatieren(const QString& pfad, int sekunden)
{
    timespec t[2];
    ::clock_gettime(CLOCK_REALTIME, &t[1]);
    t[1].tv_sec -= sekunden;
    t[0] = t[1];
    return ::utimensat(AT_FDCWD, QFile::encodeName(pfad).constData(), t, 0) == 0;
}

} // namespace

// The lock of the data folder as an earlier run or another process left it:
// a start takes the data folder itself when no process holds the lock and its
// holder has ended or cannot be read (an empty lock, as a power cut right
// after a start leaves it, or one of junk) and it is not fresh. Beside a live
// holder it starts as a further instance in Instanz2/, also beside a process
// that holds an empty lock, and beside a lock just made, which the instance
// that made it may not have written yet.
TEST(Instanzen, AStartTakesTheDataFolderUnlessALiveProgramHoldsIt)
{
    enum Halter { Keiner, Beendet, LebendeSperre, LebenderFlock };
    const struct {
        const char* was;
        QByteArray inhalt;
        int alter; // seconds; 0: kept fresh while the program starts
        Halter halter;
        int instanz; // the folder the start takes: 1 the data folder, 2 Instanz2/
    } faelle[] = {
        {"empty, an hour old", "", 3600, Keiner, 1},
        {"zeros where the holder was, an hour old", QByteArray(81, '\0'), 3600, Keiner, 1},
        {"text that names no process, a day old", "Pelagor\nhost\n", 86400, Keiner, 1},
        {"empty, just made", "", 0, Keiner, 2},
        {"a holder that has ended, an hour old", {}, 3600, Beendet, 1},
        {"a live holder's", {}, 3600, LebendeSperre, 2},
        {"empty, an hour old, held by a live process", "", 3600, LebenderFlock, 2},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        const Heim heim;
        const QString basis = heim.datenordner();
        ASSERT_TRUE(QDir().mkpath(basis));
        const QString sperre = basis + "Pelagor.lock";
        std::optional<QLockFile> lebend;
        int flockFd = -1;
        switch (f.halter) {
        case Keiner:
        case LebenderFlock: {
            QFile d(sperre);
            ASSERT_TRUE(d.open(QIODevice::WriteOnly));
            d.write(f.inhalt);
            d.close();
            if (f.halter == LebenderFlock) {
                flockFd = ::open(QFile::encodeName(sperre).constData(), O_RDONLY | O_CLOEXEC);
                ASSERT_EQ(::flock(flockFd, LOCK_EX | LOCK_NB), 0);
            }
            break;
        }
        case Beendet: {
            // a process that takes the lock as the program does and ends
            // without letting go of it
            const pid_t kind = ::fork();
            if (kind == 0) {
                QLockFile l(sperre);
                ::_exit(l.tryLock(0) ? 0 : 1);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(kind, &status, 0), kind);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            ASSERT_TRUE(QFile(sperre).size() > 0);
            break;
        }
        case LebendeSperre:
            lebend.emplace(sperre);
            ASSERT_TRUE(lebend->tryLock(0));
            break;
        }
        if (f.alter > 0)
            ASSERT_TRUE(zurueckdatieren(sperre, f.alter));

        Instanz i(heim, QStringList{"/S800X600"});
        ASSERT_TRUE(i.p.waitForStarted(testutil::kProzessGrenze));
        // the folder whose lock names the new process
        const QByteArray pid = QByteArray::number(i.p.processId()) + '\n';
        auto haelt = [&pid](const QString& datei) {
            QFile d(datei);
            return d.open(QIODevice::ReadOnly) && d.readAll().startsWith(pid);
        };
        int genommen = 0;
        ASSERT_TRUE(warteBis(
            [&] {
                if (f.alter == 0 && f.halter == Keiner)
                    zurueckdatieren(sperre, 0);
                genommen = haelt(sperre) ? 1 : haelt(basis + "Instanz2/Pelagor.lock") ? 2 : 0;
                return genommen > 0 || i.p.state() == QProcess::NotRunning;
            },
            testutil::kProzessGrenze));
        EXPECT_EQ(genommen, f.instanz) << i.p.readAll().toStdString();
        if (f.instanz == 1)
            EXPECT_FALSE(QFileInfo::exists(basis + "Instanz2")) << "a further instance's folder was made";
        EXPECT_FALSE(QFileInfo::exists(sperre + ".rmlock"));
        if (flockFd >= 0)
            ::close(flockFd);
    }
}
