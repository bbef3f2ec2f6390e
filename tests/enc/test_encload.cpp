// Conversion of one cell into the chart cache (encload) on small cells built
// record by record.
#include "platform/dateisperre.h"
#include "enc/enckonvert.h"
#include "enctest.h"
#include "platform/datumzeit.h"

#include "tests/common/testutil.h"

#include <QBuffer>
#include <QFileInfo>
#include <map>
#include <random>

using s57bau::Zeiger;

namespace {

TEST_F(EncTest, ConvertsCellIntoBlocks)
{
    ASSERT_TRUE(encload(zelle("DE4TEST1.000", beispielzelle().daten)));
    const auto obj = objekte("DE4TEST1");
    ASSERT_EQ(obj.size(), 3u);

    // the light: category 1, its light record first, the scale limit raised from 21999
    const Objekt& l = obj[0];
    EXPECT_EQ(l.kategorie, 1);
    EXPECT_EQ(l.satz.klasse(), 75);
    EXPECT_EQ(l.satz.breite(), 541234567);
    EXPECT_EQ(l.satz.laenge(), 107654321);
    EXPECT_EQ(l.satz.massstab(), 22000);
    EXPECT_EQ(l.satz.byte8(), 99); // an empty light category is stored as 99
    EXPECT_EQ(l.satz.wort6(), 2);
    EXPECT_EQ(l.satz.byte10(), 1 + 16 * 3);
    EXPECT_EQ(l.satz.satzId(), 1);
    ASSERT_GE(l.texte.size(), 2u);
    EXPECT_EQ(l.texte[0].first, 75);
    EXPECT_EQ(l.texte[1], std::make_pair(2, QByteArray("Light of Test")));
    EXPECT_EQ(l.text(237), "99");
    EXPECT_EQ(l.text(316), "Light of Test");

    // the depth contour's label sits on its second point; the coverage label carries the cell name
    EXPECT_EQ(obj[1].satz.klasse(), 43);
    EXPECT_EQ(obj[1].kategorie, 3);
    EXPECT_EQ(obj[1].satz.breite(), 540600000);
    EXPECT_EQ(obj[1].satz.laenge(), 102000000);
    EXPECT_EQ(obj[1].satz.int28(), 100);
    EXPECT_EQ(obj[2].satz.klasse(), 302);
    EXPECT_EQ(obj[2].text(316), "DE4TEST1");
    EXPECT_EQ(obj[2].satz.breite(), 541000000);
    EXPECT_EQ(obj[2].satz.laenge(), 104500000);

    // Linien.dat: 30001, 30002, the contour (category 3), the coverage box
    const auto lin = vektoren("DE4TEST1/Linien.dat");
    ASSERT_EQ(lin.size(), 2u + 5u + 6u);
    EXPECT_EQ(lin[0].art, 30001);
    EXPECT_EQ(lin[1].art, 30002);
    EXPECT_EQ(lin[2].klasse(), 43);
    EXPECT_EQ(lin[2].b, 20);
    const TEncVektorSatz erwartet[] = {{8, 540500000, 101000000, 100}, {8, 540600000, 102000000, 100},
                                       {8, 541000000, 105000000, 100}, {9, 541500000, 108000000, 100}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lin[std::size_t(3 + i)].art, erwartet[i].art);
        EXPECT_EQ(lin[std::size_t(3 + i)].a, erwartet[i].a);
        EXPECT_EQ(lin[std::size_t(3 + i)].b, erwartet[i].b);
        EXPECT_EQ(lin[std::size_t(3 + i)].c, erwartet[i].c);
    }
    EXPECT_EQ(lin[7].klasse(), 302);
    EXPECT_EQ(lin[7].c, 200000000);
    EXPECT_EQ(lin[8].a, 540000000);
    EXPECT_EQ(lin[8].b, 100000000);
    EXPECT_EQ(lin[12].art, 9);

    // Flaechen.dat: the depth area in the base block with key 15 (5.25 m: 52 dm, halves to even)
    const auto fl = vektoren("DE4TEST1/Flaechen.dat");
    ASSERT_EQ(fl.size(), 1u + 8u + 1u + 3u);
    EXPECT_EQ(fl[0].klasse(), 42);
    EXPECT_EQ(fl[0].wert(), 15);
    EXPECT_EQ(fl[0].flag(), 0);
    EXPECT_EQ(fl[9].art, 9);
    EXPECT_EQ(fl[9].c, 52);
    EXPECT_EQ(fl[10].art, 30000);
    EXPECT_EQ(fl[11].art, 30001);
    EXPECT_EQ(fl[12].art, 30002);
    EXPECT_FALSE(QFileInfo::exists(cache + "DE4TEST1/Flaechen1.dat"));

    // soundings in 0.0001 m
    const auto snd = vektoren("DE4TEST1/Punkte3d.dat");
    ASSERT_EQ(snd.size(), 3u);
    EXPECT_EQ(snd[0].klasse(), 129);
    EXPECT_EQ(snd[0].b, 2);
    EXPECT_EQ(snd[1].a, 541100000);
    EXPECT_EQ(snd[1].c, 33000); // 3.25 m x SOMF 10 = 32.5, written as 33
    EXPECT_EQ(snd[2].c, 124000);

    const auto kat = katalog();
    ASSERT_EQ(kat.size(), 1u);
    EXPECT_EQ(kat[0].name(), "DE4TEST1");
    EXPECT_EQ(kat[0].sued(), 540000000);
    EXPECT_EQ(kat[0].west(), 100000000);
    EXPECT_EQ(kat[0].nord(), 542000000);
    EXPECT_EQ(kat[0].ost(), 109000000);
    EXPECT_EQ(kat[0].band(), 1);
    EXPECT_EQ(kat[0].kernelDatum(), 20190702);
}

TEST_F(EncTest, ScaleFactorsComeFromEachCell)
{
    struct Fall {
        int32_t comf, somf;
        int32_t lat, tiefe; // of the light and the first sounding
    };
    // 54.1234567 deg, 3.25 m: raw = value x factor rounded, then raw x 10^7 / COMF and raw x 10^4 / SOMF
    const Fall faelle[] = {{10000000, 10, 541234567, 33000},
                           {1000000, 100, 541234570, 32500},
                           {7, 1000, 541428571, 32500}, // 379 x 10^7 / 7 = 541,428,571.4
                           {100, 1, 541200000, 30000}};
    int n = 0;
    for (const Fall& f : faelle) {
        const QString name = QString("DE4SCAL%1").arg(n++);
        ASSERT_TRUE(encload(zelle(name + ".000", beispielzelle(f.comf, f.somf).daten))) << f.comf;
        const auto obj = objekte(name);
        ASSERT_FALSE(obj.empty());
        EXPECT_EQ(obj[0].satz.breite(), f.lat) << f.comf;
        EXPECT_EQ(vektoren(name + "/Punkte3d.dat")[1].c, f.tiefe) << f.somf;
    }
    // a cell without parameters takes the defaults, not the factors of the cell before
    s57bau::Zelle ohne;
    ohne.dsid().knoten(110, 1, 54.5, 10.5).merkmal(1, 2, 74, {{116, "Mark"}}, {{110, 1}});
    ASSERT_TRUE(encload(zelle("DE4OHNE.000", ohne.daten)));
    EXPECT_EQ(objekte("DE4OHNE")[0].satz.breite(), 545000000);
}

TEST_F(EncTest, RefusesWhatIsNotABaseCell)
{
    ASSERT_TRUE(encload(zelle("DE4BASE.000", beispielzelle().daten)));
    const QByteArray basis = lies("DE4BASE/Punkte.dat");
    const auto katVorher = katalog().size();

    struct Fall {
        const char* datei;
        s57bau::Zelle z;
        const char* meldung;
    };
    s57bau::Zelle comf0 = beispielzelle(0, 10), somf0 = beispielzelle(10000000, -5);
    s57bau::Zelle update, updn;
    update.dsid(2, "1").knoten(110, 1, 1, 1);
    updn.dsid(1, "3").knoten(110, 1, 1, 1);
    const Fall faelle[] = {
        {"DE4BASE.001", beispielzelle(), "Aktualisierungsdatei"},
        {"DE4BASE.000", update, "Aktualisierung"}, // an update under a base cell's name
        {"DE4UPDN.000", updn, "Aktualisierung"},
        {"DE4COMF.000", comf0, "COMF=0"},
        {"DE4SOMF.000", somf0, "SOMF=-5"},
        {"DE4KEINPUNKT", beispielzelle(), "ohne"},
    };
    for (const Fall& f : faelle) {
        const QString p = zelle(f.datei, f.z.daten);
        QFile::remove(cache + "DE4BASE/Linien.dat"); // would force a conversion of the base cell
        EXPECT_FALSE(encload(p)) << f.datei;
        EXPECT_TRUE(enc::letzteMeldungen().join(' ').contains(f.meldung)) << f.datei << ": "
                                                                          << enc::letzteMeldungen().join(' ').toStdString();
        EXPECT_EQ(lies("DE4BASE/Punkte.dat"), basis) << f.datei;
    }
    EXPECT_FALSE(QFileInfo::exists(cache + "DE4COMF"));
    EXPECT_FALSE(QFileInfo::exists(cache + "Punkte.dat"));
    EXPECT_EQ(katalog().size(), katVorher);
}

TEST_F(EncTest, ConvertsAgainOnlyWhenOutOfDate)
{
    const QString p = zelle("DE4ZEIT.000", beispielzelle().daten);
    QFile(p).open(QIODevice::ReadWrite);
    {
        QFile f(p);
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime(QDate(2024, 3, 1), QTime(12, 0, 0)), QFileDevice::FileModificationTime);
    }
    ASSERT_TRUE(encload(p));
    EXPECT_EQ(QFileInfo(cache + "DE4ZEIT/Punkte.dat").lastModified(), QDateTime(QDate(2024, 3, 1), QTime(12, 0, 0)));
    EXPECT_EQ(QFileInfo(cache + "DE4ZEIT/Linien.dat").lastModified(), QDateTime(QDate(2019, 7, 2), QTime(0, 0)));
    EXPECT_FALSE(encload(p));
    EXPECT_EQ(katalog().size(), 1u);

    {
        QFile f(p);
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime(QDate(2024, 3, 2), QTime(12, 0, 0)), QFileDevice::FileModificationTime);
    }
    EXPECT_TRUE(encload(p));
    EXPECT_EQ(katalog().size(), 1u) << "a single import replaces the cell's record, it never lists a cell twice";
    for (const char* n : {"Linien.dat", "Punkte.dat"}) {
        QFile::remove(cache + "DE4ZEIT/" + n);
        EXPECT_TRUE(encload(p)) << n;
    }
}

TEST_F(EncTest, FieldsAreFoundThroughTheDirectory)
{
    // the same cell with every field area written back to front
    s57bau::Zelle vor = beispielzelle();
    s57bau::Zelle rueck;
    rueck.dsid().dspm().knoten(110, 1, 54.1234567, 10.7654321, true);
    rueck.merkmal(1, 2, 75, {{37, ""}, {75, "1,3"}, {107, "2"}, {116, "Light of Test"}, {133, "21999"}}, {{110, 1}}, {}, true);
    ASSERT_TRUE(encload(zelle("DE4RUECK.000", rueck.daten)));
    ASSERT_TRUE(encload(zelle("DE4VOR.000", vor.daten)));
    const auto a = objekte("DE4RUECK"), b = objekte("DE4VOR");
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].satz.b, b[0].satz.b);
    EXPECT_EQ(a[0].texte, b[0].texte);
}

TEST_F(EncTest, ReadsRecordsOfAnySize)
{
    // an edge of 80,000 points: its record (640 kB) has the length "00000" and is read whole
    s57bau::Zelle z;
    z.dsid().dspm().knoten(120, 1, 50.0, 5.0).knoten(120, 2, 51.0, 6.0);
    std::vector<std::pair<double, double>> punkte;
    for (int i = 1; i <= 80000; ++i) punkte.push_back({50.0 + i * 0.00001, 5.0 + i * 0.00001});
    z.kante(3, 1, 2, punkte);
    z.merkmal(2, 2, 30, {}, {{130, 3, 1, 1}});
    ASSERT_TRUE(encload(zelle("DE4GROSS.000", z.daten)));
    const auto lin = vektoren("DE4GROSS/Linien.dat");
    ASSERT_EQ(lin[0].klasse(), 30);
    EXPECT_EQ(lin[80002].art, 9);
    EXPECT_EQ(lin[80001].a, 508000000);
    EXPECT_EQ(lin[80002].a, 510000000);
    EXPECT_EQ(enc::letzterBericht().uebersprungen, 0);
}

TEST_F(EncTest, EdgeNodesFollowTheTopologyIndicator)
{
    s57bau::Zelle z;
    z.dsid().dspm().knoten(120, 1, 50.0, 5.0).knoten(120, 2, 51.0, 6.0);
    z.kante(3, 1, 2, {{50.5, 5.5}}, /*vertauscht=*/true);
    z.merkmal(2, 2, 30, {}, {{130, 3, 1, 1}});
    ASSERT_TRUE(encload(zelle("DE4TOPI.000", z.daten)));
    const auto lin = vektoren("DE4TOPI/Linien.dat");
    EXPECT_EQ(lin[1].a, 500000000); // begin node first although its pointer came second
    EXPECT_EQ(lin[3].art, 9);
    EXPECT_EQ(lin[3].a, 510000000);
}

TEST_F(EncTest, PointersToMissingRecordsAreSkipped)
{
    s57bau::Zelle z;
    z.dsid().dspm().knoten(120, 1, 50.0, 5.0);
    z.kante(3, 1, 99, {{50.5, 5.5}}); // end node never stored
    z.merkmal(1, 2, 74, {{116, "Nowhere"}}, {{110, 42}});
    z.merkmal(2, 2, 30, {}, {{130, 3, 1, 1}, {130, 77, 1, 1}});
    z.merkmal(1, 2, 129, {}, {{110, 5}});
    ASSERT_TRUE(encload(zelle("DE4LOCH.000", z.daten)));
    for (const auto& o : objekte("DE4LOCH")) EXPECT_NE(o.satz.klasse(), 74);
    const auto lin = vektoren("DE4LOCH/Linien.dat");
    ASSERT_EQ(lin.size(), 3u + 2u + 6u); // header, begin node, own point as end; separators; coverage box
    EXPECT_EQ(lin[2].art, 9);
    EXPECT_EQ(lin[2].a, 505000000);
    EXPECT_TRUE(lies("DE4LOCH/Punkte3d.dat").isEmpty());
}

TEST_F(EncTest, AttributeStorageRules)
{
    s57bau::Zelle z;
    z.dsid().dspm();
    struct Fall {
        QByteArray scamin;
        int32_t grenze;
    };
    const Fall faelle[] = {{"21999", 22000}, {"24999", 30000}, {"12000", 12000}, {"", 200000000}, {"abc", 200000000}};
    int id = 1;
    for (const Fall& f : faelle) {
        z.knoten(110, id, 50.0, 5.0 + id * 0.01);
        z.merkmal(1, 2, 74, {{133, f.scamin}, {116, "x"}}, {{110, id}});
        ++id;
    }
    z.knoten(110, 50, 51.0, 6.0);
    z.merkmal(1, 2, 74,
              {{102, QByteArray(1000, 'I')}, {116, QByteArray(200, 'N')}, {117, ""}, {128, "20250101"}, {17104, "3"}},
              {{110, 50}});
    z.knoten(110, 51, 51.1, 6.1);
    z.merkmal(1, 2, 74, {{17064, "Inland Name"}}, {{110, 51}});
    ASSERT_TRUE(encload(zelle("DE4ATTR.000", z.daten)));
    const auto obj = objekte("DE4ATTR");
    ASSERT_EQ(obj.size(), 7u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(obj[i].satz.massstab(), faelle[i].grenze) << faelle[i].scamin.constData();
    EXPECT_EQ(obj[5].text(302), QByteArray(1000, 'I'));
    EXPECT_EQ(obj[5].text(316), QByteArray(127, 'N'));
    EXPECT_EQ(obj[5].text(317), "361");
    EXPECT_EQ(obj[5].text(387), "3"); // inland water level on WATLEV
    EXPECT_TRUE(obj[5].text(328).isEmpty());
    EXPECT_EQ(obj[6].text(316), "Inland Name");
}

TEST_F(EncTest, TwoByteNationalTextsEndOnWholeUnits)
{
    s57bau::Zelle z;
    z.nall = 2;
    z.dsid().dspm().knoten(110, 1, 50.0, 5.0);
    // U+011F and U+1E1E hold the terminator bytes in their low or high half
    z.merkmal(1, 2, 74, {{116, "Port"}},
              {{110, 1}}, {{301, QString::fromUtf8("Ha\u011Ffen")}, {300, QString::fromUtf8("S\u00FCd \u1E1E Ende")}});
    ASSERT_TRUE(encload(zelle("DE4NALL.000", z.daten)));
    const auto obj = objekte("DE4NALL");
    ASSERT_EQ(obj.size(), 1u);
    EXPECT_EQ(obj[0].text(399), QByteArray("S\xFC" "d ? Ende"));
    EXPECT_EQ(enc::letzterBericht().uebersprungen, 0);
}

TEST_F(EncTest, PurposeCharacterChoosesAreaFilesAndCategories)
{
    ASSERT_TRUE(encload(zelle("DE5DREI.000", beispielzelle().daten)));
    for (const char* n : {"Flaechen1.dat", "Flaechen2.dat", "Flaechen3.dat"})
        EXPECT_TRUE(QFileInfo::exists(cache + "DE5DREI/" + n)) << n;
    EXPECT_FALSE(QFileInfo::exists(cache + "DE5DREI/Flaechen.dat"));
    EXPECT_EQ(vektoren("DE5DREI/Flaechen1.dat")[0].wert(), 15);
    EXPECT_EQ(vektoren("DE5DREI/Flaechen3.dat").size(), 3u);

    // a letter-purpose cell keeps everything in category 1
    ASSERT_TRUE(encload(zelle("DEXBUCH.000", beispielzelle().daten)));
    for (const auto& o : objekte("DEXBUCH")) EXPECT_EQ(o.kategorie, 1) << o.satz.klasse();
    EXPECT_EQ(katalog().back().band(), 5);
}

TEST_F(EncTest, BrokenCellsGiveAClearResult)
{
    const QByteArray gut = beispielzelle().daten;
    // a directory that points past its record: that record alone is skipped
    QByteArray kaputt = s57bau::satz({{"0001", s57bau::ft("01")}, {"VRID", s57bau::ft("x")}});
    kaputt.replace(24 + 4, 5, "99999"); // field length of 0001
    QByteArray mitte = gut;
    const int nachDdr = s57bau::Zelle().daten.size();
    mitte.insert(nachDdr, kaputt);
    ASSERT_TRUE(encload(zelle("DE4SKIP.000", mitte)));
    EXPECT_EQ(enc::letzterBericht().uebersprungen, 1);
    EXPECT_EQ(objekte("DE4SKIP").size(), 3u);

    // a file cut inside a record keeps what was read before
    ASSERT_TRUE(encload(zelle("DE4CUT.000", gut.left(gut.size() - 30))));
    EXPECT_EQ(objekte("DE4CUT").size(), 3u);
    EXPECT_TRUE(vektoren("DE4CUT/Punkte3d.dat").empty());

    // a record length that is no number ends the reading with a notice; with
    // no object read before it, the cell is refused
    QByteArray laenge = gut;
    laenge.replace(nachDdr, 5, "12x45"); // the first record after the DDR
    EXPECT_FALSE(encload(zelle("DE4LEN.000", laenge)));
    EXPECT_TRUE(enc::letzteMeldungen().join(' ').contains(QString::fromUtf8("beschädigt")));
    EXPECT_FALSE(QFileInfo::exists(cache + "DE4LEN"));

    // bit flips and truncations anywhere: no crash, always a result
    std::mt19937 zufall(4711);
    for (int i = 0; i < 300; ++i) {
        QByteArray d = gut;
        const int n = 1 + int(zufall() % 8);
        for (int k = 0; k < n; ++k) d[int(zufall() % uint32_t(d.size()))] ^= char(1 << (zufall() % 8));
        if (i % 3 == 0) d.truncate(int(zufall() % uint32_t(d.size())));
        QBuffer b(&d);
        b.open(QIODevice::ReadOnly);
        enc::EncKonverter k;
        k.beginne("DE4FUZZ");
        auto e = k.lese(&b);
        if (!e.abgelehnt) k.abschliessen();
    }
}

// A file of which no object can be read is no cell: it is refused with a
// notice and leaves no cache folder and no catalogue record (converted, it
// stood in the catalogue with the whole world as its extent), in a single
// conversion and in a folder import alike, whether it is damaged, cut inside
// its last record (which reads as a clean end) or merely empty. So is a cell
// whose objects have neither coverage nor any position.
TEST_F(EncTest, CellWithoutObjectsOrExtentIsRefused)
{
    const QByteArray ddr = s57bau::Zelle().daten;
    QByteArray kaputt = s57bau::satz({{"0001", s57bau::ft("01")}, {"VRID", s57bau::ft("x")}});
    kaputt.replace(24 + 4, 5, "99999"); // a field beyond the record's end
    s57bau::Zelle leer;
    leer.dsid().dspm();
    s57bau::Zelle vektoren = leer; // nodes and edges, the objects behind the cut
    vektoren.knoten(120, 10, 54.0, 10.0).knoten(120, 11, 54.2, 10.0).kante(30, 10, 11, {{54.1, 10.05}});
    s57bau::Zelle ohnePosition = leer; // an object, but neither coverage nor any position
    ohnePosition.merkmal(1, 2, 75, {{116, "Light of Test"}}, {});
    const char* const keinObjekt = "Zelle beschädigt, kein Objekt lesbar: nicht konvertiert";
    struct Fall {
        const char* name;
        QByteArray daten;
        const char* meldung;
        const char* grund;
    };
    const Fall faelle[] = {
        {"DE4LEER", {}, "kein Objekt lesbar", keinObjekt},
        {"DE4TEXT", "Dies ist keine Seekarte, nur Text.\n", "Satzlänge ist keine Zahl", keinObjekt},
        {"DE4NURDDR", ddr, "kein Objekt lesbar", keinObjekt},
        {"DE4NICHTS", ddr + kaputt + kaputt, "2 fehlerhafte Sätze", keinObjekt},
        {"DE4KEINE", leer.daten, "kein Objekt lesbar", keinObjekt},
        {"DE4SCHNITT", vektoren.daten.left(vektoren.daten.size() - 5), "kein Objekt lesbar", keinObjekt},
        {"DE4OHNEPOS", ohnePosition.daten, "ohne Abdeckung und ohne Position",
         "Zelle ohne Abdeckung und ohne Position"},
    };
    const QString damaged = quelle + "damaged/";
    QDir().mkpath(damaged);
    for (const Fall& f : faelle) {
        const QString p = zelle(QString(f.name) + ".000", f.daten, damaged);
        EXPECT_FALSE(encload(p)) << f.name;
        const QString m = enc::letzteMeldungen().join('|');
        EXPECT_TRUE(m.contains(QString::fromUtf8(f.meldung))) << f.name << ": " << m.toStdString();
        EXPECT_TRUE(m.contains(QString(f.name) + ": " + QString::fromUtf8(f.grund))) << f.name << ": " << m.toStdString();
        EXPECT_TRUE(enc::letzterBericht().abgelehnt) << f.name;
        EXPECT_EQ(enc::letzteAbgelehnte(), 1) << f.name;
        EXPECT_FALSE(QFileInfo::exists(cache + f.name)) << f.name;
        EXPECT_TRUE(katalog().empty()) << f.name;
    }
    // a path that cannot be read as a file
    QDir().mkpath(quelle + "DE4ORDNER.000");
    EXPECT_FALSE(encload(quelle + "DE4ORDNER.000"));
    EXPECT_TRUE(enc::letzteMeldungen().join('|').contains("kann nicht gelesen werden")) << enc::letzteMeldungen().join('|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(cache + "DE4ORDNER"));
    EXPECT_TRUE(katalog().empty());

    // the folder import converts the sound cells and lists only them
    zelle("DE4GUT.000", beispielzelle().daten, damaged);
    encloadall(damaged);
    EXPECT_EQ(enc::letzteAbgelehnte(), int(std::size(faelle)));
    std::vector<QByteArray> namen;
    for (const TCatalogSatz& k : katalog()) {
        namen.push_back(k.name());
        EXPECT_FALSE(k.sued() == -800000000 && k.nord() == 800000000) << k.name().constData();
    }
    EXPECT_EQ(namen, (std::vector<QByteArray>{"DE4GUT"}));
    const QString m = enc::letzteMeldungen().join('|');
    for (const Fall& f : faelle) {
        EXPECT_TRUE(m.contains(QString(f.name) + ": " + QString::fromUtf8(f.grund))) << f.name;
        EXPECT_FALSE(QFileInfo::exists(cache + f.name)) << f.name;
    }
}

// A cell without coverage is listed with the extent of its own positions
// (its nodes, edges and soundings) in band 5, never with the whole world:
// by a single conversion and by a folder import.
TEST_F(EncTest, CellWithoutCoverageTakesTheExtentOfItsPositions)
{
    s57bau::Zelle z;
    z.dsid().dspm();
    z.knoten(110, 1, 54.1, 10.7).knoten(110, 2, 54.3, 10.2);
    z.tiefen(3, {{54.05, 10.5, 3.25}});
    z.merkmal(1, 2, 75, {{116, "Light of Test"}}, {{110, 1}});
    z.merkmal(1, 2, 74, {{116, "Mark"}}, {{110, 2}});
    z.merkmal(1, 2, 129, {}, {{110, 3}});
    const QString ordner = quelle + "ohne/";
    QDir().mkpath(ordner);
    const QString p = zelle("DE4OHNEM.000", z.daten, ordner);
    for (const bool sammel : {false, true}) {
        SCOPED_TRACE(sammel ? "folder import" : "single conversion");
        encdel();
        if (sammel) {
            encloadall(ordner);
        } else {
            ASSERT_TRUE(encload(p));
        }
        const auto kat = katalog();
        ASSERT_EQ(kat.size(), 1u);
        EXPECT_EQ(kat[0].name(), "DE4OHNEM");
        EXPECT_EQ(kat[0].sued(), 540500000);
        EXPECT_EQ(kat[0].nord(), 543000000);
        EXPECT_EQ(kat[0].west(), 102000000);
        EXPECT_EQ(kat[0].ost(), 107000000);
        EXPECT_EQ(kat[0].band(), 5);
    }
}

// A conversion whose cache files cannot be written (a full disk, here every
// write beyond a file size) leaves the cache as it was: a new cell leaves no
// folder, an earlier cache of the cell stays whole, byte for byte, and
// listed. Limits that fail at the first file and at later ones.
TEST_F(EncTest, ConversionThatCannotWriteLeavesTheCacheAsItWas)
{
    const QString p = zelle("DE4VOLL.000", beispielzelle().daten);
    auto dateien = [this] {
        std::map<QString, QByteArray> d;
        for (const QFileInfo& fi : QDir(cache + "DE4VOLL").entryInfoList(QDir::Files | QDir::Hidden)) {
            QFile f(fi.absoluteFilePath());
            f.open(QIODevice::ReadOnly);
            d[fi.fileName()] = f.readAll();
        }
        return d;
    };
    for (const qint64 grenze : {qint64(100), qint64(300)}) {
        testutil::Dateigrenze voll(grenze);
        EXPECT_FALSE(encload(p)) << grenze;
        EXPECT_FALSE(QFileInfo::exists(cache + "DE4VOLL")) << grenze;
        EXPECT_TRUE(katalog().empty()) << grenze;
    }
    ASSERT_TRUE(encload(p));
    const auto vorher = dateien();
    ASSERT_TRUE(vorher.count("Linien.dat"));
    qint64 groesste = 0;
    for (const auto& [name, inhalt] : vorher) groesste = std::max(groesste, qint64(inhalt.size()));
    {
        QFile f(p);
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime::currentDateTime().addDays(1), QFileDevice::FileModificationTime);
    }
    for (const qint64 grenze : {qint64(100), qint64(300), groesste - 1}) {
        testutil::Dateigrenze voll(grenze);
        EXPECT_FALSE(encload(p)) << grenze;
        EXPECT_TRUE(enc::letzteMeldungen().join('|').contains("konnten nicht geschrieben werden")) << grenze;
        EXPECT_EQ(dateien(), vorher) << grenze;
        ASSERT_EQ(katalog().size(), 1u) << grenze;
    }
    EXPECT_TRUE(encload(p)) << "with room it converts again";
}

TEST_F(EncTest, FieldsThatDoNotFitSkipTheirRecord)
{
    using s57bau::ft;
    using s57bau::le;
    auto id = [](int n) { return le(n, 2) + char(0x1E); };
    const QByteArray frid = ft(le(100, 1) + le(7, 4) + le(1, 1) + le(2, 1) + le(74, 2) + le(1, 2) + le(1, 1));
    struct Fall {
        const char* name;
        QByteArray satz;
    };
    const Fall faelle[] = {
        {"pointer list not whole entries", s57bau::satz({{"0001", id(90)}, {"FRID", frid}, {"FSPT", ft(le(110, 1) + le(1, 4) + le(255, 2))}})},
        {"coordinates not whole pairs", s57bau::satz({{"0001", id(91)}, {"VRID", ft(le(110, 1) + le(5, 4) + le(1, 3))}, {"SG2D", ft(le(1, 7))}})},
        {"feature identifier too short", s57bau::satz({{"0001", id(92)}, {"FRID", ft(le(100, 1) + le(7, 2))}})},
        {"attribute value without terminator", s57bau::satz({{"0001", id(93)}, {"FRID", frid}, {"ATTF", le(116, 2) + "Name"}})},
        {"node pointers not whole entries", s57bau::satz({{"0001", id(94)}, {"VRID", ft(le(130, 1) + le(6, 4) + le(1, 3))}, {"VRPT", ft(le(120, 1) + le(1, 4))}})},
    };
    for (const Fall& f : faelle) {
        s57bau::Zelle z = beispielzelle();
        z.daten += f.satz;
        ASSERT_TRUE(encload(zelle("DE4FELD.000", z.daten))) << f.name;
        EXPECT_EQ(enc::letzterBericht().uebersprungen, 1) << f.name;
        EXPECT_EQ(objekte("DE4FELD").size(), 3u) << f.name;
        QFile::remove(cache + "DE4FELD/Linien.dat");
    }
}

TEST_F(EncTest, NameWithoutDotAndConversionInsideAnother)
{
    EXPECT_FALSE(encload(zelle("DE4NODOT", beispielzelle().daten)));
    EXPECT_TRUE(enc::letzteMeldungen().join(' ').contains("ohne"));
    EXPECT_EQ(QDir(cache).entryList(QDir::Files), QStringList{platform::SperrDateiname}) << "only the cache's lock file";

    // a window event during a conversion that asks for another one is refused
    struct Anzeige : enc::EncAnzeige {
        QString andere;
        int verschachtelt = -1;
        void zelleBeginnt(const QString&) override {}
        void aktivitaet(int) override {}
        void dateiFortschritt(int) override {}
        void abbruchFreigeben() override {}
        void zelleEndet() override
        {
            if (verschachtelt < 0) verschachtelt = encload(andere) ? 1 : 0;
        }
        void meldung(const QString&) override {}
    } a;
    a.andere = zelle("DE4ZWEI.000", beispielzelle().daten);
    enc::setzeAnzeige(&a);
    EXPECT_TRUE(encload(zelle("DE4EINS.000", beispielzelle().daten)));
    enc::setzeAnzeige(nullptr);
    EXPECT_EQ(a.verschachtelt, 0);
    EXPECT_FALSE(QFileInfo::exists(cache + "DE4ZWEI"));
}

} // namespace
