#pragma once
// Shared set-up of the importer tests: an empty data folder, a temporary
// folder for the source files, the photo services at their defaults.
#include "platform/ordner.h"
#include "project/datensaetze.h"
#include "project/importbild.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
