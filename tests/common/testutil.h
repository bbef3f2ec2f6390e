#pragma once
// Helpers shared by the test programs.
#include <QString>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <map>
#include <string>

class QImage;
class QProcess;
class QProcessEnvironment;

namespace testutil {

// Folder of the real files from other systems (../shared/testdata beside the clone).
QString testdata(const QString& rel = {});

// Small fixtures kept in the repository (tests/data).
QString fixture(const QString& rel);

// Path of a tool built from tools/.
QString tool(const QString& name);

// A file of the source tree (samples/, data/ ...), relative to its top.
QString quelle(const QString& rel);

// A program of the build folder (Pelagor, PelagorGerfa).
QString programm(const QString& name);

// A home folder of its own for a program the test starts: HOME and the XDG
// folders of `env` inside `home`, its run folder made (only the user may
// enter it), so that the program's data folder, locks, caches and settings
// owe nothing to what this test process or the tests before it did.
void eigenesHeim(QProcessEnvironment& env, const QString& home);

// The preloaded test library `name` (tests/common/NAME, built as
// tests/NAME.so) in the environment of a program the test starts; a
// sanitizer build's runtime leaves it in place.
void vorladen(QProcessEnvironment& env, const QString& name);

// The longest a test waits for another process to start, answer or end
// (ms): a program's start takes seconds beside a few dozen busy processes.
// Waits end as soon as what they wait for is there; this bound only ends a
// test whose process never gets there.
constexpr int kProzessGrenze = 180000;

// While it lives, writes beyond `grenze` bytes into any file fail as on a
// full disk: the kernel writes what fits and refuses the rest (a file-size
// limit of this process, SIGXFSZ ignored).
class Dateigrenze {
public:
    explicit Dateigrenze(qint64 grenze);
    ~Dateigrenze();
    Dateigrenze(const Dateigrenze&) = delete;
    Dateigrenze& operator=(const Dateigrenze&) = delete;
    // The same limit for a child process: call in its child-process modifier.
    static void setzeImKind(qint64 grenze);

private:
    struct Alt;
    Alt* alt_;
};

// One run of a command-line tool: its exit code (-1 when it did not end
// within kProzessGrenze and was killed, -2 when it crashed), standard
// output and standard error.
struct Werkzeuglauf {
    int code = -1;
    QByteArray aus, fehler;
};
// Runs the tool `name` of the build with `args` through `p` (set up by the
// caller: environment, child-process modifier), no input, and waits for it.
Werkzeuglauf werkzeugLaufen(QProcess& p, const QString& name, const QStringList& args);

// Every entry below `ordner` by relative path with its bytes (with
// `zeiten`, also its time of last change); sub-folders show as "<Ordner>",
// the cache lock file is left aside.
std::map<QString, QByteArray> ordnerinhalt(const QString& ordner, bool zeiten = false);
// The entries in which two such contents differ (" NAME" changed or gone,
// " +NAME" new), empty when they are equal: for a test's message.
std::string ordnerunterschiede(const std::map<QString, QByteArray>& vorher,
                               const std::map<QString, QByteArray>& nachher);

// Pictures checked against fingerprints kept in a fixture file, one line
// "key fingerprint" each (the first 16 hex digits of the MD5 of the pixels).
// The fingerprints hold for the Liberation fonts the set-up installs. With
// the environment variable PELAGOR_ABDRUECKE_NEU set, the fixture is written
// anew from the pictures instead (after a wanted change of a picture).
class Abdruecke {
public:
    explicit Abdruecke(const QString& fixturedatei);
    ~Abdruecke();
    Abdruecke(const Abdruecke&) = delete;
    Abdruecke& operator=(const Abdruecke&) = delete;
    // Fails the test when the picture differs from the kept one.
    void pruefe(const QString& schluessel, const QImage& bild);

private:
    QString datei_;
    bool neu_ = false;
    std::map<QString, QByteArray> erwartet_, gesehen_;
};

} // namespace testutil

// Skips the current test when the shared test data are not beside the clone.
#define REQUIRE_TESTDATA(rel)                                                              \
    do {                                                                                   \
        if (!QFileInfo::exists(testutil::testdata(rel)))                                   \
            GTEST_SKIP() << "shared test data not present: " << testutil::testdata(rel).toStdString(); \
    } while (0)
