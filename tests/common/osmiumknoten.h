#pragma once
// The nodes of named OSM ways as osmium-tool reads them: an independent
// list to check where the program puts an object found by its name.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace testutil {

// The nodes of the ways named `name` in an OSM file (latitude, longitude in
// degrees); empty when osmium-tool is missing or fails. `tmp` is a folder
// for its output.
inline std::vector<std::pair<double, double>> osmiumWegknoten(const QString& quelle, const QString& name,
                                                              const QString& tmp)
{
    std::vector<std::pair<double, double>> v;
    const QString osmium = QStandardPaths::findExecutable("osmium");
    if (osmium.isEmpty())
        return v;
    const QString opl = tmp + "/wege.opl";
    if (QProcess::execute(osmium, {"tags-filter", "--overwrite", "-f", "opl", "-o", opl, quelle, "w/name=" + name}) != 0)
        return v;
    QFile f(opl);
    if (!f.open(QIODevice::ReadOnly))
        return v;
    for (const QByteArray& zeile : f.readAll().split('\n')) {
        if (!zeile.startsWith('n'))
            continue;
        double lat = 999, lon = 999;
        for (const QByteArray& feld : zeile.split(' ')) {
            if (feld.startsWith('x'))
                lon = feld.mid(1).toDouble();
            else if (feld.startsWith('y'))
                lat = feld.mid(1).toDouble();
        }
        if (lat < 999 && lon < 999)
            v.emplace_back(lat, lon);
    }
    return v;
}

// Metres from a point to the nearest of `knoten`.
inline double abstandZu(const std::vector<std::pair<double, double>>& knoten, double breite, double laenge)
{
    double best = 1e12;
    for (const auto& [b, l] : knoten) {
        const double dy = (b - breite) * 111195.0;
        const double dx = (l - laenge) * 111195.0 * std::cos(breite * M_PI / 180.0);
        best = std::min(best, std::hypot(dx, dy));
    }
    return best;
}

// A tagged object of an OSM file as osmium-tool exports it: its kind
// ("node", "way", "relation") and id, its tags and its geometry (a point, a
// line, or the rings of an area). A closed way may come twice, as a line and
// as an area.
struct OsmiumObjekt {
    QString typ;
    qint64 id = 0;
    std::vector<std::pair<QString, QString>> tags;
    std::vector<std::vector<std::pair<double, double>>> linien; // latitude, longitude
    bool flaeche = false;
    QString tag(const QString& schluessel) const
    {
        for (const auto& [k, v] : tags)
            if (k == schluessel)
                return v;
        return {};
    }
};

namespace detail {

// GeoJSON coordinates of any depth: every innermost list of positions is one line.
inline void osmiumLinien(const QJsonArray& a, std::vector<std::vector<std::pair<double, double>>>& aus)
{
    if (a.isEmpty())
        return;
    if (a[0].isDouble()) { // one position
        aus.push_back({{a[1].toDouble(), a[0].toDouble()}});
        return;
    }
    if (a[0].isArray() && !a[0].toArray().isEmpty() && a[0].toArray()[0].isDouble()) {
        std::vector<std::pair<double, double>> linie;
        for (const QJsonValue& p : a)
            linie.emplace_back(p.toArray()[1].toDouble(), p.toArray()[0].toDouble());
        aus.push_back(std::move(linie));
        return;
    }
    for (const QJsonValue& t : a)
        osmiumLinien(t.toArray(), aus);
}

} // namespace detail

// Every tagged object of an OSM file with a geometry (osmium export); empty
// when osmium-tool is missing or fails. `tmp` is a folder for its output.
inline std::vector<OsmiumObjekt> osmiumObjekte(const QString& quelle, const QString& tmp)
{
    std::vector<OsmiumObjekt> v;
    const QString osmium = QStandardPaths::findExecutable("osmium");
    if (osmium.isEmpty())
        return v;
    const QString aus = tmp + "/objekte.geojsonseq";
    if (QProcess::execute(osmium, {"export", "--overwrite", "-f", "geojsonseq", "-x", "print_record_separator=false",
                                   "-a", "type,id", "-o", aus, quelle}) != 0)
        return v;
    QFile f(aus);
    if (!f.open(QIODevice::ReadOnly))
        return v;
    while (!f.atEnd()) {
        const QJsonObject o = QJsonDocument::fromJson(f.readLine()).object();
        const QJsonObject g = o.value("geometry").toObject();
        OsmiumObjekt ob;
        const QJsonObject p = o.value("properties").toObject();
        for (auto it = p.begin(); it != p.end(); ++it) {
            if (it.key() == "@type")
                ob.typ = it.value().toString();
            else if (it.key() == "@id")
                ob.id = qint64(it.value().toDouble());
            else
                ob.tags.emplace_back(it.key(), it.value().toString());
        }
        const QString typ = g.value("type").toString();
        ob.flaeche = typ.endsWith("Polygon");
        detail::osmiumLinien(g.value("coordinates").toArray(), ob.linien);
        if (!ob.linien.empty())
            v.push_back(std::move(ob));
    }
    return v;
}

// Metres from a point to an object: 0 inside an area, else to its nearest
// line (a point object is a line of one position).
inline double abstandZu(const OsmiumObjekt& o, double breite, double laenge)
{
    const double ky = 111195.0, kx = 111195.0 * std::cos(breite * M_PI / 180.0);
    double best = 1e12;
    bool innen = false;
    for (const auto& linie : o.linien) {
        for (std::size_t i = 0; i < linie.size(); ++i) {
            const double ay = (linie[i].first - breite) * ky, ax = (linie[i].second - laenge) * kx;
            if (i + 1 == linie.size() || linie.size() == 1) {
                best = std::min(best, std::hypot(ax, ay));
                continue;
            }
            const double by = (linie[i + 1].first - breite) * ky, bx = (linie[i + 1].second - laenge) * kx;
            const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
            const double t = l2 > 0 ? std::clamp(-(ax * dx + ay * dy) / l2, 0.0, 1.0) : 0.0;
            best = std::min(best, std::hypot(ax + t * dx, ay + t * dy));
            // even-odd count of the edges crossing the ray to the east
            if (o.flaeche && (ay > 0) != (by > 0) && ax + (0 - ay) * dx / dy > 0)
                innen = !innen;
        }
    }
    return innen ? 0.0 : best;
}

} // namespace testutil
