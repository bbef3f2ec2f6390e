// The layer tree: which rows the loader shows for the data present, the
// switch-off pass, and the switch logic on a built tree (toggle, read, mirror).
#include "mapview/einstellungen.h"
#include "platform/ordner.h"
#include "project/filter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace project;

namespace {

// Collects each node's caption in tree order, so a test can compare the whole shown tree as one
// list. An empty tree gives an empty list.
QStringList captions(const std::vector<Filterknoten>& k)
{
    QStringList r;
    for (const auto& n : k)
        r << n.text;
    return r;
}

// A linear search that returns the position of the first node with this caption, or -1 if there is
// none. The tests use -1 to assert that a row was left out. A caption that appears twice yields
// only its first node.
int index(const std::vector<Filterknoten>& k, const QString& text)
{
    for (size_t i = 0; i < k.size(); ++i)
        if (k[i].text == text)
            return int(i);
    return -1;
}

// Rows with a header, as a filter file holds them.
QStringList rows(std::initializer_list<const char*> r)
{
    // Every list starts with this header line. The loader never turns it into a node, so the first
    // data row becomes node 0.
    QStringList l{"Level;Status;Text;Funktion"};
    for (const char* z : r)
        l << QString::fromUtf8(z);
    return l;
}

Filterdaten alles()
{
    Filterdaten d;
    // Every data flag is set and every category is marked present. With this, the default list
    // yields all 153 of its non-empty data rows.
    d.enc = d.bild2 = d.bild3 = d.poi = d.foto = d.video = d.info = d.route = d.track = d.osm = true;
    for (auto& k : d.kategorien)
        k = 1;
    return d;
}

// Builds the default tree and splits it into parallel vectors (images, parent indices, condition
// strings), all indexed by node number, which is the form filterklick, filterget and filterset
// take. The vectors stay aligned only because they are filled together here.
struct Baum {
    std::vector<int> bilder, eltern;
    QStringList zeilen;
    std::vector<Filterknoten> knoten;
    explicit Baum(const Filterdaten& d)
    {
        // In these tests, image 4 reads as a ticked box and 3 as an unticked one. Image 8 is the
        // chosen row of a radio run and 7 an unchosen row.
        knoten = baueFilterbaum(standardFilterzeilen(), d);
        for (const auto& k : knoten) {
            bilder.push_back(k.bild);
            eltern.push_back(k.eltern);
            zeilen << k.bedingungen;
        }
    }
    int at(const QString& t) const { return index(knoten, t); }
};

} // namespace

TEST(FilterLoader, DefaultListAndTheTreeWithoutAnyData)
{
    const QStringList& z = standardFilterzeilen();
    // The 171 lines are 1 header, 17 empty lines and 153 data rows. That is why alles() later
    // yields 153 nodes.
    ASSERT_EQ(z.size(), 171);
    EXPECT_EQ(z.first(), "Level;Status (Schalterindex);Text;Funktion");
    EXPECT_EQ(z.count(QString()), 17);

    // With no data at all, only the 14 rows that do not depend on data remain.
    const auto k = baueFilterbaum(z, Filterdaten{});
    EXPECT_EQ(captions(k), QStringList({"Basis", "Gradnetz", "UTM-Grid", "Hinweise", "Name", "Beschreibung",
                                        "Wetter", "Wind", "AIS", "AIS-Namen", "Track", "Hintergrund", "Default",
                                        "Transparent"}));
    EXPECT_EQ(k[0].eltern, -1);
    EXPECT_EQ(k[1].eltern, 0);
    // Parents are indices into the built output, not into the input lines. "Hintergrund" is node
    // 11 and a top node, and "Transparent" (node 13) hangs on it.
    EXPECT_EQ(k[11].eltern, -1);
    EXPECT_EQ(k[13].eltern, 11);
    EXPECT_EQ(k[1].bild, 4);
    EXPECT_EQ(k[2].bild, 3);
    EXPECT_EQ(k[0].bild, 0);
    EXPECT_EQ(k[1].bedingungen, "B=1");
    // A group row carries several conditions joined by ';'.
    EXPECT_EQ(k[11].bedingungen, "Y=1;D=1;S=1;M=1;T=1");
}

TEST(FilterLoader, RowsFollowTheDataPresent)
{
    Filterdaten nurTrack;
    nurTrack.track = true;
    // With only tracks present, the "Linien" group stays because "Tracks" hangs under it. "Routen"
    // and the point and ENC rows drop out.
    const auto k = baueFilterbaum(standardFilterzeilen(), nurTrack);
    EXPECT_GE(index(k, "Linien"), 0);
    EXPECT_GE(index(k, "Tracks"), 0);
    EXPECT_EQ(index(k, "Routen"), -1);
    EXPECT_EQ(k[index(k, "Tracks")].eltern, index(k, "Linien"));
    EXPECT_EQ(index(k, "Punkte"), -1);
    EXPECT_EQ(index(k, "ENC"), -1);

    // Everything present: every row of the default list is shown.
    EXPECT_EQ(baueFilterbaum(standardFilterzeilen(), alles()).size(), 153u);

    // ENC rows hang on the catalogue alone; OSM rows on their categories.
    Filterdaten d;
    d.enc = true;
    // Marks only category 150 as present. "Küste" and its chain up through "Gewässer" to "OSM" are
    // kept, while "Flüsse" and "Verkehr" are dropped.
    d.kategorien[150] = 1;
    const auto e = baueFilterbaum(standardFilterzeilen(), d);
    EXPECT_GE(index(e, "Standard"), 0);
    EXPECT_GE(index(e, "Bathy"), 0);
    EXPECT_GE(index(e, "OSM"), 0);
    EXPECT_GE(index(e, "Küste"), 0);
    EXPECT_EQ(index(e, "Flüsse"), -1);
    EXPECT_EQ(index(e, "Verkehr"), -1);
    EXPECT_EQ(e[index(e, "Küste")].eltern, index(e, "Gewässer"));
    EXPECT_EQ(e[index(e, "Gewässer")].eltern, index(e, "OSM"));
}

TEST(FilterLoader, ConditionEdgeCases)
{
    Filterdaten d;
    d.kategorien[4] = 1;
    // Expected survivors are "Wurzel", "Alle", "Vier" (category 4 is present), "Frei" (text with
    // no condition letter), "Riesig" and "Fremd" (unknown letter). "Zuweit" (range past the end),
    // "Rueck" (5-3 reversed), "Gruppe", "DdannE" and "Kaputt" (level "1x") are dropped.
    const auto k = baueFilterbaum(rows({"0;0;Wurzel;", "0;4;Alle;O=160", "0;4;Zuweit;O=1-200", "0;4;Rueck;O=5-3",
                                        "0;4;Vier;O=4", "0;4;Gruppe;Y=1", "0;4;DdannE;D=1;E=1", "1x;4;Kaputt;B=1",
                                        "0;4;Frei;irgendwas", "0;4;Riesig;O=99999999999999", "0;3;Fremd;Q=1"}),
                                  d);
    EXPECT_EQ(captions(k), QStringList({"Wurzel", "Alle", "Vier", "Frei", "Riesig", "Fremd"}));
}

// Rows with no parent node are left out rather than hung anywhere.
TEST(FilterLoader, RowWithoutParentIsSkipped)
{
    // "Enkel" is dropped because no level-1 node comes before it. "Ebene4ohneEbene3" is dropped
    // because no level-3 node comes before it, and "Tief" is dropped as well. "Enkel2" hangs on
    // "Kind".
    const auto k = baueFilterbaum(rows({"0;0;Wurzel;", "2;4;Enkel;B=1", "1;4;Kind;B=2", "2;4;Enkel2;B=3",
                                        "7;4;Tief;B=4", "4;4;Ebene4ohneEbene3;B=5", "3;4;Drei;B=6", "4;4;Vier;B=7",
                                        "9;4;Tiefer;B=8", "-1;4;Negativ;B=9"}),
                                  Filterdaten{});
    EXPECT_EQ(captions(k), QStringList({"Wurzel", "Kind", "Enkel2", "Drei", "Vier", "Tiefer", "Negativ"}));
    EXPECT_EQ(k[index(k, "Tiefer")].eltern, index(k, "Vier"));
    // Both level 9 and level -1 end up on "Vier", the last node of level 4.
    EXPECT_EQ(k[index(k, "Negativ")].eltern, index(k, "Vier"));
    // The first row is a top node (and the last node of level 0) whatever its level.
    const auto erst = baueFilterbaum(rows({"3;4;Erster;B=1", "1;4;Kind;B=2"}), Filterdaten{});
    EXPECT_EQ(captions(erst), QStringList({"Erster", "Kind"}));
    EXPECT_EQ(erst[0].eltern, -1);
    EXPECT_EQ(erst[1].eltern, 0);
}

TEST(FilterLoader, SwitchOffPassAndDataSwitches)
{
    Filterdaten d;
    d.foto = false;
    d.osm = true;
    // With foto off and osm on, Bild1Ein still reads 1 and TrackEin 0. Category 0 stays off while
    // 159 is on.
    setzeDatenschalter(d);
    EXPECT_EQ(Ebenen.Bild1Ein, 1);
    EXPECT_EQ(Ebenen.TrackEin, 0);
    EXPECT_EQ(Ebenen.OsmVorhanden, 1);
    EXPECT_EQ(Ebenen.OsmKategorieAn[0], 0);
    EXPECT_EQ(Ebenen.OsmKategorieAn[159], 1);
    Ebenen.FotoEin = 1;
    // The status-3 rows switch their targets off. F=1 clears FotoEin. O=10-12,20 clears categories
    // 10, 11, 12 and 20, while 400 and 150-999 reach past 159 and change nothing, so 9 and 150
    // stay on.
    filterAbschalten(rows({"1;3;Fotos;F=1", "1;3;Osm;O=10-12,20,400,150-999", "1;4;Track;T=1"}));
    EXPECT_EQ(Ebenen.FotoEin, 0);
    EXPECT_EQ(Ebenen.OsmKategorieAn[9], 1);
    EXPECT_EQ(Ebenen.OsmKategorieAn[10], 0);
    EXPECT_EQ(Ebenen.OsmKategorieAn[12], 0);
    EXPECT_EQ(Ebenen.OsmKategorieAn[20], 0);
    EXPECT_EQ(Ebenen.OsmKategorieAn[150], 1); // range with an end above 159: ignored
}

TEST(FilterLoader, FilterFileReplacesTheRowsAndReadsItsEncoding)
{
    QTemporaryDir dir;
    const QString p = dir.filePath("Filter.csv");
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A UTF-8 file with a byte-order mark and CRLF endings. The lines come back without the mark
    // or the CR, and "ä" is decoded.
    f.write("\xEF\xBB\xBFLevel;Status;Text;Funktion\r\n0;0;Basis;\r\n1;4;Gew\xC3\xA4sser;B=1\r\n");
    f.close();
    QStringList z;
    ASSERT_TRUE(leseFilterdatei(p, z));
    EXPECT_EQ(z, QStringList({"Level;Status;Text;Funktion", "0;0;Basis;", QString::fromUtf8("1;4;Gewässer;B=1")}));

    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Byte E4 alone is not valid UTF-8. The reader falls back to a single-byte decoding, in which
    // it reads as "ä".
    f.write("L\n1;4;Gew\xE4sser;B=1\n");
    f.close();
    ASSERT_TRUE(leseFilterdatei(p, z));
    EXPECT_EQ(z.at(1), QString::fromUtf8("1;4;Gewässer;B=1"));

    QStringList gesendet;
    // filterziel and filterzeilen are globals shared with other tests. The built tree is captured
    // here, and both are restored at the end.
    filterziel() = [&](const std::vector<Filterknoten>& k) { gesendet = captions(k); };
    const QStringList vorher = filterzeilen();
    // Loading a file replaces the rows. Only "Gewässer" reaches the target from this file.
    filterload(p);
    EXPECT_EQ(gesendet, QStringList({QString::fromUtf8("Gewässer")}));
    filterzeilen() = vorher;
    filterziel() = [](const std::vector<Filterknoten>&) {};
}

TEST(FilterSwitches, ClickOnRadioAndBoxNodes)
{
    Filterdaten d = alles();
    Baum b(d);
    const int standard = b.at("Standard");
    // Choosing "Standard" marks it 8 and resets its siblings in the radio run to 7. The boxes
    // "Licht" and "Text" keep 3 and 4.
    filterklick(b.bilder, b.eltern, standard);
    EXPECT_EQ(b.bilder[standard], 8);
    for (const char* n : {"None", "Base", "Detailed", "Sounding"})
        EXPECT_EQ(b.bilder[b.at(n)], 7) << n;
    EXPECT_EQ(b.bilder[b.at("Licht")], 3);
    EXPECT_EQ(b.bilder[b.at("Text")], 4);

    // The OSM group from on to off takes its children and grandchildren along.
    const int osm = b.at("OSM");
    // Switching a group off carries the image down to its children and grandchildren. "Gradnetz",
    // outside the group, keeps 4.
    filterklick(b.bilder, b.eltern, osm);
    EXPECT_EQ(b.bilder[osm], 3);
    EXPECT_EQ(b.bilder[b.at("Verkehr")], 3);
    EXPECT_EQ(b.bilder[b.at("Autobahn")], 3);
    EXPECT_EQ(b.bilder[b.at("Gradnetz")], 4);

    // filterget does nothing while ProgrammBereit is 0, as the end of the next test shows.
    ProgrammBereit = 1;
    filterget(b.bilder, b.zeilen);
    EXPECT_EQ(Ebenen.OsmVorhanden, 0);
    // The chosen "Standard" row reads back as category 2.
    EXPECT_EQ(Einst.S57Cat, 2);

    // A tree of one node: nothing changes.
    std::vector<int> eins{4};
    // A one-node tree has nothing to toggle, so the image stays 4.
    filterklick(eins, {-1}, 0);
    EXPECT_EQ(eins[0], 4);
}

TEST(FilterSwitches, ReadingTheTreeIntoTheSwitches)
{
    Baum b(alles());
    ProgrammBereit = 1;
    // "Bathy" then "5m" in the depth radio run.
    filterklick(b.bilder, b.eltern, b.at("Bathy"));
    filterget(b.bilder, b.zeilen);
    EXPECT_EQ(Einst.Savedepth, 0);
    EXPECT_EQ(Einst.S57Bathy, 1);
    filterklick(b.bilder, b.eltern, b.at("5m"));
    filterget(b.bilder, b.zeilen);
    EXPECT_EQ(Einst.Savedepth, 5);
    EXPECT_EQ(Einst.S57Depth, 1);
    EXPECT_EQ(Einst.S57Bathy, 0);

    // Base switches follow their nodes; "AIS-Namen" (B=9) switches nothing.
    Einst.Utmgrid = 1;
    Ebenen.AisEin = 1;
    // A copy taken before the click, to show that HinweiseEin is left alone.
    const auto vorher = Ebenen;
    filterklick(b.bilder, b.eltern, b.at("AIS-Namen"));
    filterget(b.bilder, b.zeilen);
    EXPECT_EQ(Einst.Grad, 1);
    EXPECT_EQ(Einst.Utmgrid, 0);
    EXPECT_EQ(Ebenen.AisEin, 0);
    EXPECT_EQ(Ebenen.HinweiseEin, vorher.HinweiseEin);

    // A single B of 16 or more means all; out-of-range items touch nothing.
    filterget({0, 4, 4}, {"", "B=99", "O=3-999;X=1"});
    EXPECT_EQ(Einst.Grad, 1);
    EXPECT_EQ(Einst.Utmgrid, 1);
    EXPECT_EQ(Ebenen.AisEin, 1);
    EXPECT_EQ(Einst.Transparent, 1);
    EXPECT_EQ(Ebenen.OsmVorhanden, 0);

    // Nothing happens before the program is ready.
    ProgrammBereit = 0;
    Einst.Grad = 7;
    // Not ready yet, so Grad keeps the 7 it was given.
    filterget({0, 3}, {"", "B=1"});
    EXPECT_EQ(Einst.Grad, 7);
    ProgrammBereit = 1;
    Einst.Grad = 1;
}

TEST(FilterSwitches, MirrorPhotoAndOsmIntoTheTree)
{
    Baum b(alles());
    const int fotos = b.at("Fotos"), punkte = b.at("Punkte"), kueste = b.at("Küste"), gradnetz = b.at("Gradnetz");
    b.bilder[fotos] = 3;
    b.bilder[punkte] = 3;
    b.bilder[gradnetz] = 3;
    Ebenen.FotoEin = 1;
    std::fill(std::begin(Ebenen.OsmKategorieAn), std::end(Ebenen.OsmKategorieAn), uint8_t(0));
    // filterset mirrors FotoEin into "Fotos" and the group "Punkte". With every category cleared,
    // "Küste" and "OSM" stay off. "Gradnetz" names neither letter and keeps 3.
    filterset(b.bilder, b.zeilen);
    EXPECT_EQ(b.bilder[fotos], 4);
    EXPECT_EQ(b.bilder[punkte], 4);
    EXPECT_EQ(b.bilder[kueste], 3);
    EXPECT_EQ(b.bilder[b.at("OSM")], 3);
    EXPECT_EQ(b.bilder[gradnetz], 3); // names neither letter
    Ebenen.OsmKategorieAn[150] = 1;
    // With category 150 on, "Küste" and its parent "Gewässer" turn on, while "Flüsse" stays off.
    filterset(b.bilder, b.zeilen);
    EXPECT_EQ(b.bilder[kueste], 4);
    EXPECT_EQ(b.bilder[b.at("Gewässer")], 4);
    EXPECT_EQ(b.bilder[b.at("Flüsse")], 3);
}

// On a fresh start the chart draws with the default safety depth of 10 m: the
// depth rows must show it, so the first click elsewhere in the tree (which
// reads every row back into the switches) does not change the chart.
TEST(FilterSwitches, DepthRowsShowTheSafetyDepthTheChartUses)
{
    Baum b(alles());
    // Einst is global and is restored at the end of the test.
    const TEinstellungen vorher = Einst;
    Einst.Savedepth = 10;
    Einst.S57Bathy = 0;
    filterset(b.bilder, b.zeilen);
    EXPECT_EQ(b.bilder[b.at("10m")], 8);
    for (const char* n : {"---", "2m", "5m", "50m", "Bathy"})
        EXPECT_EQ(b.bilder[b.at(n)], 7) << n;

    ProgrammBereit = 1;
    filterklick(b.bilder, b.eltern, b.at("Gradnetz"));
    filterget(b.bilder, b.zeilen);
    // The rows already show 10 m, so reading every row back on an unrelated click keeps 10.
    EXPECT_EQ(Einst.Savedepth, 10);

    struct Fall {
        int32_t tiefe;
        uint8_t bathy;
        const char* zeile;
    };
    // Each case must choose exactly its own row and take the choice away from "10m": depth 0 picks
    // "---" or "Bathy" depending on S57Bathy, and depth 30 picks "30m".
    for (const Fall& f : {Fall{0, 0, "---"}, Fall{0, 1, "Bathy"}, Fall{30, 0, "30m"}}) {
        Einst.Savedepth = f.tiefe;
        Einst.S57Bathy = f.bathy;
        filterset(b.bilder, b.zeilen);
        EXPECT_EQ(b.bilder[b.at(f.zeile)], 8) << f.zeile;
        EXPECT_EQ(b.bilder[b.at("10m")], 7) << f.zeile;
    }
    // category, lights and texts likewise
    Einst.S57Cat = 2;
    Einst.S57Light = 1;
    Einst.S57Text = 0;
    filterset(b.bilder, b.zeilen);
    EXPECT_EQ(b.bilder[b.at("Standard")], 8);
    EXPECT_EQ(b.bilder[b.at("Base")], 7);
    EXPECT_EQ(b.bilder[b.at("Licht")], 4);
    EXPECT_EQ(b.bilder[b.at("Text")], 3);
    filterget(b.bilder, b.zeilen);
    EXPECT_EQ(Einst.S57Cat, 2);
    EXPECT_EQ(Einst.S57Light, 1);
    EXPECT_EQ(Einst.S57Text, 0);
    // A depth without a row of its own: no row claims it.
    Einst.Savedepth = 12;
    Einst.S57Bathy = 0;
    filterset(b.bilder, b.zeilen);
    for (const char* n : {"---", "10m", "15m", "Bathy"})
        EXPECT_EQ(b.bilder[b.at(n)], 7) << n;
    Einst = vorher;
}
