/*
 * Gives the layer tests a shared fixture and helpers that write files. Karte640 saves the global
 * map state, settings, layer switches and colours in SetUp, and TearDown puts them back. In
 * between it points Karte at a white 640 x 480 picture drawn through a canvas, sets the view with
 * ansicht, and empties the data folder and the object registry. The helpers write record files
 * under names from project::arbeitsdatei. pixel converts through whatever view ansicht last set.
 */
#pragma once
// Shared set-up of the layer tests: a 640 x 480 map picture, a view, the
// working files in the data folder, and the registry emptied.
#include "mapview/einstellungen.h"
#include "mapview/kartenzustand.h"
#include "mapview/objektregister.h"
#include "platform/canvas.h"
#include "platform/ordner.h"
#include "project/datensaetze.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace ebenentest {

inline void schreibeDatei(const QString& name, const QByteArray& inhalt)
{
    // The data folder may not exist yet, and without it the open below fails. A failed open ends
    // the helper through ASSERT_TRUE. The file is written and closed when f goes out of scope.
    QDir().mkpath(platform::ordner().Datenordner);
    QFile f(project::arbeitsdatei(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(inhalt);
}

inline void schreibeObjekte(const QString& name, const std::vector<TObjektSatz>& saetze)
{
    QByteArray b;
    for (size_t i = 0; i < saetze.size(); ++i) {
        // Each record is copied so its Nummer can be set to its index, 0 for the first, whatever
        // the caller passed.
        TObjektSatz s = saetze[i];
        s.Nummer = int32_t(i);
        b += s.toBytes();
    }
    schreibeDatei(name, b);
}

inline void schreibeTrack(const QString& name, const std::vector<TTrackSatz>& saetze)
{
    QByteArray b;
    for (const auto& s : saetze)
        b += s.toBytes();
    schreibeDatei(name, b);
}

inline TObjektSatz objekt(double lat, double lon, const QByteArray& name, const QByteArray& text = {},
                          const QByteArray& datei = {}, int32_t maxNenner = 100000000)
{
    TObjektSatz s;
    s.Breite = lat;
    s.Laenge = lon;
    s.Name = name;
    s.Text = text;
    s.Datei = datei;
    s.MaxNenner = maxNenner;
    return s;
}

inline QPoint pixel(double lat, double lon)
{
    int32_t x, y;
    geotopixel(lat, lon, x, y);
    return QPoint(x, y);
}

class Karte640 : public ::testing::Test {
protected:
    QImage bild{640, 480, QImage::Format_RGB32};
    std::unique_ptr<platform::Canvas> c;
    TKartenZustand karteAlt;
    TEinstellungen einstAlt;
    TEbenenSchalter ebenenAlt;
    TKartenFarben farbenAlt;

    void SetUp() override
    {
        // The globals are copied before any field is changed, so TearDown restores exactly what
        // the previous test left.
        karteAlt = Karte;
        einstAlt = Einst;
        ebenenAlt = Ebenen;
        farbenAlt = Farben;
        bild.fill(Qt::white);
        c = std::make_unique<platform::Canvas>(bild);
        c->font().name = "Arial";
        c->font().size = 8;
        // The extents are the last pixel indices of the 640 x 480 picture, and the centre is its
        // middle pixel.
        Karte.KartenXMax = 639;
        Karte.KartenYMax = 479;
        Karte.KartenMitteX = 320;
        Karte.KartenMitteY = 240;
        Karte.Exportmodus = 0;
        Karte.KursOben = 0;
        Einst.GrSymbole = 1;
        Einst.Linienweite = 1;
        Einst.Transparent = 0;
        Ebenen.Beschriftung1 = 0;
        Ebenen.Beschriftung2 = 0;
        Ebenen.TrackEin = 1;
        ansicht(54.0, 12.0, 20, 0);
        // The folder must be known before leereDatenordner checks and clears it.
        if (platform::ordner().Datenordner.isEmpty())
            platform::initOrdner();
        leereDatenordner();
        Objektregister.leeren();
        Maus.Videosymbolzahl = 0;
    }
    void TearDown() override
    {
        Karte = karteAlt;
        Einst = einstAlt;
        Ebenen = ebenenAlt;
        Farben = farbenAlt;
        Objektregister.leeren();
    }
    // Deletes the files of the data folder (only of a data folder inside the test's home).
    static void leereDatenordner()
    {
        const QString d = platform::ordner().Datenordner;
        // Files are deleted only in a folder under the home directory that ends in this subfolder.
        // Otherwise the assertion leaves the method before anything is removed.
        ASSERT_TRUE(d.endsWith("/Halvorix/Pelagor/") && d.startsWith(QDir::homePath() + "/")) << d.toStdString();
        QDir().mkpath(d);
        for (const QString& n : QDir(d).entryList(QDir::Files))
            QFile::remove(d + n);
    }
    static void ansicht(double lat, double lon, int masstab, int projektion)
    {
        Karte.Hochwert = lat;
        Karte.Rechtswert = lon;
        Karte.Masstab = masstab;
        Karte.Projektion = projektion;
        setprojektion();
    }
    platform::TColor farbe(QPoint p) const { return c->pixel(p.x(), p.y()); }
    platform::TColor farbe(int x, int y) const { return c->pixel(x, y); }
    // Number of pixels of colour `f` in the square of half-width r around p.
    int zaehle(QPoint p, int r, platform::TColor f) const
    {
        // Checks a square 2r + 1 pixels on a side. With r = 2 around (10, 10), x and y each run
        // from 8 to 12, which is 25 pixels.
        int n = 0;
        for (int x = p.x() - r; x <= p.x() + r; ++x)
            for (int y = p.y() - r; y <= p.y() + r; ++y)
                n += c->pixel(x, y) == f;
        return n;
    }
    int nichtWeiss() const
    {
        int n = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x)
                n += (bild.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        return n;
    }
};

} // namespace ebenentest
