// geotext: position texts on the command line, for tests and for comparing
// with other geodesy tools.
//
// Reads lines from standard input and writes exactly one line per input line,
// fields separated by one TAB:
//
//   a pair of decimal degrees "LAT LON" (two plain numbers, nothing else):
//     F <TAB> makeposition <TAB> UTM <TAB> MGRS (1 m) <TAB> MGRS (100 m)
//   any other line, read as a typed position:
//     P <TAB> latitude <TAB> longitude <TAB> valid (1 or 0)
//
// Degrees are written with 9 decimals, north and east positive. The texts are
// the program's own, leading blanks included. Input and output are UTF-8
// (texts are converted to and from the program's Windows-1252); with --raw
// both are Windows-1252 bytes.
//
// Options: -p reads every line as a typed position, -f every line as a pair
// (a line that is no pair then gives "E <TAB> not a pair").
#include "coords/geostring.h"
#include "coords/utm.h"
#include "platform/cp1252.h"
#include "platform/zahlen.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

const char* const kUsage =
    "usage: geotext [-p | -f] [--raw] < lines\n"
    "  One output line per input line, fields separated by TAB:\n"
    "  \"LAT LON\" (two decimal numbers, degrees, north/east positive):\n"
    "      F<TAB>makeposition<TAB>UTM<TAB>MGRS 1 m<TAB>MGRS 100 m\n"
    "  any other line (a typed position: degrees/minutes, UTM, MGRS, box grid):\n"
    "      P<TAB>latitude<TAB>longitude<TAB>valid(1|0)   (degrees, 9 decimals)\n"
    "  -p  read every line as a typed position\n"
    "  -f  read every line as a pair (\"E<TAB>not a pair\" otherwise)\n"
    "  --raw  input and output in Windows-1252 instead of UTF-8\n";

bool zahl(const std::string& s, double& x)
{
    int code = 1;
    x = platform::val(std::string_view(s), &code);
    return code == 0 && !s.empty();
}

// Two plain decimal numbers separated by blanks or tabs, nothing else.
bool paar(const std::string& line, double& lat, double& lon)
{
    std::string t = line;
    for (char& c : t)
        if (c == '\t' || c == ',')
            c = ' ';
    const size_t a = t.find_first_not_of(' ');
    if (a == std::string::npos)
        return false;
    const size_t b = t.find(' ', a);
    if (b == std::string::npos)
        return false;
    const size_t c = t.find_first_not_of(' ', b);
    if (c == std::string::npos)
        return false;
    size_t d = t.find(' ', c);
    if (d != std::string::npos && t.find_first_not_of(' ', d) != std::string::npos)
        return false;
    if (d == std::string::npos)
        d = t.size();
    return zahl(t.substr(a, b - a), lat) && zahl(t.substr(c, d - c), lon);
}

} // namespace

int main(int argc, char** argv)
{
    char modus = 'a';
    bool raw = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-p") == 0)
            modus = 'p';
        else if (std::strcmp(argv[i], "-f") == 0)
            modus = 'f';
        else if (std::strcmp(argv[i], "--raw") == 0)
            raw = true;
        else {
            std::fputs(kUsage, std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0
                                   ? stdout : stderr);
            return std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0 ? 0 : 2;
        }
    }
    auto aus = [raw](const QByteArray& text) {
        return raw ? text.toStdString() : platform::fromCp1252(text).toUtf8().toStdString();
    };
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        double lat = 0, lon = 0;
        const bool istPaar = modus != 'p' && paar(line, lat, lon);
        std::string out;
        if (istPaar) {
            out = "F\t" + aus(makeposition(lat, lon)) + "\t" + aus(makeutm(lat, lon, -1)) + "\t" +
                  aus(makeutm(lat, lon, 5)) + "\t" + aus(makeutm(lat, lon, 3));
        } else if (modus == 'f') {
            out = "E\tnot a pair";
        } else {
            const QByteArray bytes = QByteArray::fromStdString(line);
            const QByteArray text = raw ? bytes : platform::toCp1252(QString::fromUtf8(bytes));
            const bool ok = parseposition(text, lat, lon);
            out = "P\t" + platform::strFixed(lat, 0, 9).toStdString() + "\t" +
                  platform::strFixed(lon, 0, 9).toStdString() + "\t" + (ok ? "1" : "0");
        }
        std::cout << out << '\n';
    }
    return 0;
}
