// Category table and maximum scales.
#include "osm/osmkategorie.h"
#include "osm/osmzustand.h"

#include <QHash>
#include <gtest/gtest.h>
#include <set>
#include <map>

using namespace osm;

// Every expected value is a round scale plus one, such as 100,000,001 or 20,001; subtypes of 100
// and above are casing or secondary copies, which category 41 folds back onto the base subtype and
// category 51 does not.
TEST(OsmKategorie, MaximalerMassstab)
{
    struct Fall { int kat, sub; int32_t erwartet; };
    const Fall faelle[] = {
        {2, 1, 100000001},
        {41, 1, 100000001}, {41, 101, 100000001}, // a rail casing copy folds back
        {41, 2, 100001}, {41, 103, 100001}, {41, 9, 10001},
        {51, 1, 10000001}, {51, 101, 10001}, // 51 does not fold
        {0, 1, 10001}, {23, 0, 10001}, {200, 1, 10001}, {-3, 1, 10001},
        {135, 0, 20001}, {135, 2, 10000001}, {135, 4, 1000001}, {135, 6, 100001}, {135, 7, 20001},
        {130, 6, 50001}, {130, 2, 3001},
        {19, 102, 30001}, {19, 2, 30001}, {19, 1, 10001},
        {39, 113, 30001}, {39, 3, 10001},
        {46, 6, 5001}, {46, 104, 20001},
        {154, 101, 100001}, {158, 106, 30001}, {158, 41, 10001},
        {63, 1, 2001}, {63, 3, 20001}, {63, 2, 10001},
        {99, 21, 3001}, {99, 7, 5001}, {99, 2, 10001},
        {118, 35, 5001}, {118, 31, 20001}, {118, 36, 10001},
        {141, 8, 1000001}, {141, 9, 100001}, {141, 11, 20001}, {141, 12, 10001},
        {143, 0, 2001}, {2, 51, 100000001}, {8, 51, 50001},
    };
    // Every case passes voltage 0 and a file scale of 1,000,000, so only category and subtype
    // choose the result.
    for (const Fall& f : faelle)
        EXPECT_EQ(osmmaxmasstab(f.kat, f.sub, 0, 1000000), f.erwartet) << f.kat << "/" << f.sub;
}

// With a file scale of 1,000,000 even 380 kV stays at 20,001; with 5,000,000 the voltage picks the
// scale (380 kV 5,000,001, 220 kV 500,001, 110 kV 200,001, 20 kV 20,001), and 10,000,000 V falls
// back to 20,001.
TEST(OsmKategorie, StromleitungenNachSpannungUndDateimassstab)
{
    EXPECT_EQ(osmmaxmasstab(62, 2, 380000, 1000000), 20001) << "no <scale line: 20,001 for any voltage";
    EXPECT_EQ(osmmaxmasstab(62, 2, 380000, 5000000), 5000001);
    EXPECT_EQ(osmmaxmasstab(62, 2, 110000, 5000000), 200001);
    EXPECT_EQ(osmmaxmasstab(62, 2, 220000, 5000000), 500001);
    EXPECT_EQ(osmmaxmasstab(62, 2, 20000, 5000000), 20001);
    EXPECT_EQ(osmmaxmasstab(62, 2, 10000000, 5000000), 20001);
    EXPECT_EQ(osmmaxmasstab(62, 2, 400000, INT32_MAX), INT32_MAX) << "no overflow";
    // The overload taking the object state reads the voltage from Spannung and the file scale from
    // MasstabMin; 110 kV with 2,000,000 gives the same 200,001 as with 5,000,000.
    TOsmObjektZustand z;
    z.Spannung = 110000;
    z.MasstabMin = 2000000;
    EXPECT_EQ(osmmaxmasstab(62, 1, z), 200001);
}

// Every category the classifier gives can be switched in the layer list:
// it has a caption and lies under exactly one group; numbers outside the
// table have none.
TEST(OsmKategorie, JedeVergebeneKategorieIstSchaltbar)
{
    std::map<int, int> gruppeVon; // category -> how many groups hold it
    for (const OsmKategorieGruppe& g : osmkategoriegruppen()) {
        EXPECT_STRNE(g.text, "");
        // Each range is "von-bis" or one number; "5" splits into one part, so first and last are
        // both 5, while "2-4" counts 2, 3 and 4.
        for (const QByteArray& teil : QByteArray(g.bereiche).split(',')) {
            const QList<QByteArray> grenzen = teil.split('-');
            const int von = grenzen.first().toInt(), bis = grenzen.last().toInt();
            ASSERT_LE(von, bis) << g.bereiche;
            for (int k = von; k <= bis; ++k)
                ++gruppeVon[k];
        }
    }
    std::set<int> vergeben;
    for (const OsmWertEintrag& w : osmwerteintraege())
        vergeben.insert(w.kategorie);
    ASSERT_GT(vergeben.size(), 50u);
    for (int k : vergeben) {
        EXPECT_FALSE(osmkategorietext(k).isEmpty()) << k;
        EXPECT_EQ(gruppeVon[k], 1) << k;
    }
    // This also catches categories that lie under two groups but that no table entry gives.
    for (const auto& [k, n] : gruppeVon)
        EXPECT_EQ(n, 1) << "category " << k << " lies under " << n << " groups";
    // Assigned categories lie in 1 to 159, so 0, negative numbers and 160 upward must have no
    // caption.
    for (int k : {0, -1, 160, 1000})
        EXPECT_EQ(osmkategorietext(k), "") << k;
    // the caption is the one of what the tags describe
    const struct { const char* schluessel; const char* wert; const char* text; } faelle[] = {
        {"Highway", "motorway", "Autobahn"}, {"Natural", "coastline", "Küste"}};
    for (const auto& f : faelle) {
        bool gefunden = false;
        for (const OsmWertEintrag& w : osmwerteintraege())
            if (w.schluessel == f.schluessel && (w.voll ? w.wert == f.wert : QByteArray(f.wert).startsWith(w.wert))) {
                EXPECT_EQ(osmkategorietext(w.kategorie), QString::fromUtf8(f.text)) << f.wert;
                gefunden = true;
            }
        EXPECT_TRUE(gefunden) << f.schluessel << "=" << f.wert;
    }
}

TEST(OsmKategorie, TabelleIstEindeutigProSchluesselUndWert)
{
    // No key may have two entries for one value of the same form: the
    // classifier could not tell which one is meant.
    QHash<QByteArray, int> gesehen;
    int eintraege = 0;
    for (const OsmWertEintrag& w : osmwerteintraege()) {
        ++eintraege;
        // Prefix entries are compared on their first seven characters only, so "residen" and
        // "residential" as prefixes share the key "~residen".
        const QByteArray schluessel = w.schluessel + (w.voll ? "=" : "~") + (w.voll ? w.wert : w.wert.left(7));
        // Category 41 with subtype 2 gives 41002; a repeated key passes only if it maps to the
        // same pair.
        const int wert = w.kategorie * 1000 + w.subtyp;
        if (gesehen.contains(schluessel))
            EXPECT_EQ(gesehen[schluessel], wert) << schluessel.constData();
        gesehen.insert(schluessel, wert);
        EXPECT_GE(w.kategorie, 1);
        EXPECT_LE(w.kategorie, 159);
    }
    EXPECT_GT(eintraege, 900);
}
