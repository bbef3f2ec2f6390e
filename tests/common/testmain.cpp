// Test entry: every test program runs headless, with HOME and the XDG folders
// in a fresh temporary folder, so that no test touches the user's files.
#include "platform/dateimeldung.h"
#include "platform/ordner.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>

namespace {

// Each test meets the files it imports for the first time: a message told to
// an earlier test about a file of the same state is told again.
class Meldungsbeginn : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { platform::dateimeldungenVergessen(); }
};

} // namespace

int main(int argc, char** argv)
{
    static QTemporaryDir home(QDir::tempPath() + "/pelagor-test-XXXXXX");
    const QByteArray h = home.path().toUtf8();
    setenv("HOME", h.constData(), 1);
    setenv("XDG_CONFIG_HOME", (h + "/.config").constData(), 1);
    setenv("XDG_DATA_HOME", (h + "/.local/share").constData(), 1);
    setenv("XDG_CACHE_HOME", (h + "/.cache").constData(), 1);
    setenv("XDG_DOCUMENTS_DIR", (h + "/Documents").constData(), 1);
    setenv("XDG_RUNTIME_DIR", (h + "/run").constData(), 1);
    QDir().mkpath(home.path() + "/run");
    QFile::setPermissions(home.path() + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new Meldungsbeginn);
    QApplication app(argc, argv);
    // The program's folders inside the temporary home, so that no test writes
    // into the working folder when it forgets to set them up itself.
    platform::initOrdner();
    return RUN_ALL_TESTS();
}
