#pragma once
// Helpers of the OSM tests: write a small source, convert it into a fresh
// cache folder, read the cache back.
#include "osm/osmkonverter.h"
#include "osm/osmsatz.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace osmtest {

inline QByteArray lies(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void schreibe(const QString& pfad, const QByteArray& b)
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
}

// A source file wrapped in the usual document frame.
inline QByteArray osmDatei(const QByteArray& inhalt)
{
    return "<?xml version='1.0' encoding='UTF-8'?>\n<osm version=\"0.6\" generator=\"test\">\n" + inhalt
        + "</osm>\n";
}

// One conversion in its own folders.
struct Lauf {
    QTemporaryDir tmp;
    QString cache() const { return tmp.path() + "/cache/"; }
    QString quelle(const QString& name = "t.osm") const { return tmp.path() + "/src/" + name; }
    osm::OsmKonvertErgebnis erg;

    osm::OsmKonvertErgebnis konvertiere(const QByteArray& inhalt, const QString& name = "t.osm",
                                        const osm::OsmKapazitaeten& kap = {})
    {
        schreibe(quelle(name), osmDatei(inhalt));
        erg = osm::osmconvert(quelle(name), cache(), kap);
        return erg;
    }
    QByteArray datei(const char* endung) const
    {
        return lies(cache() + QString::fromLatin1(erg.cachename) + endung);
    }
    std::vector<osm::TOsmSatz> saetze(const char* endung) const { return osm::leseOsmSaetze(datei(endung)); }
    QByteArray attrs() const { return lies(cache() + osm::OsmAttrsDatei); }
    QByteArray heli() const { return lies(cache() + osm::OsmHeliDatei); }
    QByteArray filter() const { return lies(cache() + osm::OsmFilterDatei); }
    std::vector<osm::TOsmCatalogSatz> katalog() const { return osm::leseCatalog(lies(cache() + osm::OsmCatalogDatei)); }
};

// The headers of a geometry file, as "category/subtype" texts in file order.
inline std::vector<std::string> koepfe(const std::vector<osm::TOsmSatz>& s)
{
    std::vector<std::string> v;
    for (const auto& r : s)
        if (r.Typ == osm::Kopf)
            v.push_back(std::to_string(r.Kategorie) + "/" + std::to_string(r.Subtyp));
    return v;
}

} // namespace osmtest
