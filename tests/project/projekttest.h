/*
 * Sets up each project test: platform folders are initialised, the data folder is emptied,
 * settings, importers and the message function go back to their defaults, project services are
 * registered, and a new project form becomes the global ProjektForm with a temporary project
 * folder. TearDown destroys the form and swaps the services for no-ops, so nothing outlives the
 * test.
 */
#pragma once
// Shared set-up of the project tests: fresh folders, one project window,
// the importers and the message box back at their defaults.
#include "mapview/dienste.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenzustand.h"
#include "platform/ordner.h"
#include "project/datensaetze.h"
#include "project/importtabelle.h"
#include "project/meldung.h"
#include "project/projektform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

struct ProjektTest : ::testing::Test {
    QTemporaryDir tmp;
    std::unique_ptr<TProjektForm> form;

    void SetUp() override
    {
        // Must come first: leereDatenordner reads the data folder set here.
        platform::initOrdner();
        leereDatenordner();
        setzestandardeinstellungen();
        project::importerZuruecksetzen();
        project::meldungsfunktion() = project::meldungsfenster;
        project::projektdiensteAnmelden();
        form = std::make_unique<TProjektForm>();
        ProjektForm = form.get();
        // Gives each test its own empty project folder, ending in a slash.
        platform::ordner().Projektordner = platform::mitSchraegstrich(tmp.path());
        Einst.Projekt.clear();
    }
    void TearDown() override
    {
        form.reset();
        project::importerZuruecksetzen();
        project::meldungsfunktion() = project::meldungsfenster;
        // Empty services, so that later code calling them after the form is gone does nothing.
        Dienste.filterload = [](const QString&) {};
        Dienste.encdel = [] {};
        Dienste.osmdel = [] {};
        platform::ordner().Projektordner = platform::ordner().Benutzerordner;
    }
    // Removes only files, hidden ones included; subfolders stay.
    static void leereDatenordner()
    {
        const QDir d(platform::ordner().Datenordner);
        for (const QFileInfo& fi : d.entryInfoList(QDir::Files | QDir::Hidden))
            QFile::remove(fi.absoluteFilePath());
    }
    // Writes a file below the temporary folder, creating its parent folders first, and returns its
    // full path.
    QString datei(const QString& rel, const QByteArray& inhalt = "x")
    {
        const QString p = tmp.filePath(rel);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(inhalt);
        return p;
    }
    static QString dat(const char* name) { return project::arbeitsdatei(QString::fromLatin1(name)); }
    static QByteArray lies(const QString& p)
    {
        QFile f(p);
        // A file that cannot be read gives an empty array, just like an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
