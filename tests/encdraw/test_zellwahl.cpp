// Which cells of the catalogue are listed for a view, and which of them form
// the most detailed group.
#include "enc/enckern.h"
#include "encbild.h"

using namespace encbild;

namespace {

class Zellwahl : public EncBildTest {
protected:
    // A cell box of the given pixel size centred on the picture centre.
    QByteArray zelle(const QByteArray& name, int breite, int hoehe, int32_t band = 3, int dx = 0)
    {
        // Splits each side into a half and its rest, so odd sizes stay exact: a width of 51 runs
        // from dx - 25 to dx + 26. The south-west corner takes a positive, downward pixel offset
        // and the north-east corner a negative one.
        const Punkt sw = bei(dx - breite / 2, hoehe / 2), no = bei(dx + breite - breite / 2, -(hoehe - hoehe / 2));
        return katalogsatz(name, sw.lat, sw.lon, no.lat, no.lon, band);
    }
    std::vector<QByteArray> liste() const
    {
        std::vector<QByteArray> r;
        // Listenende is the index of the last listed cell, and -1 when nothing is listed, so the
        // loop includes it.
        for (int i = 0; i <= enc::zellwahl().Listenende; ++i) r.push_back(enc::zellwahl().Zellenliste[std::size_t(i)]);
        return r;
    }
};

// The third character of each name is the purpose. The group starts at index 3, the single
// purpose-6 cell, and takes in the later "XX87EEEE" as well.
TEST_F(Zellwahl, GroupStartsAtTheGreatestPurposeAndTakesTheFinerOnesAfterIt)
{
    // 1:15,000: purposes 3..6 are visible, "8" by its detail character 7.
    ansicht(0, 0, 25);
    schreibe("Catalog.dat", zelle("XX3AAAAA", 200, 200) + zelle("XX5BBBBB", 200, 200) + zelle("XX5CCCCC", 200, 200) +
                                zelle("XX6DDDDD", 200, 200) + zelle("XX87EEEE", 200, 200));
    encmakecat();
    EXPECT_EQ(liste(), (std::vector<QByteArray>{"XX3AAAAA", "XX5BBBBB", "XX5CCCCC", "XX6DDDDD", "XX87EEEE"}));
    EXPECT_EQ(enc::zellwahl().Gruppenanfang, 3);
    EXPECT_EQ(enc::zellwahl().Listenende, 4);
}

TEST_F(Zellwahl, GroupStartRules)
{
    // Each case rewrites the catalogue and rebuilds the list, so the cases do not carry over into
    // one another.
    ansicht(0, 0, 26); // 1:10,000
    struct Fall {
        std::vector<QByteArray> namen;
        int gruppe;
    } faelle[] = {
        {{"XX87AAAA", "XX97BBBB"}, -1},            // "8" and "9" never start a group
        {{"XX7AAAAA", "XXBBBBBB"}, 1},             // "B" after "7" starts it
        {{"XXBAAAAA", "XX7BBBBB"}, 0},             // "7" after "B" does not
        {{"XX0AAAAA", "XXC7BBBB"}, -1},            // "0" and letters never start one
    };
    for (const Fall& f : faelle) {
        QByteArray k;
        for (const auto& n : f.namen) k += zelle(n, 200, 200);
        schreibe("Catalog.dat", k);
        encmakecat();
        // Every cell stays listed in each case, so only the group start differs. The first name
        // streamed identifies a failing case.
        EXPECT_EQ(enc::zellwahl().Listenende, int(f.namen.size()) - 1) << f.namen.front().constData();
        EXPECT_EQ(enc::zellwahl().Gruppenanfang, f.gruppe) << f.namen.front().constData();
    }
}

TEST_F(Zellwahl, SizeAndOverlapOnThePicture)
{
    ansicht(0, 0, 20); // 1:100,000: purpose 3 visible
    // A 40 by 40 cell is left out, while 40 wide by 80 high and 51 wide by 10 high are kept, so
    // one side large enough on the picture is sufficient.
    schreibe("Catalog.dat", zelle("XX3HOCH1", 40, 80) + zelle("XX3KLEIN", 40, 40) + zelle("XX3BREIT", 51, 10) +
                                zelle("XX3AUSSE", 200, 200, 3, 600)); // wholly right of the picture
    encmakecat();
    EXPECT_EQ(liste(), (std::vector<QByteArray>{"XX3HOCH1", "XX3BREIT"}));
}

// encsichtbar reads only the purpose and detail characters against Karte.Masstabnenner. Each limit
// is exclusive: purpose 6 shows at 15,999 but not at 16,000.
TEST_F(Zellwahl, ScaleBoundsAreStrict)
{
    struct Fall {
        char zweck, detail;
        double nenner;
        bool sichtbar;
    } faelle[] = {
        {'6', '1', 16000, false}, {'6', '1', 15999, true},  {'B', '1', 16000, false},
        {'1', '1', 1e9, true},    {'3', '1', 409999, true}, {'3', '1', 410000, false},
        {'A', '5', 90000, false}, {'A', '5', 90001, true},  {'A', '5', 625999, true},
        {'A', '5', 626000, false}, {'8', '9', 1599, true},  {'8', '9', 1600, false},
        {'0', 'X', 1e8, true},
    };
    for (const Fall& f : faelle) {
        Karte.Masstabnenner = f.nenner;
        EXPECT_EQ(encsichtbar(f.zweck, f.detail), f.sichtbar) << f.zweck << f.detail << " at " << f.nenner;
    }
}

TEST_F(Zellwahl, CoarseCellCoveringThePictureRestartsTheList)
{
    ansicht(0, 0, 20);
    // band 0 over the whole picture restarts; band 2 or a cell leaving an edge free does not
    schreibe("Catalog.dat", zelle("XX2AAAAA", 200, 200) + zelle("XX2BBBBB", 1000, 800, 0) + zelle("XX3CCCCC", 200, 200));
    encmakecat();
    EXPECT_EQ(liste(), (std::vector<QByteArray>{"XX2BBBBB", "XX3CCCCC"}));
    EXPECT_EQ(enc::zellwahl().Gruppenanfang, 1);

    // Neither a band-2 cell over the whole picture nor a band-1 cell only 780 wide restarts the
    // list, so all three cells stay and the end index is 2.
    schreibe("Catalog.dat", zelle("XX2AAAAA", 200, 200) + zelle("XX2BBBBB", 1000, 800, 2) +
                                zelle("XX2CCCCC", 780, 800, 1));
    encmakecat();
    EXPECT_EQ(enc::zellwahl().Listenende, 2);
}

TEST_F(Zellwahl, FullListKeepsTheLatestCells)
{
    ansicht(0, 0, 20);
    QByteArray k;
    // 1030 qualifying cells overflow the 1024 places. The six oldest fall off the front, leaving
    // "XX310006" first and "XX311029" last.
    for (int i = 0; i < 1030; ++i) k += zelle("XX3" + QByteArray::number(10000 + i), 200, 200);
    schreibe("Catalog.dat", k);
    encmakecat();
    EXPECT_EQ(enc::zellwahl().Listenende, 1023);
    EXPECT_EQ(enc::zellwahl().Zellenliste[1023], "XX311029");
    EXPECT_EQ(enc::zellwahl().Zellenliste[0], QByteArray("XX3") + QByteArray::number(10006));
}

TEST_F(Zellwahl, PolarViewTakesOnlyPolarCellsByTheirNumber)
{
    // At latitude 85 the view counts as polar. Of four cells with the same polar box, only
    // "7XXXXX17" is listed.
    ansicht(85, 0, 5);
    schreibe("Catalog.dat", katalogsatz("7XXXXX17", 60, -180, 90, 180) + katalogsatz("7XXXXX18", 60, -180, 90, 180) +
                                katalogsatz("7XXXXX1X", 60, -180, 90, 180) + katalogsatz("XX1XXX05", 60, -180, 90, 180));
    encmakecat();
    EXPECT_EQ(liste(), (std::vector<QByteArray>{"7XXXXX17"}));
    EXPECT_EQ(enc::zellwahl().Gruppenanfang, 0);

    // exactly 80 degrees is the normal view
    ansicht(80, 0, 20);
    // A small cell straddling 80 degrees is chosen by the normal rules.
    schreibe("Catalog.dat", katalogsatz("XX3AAAAA", 79.99, -0.01, 80.01, 0.01));
    encmakecat();
    EXPECT_EQ(liste(), (std::vector<QByteArray>{"XX3AAAAA"}));
}

TEST_F(Zellwahl, NothingListedWithoutCatalogueOrWithTheChartOff)
{
    schreibe("Catalog.dat", zelle("XX3AAAAA", 200, 200));
    // With the chart switched off, nothing is listed even though the catalogue exists.
    Einst.S57Cat = 0;
    encmakecat();
    EXPECT_EQ(enc::zellwahl().Listenende, -1);
    Einst.S57Cat = 1;
    QFile::remove(cache + "Catalog.dat");
    encmakecat();
    EXPECT_EQ(enc::zellwahl().Listenende, -1);
    EXPECT_EQ(enc::zellwahl().Gruppenanfang, -1);
}

TEST_F(Zellwahl, TornCatalogueRecordIsLeftOut)
{
    const QByteArray ganz = zelle("XX3AAAAA", 200, 200);
    // Only the first 100 bytes of the second record are present, so only the whole first record is
    // listed.
    schreibe("Catalog.dat", ganz + zelle("XX3BBBBB", 200, 200).left(100));
    encmakecat();
    EXPECT_EQ(liste(), (std::vector<QByteArray>{"XX3AAAAA"}));
    // A file shorter than one record lists nothing.
    schreibe("Catalog.dat", ganz.left(7));
    encmakecat();
    EXPECT_EQ(enc::zellwahl().Listenende, -1);
}

} // namespace
