#pragma once
// The start of a benchmark that runs the program's windows: a home folder of
// its own (removed at the end), the offscreen platform unless another is
// asked for, the application object and the program's folders.
#include "platform/ordner.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

// Returns the temporary home folder.
inline QString benchProgrammStarten(const char* name)
{
    static QTemporaryDir home(QDir::tempPath() + "/pelagor-bench-XXXXXX");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static QByteArray programmname(name);
    static char* argv[] = {programmname.data(), nullptr};
    new QApplication(argc, argv);
    QCoreApplication::setOrganizationName("Halvorix");
    QCoreApplication::setApplicationName("Pelagor");
    platform::initOrdner();
    return home.path();
}
