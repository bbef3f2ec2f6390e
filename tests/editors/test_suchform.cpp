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
// at all is not shown, and never under the object after it.
TEST_F(SuchTest, WegtrefferLiegenAufIhremWeg)
{
    const QString o = platform::ordner().OsmOrdner;
    QByteArray attrs = osm::attrSatzKurz("Open Street Map");
    for (const char* z : {"OSM: t", "Date: 2026-01-01", "**",                      // the file block
                          "Name: Alpha", "Highway: primary", "li 2", "**",           // a way
                          "Name: Gamma", "li 999999", "**",                           // its run is missing
                          "Name: Beta", "Amenity: bench", "ll ll", "**"})             // a node
        attrs += osm::attrSaetze(z);
    // (the position line as the converter writes it)
    const QByteArray ll = "ll" + osm::makebreite(43.7) + " / " + osm::makelaenge(7.4);
    attrs.replace(osm::attrSaetze("ll ll"), osm::attrSaetze(ll));
    QByteArray heli(8, '\0');
    for (int32_t v : {437300000, 74200000, 437310000, 74210000, 437320000, 74220000, 0, 0})
        heli.append(reinterpret_cast<const char*>(&v), 4);
    {
        QFile a(o + osm::OsmAttrsDatei), h(o + osm::OsmHeliDatei);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly) && h.open(QIODevice::WriteOnly));
        a.write(attrs);
        h.write(heli);
    }
    const struct {
        const char* begriff;
        QString erste; // the first result line, "" for "Not found"
        double breite, laenge;
    } faelle[] = {
        {"Alpha", "OSM-Name: Alpha", 43.731, 7.421},          // the middle vertex of three
        {"primary", "OSM-Name: Alpha", 43.731, 7.421},
        {"Gamma", "", 0, 0},
        {"Beta", "OSM-Name: Beta", 43.7, 7.4},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.begriff);
        Karte.Hochwert = 54.5;
        Karte.Rechtswert = 10.25;
        suche(f.begriff);
        const QStringList l = liste();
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
    }
    // "primary" is only in the way: searching on finds nothing more
    suche("primary");
    form->OKBitBtn->click();
    EXPECT_EQ(liste(), QStringList{"1 Objects found"});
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
    const QString xml = tmp.path() + "/monaco.osm";
    ASSERT_EQ(QProcess::execute("osmium", {"cat", pbf, "-o", xml}), 0);
    const auto knoten = testutil::osmiumWegknoten(pbf, QStringLiteral("Rue Grimaldi"), tmp.path());
    ASSERT_GE(knoten.size(), 10u);
    ASSERT_TRUE(osm::osmconvert(xml).ok);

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
} // namespace
