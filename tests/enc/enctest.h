/*
 * Gives each chart kernel test a temporary folder that holds a chart cache ending in "Enc_data/"
 * and a source folder for cells. SetUp points the program's chart folder at that cache and resets
 * the shared import flags. Helpers write cell files into the source folder and read back what the
 * kernel wrote: raw files, 32-byte point records, 16-byte vector records and 256-byte catalogue
 * records. objekte groups a cell's point records into objects with their texts and category.
 * beispielzelle builds, with s57bau, the cell most tests import.
 */
#pragma once
// Shared fixture of the chart kernel tests: a fresh chart cache folder
// (".../Enc_data/") and a folder for the cells.
#include "enc/enckern.h"
#include "enc/encimport.h"
#include "enc/encsaetze.h"
#include "platform/ordner.h"
#include "s57bau.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

class EncTest : public ::testing::Test {
protected:
    // QTemporaryDir removes the folder and everything in it when the fixture is destroyed, so no
    // cache survives a test.
    QTemporaryDir tmp;
    QString cache, quelle;

    void SetUp() override
    {
        cache = tmp.path() + "/Halvorix/Pelagor/Enc_data/";
        quelle = tmp.path() + "/set/";
        QDir().mkpath(cache);
        QDir().mkpath(quelle);
        // The kernel finds its cache through this shared setting, so it must be set before any
        // import for the test's files to land under tmp.
        platform::ordner().EncOrdner = cache;
        // importzustand is shared across tests, so a cancel set by one test's observer would
        // otherwise stop the next test's import.
        enc::importzustand().Sammelimport = 0;
        enc::importzustand().Abbruch = 0;
    }
    // The folder is joined by plain concatenation, so a given ordner must end with a separator;
    // the open result is not checked.
    QString zelle(const QString& name, const QByteArray& daten, const QString& ordner = {})
    {
        QString p = (ordner.isEmpty() ? quelle : ordner) + name;
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(daten);
        return p;
    }
    QByteArray lies(const QString& rel) const
    {
        QFile f(cache + rel);
        // A missing or unreadable file yields an empty array, which the record readers turn into
        // no records.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    std::vector<TEncPunktSatz> punkte(const QString& z) const
    {
        QByteArray d = lies(z + "/Punkte.dat");
        // Integer division drops a short tail, e.g. 70 bytes give 2 records.
        std::vector<TEncPunktSatz> r(std::size_t(d.size() / 32));
        for (std::size_t i = 0; i < r.size(); ++i) std::memcpy(r[i].b.data(), d.constData() + i * 32, 32);
        return r;
    }
    std::vector<TEncVektorSatz> vektoren(const QString& rel) const
    {
        QByteArray d = lies(rel);
        std::vector<TEncVektorSatz> r;
        for (qsizetype p = 0; p + 16 <= d.size(); p += 16) r.push_back(TEncVektorSatz::lesen(d.constData() + p));
        return r;
    }
    std::vector<TCatalogSatz> katalog() const
    {
        QByteArray d = lies("Catalog.dat");
        std::vector<TCatalogSatz> r(std::size_t(d.size() / 256));
        for (std::size_t i = 0; i < r.size(); ++i) std::memcpy(r[i].b.data(), d.constData() + i * 256, 256);
        return r;
    }
    // Object records (code 0) of a cell with the text records of their group.
    struct Objekt {
        TEncPunktSatz satz;
        int kategorie;
        std::vector<std::pair<int32_t, QByteArray>> texte; // continuations joined
        QByteArray text(int code) const
        {
            for (auto& t : texte)
                if (t.first == code) return t.second;
            return {};
        }
    };
    // Text records come before the object record they belong to; a code 0 record closes the group.
    // A separator sets the category of all later objects to its code minus 30000 plus 1, and
    // objects before any separator get category 1.
    std::vector<Objekt> objekte(const QString& z) const
    {
        std::vector<Objekt> r;
        Objekt o;
        o.kategorie = 1;
        for (const TEncPunktSatz& s : punkte(z)) {
            int c = s.code();
            if (c == EncTrenner1 || c == EncTrenner2) {
                o.kategorie = c - 30000 + 1;
            } else if (c == 0) {
                o.satz = s;
                r.push_back(o);
                // Only the texts are cleared, so the category carries over to the next object.
                o.texte.clear();
            } else if ((c == 99 || c == 120 || c == 158) && !o.texte.empty()) {
                // Codes 99, 120 and 158 extend the previous text; with no text yet they become an
                // entry of their own.
                o.texte.back().second += s.text();
            } else {
                // Code 75 keeps all 32 raw bytes instead of the text part.
                o.texte.push_back({c, c == 75 ? QByteArray(s.b.data(), 32) : s.text()});
            }
        }
        return r;
    }
};

// A small cell: a light, a depth contour, a depth area of group 1 with a
// coverage feature over the same box, and a sounding node.
inline s57bau::Zelle beispielzelle(int32_t comf = 10000000, int32_t somf = 10)
{
    using s57bau::Zeiger;
    s57bau::Zelle z;
    z.comf = comf;
    z.somf = somf;
    // dspm writes comf and somf, so they must be assigned before it runs.
    z.dsid().dspm();
    z.knoten(110, 1, 54.1234567, 10.7654321);
    z.tiefen(2, {{54.11, 10.71, 3.25}, {54.12, 10.72, 12.4}});
    // Nodes 10 to 13 are the corners of the 54.0–54.2, 10.0–10.9 box that edges 30 to 33 close.
    z.knoten(120, 10, 54.0, 10.0).knoten(120, 11, 54.2, 10.0).knoten(120, 12, 54.2, 10.9).knoten(120, 13, 54.0, 10.9);
    z.knoten(120, 14, 54.05, 10.1).knoten(120, 15, 54.15, 10.8);
    z.kante(20, 14, 15, {{54.06, 10.2}, {54.1, 10.5}});
    z.kante(30, 10, 11, {}).kante(31, 11, 12, {}).kante(32, 12, 13, {}).kante(33, 13, 10, {});
    z.merkmal(1, 2, 75, {{37, ""}, {75, "1,3"}, {107, "2"}, {116, "Light of Test"}, {133, "21999"}}, {{110, 1}});
    z.merkmal(2, 2, 43, {{174, "10"}}, {{130, 20, 1, 1}});
    std::vector<Zeiger> box{{130, 30, 1, 1}, {130, 31, 1, 1}, {130, 32, 1, 1}, {130, 33, 1, 1}};
    z.merkmal(3, 1, 42, {{87, "5.25"}, {88, "10"}}, box);
    z.merkmal(3, 2, 302, {{18, "1"}}, box);
    // This feature points at the soundings record 2.
    z.merkmal(1, 2, 129, {}, {{110, 2}});
    return z;
}
