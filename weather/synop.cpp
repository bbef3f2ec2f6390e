#include "weather/synop.h"

#include "coords/wertetexte.h"
#include "platform/zahlen.h"

#include <algorithm>
#include <cstring>

namespace {

// The reader never looks at the 160th byte of a record.
constexpr int Lesegrenze = 159;
constexpr int GruppeMax = 15;

bool istZiffer(char c) { return c >= '0' && c <= '9'; }

// One group of digits and "/" (at most 15 characters), 1-based access as in
// the code forms: g[1] is the group's first character.
struct Gruppe {
    char z[GruppeMax] = {};
    int n = 0;

    char zeichen(int k) const { return k >= 1 && k <= n ? z[k - 1] : '\0'; }
    int wert(int k) const { return k >= 1 && k <= n ? getzeichenwert(z[k - 1]) : -1; }
    // The number of the run k..m; false when the run is empty (only absent
    // positions) or holds anything but digits.
    bool zahl(int k, int m, int32_t& v) const
    {
        m = std::min(m, n);
        if (k < 1 || k > m)
            return false;
        int32_t r = 0;
        for (int i = k; i <= m; ++i) {
            if (!istZiffer(z[i - 1]))
                return false;
            r = r * 10 + (z[i - 1] - '0');
        }
        v = r;
        return true;
    }
    bool ist(const char* s) const { return int(std::strlen(s)) == n && std::memcmp(z, s, size_t(n)) == 0; }
    bool beginnt(const char* s) const
    {
        const int l = int(std::strlen(s));
        return l <= n && std::memcmp(z, s, size_t(l)) == 0;
    }
    bool leer() const { return n == 0; }
};

// The group reader: one character at a time; digits and "/" join the group,
// any other character ends it and is consumed. The end flag is set by "=",
// by the 159th character and by the end of the text (its first zero byte).
class Gruppenleser {
public:
    Gruppenleser(const char* text, int laenge, int start)
        : d_(text), laenge_(std::min(laenge, Lesegrenze)), pos_(start) {}

    bool ende() const { return ende_; }

    Gruppe getgruppe()
    {
        Gruppe g;
        if (ende_)
            return g;
        for (;;) {
            if (pos_ > laenge_) {
                ende_ = true;
                return g;
            }
            const char c = d_[pos_ - 1];
            ++pos_;
            const bool teil = istZiffer(c) || c == '/';
            if (teil && g.n < GruppeMax)
                g.z[g.n++] = c;
            if (c == '=' || pos_ > Lesegrenze)
                ende_ = true;
            if (!teil || ende_)
                return g;
        }
    }

private:
    const char* d_;
    int laenge_;
    int pos_;
    bool ende_ = false;
};

// Signed tenths: the run g[k..m], negated when the sign figure is "1".
void vorzeichenZahl(const Gruppe& g, int vorzeichen, int k, int m, int32_t& feld)
{
    int32_t v;
    if (g.zahl(k, m, v))
        feld = g.zeichen(vorzeichen) == '1' ? -v : v;
}

// Pressure in tenths of hPa with the thousands figure left out.
void druck(const Gruppe& g, int32_t& feld)
{
    int32_t v;
    if (g.zahl(2, 5, v))
        feld = v < 5000 ? v + 10000 : v;
}

// A wind speed group figure ff in the unit of iw: metres per second (iw 0 or
// 1, or not reported) are doubled as an approximate conversion to knots.
int32_t knoten(int32_t ff, int iw) { return iw < 2 ? ff * 2 : ff; }

struct Zustand {
    int abschnitt = 1;         // 1, 2 (after 222), 3 (after 333), 4 (after 444), 5 (after 555)
    bool abschnitt3Gruppen = true; // section-3 groups 1 to 4 are read (until a 5-group)
    int wolkenschicht = 1;     // next cloud layer, 1..4
    int iw = -1;
    int ix = -1;
    bool wellenGemessen = false; // a 1PwaPwaHwaHwa group gave a value
    bool boe10min = false;       // the gust came from a 910ff group
    // The previous group announced a speed of 99 units or more, which the
    // following 00fff group gives: 0 none, 1 the wind, 2 the gust.
    int folgtFff = 0;
};

void abschnitt1(TSynopWerte& w, Zustand& st, const Gruppe& g)
{
    int32_t v;
    switch (g.zeichen(1)) {
    case '1':
        vorzeichenZahl(g, 2, 3, 5, w.TTT);
        break;
    case '2':
        // 29UUU carries the relative humidity instead of the dew point.
        if (g.zeichen(2) != '9')
            vorzeichenZahl(g, 2, 3, 5, w.TdTdTd);
        break;
    case '3':
        druck(g, w.P0P0P0P0);
        break;
    case '4':
        // 4a3hhh (a3 = 1, 2, 5, 7, 8) is the geopotential of a standard
        // isobaric surface that high stations report instead of 4PPPP.
        if (!std::strchr("12578", g.zeichen(2)) || g.zeichen(2) == '\0')
            druck(g, w.PPPP);
        break;
    case '5':
        w.a = g.wert(2);
        g.zahl(3, 5, w.ppp);
        break;
    case '6':
        if (g.zahl(2, 4, v)) {
            if (v <= 989)
                w.RRR = v * 100;
            else if (v == 990)
                w.RRR = 5; // trace
            else
                w.RRR = (v - 990) * 10;
        }
        w.tR = g.wert(5);
        break;
    case '7':
    {
        // An automatic station (ix 7) reports in code tables 4680 and 4531,
        // which the values keep apart by 100 and 10. The offset applies to
        // this group's figures only: an unreadable ww in a repeated group
        // leaves the earlier value as it was.
        const bool automatisch = st.ix == 7;
        if (g.zahl(2, 3, v))
            w.ww = automatisch ? v + 100 : v;
        w.W1 = g.wert(4);
        w.W2 = g.wert(5);
        if (automatisch) {
            if (w.W1 != SynopFehlt) w.W1 += 10;
            if (w.W2 != SynopFehlt) w.W2 += 10;
        }
        break;
    }
    case '8':
        w.Nh = g.wert(2);
        w.CL = g.wert(3);
        w.CM = g.wert(4);
        w.CH = g.wert(5);
        break;
    default:
        break;
    }
}

void abschnitt2(TSynopWerte& w, Zustand& st, const Gruppe& g)
{
    int32_t v;
    switch (g.zeichen(1)) {
    case '0': {
        // 0ssTwTwTw: ss (table 3850) gives sign and method; odd is negative.
        int32_t t;
        if (g.zahl(3, 5, t)) {
            const int ss = g.wert(2);
            w.TwTwTw = (ss == 1 || ss == 3 || ss == 5 || ss == 7) ? -t : t;
        }
        break;
    }
    case '1':
    case '2': {
        // Instrumental waves (1-group, refined by 70HwaHwaHwa) take precedence
        // over the estimated wind waves of the 2-group.
        const bool gemessen = g.zeichen(1) == '1';
        if (!gemessen && st.wellenGemessen)
            break;
        bool gesetzt = false;
        if (g.zahl(2, 3, v)) { w.PwaPwa = v; gesetzt = true; }
        if (g.zahl(4, 5, v)) { w.HwaHwa = v * 5; gesetzt = true; }
        if (gemessen && gesetzt)
            st.wellenGemessen = true;
        break;
    }
    case '7':
        if (g.zeichen(2) == '0')
            g.zahl(3, 5, w.HwaHwa);
        break;
    default:
        break;
    }
}

void abschnitt3(TSynopWerte& w, Zustand& st, const Gruppe& g)
{
    int32_t v;
    const char c = g.zeichen(1);
    if (c >= '1' && c <= '4' && !st.abschnitt3Gruppen)
        return;
    switch (c) {
    case '1':
        vorzeichenZahl(g, 2, 3, 5, w.TxTxTx);
        break;
    case '2':
        vorzeichenZahl(g, 2, 3, 5, w.TnTnTn);
        break;
    case '3':
        if (g.zahl(4, 5, v))
            w.TgTg = g.zeichen(3) == '1' ? -v * 10 : v * 10;
        break;
    case '4':
        g.zahl(3, 5, w.sss);
        break;
    case '5':
        // Supplementary groups follow a 5-group; they are not 1..4 groups.
        st.abschnitt3Gruppen = false;
        break;
    case '8': {
        TWolkenschicht& s = w.Wolkenschicht[st.wolkenschicht - 1];
        s.Ns = g.wert(2);
        s.C = g.wert(3);
        if (!g.zahl(4, 5, s.hshs))
            s.hshs = 0;
        if (st.wolkenschicht < 4)
            ++st.wolkenschicht;
        break;
    }
    case '9':
        // 910ff: highest gust in the 10 minutes before the observation;
        // 911ff: highest gust in the period of the past weather, used when
        // the report has no 910ff.
        if (g.zeichen(2) == '1' && (g.zeichen(3) == '0' || g.zeichen(3) == '1') && g.zahl(4, 5, v)) {
            const bool zehn = g.zeichen(3) == '0';
            if (zehn || !st.boe10min) {
                w.gust = knoten(v, st.iw);
                st.boe10min = st.boe10min || zehn;
                if (v == 99)
                    st.folgtFff = 2;
            }
        }
        break;
    default:
        break;
    }
}

} // namespace

TSynopWerte parsesynop(const QByteArray& satz)
{
    return parsesynop(satz.constData(), std::size_t(satz.size()));
}

TSynopWerte parsesynop(const char* satz, std::size_t laenge)
{
    TSynopWerte w;
    Zustand st;

    // The text: up to the first zero byte, at most one record.
    int n = 0;
    const int max = int(std::min<std::size_t>(laenge, 160));
    while (n < max && satz[n] != '\0')
        ++n;
    auto s = [&](int k) -> char { return k >= 1 && k <= n ? satz[k - 1] : '\0'; };

    // Header. A sea report is "call sign YYGGiw 99LaLaLa QcLoLoLoLo ...": its
    // third group begins with 99. A land report is "YYGGiw IIiii ...", whose
    // third group (iRixhVV) never begins with 99, whatever the station number.
    int b = 0;
    for (int k = 1; k <= n; ++k)
        if (s(k) == ' ') { b = k; break; }
    int start;
    const bool see = b > 1 && b + 6 <= 39 && s(b + 6) == ' ' && s(b + 7) == '9' && s(b + 8) == '9';
    if (see) {
        w.Station = QByteArray(satz, std::min(b - 1, 15));
        st.iw = getzeichenwert(s(b + 5));
        start = b + 19;
    } else {
        st.iw = getzeichenwert(s(5));
        if (n >= 7)
            w.Station = QByteArray(satz + 6, std::min(n, 11) - 6);
        start = 13;
    }

    Gruppenleser leser(satz, n, start);

    // iRixhVV
    Gruppe g = leser.getgruppe();
    st.ix = g.wert(2);
    w.h = g.wert(3);
    g.zahl(4, 5, w.VV);

    // Nddff
    g = leser.getgruppe();
    w.N = g.wert(1);
    g.zahl(2, 3, w.dd);
    if (g.zahl(4, 5, w.ff)) {
        if (w.ff == 99)
            st.folgtFff = 1;
        w.ff = knoten(w.ff, st.iw);
    }

    while (!leser.ende()) {
        g = leser.getgruppe();
        const int folgt = st.folgtFff;
        st.folgtFff = 0;
        int32_t v;
        if (folgt && g.beginnt("00") && g.zahl(3, 5, v)) {
            // 00fff: a speed of 99 units or more
            (folgt == 1 ? w.ff : w.gust) = knoten(v, st.iw);
            continue;
        }
        if (st.abschnitt == 5)
            continue; // regional groups: nothing more is read
        if (st.abschnitt == 1 && g.beginnt("222")) {
            st.abschnitt = 2;
        } else if (g.ist("333") && st.abschnitt < 3) {
            st.abschnitt = 3;
        } else if (g.ist("444") && st.abschnitt < 4) {
            st.abschnitt = 4; // clouds below the station level: not decoded
        } else if (g.ist("555")) {
            st.abschnitt = 5;
        } else if (!g.leer()) {
            switch (st.abschnitt) {
            case 1: abschnitt1(w, st, g); break;
            case 2: abschnitt2(w, st, g); break;
            case 3: abschnitt3(w, st, g); break;
            default: break;
            }
        }
    }
    return w;
}

namespace weather {

int32_t sichtweiteZehntelKm(int32_t vv)
{
    static constexpr int32_t ab92[] = {2, 5, 10, 20, 40, 100, 200, 500};
    if (vv < 0 || vv > 99)
        return -1;
    if (vv <= 50)
        return vv;
    if (vv <= 55)
        return -1;
    if (vv <= 80)
        return (vv - 50) * 10;
    if (vv <= 87)
        return (vv - 80) * 50 + 300;
    if (vv <= 89)
        return 700;
    if (vv <= 91)
        return 0;
    return ab92[vv - 92];
}

} // namespace weather

QByteArray formatsicht(int32_t vv)
{
    const int32_t d = weather::sichtweiteZehntelKm(vv);
    if (d < 0)
        return QByteArray(4, ' ');
    return coords::kappe(platform::strFixed(d / 10.0, 4, 1), 15);
}

QByteArray formatsicht3(int32_t vv)
{
    const int32_t d = weather::sichtweiteZehntelKm(vv);
    if (d < 0)
        return QByteArray(3, ' ');
    return QByteArray::number(d).rightJustified(3, '0');
}

namespace {
QByteArray zehntelMitEinheit(int32_t zehntel, const char* einheit)
{
    return coords::kappe(platform::strFixed(zehntel / 10.0, 7, 1) + einheit, 15);
}
} // namespace

QByteArray formattemperatur(int32_t zehntel) { return zehntelMitEinheit(zehntel, " \xB0" "C"); }
QByteArray formatdruck(int32_t zehntel) { return zehntelMitEinheit(zehntel, " hPa"); }
QByteArray formathoehe(int32_t zehntel) { return zehntelMitEinheit(zehntel, " m"); }
