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

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Standard output, written in large blocks.
class Ausgabe {
public:
    ~Ausgabe() { leere(); }
    Ausgabe& operator<<(std::string_view t)
    {
        m_text.append(t);
        if (m_text.size() >= 1 << 16)
            leere();
        return *this;
    }
    Ausgabe& operator<<(char c) { return *this << std::string_view(&c, 1); }
    void leere()
    {
        if (!m_text.empty())
            std::fwrite(m_text.data(), 1, m_text.size(), stdout);
        m_text.clear();
    }

private:
    std::string m_text;
};
Ausgabe aus;

// Decimal text of an integer, padded with "0" in front to `breite`.
std::string_view ganz(long long v, int breite, char (&puffer)[48])
{
    char ziffern[24];
    const auto r = std::to_chars(ziffern, ziffern + sizeof ziffern, v);
    const int n = int(r.ptr - ziffern);
    const int vorn = std::max(0, breite - n);
    std::memset(puffer, '0', std::size_t(vorn));
    std::memcpy(puffer + vorn, ziffern, std::size_t(n));
    return std::string_view(puffer, std::size_t(vorn + n));
}

// Fixed-point text without the C library's locale.
void fest(double v, int dez)
{
    const double f = std::pow(10.0, dez);
    const double skaliert = std::fabs(v) * f;
    char puffer[48];
    if (!(skaliert < 9.0e18)) {
        // Beyond the integer range (or not a number): the shortest exact form.
        char lang[400];
        const auto r = std::to_chars(lang, lang + sizeof lang, v, std::chars_format::fixed, dez);
        aus << (r.ec == std::errc() ? std::string_view(lang, std::size_t(r.ptr - lang)) : std::string_view("?"));
        return;
    }
    const long long n = std::llround(skaliert);
    const long long teiler = (long long)f;
    if (v < 0 && n != 0)
        aus << '-';
    aus << ganz(n / teiler, 0, puffer);
    if (dez)
        aus << '.' << ganz(n % teiler, dez, puffer);
}

void z(int v, int breite)
{
    char puffer[48];
    aus << ganz(v, breite, puffer);
}

void druckeFix(long zeile, navigation::Zeilenart art)
{
    const TSchiffZustand& s = Schiff;
    char puffer[48];
    aus << "fix line=" << ganz(zeile, 0, puffer) << " kind=" << navigation::artName(art) << " time=";
    z(s.GpsJahr, 4);
    aus << '-';
    z(s.GpsMonat, 2);
    aus << '-';
    z(s.GpsTag, 2);
    aus << 'T';
    z(s.GpsStunde, 2);
    aus << ':';
    z(s.GpsMinute, 2);
    aus << ':';
    z(s.GpsSekunde, 2);
    aus << "Z lat=";
    fest(s.Hochwertsh, 7);
    aus << " lon=";
    fest(s.Rechtswertsh, 7);
    aus << " course=";
    fest(s.SchiffKurs * 180.0 / M_PI, 2);
    aus << " speed=";
    fest(s.SchiffGeschw, 3);
    aus << '\n';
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
        char puffer[48];
        aus << "ais line=" << ganz(zeile, 0, puffer) << " slot=" << ganz(i, 0, puffer) << ' ';
        aus << ais::beschreibe(z) << '\n';
        aisVorher[std::size_t(i)] = z;
    }
}

void verarbeite(long zeile, QByteArrayView satz)
{
    Schiff.NeuePosition = false;
    beruehrt.clear();
    const navigation::Zeilenart art = navigation::parsezeile(satz);
    if (Schiff.NeuePosition)
        druckeFix(zeile, art);
    if (art == navigation::Zeilenart::Ais)
        druckeAisAenderungen(zeile);
}

// The input line by line (each with its line end; a last line without one
// gets one), `nr` counting from 1.
class Leser {
public:
    explicit Leser(bool datagramm) : m_datagramm(datagramm) {}
    void stueck(const char* p, std::size_t n)
    {
        const long nr = m_nr + 1;
        if (m_datagramm)
            m_zeile.append(p, n);
        else
            m_sammler.fuettere(p, qsizetype(n), [nr](QByteArrayView z) { verarbeite(nr, z); });
    }
    void zeilenende()
    {
        ++m_nr;
        if (m_datagramm) {
            m_zeile += '\n';
            const long nr = m_nr;
            navigation::teileDatagramm(QByteArrayView(m_zeile.data(), qsizetype(m_zeile.size())),
                                       [nr](QByteArrayView z) { verarbeite(nr, z); });
            m_zeile.clear();
        }
    }
    void lies(const char* p, std::size_t n)
    {
        const char* e = p + n;
        while (p < e) {
            const char* q = static_cast<const char*>(std::memchr(p, '\n', std::size_t(e - p)));
            if (!q) {
                stueck(p, std::size_t(e - p));
                m_offen = true;
                return;
            }
            stueck(p, std::size_t(q + 1 - p));
            m_offen = false;
            zeilenende();
            p = q + 1;
        }
    }
    void ende()
    {
        if (m_offen) {
            stueck("\n", 1);
            zeilenende();
        }
    }

private:
    bool m_datagramm;
    bool m_offen = false;
    long m_nr = 0;
    navigation::Zeilensammler m_sammler;
    std::string m_zeile;
};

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
    int fd = 0;
    if (datei && std::strcmp(datei, "-") != 0) {
        fd = ::open(datei, O_RDONLY);
        if (fd < 0) {
            std::cerr << "navlog: cannot open " << datei << '\n';
            return 1;
        }
    }
    Schiff.NeuePosition = false;
    aisVorher = Ais.AisZiele;
    mapview::abonniere<mapview::Meldung::AisDecodiert>("navlog", merkeMeldung);
    Leser leser(datagramm);
    std::vector<char> block(1 << 18);
    for (;;) {
        const ssize_t n = ::read(fd, block.data(), block.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        leser.lies(block.data(), std::size_t(n));
    }
    leser.ende();
    aus.leere();
    return 0;
}
