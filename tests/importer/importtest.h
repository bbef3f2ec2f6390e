#pragma once
// Shared set-up of the importer tests: an empty data folder, a temporary
// folder for the source files, the photo services at their defaults; exiftool
// for the photos it writes.
#include "platform/ordner.h"
#include "project/datensaetze.h"
#include "project/importbild.h"

#include "../common/testutil.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <utility>

// exiftool, the tool photographers write GPS tags with (installed by
// scripts/setup-debian.sh); empty when it is missing.
inline QString exiftoolPfad() { return QStandardPaths::findExecutable(QStringLiteral("exiftool")); }
// One run of exiftool: its standard output, empty when it failed.
inline QByteArray exiftool(const QStringList& args)
{
    QProcess p;
    p.start(exiftoolPfad(), args);
    if (!p.waitForFinished(testutil::kProzessGrenze) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}
// exiftool's numeric reading of the photos' positions (latitude and longitude
// signed by their references) by file name; a photo it reads no position
// of is missing.
inline std::map<QString, std::pair<double, double>> exiftoolLagen(const QStringList& fotos)
{
    std::map<QString, std::pair<double, double>> lagen;
    const QByteArray aus = exiftool(QStringList{"-n", "-T", "-FileName", "-GPSLatitude", "-GPSLongitude"} + fotos);
    for (const QByteArray& zeile : aus.split('\n')) {
        const QList<QByteArray> f = zeile.trimmed().split('\t');
        bool ok1 = false, ok2 = false;
        const double lat = f.size() == 3 ? f[1].toDouble(&ok1) : 0, lon = f.size() == 3 ? f[2].toDouble(&ok2) : 0;
        if (ok1 && ok2)
            lagen[QString::fromUtf8(f[0])] = {lat, lon};
    }
    return lagen;
}

struct ImportTest : ::testing::Test {
    QTemporaryDir tmp;

    void SetUp() override
    {
        platform::initOrdner();
        leereDatenordner();
        project::fotodienste() = {};
    }
    void TearDown() override
    {
        project::fotodienste() = {};
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor was left on";
    }
    static void leereDatenordner()
    {
        const QDir d(platform::ordner().Datenordner);
        for (const QFileInfo& fi : d.entryInfoList(QDir::Files | QDir::Hidden))
            QFile::remove(fi.absoluteFilePath());
    }
    QString datei(const QString& rel, const QByteArray& inhalt)
    {
        const QString p = tmp.filePath(rel);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(inhalt);
        return p;
    }
    static QString dat(const QString& name) { return project::arbeitsdatei(name); }
    static QByteArray lies(const QString& p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
