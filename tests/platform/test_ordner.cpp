// The program's folders: temporary files left by a kill are cleared at the
// next start, and write failures are noted for the operation's message.
#include "platform/dateisperre.h"
#include "platform/ordner.h"
#include "tests/common/testutil.h"
#include "tests/common/zweiprozesse.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

QString lege(const QString& pfad, bool alt)
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << pfad.toStdString();
    f.write("x");
    f.flush();
    if (alt)
        f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    return pfad;
}

TEST(VerwaisteTemporaere, OnlyOldClosedTemporaryFilesOfTheProgramsFoldersGo)
{
    platform::initOrdner();
    const platform::Ordner& o = platform::ordner();
    struct Fall {
        QString pfad;
        bool alt;
        bool weg;
    };
    const Fall faelle[] = {
        {o.EncOrdner + "Catalog.dat.Ab12Cd", true, true},
        {o.OsmOrdner + "Osmcatalog.osx.x9Y8z7", true, true},
        {o.Datenordner + "Track.dat.QWErty", true, true},
        {o.EncOrdner + "GB4GDAL1/Punkte.dat.a1b2c3", true, true}, // a cell folder
        {o.EncOrdner + "GB4GDAL1/Linien.dat.vorher", true, true}, // kept by a set put in place
        {o.EncOrdner + "Catalog.dat.Zz99Yy", false, false},       // written after this start
        {o.EncOrdner + "Catalog.dat", true, false},               // the file itself
        {o.OsmOrdner + "Osmcatalog.osx.bak", true, false},        // not a temporary name
        {o.OsmOrdner + "Osmcatalog.osx.Ab12Cd.x", true, false},
        {o.Projektordner + "Route.dat.Ab12Cd", true, false},      // the user's folder
        {o.EncOrdner + "GB4GDAL1/tiefer/Linien.dat.Ab12Cd", true, false},
    };
    for (const Fall& f : faelle)
        lege(f.pfad, f.alt);
    // one that another process still has open (it writes it right now)
    const QString offen = lege(o.OsmOrdner + "Osmattrs.osx.OpEn12", true);
    QProcess halter;
    halter.setStandardInputFile(offen);
    halter.start("sleep", {"60"});
    ASSERT_TRUE(halter.waitForStarted());
    // a link in the cache folder to a file elsewhere: never followed
    const QString ziel = lege(o.Projektordner + "Ziel.dat", true);
    ASSERT_TRUE(QFile::link(ziel, o.EncOrdner + "Link.dat.Ab12Cd"));

    EXPECT_EQ(platform::loescheVerwaisteTemporaere(), 5);
    for (const Fall& f : faelle)
        EXPECT_EQ(QFileInfo::exists(f.pfad), !f.weg) << f.pfad.toStdString();
    EXPECT_TRUE(QFileInfo::exists(offen));
    EXPECT_TRUE(QFileInfo::exists(ziel));
    halter.kill();
    halter.waitForFinished();
    // once its writer is gone, it goes at the next start
    EXPECT_EQ(platform::loescheVerwaisteTemporaere(), 1);
    EXPECT_FALSE(QFileInfo::exists(offen));
    EXPECT_TRUE(QFileInfo(o.EncOrdner + "Link.dat.Ab12Cd").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(ziel));
    QFile::remove(o.EncOrdner + "Link.dat.Ab12Cd");

    for (const Fall& f : faelle)
        QFile::remove(f.pfad);
    QDir(o.EncOrdner + "GB4GDAL1").removeRecursively();
    QFile::remove(ziel);
}

// A converter that puts a set in place keeps the earlier files under second
// names (".vorher") that no process has open, and holds the cache's lock
// meanwhile: the start's cleaning waits for that lock and leaves a cache whose
// wait the user gave up as it is, while the other cache and the working files
// are cleaned; once the lock is free, the next cleaning takes the rest.
TEST(VerwaisteTemporaere, ACacheThatAnotherProcessHoldsIsCleanedOnlyWhenItIsFree)
{
    platform::initOrdner();
    const platform::Ordner& o = platform::ordner();
    for (const QString& gehalten : {o.EncOrdner, o.OsmOrdner}) {
        SCOPED_TRACE(gehalten.toStdString());
        const bool enc = gehalten == o.EncOrdner;
        const QStringList imGehaltenen = enc ? QStringList{o.EncOrdner + "GB4GDAL1/Linien.dat.vorher",
                                                           o.EncOrdner + "Catalog.dat.vorher"}
                                             : QStringList{o.OsmOrdner + "Osmcatalog.osx.vorher",
                                                           o.OsmOrdner + "Osmattrs.osx.x9Y8z7"};
        const QStringList anderswo = {enc ? o.OsmOrdner + "Osmcatalog.osx.vorher"
                                          : o.EncOrdner + "GB4GDAL1/Linien.dat.vorher",
                                      o.Datenordner + "Track.dat.QWErty"};
        for (const QString& p : imGehaltenen + anderswo)
            lege(p, true);
        testutil::FremdeSperre konverter(gehalten);
        ASSERT_TRUE(konverter.haelt);
        QStringList gewartet;
        platform::Dateisperre::setzeWarten([&gewartet](const QString& ordner, const std::function<bool()>&) {
            gewartet << ordner;
            return false; // "Abbrechen"
        });
        {
            const platform::Dateisperre::Wartebereich start;
            EXPECT_EQ(platform::loescheVerwaisteTemporaere(), 2);
        }
        platform::Dateisperre::setzeWarten({});
        EXPECT_EQ(gewartet.join('|').toStdString(), gehalten.toStdString()) << "one wait, for the held cache";
        for (const QString& p : imGehaltenen)
            EXPECT_TRUE(QFileInfo::exists(p)) << p.toStdString() << ": removed while its converter held the cache";
        for (const QString& p : anderswo)
            EXPECT_FALSE(QFileInfo::exists(p)) << p.toStdString();
        konverter.freigeben();
        EXPECT_EQ(platform::loescheVerwaisteTemporaere(), 2);
        for (const QString& p : imGehaltenen)
            EXPECT_FALSE(QFileInfo::exists(p)) << p.toStdString();
    }
    QDir(o.EncOrdner + "GB4GDAL1").removeRecursively();
}

TEST(Schreibfehler, FailedSafeWritesAreNotedWithTheirFile)
{
    platform::initOrdner();
    const int vorher = platform::schreibfehlerZahl();
    const QString gut = platform::ordner().Datenordner + "gut.txt";
    const QString voll = platform::ordner().Datenordner + "voll.txt";
    EXPECT_TRUE(platform::schreibeSicher(gut, "klein"));
    {
        testutil::Dateigrenze grenze(100);
        EXPECT_FALSE(platform::schreibeSicher(voll, QByteArray(1000, 'x')));
    }
    EXPECT_FALSE(QFileInfo::exists(voll));
    EXPECT_TRUE(QDir(platform::ordner().Datenordner).entryList({"voll.txt.*"}).isEmpty());
    EXPECT_EQ(platform::schreibfehlerZahl(), vorher + 1);
    EXPECT_EQ(platform::schreibfehlerSeit(vorher), QStringList{voll});
    EXPECT_TRUE(platform::schreibfehlerSeit(vorher + 1).isEmpty());
    QFile::remove(gut);
}

} // namespace
