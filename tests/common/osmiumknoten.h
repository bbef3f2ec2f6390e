#pragma once
// The nodes of named OSM ways as osmium-tool reads them: an independent
// list to check where the program puts an object found by its name.
#include <QFile>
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

} // namespace testutil
