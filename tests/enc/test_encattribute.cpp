// Value encoders and the object record builder.
#include "enc/encattribute.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

// Each case holds a label for the failure message, a deferred encoder call and the value it must
// return.
struct Fall {
    const char* name;
    std::function<int64_t()> f;
    int64_t erwartet;
};

// The expected values show how lists pack, e.g. pair 1,2 gives 1 + 2·16 = 33, colour "1,11" gives
// 1 + 11·16 = 177 and drops a third colour, list "4,6" gives 4 + 6·256 = 1540, and channels
// "16;06" give 16 + 6·256 = 1552.
TEST(EncAttribute, ValueEncoders)
{
    const Fall faelle[] = {
        {"byte list", [] { return encattrbyte("3,4"); }, 3},
        {"byte empty", [] { return encattrbyte(""); }, 0},
        {"byte above 500", [] { return encattrbyte("600"); }, 200},
        {"byte negative", [] { return encattrbyte("-1"); }, 255},
        {"byte2 list", [] { return encattrbyte2("1,11"); }, 11},
        {"byte2 single", [] { return encattrbyte2("7"); }, 0},
        {"int 16 bits", [] { return encattrint("70000"); }, 70000 & 0xFFFF},
        {"pair", [] { return encattrpaar("1", "2"); }, 33},
        {"colour pair", [] { return encattrfarbe("1,11"); }, 177},
        {"colour single", [] { return encattrfarbe("3"); }, 3},
        {"colour three", [] { return encattrfarbe("1,2,3"); }, 1 + 32},
        {"angle empty", [] { return encattrwinkel(""); }, 65100},
        {"angle sign dropped", [] { return encattrwinkel("-45"); }, 4500},
        {"angle leading zero", [] { return encattrwinkel("090.5"); }, 9050},
        {"angle out of range", [] { return encattrwinkel("700"); }, 65100},
        {"tenths", [] { return encattrzehntel("12.34"); }, 123},
        {"tenths letters", [] { return encattrzehntel("1a"); }, -999999999},
        {"tenths half to even", [] { return encattrzehntel("0.25"); }, 2},
        {"whole", [] { return encattrganz("-3.5"); }, -4},
        {"word10 abs", [] { return encattrwort10("-4.6"); }, 46},
        {"current", [] { return encattrstrom("2.5"); }, 25},
        {"current too fast", [] { return encattrstrom("30"); }, 0},
        {"three clearances", [] { return encattrdrei("5.5", "", ""); }, 55},
        {"three clearances two", [] { return encattrdrei("5", "10", ""); }, 100050},
        {"list", [] { return encattrliste("4,6"); }, 1540},
        {"list out of range", [] { return encattrliste("300"); }, 0},
        {"channels", [] { return encattrkanal("16;06"); }, 1552},
        {"channel single", [] { return encattrkanal("9"); }, 0},
    };
    for (const Fall& f : faelle) EXPECT_EQ(f.f(), f.erwartet) << f.name;
}

enc::EncAttributSatz mit(std::initializer_list<std::pair<int, const char*>> werte)
{
    enc::EncAttributSatz a;
    // Cleared first so only the listed codes hold values.
    a.leeren();
    for (auto& [c, v] : werte) *a.slot(c) = v;
    return a;
}

// A wreck with a negative sounding stores the missing-depth value and category 1; attributes 93
// and 187 pack into wort6 as 3 + 16·4.
TEST(EncAttribute, DangerRule)
{
    // a wreck with a negative sounding and no replacement value: missing depth, category 1
    auto a = mit({{179, "-1.5"}, {93, "3"}, {187, "4"}, {156, "2"}});
    auto [s, kat] = enc::objektsatz(159, 1, 7, "", a, false);
    EXPECT_EQ(s.int28(), -999999999);
    EXPECT_EQ(kat, 1);
    EXPECT_EQ(s.wort6(), 3 + 16 * 4);
    EXPECT_EQ(s.byte10(), 2); // the sounding technique replaces the colour
    // a sounded obstruction deep enough is category 3, but category 1 in a letter-purpose cell
    auto b = mit({{179, "12.3"}});
    EXPECT_EQ(enc::objektsatz(86, 1, 1, "", b, false).second, 3);
    // Passing true as the last argument turns the category 3 of the same obstruction into 1.
    EXPECT_EQ(enc::objektsatz(86, 1, 1, "", b, true).second, 1);
    // The sounding is stored in tenths, 12.3 becoming 123.
    EXPECT_EQ(enc::objektsatz(86, 1, 1, "", b, false).first.int28(), 123);
}

// For class 74 a name gives category 1, attribute 83 alone gives 2 and neither gives 3; the listed
// classes yield category 0.
TEST(EncAttribute, NamedStructureRuleAndUnstoredClasses)
{
    auto sichtbar = mit({{83, "1"}});
    EXPECT_EQ(enc::objektsatz(74, 1, 1, "Tower", mit({}), false).second, 1);
    EXPECT_EQ(enc::objektsatz(74, 1, 1, "", sichtbar, false).second, 2);
    EXPECT_EQ(enc::objektsatz(74, 1, 1, "", mit({}), false).second, 3);
    // a named building counts as named only as a point
    EXPECT_EQ(enc::objektsatz(12, 3, 1, "Hall", mit({}), false).second, 3);
    EXPECT_EQ(enc::objektsatz(12, 3, 1, "Hall", mit({}), false).first.wort6(), 100);
    for (int k : {24, 70, 115, 129, 154, 301}) EXPECT_EQ(enc::objektsatz(k, 1, 1, "", mit({}), false).second, 0) << k;
}

// Attributes 37 and 107 land in bytes 4 and 7; the 16-bit words hold 4.6 as 46, 361 as 36100, the
// empty-angle value 65100 and 8 as 80.
TEST(EncAttribute, LightRecordAndSeabedWords)
{
    auto a = mit({{37, "99"}, {107, "2"}, {95, "4.6"}, {117, "361"}, {178, "8"}});
    TEncPunktSatz l = enc::lichtsatz(a);
    EXPECT_EQ(l.code(), 75);
    EXPECT_EQ(uint8_t(l.b[4]), 99);
    EXPECT_EQ(uint8_t(l.b[7]), 2);
    EXPECT_EQ(platform::getU16(l.b.data() + 12), 46);
    EXPECT_EQ(platform::getU16(l.b.data() + 14), 36100);
    EXPECT_EQ(platform::getU16(l.b.data() + 16), 65100);
    EXPECT_EQ(platform::getU16(l.b.data() + 20), 80);
    EXPECT_EQ(enc::meeresboden(mit({{113, "4,1"}})), QByteArray("sand,mud"));
    // An unknown seabed code yields an empty text.
    EXPECT_EQ(enc::meeresboden(mit({{113, "25"}})), QByteArray());
}

// Texts go into 27-byte pieces before the object record: the name in codes 2 and 316 with a 99
// continuation, the 30-character picture name as 27 + 3, and the 60 bytes of attribute 102 as 27 +
// 27 + 6.
TEST(EncAttribute, GroupOrderAndContinuations)
{
    enc::EncAttributSatz a = mit({{116, "A name of forty characters, to be cut!!"}, {120, "picture_file_name_of_30_chars."}});
    *a.lang(102) = QByteArray(60, 'i');
    auto [obj, kat] = enc::objektsatz(74, 1, 5, a.s(116), a, false);
    QByteArray strom;
    enc::schreibeGruppe(strom, obj, a.s(116), {}, a, nullptr);
    std::vector<std::pair<int, QByteArray>> r;
    // The stream is read back as consecutive 32-byte records.
    for (int p = 0; p < strom.size(); p += 32) {
        TEncPunktSatz s;
        std::memcpy(s.b.data(), strom.constData() + p, 32);
        r.push_back({s.code(), s.text()});
    }
    ASSERT_EQ(r.size(), 9u);
    EXPECT_EQ(r[0], std::make_pair(2, QByteArray("A name of forty characters,")));
    EXPECT_EQ(r[1], std::make_pair(316, QByteArray("A name of forty characters,")));
    EXPECT_EQ(r[2], std::make_pair(99, QByteArray(" to be cut!!")));
    EXPECT_EQ(r[3], std::make_pair(320, QByteArray("picture_file_name_of_30_cha")));
    EXPECT_EQ(r[4], std::make_pair(120, QByteArray("rs.")));
    EXPECT_EQ(r[5].first, 302);
    EXPECT_EQ(r[6].first, 99);
    EXPECT_EQ(r[7], std::make_pair(99, QByteArray(6, 'i')));
    EXPECT_EQ(r[8].first, 0);
}

} // namespace
