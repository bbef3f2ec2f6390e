// The point symbol of every object class drawn pixel for pixel as kept in
// tests/data/enc/symbolbilder.txt: per class and palette one picture of the
// class over a grid of record values (categories, shapes, colour pairs,
// conspicuity, depths, directions), each with texts on and off.
#include "enc/enckern.h"
#include "encbild.h"

#include "enc/encpunkte.h"
#include "tests/common/testutil.h"

using namespace encbild;

namespace {

struct Werte {
    int b8 = 0, w6 = 0;
    int32_t i28 = 0;
    int b10 = 0, b9 = 0;
};

// The record values each class is drawn with.
std::vector<Werte> wertetabelle()
{
    std::vector<Werte> w;
    for (int b8 = 0; b8 <= 20; ++b8) w.push_back({b8, 0, 0, 3, 0});
    for (int b8 = 101; b8 <= 111; ++b8) w.push_back({b8, 0, 0, 4, 0});
    for (int w6 : {1, 2, 20, 24, 25, 26, 31, 86, 99, 100, 101, 102, 103, 106, 107, 153, 501, 502, 505, 508, 509,
                   510, 511, 4500, 36001})
        w.push_back({0, w6, 0, 0, 0});
    for (int b10 = 0; b10 <= 15; ++b10) w.push_back({1, 0, 0, b10 | (6 << 4), 0});
    for (int32_t i28 : {EncKeinWert, -1, 23, 1 | (7 << 8), 105, 200})
        w.push_back({4, 9000, i28, 2, 0});
    w.push_back({3, 0, 0, 0, 1});
    w.push_back({103, 502, 0, 0, 107});
    w.push_back({17, 31, 0, 0, 1});
    return w;
}

// Every class code of the chart's point objects, with codes beside them
// that have no rule of their own.
std::vector<int> klassen()
{
    const std::pair<int, int> bereiche[] = {{1, 170},         {300, 302},     {400, 401},     {500, 504},
                                            {20484, 20545},   {20717, 20718}, {21006, 21007}, {21484, 21486},
                                            {22001, 22011},   {40001, 40001}, {40101, 40123}};
    std::vector<int> k;
    for (const auto& [von, bis] : bereiche)
        for (int i = von; i <= bis; ++i) k.push_back(i);
    return k;
}

class Symbolbilder : public EncBildTest {};

TEST_F(Symbolbilder, EveryClassDrawsAsKept)
{
    testutil::Abdruecke abdruecke(testutil::fixture("enc/symbolbilder.txt"));
    const std::vector<Werte> werte = wertetabelle();
    for (const bool tag : {true, false}) {
        encsetfarben(tag);
        for (const int klasse : klassen()) {
            bild.fill(Qt::white);
            enc::EncPunktobjekt o;
            o.name = "Tonne 7";
            o.klasse = klasse;
            o.licht.setCode(EncLichtcode);
            o.licht.setByte(4, 1);
            platform::putU16(o.licht.b.data() + 14, 4500);
            platform::putU16(o.licht.b.data() + 16, EncKeinWinkel);
            platform::putU16(o.licht.b.data() + 18, EncKeinWinkel);
            int zelle = 0;
            for (const bool texte : {true, false}) {
                encsettext(texte);
                for (const Werte& w : werte) {
                    o.x = 40 + 58 * (zelle % 13);
                    o.y = 25 + 44 * (zelle / 13);
                    ++zelle;
                    o.satz = TEncPunktSatz{};
                    o.satz.setKlasse(uint16_t(klasse));
                    o.satz.setByte(8, uint8_t(w.b8));
                    o.satz.setByte(9, uint8_t(w.b9));
                    o.satz.setByte(10, uint8_t(w.b10));
                    o.satz.setWort6(uint16_t(w.w6));
                    o.satz.setInt28(w.i28);
                    enc::setzeObjektzustand(c);
                    enc::zeichneSymbol(c, o);
                }
            }
            abdruecke.pruefe(QString::number(klasse) + (tag ? "/Tag" : "/Nacht"), bild);
        }
    }
    encsettext(true);
    encsetfarben(true);
}

} // namespace
