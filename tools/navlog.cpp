// navlog: feeds a receiver log (a file, or standard input with "-" or no
// argument) line by line through the program's line assembler and sentence
// parser, and prints the own-ship state after each accepted fix, one line
// each, for comparison with other decoders:
//
//   fix line=<n> kind=<RMC|GGA|MOB|A|B|C|AIS> time=<yyyy-mm-ddThh:mm:ssZ>
//       lat=<deg> lon=<deg> course=<deg> speed=<kn>
//
// and the AIS table entries each line changes (see druckeAisAenderungen).
//
// Options: --datagram  treat each input line as one UDP datagram (the
//                      datagram splitter instead of the serial assembler).
#include "mapview/schiffzustand.h"
#include "navigation/ais.h"
#include "navigation/nmeaparser.h"
#include "navigation/zeilen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Fixed-point text without the C library's locale.
std::string fest(double v, int dez)
{
    const double f = std::pow(10.0, dez);
    const long long n = std::llround(std::fabs(v) * f);
    std::string ganz = std::to_string(n / (long long)f);
    std::string rest = std::to_string(n % (long long)f);
    while ((int)rest.size() < dez)
        rest = "0" + rest;
    return (v < 0 && n != 0 ? "-" : "") + ganz + (dez ? "." + rest : "");
}

std::string z(int v, int breite)
{
    std::string s = std::to_string(v);
    while ((int)s.size() < breite)
        s = "0" + s;
    return s;
}

void druckeFix(long zeile, navigation::Zeilenart art)
{
    const TSchiffZustand& s = Schiff;
    std::cout << "fix line=" << zeile << " kind=" << navigation::artName(art) << " time=" << z(s.GpsJahr, 4) << '-'
              << z(s.GpsMonat, 2) << '-' << z(s.GpsTag, 2) << 'T' << z(s.GpsStunde, 2) << ':' << z(s.GpsMinute, 2)
              << ':' << z(s.GpsSekunde, 2) << "Z lat=" << fest(s.Hochwertsh, 7) << " lon=" << fest(s.Rechtswertsh, 7)
              << " course=" << fest(s.SchiffKurs * 180.0 / M_PI, 2) << " speed=" << fest(s.SchiffGeschw, 3) << '\n';
}

// The AIS table as it was before the line, to print the entries it changed:
//
//   ais line=<n> slot=<i> mmsi=<n> status=<n> rot=<n> sog=<0.1 kn> acc=<0|1>
//       lat=<1/10000'> lon=<1/10000'> cog=<0.1°> hdg=<°> ts=<hhmmss> ttl=<s>
//       imo=<n> type=<n> dim=<bow,stern,port,starboard> eta=<m-dTh:m>
//       draught=<0.1 m> epfd=<n> alt=<m> call="..." name="..." dest="..."
std::array<TAisZiel, AisZielAnzahl> aisVorher;
// The entries the decoder reported writing during the current line: a
// position report writes its own entry, static data every entry of its MMSI.
std::vector<int> beruehrt;

void merkeMeldung(const ais::Meldung& m)
{
    if (m.eigen || m.slot < 0) return;
    if (m.typ == 5 || m.typ == 24) {
        for (int i = 0; i < AisZielAnzahl; ++i)
            if (Ais.AisZiele[std::size_t(i)].Mmsi == m.mmsi) beruehrt.push_back(i);
    } else {
        beruehrt.push_back(m.slot);
    }
}

void druckeAisAenderungen(long zeile)
{
    std::sort(beruehrt.begin(), beruehrt.end());
    beruehrt.erase(std::unique(beruehrt.begin(), beruehrt.end()), beruehrt.end());
    for (int i : beruehrt) {
        const TAisZiel& z = Ais.AisZiele[std::size_t(i)];
        if (z == aisVorher[std::size_t(i)])
            continue;
        std::cout << "ais line=" << zeile << " slot=" << i << ' ' << ais::beschreibe(z).toStdString() << '\n';
        aisVorher[std::size_t(i)] = z;
    }
}

void verarbeite(long zeile, const QByteArray& satz)
{
    Schiff.NeuePosition = false;
    beruehrt.clear();
    const navigation::Zeilenart art = navigation::parsezeile(satz);
    if (Schiff.NeuePosition)
        druckeFix(zeile, art);
    if (art == navigation::Zeilenart::Ais)
        druckeAisAenderungen(zeile);
}

} // namespace

const char* const kBenutzung = "usage: navlog [--datagram] [file|-]\n"
                               "  feeds a receiver log through the sentence parser and prints each fix\n";

int main(int argc, char** argv)
{
    bool datagramm = false;
    const char* datei = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--datagram") == 0)
            datagramm = true;
        else if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            std::cout << kBenutzung;
            return 0;
        } else if ((argv[i][0] == '-' && argv[i][1] != '\0') || datei) {
            std::cerr << kBenutzung;
            return 2;
        } else
            datei = argv[i];
    }
    std::ifstream f;
    std::istream* ein = &std::cin;
    if (datei && std::strcmp(datei, "-") != 0) {
        f.open(datei, std::ios::binary);
        if (!f) {
            std::cerr << "navlog: cannot open " << datei << '\n';
            return 1;
        }
        ein = &f;
    }
    Schiff.NeuePosition = false;
    aisVorher = Ais.AisZiele;
    ais::beobachter = merkeMeldung;
    navigation::Zeilensammler sammler;
    sammler.beginne(QByteArray());
    std::string text;
    long nr = 0;
    while (std::getline(*ein, text)) {
        ++nr;
        QByteArray roh(text.data(), qsizetype(text.size()));
        roh += '\n';
        if (datagramm) {
            for (const QByteArray& z : navigation::teileDatagramm(roh))
                verarbeite(nr, z);
        } else {
            sammler.fuettere(roh, [nr](const QByteArray& z) { verarbeite(nr, z); });
        }
    }
    return 0;
}
