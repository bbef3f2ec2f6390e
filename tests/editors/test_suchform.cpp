// Search window: the text normalisation, the OSM and chart searches on real
// converted data, and the steps back.
#include "editors/suchform.h"
#include "enc/encimport.h"
#include "kartenumgebung.h"
#include "osm/osmkonverter.h"
#include "osm/osmsatz.h"
#include "osm/osmtext.h"
#include "platform/cp1252.h"
#include "tests/common/osmiumknoten.h"
#include "tests/common/testutil.h"

#include <QCheckBox>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <set>

namespace {

TEST(Suchtextnorm, FaltetUmlauteUndAkzente)
{
    using editors::suchtextnorm;
    const QByteArray strasse = platform::toCp1252(QString::fromUtf8("Müllerstraße"));
    EXPECT_EQ(suchtextnorm(strasse), "MULLERSTRASSE");
    for (const char* t : {"Müller", "Mueller", "MULLER", "mUeLLer"})
        EXPECT_TRUE(suchtextnorm(strasse).contains(suchtextnorm(platform::toCp1252(QString::fromUtf8(t))))) << t;
    EXPECT_EQ(suchtextnorm(platform::toCp1252(QString::fromUtf8("Île-de-Ré, Œuvre Ÿ Ñ"))), "ILEDERE OUVRE Y N");
    EXPECT_EQ(suchtextnorm("   Hafen  "), "  HAFEN "); // one blank at each end goes
    EXPECT_EQ(suchtextnorm("Kiel"), "KIL");
    EXPECT_EQ(suchtextnorm("Ae"), "A");
    EXPECT_EQ(suchtextnorm("e"), "E");
}

TEST(Suchtextnorm, UnicodeTexteVerlierenErstDieAkzente)
{
    // Accents go before the vowel rule: with and without them, a text and
    // a term have the same form; letters outside Windows-1252 too.
    using editors::suchtextnormUnicode;
    const struct { const char* mit; const char* ohne; const char* form; } faelle[] = {
        {"Musée Océanographique", "Musee Oceanographique", "MUSE OCEANOGRAPHIQU"},
        {"Théatre Princesse Grace", "Theatre Princesse Grace", "THEATRE PRINCESSE GRACE"},
        {"Noël", "Noel", "NOL"},
        {"Müllerstraße", "Muellerstrasse", "MULLERSTRASSE"},
        {"Dvořák Plzeň", "Dvorak Plzen", "DVORAK PLZEN"},
        {"Őrség", "Orseg", "ORSEG"},
        {"Île-de-Ré, Œuvre Ÿ Ñ", "Ile-de-Re, Ouvre Y N", "ILEDERE OUVRE Y N"},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(suchtextnormUnicode(QString::fromUtf8(f.mit)), f.form) << f.mit;
        EXPECT_EQ(suchtextnormUnicode(QString::fromUtf8(f.ohne)), suchtextnormUnicode(QString::fromUtf8(f.mit)))
            << f.ohne;
    }
    EXPECT_EQ(suchtextnormUnicode(QStringLiteral("   Hafen  ")), "  HAFEN ");
    EXPECT_EQ(suchtextnormUnicode(QString::fromUtf8("Łódź")), "ODZ"); // Ł has no base letter
}

struct SuchTest : KartenUmgebung {
    std::unique_ptr<TSuchForm> form;
    void SetUp() override
    {
        KartenUmgebung::SetUp();
        QDir(platform::ordner().OsmOrdner).removeRecursively();
        QDir(platform::ordner().EncOrdner).removeRecursively();
        QDir().mkpath(platform::ordner().OsmOrdner);
        QDir().mkpath(platform::ordner().EncOrdner);
        form = std::make_unique<TSuchForm>();
        form->show();
    }
    void TearDown() override
    {
        form.reset();
        QDir(platform::ordner().OsmOrdner).removeRecursively();
        QDir(platform::ordner().EncOrdner).removeRecursively();
        KartenUmgebung::TearDown();
    }
    // The Monaco extract as XML (osmium), converted into the cache as the
    // program converts an .osm file.
    static void monacoUmwandeln(const QString& pbf, const QTemporaryDir& tmp)
    {
        const QString xml = tmp.path() + "/monaco.osm";
        ASSERT_EQ(QProcess::execute("osmium", {"cat", pbf, "-o", xml}), 0);
        ASSERT_TRUE(osm::osmconvert(xml).ok);
    }
    QStringList liste() const
    {
        QStringList l;
        for (int i = 0; i < form->ListBox->count(); ++i)
            l << form->ListBox->item(i)->text();
        return l;
    }
    void suche(const QString& text)
    {
        form->TextEdit->setText(text);
        form->OKBitBtn->click();
    }
};

TEST_F(SuchTest, FindetDenHafenVonMonaco)
{
    REQUIRE_TESTDATA("osm/monaco-port-hercule.osm");
    ASSERT_TRUE(osm::osmconvert(testutil::testdata("osm/monaco-port-hercule.osm")).ok);
    const double vorherB = Karte.Hochwert, vorherL = Karte.Rechtswert;
    const int vorherM = Karte.Masstab;

    suche("  port HERCULE ");
    EXPECT_EQ(form->TextEdit->text(), "port HERCULE"); // shown trimmed
    const QStringList l = liste();
    ASSERT_FALSE(l.isEmpty());
    EXPECT_TRUE(l[0].startsWith("OSM-Name: Port Hercule")) << l[0].toStdString();
    EXPECT_EQ(form->AnzahlxLabel->text(), "1");
    EXPECT_EQ(Ebenen.MarkeSichtbar, 1);
    EXPECT_NEAR(Karte.Hochwert, 43.734, 0.01);
    EXPECT_NEAR(Karte.Rechtswert, 7.42, 0.01);
    EXPECT_EQ(Karte.Masstab, 22); // an OSM hit zooms in to 22
    EXPECT_TRUE(form->BackBitBtn->isEnabled());

    // Searching on finds further objects until none is left.
    int treffer = 1;
    while (treffer < 50) {
        form->OKBitBtn->click();
        if (form->ListBox->item(0)->text().endsWith(" Objects found"))
            break;
        ++treffer;
        EXPECT_EQ(form->AnzahlxLabel->text(), QString::number(treffer));
    }
    ASSERT_LT(treffer, 50);
    EXPECT_EQ(liste(), QStringList{QString::number(treffer) + " Objects found"});

    // Back through every hit to the view before the search.
    for (int i = treffer; i > 1; --i) {
        form->BackBitBtn->click();
        EXPECT_EQ(form->AnzahlxLabel->text(), QString::number(i - 1));
    }
    form->BackBitBtn->click();
    EXPECT_NEAR(Karte.Hochwert, vorherB, 1e-6);
    EXPECT_NEAR(Karte.Rechtswert, vorherL, 1e-6);
    EXPECT_EQ(Karte.Masstab, vorherM);
    EXPECT_FALSE(form->BackBitBtn->isEnabled());
}

TEST_F(SuchTest, OsmTexteSindUtf8)
{
    // The OSM cache holds the names as the file wrote them (UTF-8): they are
    // shown so and found with or without their accents.
    REQUIRE_TESTDATA("osm/monaco-port-hercule.osm");
    ASSERT_TRUE(osm::osmconvert(testutil::testdata("osm/monaco-port-hercule.osm")).ok);
    for (const char* begriff : {"Musee Oceanographique", "Musée Océanographique", "MUSEE OCEANOGRAPHIQUE"}) {
        suche(QString::fromUtf8(begriff));
        const QStringList l = liste();
        ASSERT_FALSE(l.isEmpty()) << begriff;
        EXPECT_EQ(l[0], QString::fromUtf8("OSM-Name: Musée Océanographique")) << begriff;
        EXPECT_TRUE(l.contains(QString::fromUtf8("Wikipedia: en:Musée Océanographique")))
            << l.join('|').toStdString();
        EXPECT_NEAR(Karte.Hochwert, 43.73, 0.01) << begriff;
        EXPECT_NEAR(Karte.Rechtswert, 7.425, 0.01) << begriff;
    }
    suche(QStringLiteral("Theatre+Grace"));
    ASSERT_FALSE(liste().isEmpty());
    EXPECT_EQ(liste()[0], QString::fromUtf8("OSM-Name: Théatre Princesse Grace"));
}

TEST_F(SuchTest, ZweiBegriffeUndGrenzen)
{
    REQUIRE_TESTDATA("osm/monaco-port-hercule.osm");
    ASSERT_TRUE(osm::osmconvert(testutil::testdata("osm/monaco-port-hercule.osm")).ok);
    suche("x");
    EXPECT_TRUE(liste().isEmpty()); // one letter searches nothing
    suche("Hercule+Monaco");
    ASSERT_FALSE(liste().isEmpty());
    EXPECT_TRUE(liste()[0].startsWith("OSM")) << liste()[0].toStdString();
    form->OSMCheckBox->setChecked(false);
    form->ENCCheckBox->setChecked(false);
    suche("Hercule");
    EXPECT_EQ(liste(), QStringList{"Not found"});
    suche("Zzyzxqq");
    EXPECT_EQ(liste(), QStringList{"Not found"});
}

// A hit in an object without a position line (a way, an area) is shown
// under its own name at a vertex of its own line; a hit that has no place
// at all is not shown, and never under the object after it. The cache is
// laid out as the converter writes it: the lines of an element that yields
// no object (a street grouping) end with no "**" and no header points at
// them; the object after it begins where its headers point.
TEST_F(SuchTest, WegtrefferLiegenAufIhremWeg)
{
    const QString o = platform::ordner().OsmOrdner;
    QByteArray attrs = osm::attrSatzKurz("Open Street Map");
    QByteArray osl, osp;
    const QByteArray ll = "ll" + osm::makebreite(43.7) + " / " + osm::makelaenge(7.4);
    const QByteArray ll2 = "ll" + osm::makebreite(43.75) + " / " + osm::makelaenge(7.45);
    // An object block; the header in the geometry file points at its first record.
    auto objekt = [&](QByteArray* geometrie, std::initializer_list<QByteArray> zeilen) {
        if (geometrie) {
            osm::putKopf(*geometrie, 4, 0, int32_t(attrs.size() / osm::OsmAttrSatzGroesse), 1000000);
            osm::putPunkt(*geometrie, osm::Punkt, 437300000, 74200000);
            osm::putObjektende(*geometrie);
        }
        for (const QByteArray& z : zeilen)
            attrs += osm::attrSaetze(z);
    };
    objekt(nullptr, {"OSM: t", "Date: 2026-01-01", "**"});                          // the file block
    objekt(&osl, {"Name: Alpha", "Highway: primary", "li 2", "**"});                // a way
    objekt(&osl, {"Name: Alpha", "Highway: secondary", "li 2", "**"});              // its next piece
    objekt(&osl, {"Name: Delta", "li 999999", "**"});                               // its run is missing
    objekt(nullptr, {"Name: Gamma", "Type: associatedStreet"});                     // no object
    objekt(&osp, {"Name: Beta", "Amenity: bench", ll, "**"});                       // a node
    objekt(&osp, {"Name: Epsilon", "Note: " + QByteArray(25, 'x') + "**", ll2, "**"}); // a long line
    objekt(nullptr, {"Name: Zeta", "Route: bus"});                                  // none at the end
    QByteArray heli(8, '\0');
    for (int32_t v : {437300000, 74200000, 437310000, 74210000, 437320000, 74220000, 0, 0})
        heli.append(reinterpret_cast<const char*>(&v), 4);
    osm::TOsmCatalogSatz katalog;
    katalog.Name = "t.osx";
    katalog.Satz = 1;
    for (const auto& [name, inhalt] : {std::pair<const char*, QByteArray>{osm::OsmAttrsDatei, attrs},
                                       {osm::OsmHeliDatei, heli},
                                       {osm::OsmCatalogDatei, osm::schreibeCatalogSatz(katalog)},
                                       {"t.osl", osl},
                                       {"t.osp", osp}}) {
        QFile f(o + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }
    const struct {
        const char* begriff;
        QString erste; // the first result line, "" for "Not found"
        double breite, laenge;
        int treffer; // hits in all when searching on
    } faelle[] = {
        {"Alpha", "OSM-Name: Alpha", 43.731, 7.421, 2},          // the middle vertex of three
        {"primary", "OSM-Name: Alpha", 43.731, 7.421, 1},
        {"secondary", "OSM-Name: Alpha", 43.731, 7.421, 1},
        {"Gamma", "", 0, 0, 0},
        {"associatedStreet", "", 0, 0, 0},
        {"Delta", "", 0, 0, 0},
        {"Beta", "OSM-Name: Beta", 43.7, 7.4, 1},
        {"Epsilon", "OSM-Name: Epsilon", 43.75, 7.45, 1},
        {"xxxxx", "OSM-Name: Epsilon", 43.75, 7.45, 1},
        {"bus", "", 0, 0, 0},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.begriff);
        Karte.Hochwert = 54.5;
        Karte.Rechtswert = 10.25;
        suche(f.begriff);
        QStringList l = liste();
        ASSERT_FALSE(l.isEmpty());
        if (f.erste.isEmpty()) {
            EXPECT_EQ(l.join('|').toStdString(), "Not found");
            EXPECT_EQ(Ebenen.MarkeSichtbar, 0);
            EXPECT_EQ(Karte.Hochwert, 54.5);
            continue;
        }
        EXPECT_EQ(l[0].toStdString(), f.erste.toStdString());
        EXPECT_EQ(Ebenen.MarkeSichtbar, 1);
        EXPECT_NEAR(Ebenen.MarkeHochwert, f.breite, 1e-4);
        EXPECT_NEAR(Ebenen.MarkeRechtswert, f.laenge, 1e-4);
        // searching on finds each object that holds the text, then no more
        for (int i = 1; i < f.treffer; ++i) {
            form->OKBitBtn->click();
            l = liste();
            ASSERT_FALSE(l.isEmpty());
            EXPECT_EQ(l[0].toStdString(), f.erste.toStdString());
        }
        form->OKBitBtn->click();
        EXPECT_EQ(liste(), QStringList{QString::number(f.treffer) + " Objects found"});
    }
}

// "Rue Grimaldi" in the whole of Monaco: every hit under that name lies on
// a node of a way of that name (osmium's list); none is shown under the
// name and place of the object that follows it in the cache.
TEST_F(SuchTest, RueGrimaldiInMonacoLiegtAufDerStrasse)
{
    REQUIRE_TESTDATA("osm/monaco.osm.pbf");
    if (QStandardPaths::findExecutable("osmium").isEmpty())
        GTEST_SKIP() << "needs osmium-tool";
    QTemporaryDir tmp;
    const QString pbf = testutil::testdata("osm/monaco.osm.pbf");
    const auto knoten = testutil::osmiumWegknoten(pbf, QStringLiteral("Rue Grimaldi"), tmp.path());
    ASSERT_GE(knoten.size(), 10u);
    ASSERT_NO_FATAL_FAILURE(monacoUmwandeln(pbf, tmp));

    suche(QStringLiteral("Rue Grimaldi"));
    QStringList l = liste();
    ASSERT_FALSE(l.isEmpty());
    EXPECT_EQ(l[0].toStdString(), "OSM-Name: Rue Grimaldi");
    EXPECT_EQ(Ebenen.MarkeSichtbar, 1);
    EXPECT_EQ(Ebenen.MarkeHochwert, Karte.Hochwert);
    EXPECT_EQ(Ebenen.MarkeRechtswert, Karte.Rechtswert);
    EXPECT_LE(testutil::abstandZu(knoten, Ebenen.MarkeHochwert, Ebenen.MarkeRechtswert), 50.0);
    const double ersteB = Karte.Hochwert, ersteL = Karte.Rechtswert;

    // searching on: each hit of that name on the street, down to the last
    int strasse = 1, treffer = 1;
    double zweiteB = 0, zweiteL = 0;
    while (treffer < 100) {
        form->OKBitBtn->click();
        l = liste();
        ASSERT_FALSE(l.isEmpty());
        if (l[0].endsWith(" Objects found"))
            break;
        ++treffer;
        if (treffer == 2) {
            zweiteB = Karte.Hochwert;
            zweiteL = Karte.Rechtswert;
        }
        EXPECT_NE(l[0].toStdString(), "OSM-Name: Musée Océanographique");
        if (l[0] == "OSM-Name: Rue Grimaldi") {
            ++strasse;
            EXPECT_LE(testutil::abstandZu(knoten, Karte.Hochwert, Karte.Rechtswert), 50.0) << "hit " << treffer;
        }
    }
    EXPECT_GE(strasse, 3);
    EXPECT_EQ(l[0].toStdString(), std::to_string(treffer) + " Objects found");

    // the back step returns to the hits before
    while (treffer > 2) {
        form->BackBitBtn->click();
        --treffer;
    }
    EXPECT_NEAR(Karte.Hochwert, zweiteB, 1e-9);
    EXPECT_NEAR(Karte.Rechtswert, zweiteL, 1e-9);
    form->BackBitBtn->click();
    EXPECT_EQ(liste()[0].toStdString(), "OSM-Name: Rue Grimaldi");
    EXPECT_NEAR(Karte.Hochwert, ersteB, 1e-9);
    EXPECT_NEAR(Karte.Rechtswert, ersteL, 1e-9);
}

// The whole of Monaco as the converter writes it, with osmium's export as the
// independent list: every hit of these names is shown under the name of an
// object that holds the text and lies on or within 100 m of it, and every
// node and way of that name is found once. Street groupings, bus routes and
// boundaries (relations that write no geometry of their own) stand in the
// cache right before other objects; the name line is often an object's first,
// so searching on must begin right after the end mark. The names of ways that
// yield no object are found nowhere.
TEST_F(SuchTest, MonacoZeigtJedenTrefferAnSeinemObjekt)
{
    REQUIRE_TESTDATA("osm/monaco.osm.pbf");
    if (QStandardPaths::findExecutable("osmium").isEmpty())
        GTEST_SKIP() << "needs osmium-tool";
    QTemporaryDir tmp;
    const QString pbf = testutil::testdata("osm/monaco.osm.pbf");
    const std::vector<testutil::OsmiumObjekt> objekte = testutil::osmiumObjekte(pbf, tmp.path());
    ASSERT_GT(objekte.size(), 10000u);
    ASSERT_NO_FATAL_FAILURE(monacoUmwandeln(pbf, tmp));

    // the street groupings of Monaco and the names of the places after
    // which such relations stand in the cache
    const char* const namen[] = {
        "Avenue Prince Pierre", "Rue de la Colle", "Avenue Albert II", "Avenue de Fontvieille",
        "Rue de la Lüjerneta", "Rue du Gabian", "Rue Imberty", "Promenade du Soleil", "Avenue de la Paix",
        "Avenue de la Plage", "Impasse des Escaliers de la Plage", "Avenue du 3 Septembre",
        "Place du Palais", "Place des Bougainvilliers", "Place d'Armes", "Avenue Princesse Grace",
        "Chemin des Révoires",
    };
    for (const char* n : namen) {
        const QString name = QString::fromUtf8(n);
        SCOPED_TRACE(n);
        const QByteArray begriff = editors::suchtextnormUnicode(name);
        std::vector<const testutil::OsmiumObjekt*> halten; // the objects that hold the text
        std::set<std::pair<QString, qint64>> benannt;
        for (const auto& o : objekte) {
            if (o.tag("name") == name && o.typ != "relation")
                benannt.insert({o.typ, o.id});
            for (const auto& [k, v] : o.tags)
                if (editors::suchtextnormUnicode(k + ": " + v).contains(begriff)) {
                    halten.push_back(&o);
                    break;
                }
        }
        ASSERT_FALSE(benannt.empty());
        if (name == "Avenue Princesse Grace") {
            ASSERT_EQ(benannt.size(), 19u); // ways
        }

        Karte.Hochwert = 54.5;
        Karte.Rechtswert = 10.25;
        suche(name);
        int unterDemNamen = 0, treffer = 0;
        for (; treffer < 200; ++treffer) {
            const QStringList l = liste();
            ASSERT_FALSE(l.isEmpty());
            if (l[0].endsWith(" Objects found") || l[0] == "Not found")
                break;
            ASSERT_TRUE(l[0].startsWith("OSM")) << l[0].toStdString();
            const QString gezeigt = l[0].startsWith("OSM-Name: ") ? l[0].mid(10) : QString();
            const double b = Ebenen.MarkeHochwert, lg = Ebenen.MarkeRechtswert;
            double naechster = 1e12;
            for (const auto* o : halten)
                if (o->tag("name").left(63) == gezeigt)
                    naechster = std::min(naechster, testutil::abstandZu(*o, b, lg));
            EXPECT_LE(naechster, 100.0) << "hit " << treffer + 1 << " shown as \"" << l.join(" | ").toStdString()
                                        << "\" at " << b << " " << lg;
            if (gezeigt == name)
                ++unterDemNamen;
            form->OKBitBtn->click();
        }
        EXPECT_EQ(unterDemNamen, int(benannt.size()));
    }

    // Ways that yield no object (a ferry route, a bare area=yes): their
    // lines, closed by no end mark, stand right before those of a street in
    // the cache, and only the street's block start in the line file parts
    // them. Their names are found nowhere, and no street is shown for them.
    for (const char* n : {"Bateau Bus", "Place d'Alba"}) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(std::any_of(objekte.begin(), objekte.end(), [n](const testutil::OsmiumObjekt& o) {
            return o.typ == "way" && o.tag("name") == QString::fromUtf8(n);
        }));
        suche(QString::fromUtf8(n));
        EXPECT_EQ(liste().join(" | ").toStdString(), "Not found");
    }
}
} // namespace
