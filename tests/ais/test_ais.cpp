// Decoding of AIS sentences into the target table and the own-ship state.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/ais/aisbau.h"

using namespace aistest;

namespace {

// Every test that uses this fixture starts and ends with frisch(), because the target table Ais
// and the own-ship state Schiff are globals. Without the reset in TearDown, entries and clock
// values would leak into the plain TEST cases and the other suites that share them.
class AisTabelle : public ::testing::Test {
protected:
    // frisch() sets the GPS clock to 12:34, and the expected time stamps below are built from it
    // as hour*10000 + minute*100 + second. For example, second 33 gives 123433.
    void SetUp() override { frisch(); }
    void TearDown() override { frisch(); }
    // Returns a pointer into Ais.AisZiele, or nullptr when findeZiel gives a negative index.
    // Several tests keep this pointer and read through it again after later sentences, so they
    // rely on the entry staying at that index.
    static const TAisZiel* ziel(int32_t mmsi)
    {
        const int i = ais::findeZiel(mmsi);
        return i < 0 ? nullptr : &Ais.AisZiele[std::size_t(i)];
    }
    // Counts the slots whose Mmsi is not 0, so an MMSI of 0 counts as a free slot.
    static int belegt()
    {
        int n = 0;
        for (const auto& z : Ais.AisZiele) n += z.Mmsi != 0;
        return n;
    }
};

// A static and voyage report (type 5) with name, call sign and destination.
Nachricht typ5(int32_t mmsi)
{
    // The message is 424 bits long, so nutzlast() gives 71 characters: the loop runs from 0 to 420
    // in steps of 6. The multi-part test splits it at character 40.
    Nachricht n(5, mmsi, 424);
    // The IMO number is 30 bits at bit 40. The call sign is 7 characters at bit 70, and the name
    // is 20 characters at bit 112.
    n.setze(40, 30, 9134270).text(70, 7, "3FOF8").text(112, 20, "EVER DIADEM");
    // Ship type 70 sits at bit 232. The dimensions word packs bow<<21 | stern<<12 | port<<6 |
    // starboard, here 225, 70, 1 and 31.
    n.setze(232, 8, 70).setze(240, 30, (225 << 21) | (70 << 12) | (1 << 6) | 31);
    // The ETA word packs month<<16 | day<<11 | hour<<6 | minute (15 May, 14:00). Draught 122 is 8
    // bits at bit 294, followed by the 20-character destination at bit 302.
    n.setze(274, 20, (5 << 16) | (15 << 11) | (14 << 6) | 0).setze(294, 8, 122).text(302, 20, "NEW YORK");
    return n;
}

} // namespace

// aiswert is the inverse of nutzlast()'s armouring, which writes v+48 below 40 and v+56 from 40
// on. So 'W' (87) gives 39 and '`' (96) gives 40. The test expects 0 for anything between or
// outside the two ranges.
TEST(AisZeichen, ArmouringAndTextAlphabet)
{
    // The two armouring ranges and what lies outside them.
    const struct { char c; int v; } werte[] = {
        {'0', 0}, {'9', 9}, {'W', 39}, {'`', 40}, {'w', 63}, {'X', 0}, {'_', 0}, {'x', 0}, {' ', 0}, {char(0xE4), 0},
    };
    for (const auto& w : werte) EXPECT_EQ(aiswert(w.c), w.v) << w.c;

    // The test expects letters to come back lower case, which is why stored call signs and
    // destinations are lower case. Code 27 gives '[' (27+64). Codes 33 to 63 are plain ASCII.
    // Codes 0, 31 and 32 all give a blank.
    const struct { int v; char c; } zeichen[] = {
        {0, ' '}, {1, 'a'}, {26, 'z'}, {27, '['}, {30, '^'}, {31, ' '}, {32, ' '}, {33, '!'}, {48, '0'}, {63, '?'},
    };
    for (const auto& z : zeichen) EXPECT_EQ(aiszeichen(z.v), z.c) << z.v;
}

// The test expects aisname to trim trailing blanks and to give a capital to each letter that
// follows the start or a character below "A" ('/', '-' or a blank). Digits pass unchanged.
TEST(AisZeichen, NameTidying)
{
    const struct { const char* ein; const char* aus; } faelle[] = {
        {"ever diadem         ", "Ever Diadem"},
        {"r/v gulf challenger ", "R/V Gulf Challenger"},
        {"health control 13   ", "Health Control 13"},
        {"mc-donald[s         ", "Mc-Donald[s"},   // '[' is not below "A": no capital after it
        {"abcdefghijklmnopqrst", "Abcdefghijklmnopqrst"},
        {"                    ", "                    "}, // nothing above blank: 20 characters stay
    };
    for (const auto& f : faelle) EXPECT_EQ(aisname(f.ein), QByteArray(f.aus)) << f.ein;
}

// The short form is the class word alone. The long form joins a class word, a blank and a detail,
// and the two may differ (code 52: "Vessel" against "Tug "). Codes without a class give an empty
// short word.
TEST(AisZeichen, ShipTypeWords)
{
    const struct { int code; const char* kurz; const char* lang; } faelle[] = {
        {0, "AIS", "AIS "},
        {13, "", " Category Z"},
        {30, "Vessel", "Vessel Fishing"},
        {32, "Vessel", "Vessel Tow length>200m or breadth>25m)"},
        {37, "Vessel", "Vessel Pleasure craft"},
        {38, "Vessel", "Vessel "},
        {52, "Vessel", "Tug "},
        {59, "Vessel", "Ship or aircraft of States "},
        {60, "Passenger ship", "Passenger ship "},
        {70, "Cargo ship", "Cargo ship "},
        {71, "Cargo ship", "Cargo ship Category X"},
        {84, "Tanker", "Tanker Category OS"},
        {99, "Other types of ship", "Other types of ship No add. information"},
        {101, "", " Category X"},
        {255, "", " "},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(getschifftyp(f.code, false), QByteArray(f.kurz)) << f.code;
        EXPECT_EQ(getschifftyp(f.code, true), QByteArray(f.lang)) << f.code;
    }
}

// Positions stay in 1/10000 minute: 600000 units make one degree. So -6000000 is 10° S and -300000
// is 30' W, and ais::breite divides back to -10.0. The 0x80 that klasseA writes into the 8-bit
// turn field is stored unchanged.
TEST_F(AisTabelle, ClassAPositionIsStoredInTableUnits)
{
    // 10° S 30' W, as signed 27/28-bit fields.
    parseais(satz(klasseA(211000001, 0, 123, -6000000, -300000, 2240, 215, 33).nutzlast()));
    const TAisZiel* z = ziel(211000001);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->Lat, -6000000);
    EXPECT_EQ(z->Lon, -300000);
    EXPECT_EQ(z->Sog, 123);
    EXPECT_EQ(z->Cog, 2240);
    EXPECT_EQ(z->Heading, 215);
    EXPECT_EQ(z->Rot, 0x80);
    EXPECT_EQ(z->Accuracy, 1);
    EXPECT_EQ(z->NavStatus, 0);
    EXPECT_EQ(z->TimeStamp, 123433);
    // Status 0 gives a life of 600; the status rules below give 3600 for status 2.
    EXPECT_EQ(z->TimeToLive, 600);
    EXPECT_EQ(ais::breite(*z), -10.0);
}

// The rules run in this order. First a speed above 900 becomes 0. Then status 1, 5 or 6 becomes 15
// above 30, else the speed becomes 0. Finally a speed below 5 zeroes speed and course. For
// example, status 5 at 30 is not above 30, so speed becomes 0, and 0 < 5 zeroes the course too.
TEST_F(AisTabelle, ClassASpeedAndStatusRules)
{
    const struct { int status, sog, cog; int sollStatus, sollSog, sollCog, sollTtl; } faelle[] = {
        {1, 25, 900, 1, 0, 0, 600},       // at anchor, 2.5 kn: speed taken as 0
        {1, 35, 900, 15, 35, 900, 600},   // at anchor but 3.5 kn: status 15
        {5, 30, 900, 5, 0, 0, 600},       // moored, exactly 3.0 kn
        {6, 31, 900, 15, 31, 900, 600},   // aground, 3.1 kn
        {0, 4, 900, 0, 0, 0, 600},        // below 0.5 kn: speed and course 0
        {0, 1023, 900, 0, 0, 0, 600},     // speed not available
        {0, 901, 900, 0, 0, 0, 600},
        {0, 900, 3600, 0, 900, 3600, 600},
        {2, 50, 900, 2, 50, 900, 3600},   // not under command lives longer
    };
    // Each case gets its own MMSI, so every report creates a new entry instead of updating the one
    // before.
    int32_t mmsi = 211000100;
    for (const auto& f : faelle) {
        ++mmsi;
        parseais(satz(klasseA(mmsi, f.status, f.sog, 3240000, 600000, f.cog).nutzlast()));
        const TAisZiel* z = ziel(mmsi);
        ASSERT_NE(z, nullptr);
        SCOPED_TRACE(testing::Message() << "status " << f.status << " sog " << f.sog);
        EXPECT_EQ(z->NavStatus, f.sollStatus);
        EXPECT_EQ(z->Sog, f.sollSog);
        EXPECT_EQ(z->Cog, f.sollCog);
        EXPECT_EQ(z->TimeToLive, f.sollTtl);
    }
}

// Class B reports get NavStatus 18+20 = 38. Unlike class A, the speed 1023 is kept. A speed of 4
// keeps the speed but zeroes the course, and 1023 keeps course 1234.
TEST_F(AisTabelle, ClassBSarAndBaseStationReports)
{
    // Class B keeps even "not available" speed; course is zeroed below 0.5 kn.
    parseais(satz(klasseB(338000001, 1023, 3000000, 600000, 1234).nutzlast()));
    parseais(satz(klasseB(338000002, 4, 3000000, 600000, 1234).nutzlast()));
    EXPECT_EQ(ziel(338000001)->Sog, 1023);
    EXPECT_EQ(ziel(338000001)->Cog, 1234);
    EXPECT_EQ(ziel(338000001)->NavStatus, 38);
    EXPECT_EQ(ziel(338000002)->Sog, 4);
    EXPECT_EQ(ziel(338000002)->Cog, 0);

    // SAR aircraft: whole knots stored in tenths, altitude, no course zeroing.
    Nachricht sar(9, 111232511, 168);
    // Type 9 layout: altitude is 12 bits at 38, speed 10 bits at 50 in whole knots (42 becomes
    // 420), longitude at 61, latitude at 89, course at 116 and second 6 bits at 128. Second 15
    // gives time stamp 123415, and the status is 9+20 = 29.
    sar.setze(38, 12, 303).setze(50, 10, 42).setze(61, 28, -3767306).setze(89, 27, 34886400)
        .setze(116, 12, 3).setze(128, 6, 15);
    parseais(satz(sar.nutzlast()));
    const TAisZiel* s = ziel(111232511);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Sog, 420);
    EXPECT_EQ(s->Altitude, 303);
    EXPECT_EQ(s->Cog, 3);
    EXPECT_EQ(s->NavStatus, 29);
    EXPECT_EQ(s->Heading, 511);
    EXPECT_EQ(s->TimeToLive, 900);
    EXPECT_EQ(s->TimeStamp, 123415);

    // Base station: fixed course and heading, long life; it sets the clock.
    Nachricht basis(4, 3669702, 168);
    // Type 4 layout: year is 14 bits at 38, then month, day, hour, minute and second, the accuracy
    // bit at 78, longitude 28 bits at 79 and latitude 27 bits at 107. The status is 4+20 = 24.
    basis.setze(38, 14, 2024).setze(52, 4, 5).setze(56, 5, 14).setze(61, 5, 19).setze(66, 6, 57).setze(72, 6, 39)
        .setze(78, 1, 1).setze(79, 28, -45811417).setze(107, 27, 22130260);
    parseais(satz(basis.nutzlast()));
    const TAisZiel* b = ziel(3669702);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->NavStatus, 24);
    EXPECT_EQ(b->Cog, 3600);
    EXPECT_EQ(b->Heading, 511);
    EXPECT_EQ(b->TimeToLive, 3600);
    EXPECT_EQ(b->Lat, 22130260);
    EXPECT_EQ(Schiff.GpsJahr, 2024);
    EXPECT_EQ(Schiff.GpsMonat, 5);
    EXPECT_EQ(Schiff.GpsTag, 14);
    EXPECT_EQ(Schiff.GpsStunde, 19);
    EXPECT_EQ(Schiff.GpsMinute, 57);
    EXPECT_EQ(Schiff.GpsSekunde, 39);
}

// Before each row the clock is set to 1999 and hour 12, so any copy would show. The test expects
// none of the four rows to change it, yet each report still creates a table entry.
TEST_F(AisTabelle, BaseStationClockOnlyFromAValidTime)
{
    // year, month, day, hour, minute, second; a station without time sends 0
    // and the "not available" values 24/60/60.
    const int faelle[][6] = {{0, 0, 0, 24, 60, 60}, {2012, 6, 1, 24, 60, 60}, {2000, 1, 1, 0, 0, 0}, {2024, 13, 1, 0, 0, 0}};
    for (const auto& f : faelle) {
        Schiff.GpsJahr = 1999;
        Schiff.GpsStunde = 12;
        Nachricht n(4, 2470052, 168);
        n.setze(38, 14, f[0]).setze(52, 4, f[1]).setze(56, 5, f[2]).setze(61, 5, f[3]).setze(66, 6, f[4]).setze(72, 6, f[5]);
        parseais(satz(n.nutzlast()));
        EXPECT_EQ(Schiff.GpsJahr, 1999) << f[0];
        EXPECT_EQ(Schiff.GpsStunde, 12) << f[0];
        EXPECT_NE(ziel(2470052), nullptr);
    }
}

TEST_F(AisTabelle, StaticDataCompletesOnlyKnownTargets)
{
    // A type 5 report for an MMSI without an entry is dropped, so static data needs an earlier
    // position report.
    parseais(satz(typ5(351759000).nutzlast()));
    EXPECT_EQ(belegt(), 0); // no position report yet: nothing stored

    parseais(satz(klasseA(351759000, 0, 100, 3000000, 600000).nutzlast()));
    parseais(satz(typ5(351759000).nutzlast()));
    const TAisZiel* z = ziel(351759000);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->ShipName.text(), "Ever Diadem");
    // Texts come back lower case, while names get capitals at word starts (see NameTidying).
    EXPECT_EQ(z->CallSign.text(), "3fof8");
    EXPECT_EQ(z->Destination.text(), "new york");
    EXPECT_EQ(z->Imo, 9134270);
    EXPECT_EQ(z->ShipType, 70);
    EXPECT_EQ(z->Dimensions, (225 << 21) | (70 << 12) | (1 << 6) | 31);
    // The ETA has minute 0, so the word has no low part.
    EXPECT_EQ(z->Eta, (5 << 16) | (15 << 11) | (14 << 6));
    EXPECT_EQ(z->Draught, 122);
    EXPECT_EQ(z->TimeToLive, 600);

    // A class B report of the same MMSI clears the voyage data.
    parseais(satz(klasseB(351759000, 50, 3000000, 600000).nutzlast()));
    // z still points at the same slot. The class B report clears the voyage fields but keeps the
    // name.
    EXPECT_EQ(z->Imo, 0);
    EXPECT_EQ(z->Eta, 0);
    EXPECT_EQ(z->Draught, 0);
    EXPECT_TRUE(z->Destination.leer());
    EXPECT_EQ(z->ShipName.text(), "Ever Diadem");
}

// Each case calls frisch() again and first sends a position report, so the type 5 report always
// completes a fresh entry.
TEST_F(AisTabelle, TextsEndAtTheFirstPaddingCharacter)
{
    // "@" pads a text field: what follows it is not part of the text, and
    // blanks before the end are trimmed (as gpsd and libais decode them).
    const struct { const char* feld; const char* ruf; const char* name; const char* ziel; } faelle[] = {
        {"padding with a stray letter after it", "PD@X@@@", "BUNKER QUEEN@@@@@@Q@", "BUNKEREN@@@@@@@B@@@@"},
        {"blanks before the padding", "PD   @@", "BUNKER QUEEN  @@@@@@", "BUNKEREN     @@@@@@@"},
        {"blanks to the end", "PD     ", "BUNKER QUEEN        ", "BUNKEREN            "},
        {"the whole field used", "PDABCDE", "BUNKER QUEEN SEVENTY", "BUNKEREN VIA SKAGEN!"},
    };
    const struct { const char* ruf; const char* name; const char* ziel; } erwartet[] = {
        {"pd", "Bunker Queen", "bunkeren"},
        {"pd", "Bunker Queen", "bunkeren"},
        {"pd", "Bunker Queen", "bunkeren"},
        {"pdabcde", "Bunker Queen Seventy", "bunkeren via skagen!"},
    };
    for (std::size_t i = 0; i < std::size(faelle); ++i) {
        frisch();
        const auto& f = faelle[i];
        parseais(satz(klasseA(257000001, 0, 100, 3000000, 600000).nutzlast()));
        Nachricht n(5, 257000001, 424);
        // Only the three text fields are written; every other type 5 field stays all zero bits.
        n.text(70, 7, f.ruf).text(112, 20, f.name).text(302, 20, f.ziel);
        parseais(satz(n.nutzlast()));
        const TAisZiel* z = ziel(257000001);
        ASSERT_NE(z, nullptr) << f.feld;
        EXPECT_EQ(z->CallSign.text(), erwartet[i].ruf) << f.feld;
        EXPECT_EQ(z->ShipName.text(), erwartet[i].name) << f.feld;
        EXPECT_EQ(z->Destination.text(), erwartet[i].ziel) << f.feld;
    }

    // A field of padding alone is an empty text; class B names end the same way.
    frisch();
    parseais(satz(klasseA(257000002, 0, 100, 3000000, 600000).nutzlast()));
    // The call sign and destination fields are left as zero bits, which is all "@". text() pads
    // "X" with '@' up to 20 characters.
    parseais(satz(Nachricht(5, 257000002, 424).text(112, 20, "X").nutzlast()));
    EXPECT_TRUE(ziel(257000002)->CallSign.leer());
    EXPECT_TRUE(ziel(257000002)->Destination.leer());
    parseais(satz(klasseB(366000003, 0, 3000000, 600000).nutzlast()));
    // Type 24 part A is 160 bits, with part number 0 in the 2 bits at 38 and the name at 40. Its
    // entry already exists from the class B report just before.
    Nachricht a(24, 366000003, 160);
    a.setze(38, 2, 0).text(40, 20, "SEA DOG@@@@@@@@@@G@@");
    parseais(satz(a.nutzlast()));
    EXPECT_EQ(ziel(366000003)->ShipName.text(), "Sea Dog");
}

// The entry is created first by the class B report. Part A then brings the name, and part B brings
// the type (37), the call sign at bit 90 and the dimensions at bit 132. Part 2 is ignored, so the
// type stays 37 and not 99.
TEST_F(AisTabelle, ClassBStaticReports)
{
    parseais(satz(klasseB(366764000, 0, 3000000, 600000).nutzlast()));
    Nachricht a(24, 366764000, 160);
    a.setze(38, 2, 0).text(40, 20, "R/V GULF CHALLENGER");
    Nachricht b(24, 366764000, 168);
    b.setze(38, 2, 1).setze(40, 8, 37).text(90, 7, "WDC1234").setze(132, 30, (0 << 21) | (15 << 12) | (0 << 6) | 5);
    Nachricht c(24, 366764000, 168);
    c.setze(38, 2, 2).setze(40, 8, 99);
    parseais(satz(a.nutzlast()));
    parseais(satz(b.nutzlast()));
    parseais(satz(c.nutzlast())); // part number 2: nothing
    const TAisZiel* z = ziel(366764000);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->ShipName.text(), "R/V Gulf Challenger");
    EXPECT_EQ(z->ShipType, 37);
    EXPECT_EQ(z->CallSign.text(), "wdc1234");
    // Bow 0, stern 15, port 0, starboard 5.
    EXPECT_EQ(z->Dimensions, (15 << 12) | 5);

    // Extended class B report (19) brings name, type, dimensions and device.
    Nachricht e(19, 367059850, 312);
    e.setze(46, 10, 87).setze(57, 28, -53286235).setze(85, 27, 17726217).setze(112, 12, 3359).setze(124, 9, 511)
        .setze(133, 6, 46).text(143, 20, "CAPT.J.RIMES").setze(263, 8, 70)
        .setze(271, 30, (5 << 21) | (21 << 12) | (4 << 6) | 4).setze(301, 4, 1);
    parseais(satz(e.nutzlast()));
    const TAisZiel* x = ziel(367059850);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->NavStatus, 39);
    EXPECT_EQ(x->ShipName.text(), "Capt.J.Rimes");
    EXPECT_EQ(x->ShipType, 70);
    EXPECT_EQ(x->Epfd, 1);
    EXPECT_EQ(x->Sog, 87);
}

// The full class A payload is 28 characters (168 bits). Its second field spans bits 137 to 142, so
// 23 characters (138 bits) are too few and 24 characters (144 bits) are enough. With 5 characters,
// 30 bits cannot hold the MMSI, which ends at bit 38.
TEST_F(AisTabelle, ShortPayloadsAndOtherMessagesChangeNothing)
{
    const QByteArray voll = klasseA(211000001, 0, 100, 3000000, 600000).nutzlast();
    parseais(satz(voll.left(23)));           // 138 bits: the second is missing
    parseais(satz(voll.left(5)));            // not even an MMSI
    parseais(satz(typ5(211000001).nutzlast().left(60)));
    parseais(satz(""));
    parseais("!AIVDM");
    parseais("!BSVDM,1,1,,A," + voll + ",0*00"); // other talker
    parseais(satz(Nachricht(8, 211000001, 168).nutzlast()));
    // Every '%' decodes as 0, giving type 0 with MMSI 0.
    parseais(satz("%%%%%%%%%%%%%%%%%%%%%%%%%%%%")); // outside the armouring: all zero
    EXPECT_EQ(belegt(), 0);
    parseais(satz(voll.left(24)));           // 144 bits: enough
    EXPECT_EQ(belegt(), 1);
}

TEST_F(AisTabelle, MultiPartMessagesJoinOnlyWhenCompleteAndInOrder)
{
    parseais(satz(klasseA(351759000, 0, 100, 3000000, 600000).nutzlast()));
    const QByteArray p = typ5(351759000).nutzlast();
    // a is 40 characters (240 bits) and b the remaining 31.
    const QByteArray a = p.left(40), b = p.mid(40);
    // Looks the slot up again at every call instead of keeping an index.
    auto name = [] { return Ais.AisZiele[std::size_t(ais::findeZiel(351759000))].ShipName.text(); };

    parseais(teil(2, 1, "1", a)); // first part alone
    EXPECT_EQ(name(), "");

    parseais(teil(2, 2, "1", b)); // completes the sequence
    EXPECT_EQ(name(), "Ever Diadem");

    // In each case the decode counter and the name must both stay empty. Most cases use sequence
    // id "3", so a part left unfinished by one case meets the next case's first part of the same
    // id.
    const struct { const char* fall; std::vector<QByteArray> saetze; } gestoert[] = {
        {"second part alone", {teil(2, 2, "3", b)}},
        {"parts reversed", {teil(2, 2, "3", b), teil(2, 1, "3", a)}},
        {"other sequence id", {teil(2, 1, "3", a), teil(2, 2, "4", b)}},
        {"other part count", {teil(2, 1, "3", a), teil(3, 2, "3", b)}},
        {"part repeated", {teil(3, 1, "3", a), teil(3, 2, "3", b), teil(3, 2, "3", b)}},
        {"part number beyond count", {teil(2, 1, "3", a), teil(2, 3, "3", b)}},
        {"middle part lost", {teil(3, 1, "3", a), teil(3, 3, "3", b)}},
        {"count changes at the last part", {teil(3, 1, "3", a), teil(2, 2, "3", b)}},
        {"lost final part, then another message's last part", {teil(2, 1, "3", a), teil(2, 2, "5", b)}},
    };
    for (const auto& g : gestoert) {
        Ais.AisZiele[std::size_t(ais::findeZiel(351759000))].ShipName.loesche();
        int decodiert = 0;
        // Declared inside the loop body, so each case subscribes with its own object and its own
        // counter.
        const mapview::Abonnements abonnements;
        mapview::abonniere<mapview::Meldung::AisDecodiert>("test", [&](const ais::Meldung&) { ++decodiert; });
        for (const auto& s : g.saetze) parseais(s);
        EXPECT_EQ(decodiert, 0) << g.fall;
        EXPECT_EQ(name(), "") << g.fall;
        // Runs between the cases, because several of them end with an unfinished first part.
        ais::vergissTeile();
    }

    // Two sequences interleaved on the feed are both joined.
    Ais.AisZiele[std::size_t(ais::findeZiel(351759000))].ShipName.loesche();
    parseais(satz(klasseA(211000007, 0, 100, 3000000, 600000).nutzlast()));
    const QByteArray q = typ5(211000007).nutzlast();
    // Sequence 6 on channel B and sequence 2 on channel A are interleaved, and the test expects
    // each to join only with its own parts.
    parseais(teil(2, 1, "6", a, 'B'));
    parseais(teil(2, 1, "2", q.left(40), 'A'));
    parseais(teil(2, 2, "2", q.mid(40), 'A'));
    parseais(teil(2, 2, "6", b, 'B'));
    EXPECT_EQ(name(), "Ever Diadem");
    EXPECT_EQ(Ais.AisZiele[std::size_t(ais::findeZiel(211000007))].ShipName.text(), "Ever Diadem");
}

TEST_F(AisTabelle, FullTableDropsNewTargets)
{
    // Fills all 256 slots with MMSIs 200000000 to 200000255.
    for (int i = 0; i < 256; ++i) parseais(satz(klasseA(200000000 + i, 0, 100, 3000000, 600000).nutzlast()));
    EXPECT_EQ(belegt(), 256);
    // Entries are filled from the lowest index.
    EXPECT_EQ(Ais.AisZiele[0].Mmsi, 200000000);
    EXPECT_EQ(Ais.AisZiele[255].Mmsi, 200000255);

    // A 257th new MMSI finds no slot and is not stored.
    parseais(satz(klasseA(300000000, 0, 100, 3000000, 600000).nutzlast()));
    EXPECT_EQ(ais::findeZiel(300000000), -1);
    // A known target still updates.
    parseais(satz(klasseA(200000100, 0, 200, 3000000, 600000).nutzlast()));
    EXPECT_EQ(Ais.AisZiele[100].Sog, 200);
}

// Each aisaltern() call counts as one second here. With a life of 600, the entry survives 595
// calls and is gone after the 596th. Its texts are cleared, but its position stays in the slot.
TEST_F(AisTabelle, AgeingClearsEntriesButNotColours)
{
    parseais(satz(klasseA(211000001, 0, 100, 3000000, 600000).nutzlast()));   // 600 s
    parseais(satz(klasseA(211000002, 2, 100, 3000000, 600000).nutzlast()));   // 3600 s
    parseais(satz(typ5(211000001).nutzlast()));
    // The colour entry is kept by MMSI and outlives the table entry.
    Ais.AisFarben[0] = {211000001, 0x0000FF};
    const int i = ais::findeZiel(211000001);
    // Both the slot index and the MMSI are set, so the expiry of the selected target can be
    // reported.
    Ais.AisAuswahl = i;
    Ais.AisAuswahlMmsi = 211000001;
    int versteckt = 0;
    const mapview::Abonnements abonnements;
    mapview::abonniere<mapview::Meldung::AisAuswahlAbgelaufen>("test", [&] { ++versteckt; });

    for (int s = 0; s < 595; ++s) aisaltern();
    EXPECT_EQ(ais::findeZiel(211000001), i); // 595 s: still there
    EXPECT_EQ(versteckt, 0);
    aisaltern();                              // 596 s: gone
    EXPECT_EQ(ais::findeZiel(211000001), -1);
    EXPECT_EQ(versteckt, 1);
    const TAisZiel& z = Ais.AisZiele[std::size_t(i)];
    EXPECT_TRUE(z.ShipName.leer());
    EXPECT_TRUE(z.CallSign.leer());
    EXPECT_EQ(z.Imo, 0);
    EXPECT_EQ(z.Lat, 3000000); // the position stays until the slot is reused
    EXPECT_EQ(Ais.AisFarben[0].Mmsi, 211000001);
    EXPECT_NE(ais::findeZiel(211000002), -1);

    // That makes 3596 calls in all, enough for the life of 3600 given to status 2.
    for (int s = 0; s < 3000; ++s) aisaltern();
    EXPECT_EQ(ais::findeZiel(211000002), -1);
    // The status 2 target was not selected, so its expiry does not raise the count again.
    EXPECT_EQ(versteckt, 1);
}

// AisAuswahlNeu is expected only from a report whose MMSI equals AisAuswahlMmsi.
TEST_F(AisTabelle, SelectedTargetReportsAreFlagged)
{
    Ais.AisAuswahlMmsi = 211000001;
    parseais(satz(klasseA(211000002, 0, 100, 3000000, 600000).nutzlast()));
    EXPECT_FALSE(Ais.AisAuswahlNeu);
    parseais(satz(klasseA(211000001, 0, 100, 3000000, 600000).nutzlast()));
    EXPECT_TRUE(Ais.AisAuswahlNeu);
}

TEST_F(AisTabelle, OwnShipReports)
{
    Schiff.GpsMinute = 59;
    Schiff.GpsSekunde = 7;
    // Type 1 at 54°N 12°E, 10.0 kn, 90.0°, second 41: the GPS clock stays as
    // the receiver set it (the report carries no minute).
    parseais(satz(klasseA(211999999, 0, 100, 32400000, 7200000, 900, 90, 41).nutzlast(), "!AIVDO"));
    EXPECT_TRUE(Schiff.NeuePosition);
    EXPECT_EQ(Schiff.PositionFrische, 100);
    EXPECT_DOUBLE_EQ(Schiff.Hochwertsh, 54.0);
    EXPECT_DOUBLE_EQ(Schiff.Rechtswertsh, 12.0);
    EXPECT_DOUBLE_EQ(Schiff.SchiffGeschw, 10.0);
    EXPECT_NEAR(Schiff.SchiffKurs, M_PI / 2, 1e-12);
    EXPECT_EQ(Schiff.GpsSekunde, 7);
    EXPECT_EQ(Schiff.GpsMinute, 59);
    EXPECT_EQ(ais::findeZiel(211999999), -1); // own reports do not enter the table

    // Class B own report below 0.5 kn: speed and course 0; second 60 = none.
    Schiff.NeuePosition = false;
    // -6000000 is 10° S. Speed 4 is below 5, so speed and course become 0.
    parseais(satz(klasseB(211999999, 4, -6000000, -600000, 1800, 511, 60).nutzlast(), "!AIVDO"));
    EXPECT_TRUE(Schiff.NeuePosition);
    EXPECT_DOUBLE_EQ(Schiff.Hochwertsh, -10.0);
    EXPECT_DOUBLE_EQ(Schiff.SchiffGeschw, 0.0);
    EXPECT_DOUBLE_EQ(Schiff.SchiffKurs, 0.0);
    EXPECT_EQ(Schiff.GpsSekunde, 7);

    // Position not available (91°, 181°): no fix.
    Schiff.NeuePosition = false;
    // 54600000 is 91° and 108600000 is 181°, the values for no position; the negated values are
    // beyond the globe too. Hochwertsh keeps the -10.0 of the last taken position.
    parseais(satz(klasseA(211999999, 0, 100, 54600000, 7200000).nutzlast(), "!AIVDO"));
    parseais(satz(klasseA(211999999, 0, 100, 32400000, 108600000).nutzlast(), "!AIVDO"));
    // Beyond the globe in the south or the west: no fix either.
    parseais(satz(klasseA(211999999, 0, 100, -54600000, 7200000).nutzlast(), "!AIVDO"));
    parseais(satz(klasseA(211999999, 0, 100, 32400000, -108600000).nutzlast(), "!AIVDO"));
    EXPECT_FALSE(Schiff.NeuePosition);
    EXPECT_DOUBLE_EQ(Schiff.Hochwertsh, -10.0);
    // A course beyond 360° (409.5°) is none: the fix is taken with course 0.
    parseais(satz(klasseA(211999999, 0, 100, 32400000, 7200000, 4095).nutzlast(), "!AIVDO"));
    EXPECT_TRUE(Schiff.NeuePosition);
    EXPECT_DOUBLE_EQ(Schiff.SchiffKurs, 0.0);
    Schiff.NeuePosition = false;
    Schiff.Hochwertsh = -10.0;

    // SAR aircraft own report: whole knots; a type 5 own report: nothing.
    Nachricht sar(9, 211999999, 168);
    // The speed field counts whole knots, and the own-ship state takes 120 as 120.0, not 12.0.
    // Both coordinates are 600000, which is 1°.
    sar.setze(50, 10, 120).setze(61, 28, 600000).setze(89, 27, 600000).setze(116, 12, 0).setze(128, 6, 3);
    parseais(satz(sar.nutzlast(), "!AIVDO"));
    EXPECT_DOUBLE_EQ(Schiff.SchiffGeschw, 120.0);
    EXPECT_EQ(Schiff.GpsSekunde, 7);
    Schiff.NeuePosition = false;
    // A type 5 own report sets no position.
    parseais(satz(typ5(211999999).nutzlast(), "!AIVDO"));
    EXPECT_FALSE(Schiff.NeuePosition);
}

TEST_F(AisTabelle, TargetsWithoutPositionAreKept)
{
    // The 91°/181° report is still stored, but positionBekannt is false. -54000000 (90° S) with
    // 108000000 (180°) is the edge of the range and counts as known.
    parseais(satz(klasseA(211000001, 0, 100, 54600000, 108600000).nutzlast()));
    const TAisZiel* z = ziel(211000001);
    ASSERT_NE(z, nullptr);
    EXPECT_FALSE(ais::positionBekannt(*z));
    parseais(satz(klasseA(211000002, 0, 100, -54000000, 108000000).nutzlast()));
    EXPECT_TRUE(ais::positionBekannt(*ziel(211000002)));
}
