// The measuring scripts find the real test data beside the checkout
// (../shared/testdata) and nowhere else, and say so when they are not there.
#include "tests/common/testutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

bool schreibe(const QString& pfad, const QByteArray& inhalt, bool ausfuehrbar = false)
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size())
        return false;
    f.close();
    return !ausfuehrbar || f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
}

// Each script runs from a copy of the checkout's scripts folder in a folder
// of its own, with or without test data beside it; `osmium` there writes
// what it was given into a log. bench-busy.sh runs a build whose benchmark
// measures nothing, compare-views.sh one without tools (it ends at once).
TEST(Skripte, TestDataComeOnlyFromBesideTheCheckout)
{
    const struct {
        const char* skript;
        bool daten;         // test data beside the copy
        QStringList args;   // after the build
        bool osmiumDort;    // osmium is given the Monaco extract beside the copy
    } faelle[] = {
        {"bench-busy.sh", false, {"-r", "1", "-p", "0"}, false},
        {"bench-busy.sh", true, {"-r", "1", "-p", "0"}, true},
        {"compare-views.sh", false, {}, false},
        {"compare-views.sh", true, {}, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.skript) + (f.daten ? ", with test data" : ", without test data"));
        QTemporaryDir t;
        ASSERT_TRUE(t.isValid());
        const QString wurzel = t.path();
        const QString checkout = wurzel + "/pelagor";
        QFile quelle(testutil::quelle(QString("scripts/") + f.skript));
        ASSERT_TRUE(quelle.open(QIODevice::ReadOnly));
        ASSERT_TRUE(schreibe(checkout + "/scripts/" + f.skript, quelle.readAll(), true));
        const QString monaco = checkout + "/../shared/testdata/osm/monaco.osm.pbf";
        if (f.daten)
            ASSERT_TRUE(schreibe(wurzel + "/shared/testdata/osm/monaco.osm.pbf", "pbf"));
        ASSERT_TRUE(schreibe(wurzel + "/bin/osmium",
                             "#!/bin/sh\necho \"$@\" >>" + wurzel.toUtf8() +
                                 "/osmium.log\nwhile [ $# -gt 1 ]; do shift; done\n: >\"$1\"\n",
                             true));
        ASSERT_TRUE(schreibe(wurzel + "/bau/bench/bench_redraw", "#!/bin/sh\necho '{\"benchmarks\": []}'\n", true));
        QDir().mkpath(wurzel + "/bau/tools");

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("PELAGOR_MONACO_OSM");
        env.insert("PATH", wurzel + "/bin:" + env.value("PATH"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(wurzel);
        QStringList args = f.args;
        args << wurzel + "/bau";
        if (QString(f.skript) == "compare-views.sh")
            args << wurzel + "/aus";
        else
            args = QStringList{"-o", wurzel + "/aus"} + args;
        p.start("bash", QStringList{checkout + "/scripts/" + f.skript} + args);
        ASSERT_TRUE(p.waitForFinished(testutil::kProzessGrenze));
        const QString fehler = QString::fromUtf8(p.readAllStandardError());

        // said where they belong when they are not there, and never taken
        // from anywhere else
        const QString fehlt = "the test data belong in ../shared/testdata beside the checkout";
        EXPECT_EQ(fehler.contains(fehlt), !f.daten) << fehler.toStdString();
        if (!f.daten)
            EXPECT_TRUE(fehler.contains(QString(f.skript) == "compare-views.sh" ? wurzel + "/shared/testdata" : monaco))
                << fehler.toStdString();
        QFile log(wurzel + "/osmium.log");
        const QString gegeben = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
        EXPECT_TRUE(f.osmiumDort ? gegeben.startsWith("cat " + monaco + " -o ") : gegeben.isEmpty())
            << gegeben.toStdString();
    }
}

} // namespace
