// Every command-line tool answers "--help" with its usage on standard output
// (exit 0) and a wrong call with its usage on standard error (exit 2).
#include "tests/common/testutil.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

struct Lauf {
    int code = -1;
    QByteArray aus, fehler;
};

// `grenze` > 0: the tool's writes beyond that many bytes per file fail, as
// on a full disk.
Lauf starte(const QString& name, const QStringList& args, qint64 grenze = 0)
{
    QProcess p;
    p.setProgram(testutil::tool(name));
    p.setArguments(args);
    if (grenze > 0)
        p.setChildProcessModifier([grenze] { testutil::Dateigrenze::setzeImKind(grenze); });
    p.start();
    p.closeWriteChannel();
    Lauf l;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return l;
    }
    l.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    l.aus = p.readAllStandardOutput();
    l.fehler = p.readAllStandardError();
    return l;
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
    ASSERT_TRUE(p.waitForFinished(60000));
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
    // with room it converts and ends with 0
    const Lauf encGut = starte("encconvert", {testutil::fixture("enc/GB4GDAL1.000"), tmp.path() + "/enc"});
    EXPECT_EQ(encGut.code, 0) << encGut.fehler.constData();

    QByteArray xml = "<?xml version='1.0'?>\n<osm version=\"0.6\">\n"
                     "<node id=\"1\" lat=\"54\" lon=\"10\"><tag k=\"amenity\" v=\"bench\"/></node>\n" +
                     QByteArray(20000, ' ') + "\n</osm>\n";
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
    EXPECT_TRUE(meldung.contains(QString::fromUtf8("Temp.osm kann nicht geschrieben werden (Datenträger voll")))
        << osm.fehler.constData();
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + "/osm/Temp.osm"));
}

} // namespace
