// Draws the default background picture: a world map of land and sea in the
// Mercator view between 80° S and 80° N, from shoreline polylines as
// scripts/kuestenlinien.py prints them ("> level" starts a segment, then
// "lat lon" lines). Writes the JPEG and its world file (.jgw).
//
//   weltbild KUESTE.txt AUSGABE.jpg [WIDTH]
//
// The rows of the picture follow the Mercator projection, so that the
// picture lies right in the program's default (Mercator) view; the world
// file gives its corners (180° W, 80° N) and the mean pixel size.
#include "platform/zahlen.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <cmath>
#include <cstdio>
#include <vector>
#include "tools/aufruf.h"

namespace {

constexpr double Grenze = 80.0; // latitude of the top and bottom edge

double mercator(double latGrad)
{
    return std::log(std::tan(M_PI / 4 + latGrad * M_PI / 360.0));
}

void fuelle(QImage& img, int x0, int y0, QRgb neu)
{
    const QRgb alt = img.pixel(x0, y0);
    if (alt == neu)
        return;
    std::vector<QPoint> stapel{{x0, y0}};
    while (!stapel.empty()) {
        const QPoint p = stapel.back();
        stapel.pop_back();
        if (p.x() < 0 || p.y() < 0 || p.x() >= img.width() || p.y() >= img.height() || img.pixel(p) != alt)
            continue;
        img.setPixel(p, neu);
        stapel.push_back({p.x() + 1, p.y()});
        stapel.push_back({p.x() - 1, p.y()});
        stapel.push_back({p.x(), p.y() + 1});
        stapel.push_back({p.x(), p.y() - 1});
    }
}

} // namespace

namespace {
const char* const kBenutzung = "usage: weltbild KUESTE.txt AUSGABE.jpg [WIDTH]\n"
                               "  draws a world background picture from a coastline file\n";
}

int main(int argc, char** argv)
{
    if (werkzeug::hilfeGefragt(argc, argv))
        return werkzeug::hilfe(kBenutzung);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3)
        return werkzeug::falscherAufruf(kBenutzung);
    const int breite = argc > 3 ? std::atoi(argv[3]) : 2048;
    const double proRad = breite / (2 * M_PI);
    const double yOben = mercator(Grenze);
    const int hoehe = int(std::lround(2 * yOben * proRad));
    auto punkt = [&](double lat, double lon) {
        lat = std::clamp(lat, -85.0, 85.0);
        return QPointF((lon + 180.0) / 360.0 * breite, (yOben - mercator(lat)) * proRad);
    };

    QFile f(QString::fromLocal8Bit(argv[1]));
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "weltbild: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<QPolygonF> linien; // shorelines of the sea (levels 1 and 5)
    std::vector<QPolygonF> seen;   // lakes and islands in them (levels 2..4)
    QPolygonF aktuell;
    int stufe = 1;
    while (!f.atEnd()) {
        const QByteArray z = f.readLine().trimmed();
        if (z.startsWith('>')) {
            if (aktuell.size() > 1)
                (stufe >= 2 && stufe <= 4 ? seen : linien).push_back(aktuell);
            aktuell.clear();
            stufe = platform::valInt(z.mid(1).trimmed());
            if (stufe == 6) // second outline of Antarctica
                aktuell.push_back(QPointF(-1e9, 0));
            continue;
        }
        if (!aktuell.isEmpty() && aktuell.first().x() == -1e9)
            continue;
        const QList<QByteArray> t = z.split(' ');
        if (t.size() == 2)
            aktuell << punkt(platform::val(t[0]), platform::val(t[1]));
    }
    if (aktuell.size() > 1 && aktuell.first().x() != -1e9)
        (stufe >= 2 && stufe <= 4 ? seen : linien).push_back(aktuell);

    const QRgb weiss = qRgb(255, 255, 255), linie = qRgb(0, 0, 0);
    QImage img(breite, hoehe, QImage::Format_RGB32);
    img.fill(weiss);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        // two pixels wide, so that the pieces of a shoreline meet without gaps
        p.setPen(QPen(QColor(linie), 2, Qt::SolidLine, Qt::SquareCap));
        for (const QPolygonF& l : linien)
            p.drawPolyline(l);
        p.setPen(QPen(QColor(linie), 1));
        for (const QPolygonF& l : seen)
            p.drawPolyline(l);
    }
    // the sea: every white area reached from points that lie at sea
    const QRgb meer = qRgb(170, 211, 238), land = qRgb(238, 232, 205), kueste = qRgb(96, 118, 140);
    const std::pair<double, double> seepunkte[] = {{0, -140}, {-40, -20}, {-30, 80}, {30, -40}, {79, 0},
                                                   {-60, 0},  {-60, 170}, {10, 170}, {35, 18}, {43, 35},
                                                   {55, 20}, {20, 38},   {27, 51},  {40, -179.9}, {-50, 179.9}};
    for (const auto& [lat, lon] : seepunkte) {
        const QPointF q = punkt(lat, lon);
        fuelle(img, std::clamp(int(q.x()), 0, breite - 1), std::clamp(int(q.y()), 0, hoehe - 1), meer);
    }
    for (int y = 0; y < hoehe; ++y)
        for (int x = 0; x < breite; ++x) {
            const QRgb c = img.pixel(x, y);
            if (c == weiss)
                img.setPixel(x, y, land);
            else if (c == linie)
                img.setPixel(x, y, kueste);
        }
    if (!img.convertToFormat(QImage::Format_RGB888).save(QString::fromLocal8Bit(argv[2]), "JPEG", 85)) {
        std::fprintf(stderr, "weltbild: %s\n", qPrintable(werkzeug::nichtGeschrieben(QString::fromLocal8Bit(argv[2]))));
        return 1;
    }
    // world file: x size, two rotation terms, y size, west edge, north edge
    QString jgw = QString::fromLocal8Bit(argv[2]);
    jgw = jgw.left(jgw.lastIndexOf('.')) + ".jgw";
    QFile w(jgw);
    if (!w.open(QIODevice::WriteOnly))
        return 1;
    w.write(platform::roundTrip(360.0 / breite) + "\r\n0\r\n0\r\n" + platform::roundTrip(-2 * Grenze / hoehe) +
            "\r\n-180\r\n" + platform::roundTrip(Grenze) + "\r\n");
    std::printf("%s: %d x %d\n", argv[2], breite, hoehe);
    return 0;
}
