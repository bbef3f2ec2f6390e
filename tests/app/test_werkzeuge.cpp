// Every command-line tool answers "--help" with its usage on standard output
// (exit 0) and a wrong call with its usage on standard error (exit 2).
#include "tests/common/testutil.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

struct Lauf {
    int code = -1;
    QByteArray aus, fehler;
};

Lauf starte(const QString& name, const QStringList& args)
{
    QProcess p;
    p.setProgram(testutil::tool(name));
    p.setArguments(args);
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
// instead of drawing, a wrong call is refused.
TEST(Werkzeuge, ScriptsAnswerHelpInsteadOfDrawing)
{
    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    for (const char* skript : {"cursorbilder.py", "osmmuster.py", "osmsymbole.py", "symbolbilder.py"}) {
        const QString pfad = testutil::quelle(QString("tools/") + skript);
        QProcess h;
        h.start(python, {pfad, "--help"});
        ASSERT_TRUE(h.waitForFinished(30000)) << skript;
        EXPECT_EQ(h.exitCode(), 0) << skript;
        EXPECT_TRUE(h.readAllStandardOutput().startsWith("usage: ")) << skript;
        QProcess f;
        f.start(python, {pfad, "falsch"});
        ASSERT_TRUE(f.waitForFinished(30000)) << skript;
        EXPECT_EQ(f.exitCode(), 2) << skript;
        EXPECT_TRUE(f.readAllStandardError().startsWith("usage: ")) << skript;
    }
}

} // namespace
