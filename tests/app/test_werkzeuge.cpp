// Every command-line tool answers "--help" with its usage on standard output
// (exit 0) and a wrong call with its usage on standard error (exit 2).
#include "platform/dateisperre.h"
#include "tests/common/testutil.h"
#include "tests/common/zweiprozesse.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <zlib.h>

#include <map>
#include <unistd.h>
#include <utility>

namespace {

using Lauf = testutil::Werkzeuglauf;

// `grenze` > 0: the tool's writes beyond that many bytes per file fail, as
// on a full disk.
Lauf starte(const QString& name, const QStringList& args, qint64 grenze = 0)
{
    QProcess p;
    if (grenze > 0)
        p.setChildProcessModifier([grenze] { testutil::Dateigrenze::setzeImKind(grenze); });
    return testutil::werkzeugLaufen(p, name, args);
}

TEST(Werkzeuge, HelpAndWrongCallsAnswerWithTheUsage)
{
    const struct {
        const char* name;
        QStringList falsch; // a wrong call
    } werkzeuge[] = {
        {"datdump", {}},
        {"datdump", {"--unbekannt"}},
        {"encconvert", {"nur-eines"}},
        {"encdump", {}},
        {"encdump", {"/gibt/es/nicht"}},
        {"osmconvert", {}},
        {"osmdump", {}},
        {"osmdump", {"/gibt/es/nicht"}},
        {"synopdecode", {"datei.txt"}},
        {"geotext", {"--unbekannt"}},
        {"navlog", {"--unbekannt"}},
        {"infosend", {"0x8190"}},
        {"kartenbild", {"a.png"}},
        {"weltbild", {"nur-eines"}},
    };
    for (const auto& w : werkzeuge) {
        for (const char* frage : {"--help", "-h"}) {
            const Lauf h = starte(w.name, {frage});
            EXPECT_EQ(h.code, 0) << w.name << ' ' << frage;
            EXPECT_TRUE(h.aus.startsWith("usage: ")) << w.name << ": " << h.aus.constData();
            EXPECT_TRUE(h.fehler.isEmpty()) << w.name << ": " << h.fehler.constData();
        }
        const Lauf f = starte(w.name, w.falsch);
        EXPECT_EQ(f.code, 2) << w.name << ' ' << w.falsch.join(' ').toStdString();
        EXPECT_TRUE(f.fehler.contains("usage: ")) << w.name << ": " << f.fehler.constData();
        EXPECT_TRUE(f.aus.isEmpty()) << w.name << ": " << f.aus.constData();
    }
}

// The picture scripts of tools/ take no arguments: --help shows what they do
// instead of drawing, a wrong call is refused. One interpreter runs each
// script as its main program with each call, catching its exit.
TEST(Werkzeuge, ScriptsAnswerHelpInsteadOfDrawing)
{
    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    const char* laeufe = R"(
import contextlib, io, json, runpy, sys
antworten = []
for pfad in sys.argv[1:]:
    for frage in ("--help", "falsch"):
        aus, fehler = io.StringIO(), io.StringIO()
        sys.argv = [pfad, frage]
        code = "lief durch"
        with contextlib.redirect_stdout(aus), contextlib.redirect_stderr(fehler):
            try:
                runpy.run_path(pfad, run_name="__main__")
            except SystemExit as e:
                code = e.code
        antworten.append({"frage": frage, "code": code, "aus": aus.getvalue(), "fehler": fehler.getvalue()})
json.dump(antworten, sys.__stdout__)
)";
    const char* skripte[] = {"cursorbilder.py", "osmmuster.py", "osmsymbole.py", "symbolbilder.py"};
    QStringList argumente{"-I", "-c", QString::fromLatin1(laeufe)};
    for (const char* skript : skripte)
        argumente << testutil::quelle(QString("tools/") + skript);
    QProcess p;
    p.start(python, argumente);
    ASSERT_TRUE(p.waitForFinished(testutil::kProzessGrenze));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    const QJsonArray antworten = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    ASSERT_EQ(antworten.size(), 2 * qsizetype(std::size(skripte)));
    for (qsizetype i = 0; i < antworten.size(); ++i) {
        const QJsonObject a = antworten[i].toObject();
        const char* skript = skripte[i / 2];
        if (a["frage"] == "--help") {
            EXPECT_EQ(a["code"].toVariant().toString().toStdString(), "0") << skript;
            EXPECT_TRUE(a["aus"].toString().startsWith("usage: ")) << skript;
            EXPECT_TRUE(a["fehler"].toString().isEmpty()) << skript;
        } else {
            EXPECT_EQ(a["code"].toVariant().toString().toStdString(), "2") << skript;
            EXPECT_TRUE(a["fehler"].toString().startsWith("usage: ")) << skript;
            EXPECT_TRUE(a["aus"].toString().isEmpty()) << skript;
        }
    }
}

// A tool that cannot write its cache (a full disk) says so in German on
// standard error and ends with an error code; it leaves no inflated copy.
TEST(Werkzeuge, ConvertersFailLoudlyOnAFullDisk)
{
    QTemporaryDir tmp;
    const Lauf enc = starte("encconvert", {testutil::fixture("enc/GB4GDAL1.000"), tmp.path() + "/enc"}, 200);
    EXPECT_EQ(enc.code, 4) << enc.aus.constData() << enc.fehler.constData();
    EXPECT_TRUE(QString::fromUtf8(enc.fehler).contains(QString::fromUtf8("konnte nicht geschrieben werden (Datenträger voll")))
        << enc.fehler.constData();
    // a failed conversion leaves the cache as it was: no cell folder
    EXPECT_EQ(QDir(tmp.path() + "/enc").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{platform::SperrDateiname});
    // with room it converts and ends with 0
    const Lauf encGut = starte("encconvert", {testutil::fixture("enc/GB4GDAL1.000"), tmp.path() + "/enc"});
    EXPECT_EQ(encGut.code, 0) << encGut.fehler.constData();

    // (packed sources are read as they are inflated: the cache files must
    // outgrow the disk)
    QByteArray xml = "<?xml version='1.0'?>\n<osm version=\"0.6\">\n";
    for (int i = 1; i <= 1000; ++i)
        xml += "<node id=\"" + QByteArray::number(i) + "\" lat=\"54." + QByteArray::number(i) +
               "\" lon=\"10\"><tag k=\"amenity\" v=\"bench\"/><tag k=\"name\" v=\"Bank " +
               QByteArray::number(i) + "\"/></node>\n";
    xml += "</osm>\n";
    uLongf n = compressBound(uLong(xml.size()));
    QByteArray z(qsizetype(n), '\0');
    compress2(reinterpret_cast<Bytef*>(z.data()), &n, reinterpret_cast<const Bytef*>(xml.constData()), uLong(xml.size()), 9);
    z.resize(qsizetype(n));
    QFile q(tmp.path() + "/m.osmzip");
    ASSERT_TRUE(q.open(QIODevice::WriteOnly));
    q.write(z);
    q.close();
    const Lauf osm = starte("osmconvert", {"--cache", tmp.path() + "/osm/", q.fileName()}, 8192);
    EXPECT_EQ(osm.code, 1);
    const QString meldung = QString::fromUtf8(osm.fehler);
    EXPECT_TRUE(meldung.startsWith("osmconvert: Fehler: ")) << osm.fehler.constData();
    EXPECT_TRUE(meldung.contains(QString::fromUtf8(" kann nicht geschrieben werden (Datenträger voll")))
        << osm.fehler.constData();
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + "/osm/Temp.osm"));
    // nor any working or shared file of the failed run
    EXPECT_EQ(QDir(tmp.path() + "/osm").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{platform::SperrDateiname});
}

// A damaged cell of which no object can be read: encconvert says so in
// German, leaves it out of the catalogue and ends with an error code, by
// itself and within a folder of sound cells.
TEST(Werkzeuge, EncconvertRefusesADamagedCell)
{
    QTemporaryDir tmp;
    const QString set = tmp.path() + "/set/";
    QDir().mkpath(set);
    QFile kaputt(set + "ZZ4KAPUT.000");
    ASSERT_TRUE(kaputt.open(QIODevice::WriteOnly));
    kaputt.write("Dies ist keine Seekarte, nur Text.\n");
    kaputt.close();
    ASSERT_TRUE(QFile::copy(testutil::fixture("enc/GB4GDAL1.000"), set + "GB4GDAL1.000"));
    const QString meldung = QString::fromUtf8("ZZ4KAPUT: Zelle beschädigt, kein Objekt lesbar");
    auto katalogSaetze = [](const QString& cache) { return QFileInfo(cache + "/Catalog.dat").size() / 256; };

    const Lauf zelle = starte("encconvert", {set + "ZZ4KAPUT.000", tmp.path() + "/enc1"});
    EXPECT_EQ(zelle.code, 3) << zelle.aus.constData();
    EXPECT_TRUE(QString::fromUtf8(zelle.aus).contains(meldung)) << zelle.aus.constData();
    EXPECT_FALSE(zelle.aus.contains("catalogue S=")) << zelle.aus.constData();
    EXPECT_EQ(katalogSaetze(tmp.path() + "/enc1"), 0);

    const Lauf ordner = starte("encconvert", {set, tmp.path() + "/enc2"});
    EXPECT_EQ(ordner.code, 3) << ordner.aus.constData();
    EXPECT_TRUE(QString::fromUtf8(ordner.aus).contains(meldung)) << ordner.aus.constData();
    EXPECT_EQ(katalogSaetze(tmp.path() + "/enc2"), 1);
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + "/enc2/ZZ4KAPUT"));

    // the NOAA cell cut inside its last record (its objects come after the cut)
    QFile ganz(testutil::testdata("s57/US4MD81M/US4MD81M.000"));
    if (!ganz.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "the shared test data are absent";
    QFile geschnitten(tmp.path() + "/US4MD81M.000");
    ASSERT_TRUE(geschnitten.open(QIODevice::WriteOnly));
    geschnitten.write(ganz.read(400001));
    geschnitten.close();
    const Lauf schnitt = starte("encconvert", {geschnitten.fileName(), tmp.path() + "/enc3"});
    EXPECT_EQ(schnitt.code, 3) << schnitt.aus.constData();
    EXPECT_TRUE(QString::fromUtf8(schnitt.aus).contains(QString::fromUtf8("US4MD81M: Zelle beschädigt, kein Objekt lesbar")))
        << schnitt.aus.constData();
    EXPECT_FALSE(schnitt.aus.contains("catalogue S=")) << schnitt.aus.constData();
    EXPECT_EQ(katalogSaetze(tmp.path() + "/enc3"), 0);
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + "/enc3/US4MD81M"));
}

// A cache folder that cannot be made (a file stands in a part of its path or
// in its place, or the folder may not be written) fails the converters with a
// German message that names the folder and why, never with success or with
// the wrong cause.
TEST(Werkzeuge, ConvertersNameACacheFolderTheyCannotMake)
{
    QTemporaryDir tmp;
    QFile datei(tmp.path() + "/datei");
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.close();
    QDir().mkpath(tmp.path() + "/gesperrt");
    QFile::setPermissions(tmp.path() + "/gesperrt", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    struct Fall {
        const char* cache;
        const char* grund;
        bool nurOhneRoot; // root may write into any folder
    };
    const Fall faelle[] = {
        {"/datei/cache", "ist eine Datei, kein Ordner", false},
        {"/datei", "ist eine Datei, kein Ordner", false},
        {"/gesperrt/cache", "keine Berechtigung", true},
    };
    for (const Fall& f : faelle) {
        if (f.nurOhneRoot && ::geteuid() == 0)
            continue;
        const QString cache = tmp.path() + f.cache;
        const Lauf enc = starte("encconvert", {testutil::fixture("enc/GB4GDAL1.000"), cache});
        const Lauf osm = starte("osmconvert", {"--cache", cache, testutil::fixture("osm/seed.osm")});
        for (const auto& [name, lauf] : {std::pair{"encconvert", enc}, std::pair{"osmconvert", osm}}) {
            SCOPED_TRACE(std::string(name) + " into " + f.cache);
            EXPECT_NE(lauf.code, 0) << lauf.aus.constData();
            const QString meldung = QString::fromUtf8(lauf.fehler);
            EXPECT_TRUE(meldung.contains(QString::fromUtf8("Der Cache-Ordner ") + cache)) << lauf.fehler.constData();
            EXPECT_TRUE(meldung.contains(QString::fromUtf8(f.grund))) << lauf.fehler.constData();
            EXPECT_FALSE(meldung.contains("abgebrochen")) << lauf.fehler.constData();
        }
    }
}

// The whole of Monaco as osmium writes it, converted, then the same file cut
// at 30 MB (as a download that broke off): osmconvert refuses it with the
// reason in German and an error code, and the earlier set of that file, like
// every other file of the cache, stays byte for byte.
TEST(Werkzeuge, OsmconvertRefusesACutExtractAndKeepsTheEarlierSet)
{
    REQUIRE_TESTDATA("osm/monaco.osm.pbf");
    const QString osmium = QStandardPaths::findExecutable("osmium");
    if (osmium.isEmpty())
        GTEST_SKIP() << "needs osmium-tool";
    QTemporaryDir tmp;
    const QString xml = tmp.path() + "/monaco.osm", cache = tmp.path() + "/cache/";
    ASSERT_EQ(QProcess::execute(osmium, {"cat", testutil::testdata("osm/monaco.osm.pbf"), "-o", xml}), 0);
    const Lauf ganz = starte("osmconvert", {"--cache", cache, xml});
    ASSERT_EQ(ganz.code, 0) << ganz.fehler.constData();
    ASSERT_TRUE(ganz.aus.contains("ways 27377")) << ganz.aus.constData();
    const auto vorher = testutil::ordnerinhalt(cache);
    ASSERT_GE(vorher.size(), 8u);

    {
        QFile f(xml);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(30'000'000));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    }
    const Lauf geschnitten = starte("osmconvert", {"--cache", cache, xml});
    EXPECT_EQ(geschnitten.code, 1);
    EXPECT_EQ(QString::fromUtf8(geschnitten.fehler).trimmed().toStdString(),
              ("osmconvert: Fehler: " + xml +
               QString::fromUtf8(": die Datei endet vorzeitig (ohne Abschluss </osm>), sie ist unvollständig"))
                  .toStdString());
    EXPECT_EQ(testutil::ordnerunterschiede(vorher, testutil::ordnerinhalt(cache)), "");
}

} // namespace

// What killed runs left in a cache (temporary files, second names of a set
// being put in place) goes at the next run of a converter, as at the
// program's start; files of the user's with such names, newer ones and the
// cache itself stay.
TEST(Werkzeuge, ConvertersRemoveWhatKilledRunsLeft)
{
    QTemporaryDir tmp;
    const QString enc = tmp.path() + "/enc/", osm = tmp.path() + "/osm/";
    const QString zelle = testutil::fixture("enc/GB4GDAL1.000"), quelle = testutil::fixture("osm/seed.osm");
    ASSERT_EQ(starte("encconvert", {zelle, enc}).code, 0);
    ASSERT_EQ(starte("osmconvert", {"--cache", osm, quelle}).code, 0);
    const auto vorher = [&] {
        std::map<QString, QByteArray> m = testutil::ordnerinhalt(enc);
        for (const auto& [n, b] : testutil::ordnerinhalt(osm))
            m["osm/" + n] = b;
        return m;
    }();
    const struct {
        QString pfad;
        bool weg;
    } reste[] = {
        {enc + "GB4GDAL1/Flaechen.dat.UaAMxn", true},
        {enc + "GB4GDAL1/Linien.dat.vorher", true},
        {enc + "GB4GDAL1/Punkte.dat.vorher", true},
        {enc + "Catalog.dat.Ab12Cd", true},
        {enc + "Bericht.txt.Ab12Cd", false},          // the user's
        {enc + "GB4GDAL1/Notiz.txt.vorher", false},  // the user's
        {osm + "Osmattrs.osx.x9Y8z7", true},
        {osm + "Osmcatalog.osx.vorher", true},
        {osm + "seed_00000000.osp.Zz99Yy", true},
        {osm + "Bericht.txt.Ab12Cd", false},
    };
    const QDateTime frueher = QDateTime::currentDateTime().addSecs(-3600);
    for (const auto& r : reste) {
        QFile f(r.pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << r.pfad.toStdString();
        f.write("rest");
        ASSERT_TRUE(f.setFileTime(frueher, QFileDevice::FileModificationTime));
    }
    const Lauf e = starte("encconvert", {zelle, enc});
    EXPECT_EQ(e.code, 0) << e.fehler.constData();
    const Lauf o = starte("osmconvert", {"--cache", osm, quelle});
    EXPECT_EQ(o.code, 0) << o.fehler.constData();
    for (const auto& r : reste) {
        EXPECT_EQ(QFileInfo::exists(r.pfad), !r.weg) << r.pfad.toStdString();
        QFile::remove(r.pfad);
    }
    std::map<QString, QByteArray> nachher = testutil::ordnerinhalt(enc);
    for (const auto& [n, b] : testutil::ordnerinhalt(osm))
        nachher["osm/" + n] = b;
    EXPECT_EQ(nachher.size(), vorher.size()) << "the caches themselves are as they were";
}

// kartenbild -P loads a project into the program's own folders, as the
// program does, and first removes what killed runs left there, as the
// program's start does.
TEST(Werkzeuge, KartenbildLoadingAProjectRemovesWhatKilledRunsLeft)
{
    QTemporaryDir heim;
    const QString daten = heim.path() + "/share/Halvorix/Pelagor/";
    const QString projekt = heim.path() + "/leer.txt";
    {
        QFile f(projekt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Masstab=20\r\n");
    }
    const QStringList reste{daten + "Enc_data/GB4GDAL1/Flaechen.dat.UaAMxn", daten + "Enc_data/GB4GDAL1/Linien.dat.vorher",
                            daten + "Osm_data/Osmattrs.osx.x9Y8z7", daten + "Track.dat.QWErty"};
    for (const QString& r : reste) {
        QDir().mkpath(QFileInfo(r).absolutePath());
        QFile f(r);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << r.toStdString();
        f.write("rest");
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", heim.path());
    env.insert("XDG_DATA_HOME", heim.path() + "/share");
    env.insert("XDG_CONFIG_HOME", heim.path() + "/config");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    const Lauf l = testutil::werkzeugLaufen(p, "kartenbild", {heim.path() + "/bild.png", "54", "10", "20", "-s", "200x100",
                                                              "-P", projekt});
    ASSERT_EQ(l.code, 0) << l.fehler.constData();
    for (const QString& r : reste)
        EXPECT_FALSE(QFileInfo::exists(r)) << r.toStdString();
}

// A converter that finds its cache locked by another process (a stopped one
// holds it for ever) says that it waits and for which folder, as the
// program's box does; once the lock is free it converts.
TEST(Werkzeuge, ConvertersSayThatTheyWaitForALockedCache)
{
    QTemporaryDir tmp;
    const struct {
        const char* werkzeug;
        QString cache;
        QStringList args;
    } faelle[] = {
        {"osmconvert", tmp.path() + "/osm/", {"--cache", tmp.path() + "/osm/", testutil::fixture("osm/seed.osm")}},
        {"encconvert", tmp.path() + "/enc/", {testutil::fixture("enc/GB4GDAL1.000"), tmp.path() + "/enc/"}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.werkzeug);
        testutil::FremdeSperre andere(f.cache);
        ASSERT_TRUE(andere.haelt);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(f.cache + platform::SperrDateiname).constData(), &st), 0);
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(testutil::tool(f.werkzeug), f.args);
        ASSERT_TRUE(p.waitForStarted(testutil::kProzessGrenze));
        // until the kernel lists it as waiting for the lock
        QElapsedTimer uhr;
        uhr.start();
        while (!testutil::wartetAufFlock(p.processId(), st.st_dev, st.st_ino)) {
            ASSERT_EQ(p.state(), QProcess::Running) << "ended while the cache was locked: " << p.readAll().constData();
            ASSERT_LT(uhr.elapsed(), testutil::kProzessGrenze) << "never waited for the lock";
            p.waitForFinished(5);
        }
        // what it said before it began to wait is in the pipe already
        p.waitForReadyRead(0);
        const QString gesagt = QString::fromUtf8(p.readAll());
        EXPECT_EQ(gesagt.toStdString(), (QString(f.werkzeug) +
                                         ": Ein anderes Pelagor-Programm schreibt gerade in den Cache " + f.cache +
                                         ". Bitte warten ...\n")
                                            .toStdString());
        andere.freigeben();
        ASSERT_TRUE(p.waitForFinished(testutil::kProzessGrenze));
        EXPECT_EQ(p.exitCode(), 0) << p.readAll().constData();
    }
}
