// Search window: the text normalisation, the OSM and chart searches on real
// converted data, and the steps back.
#include "editors/suchform.h"
#include "enc/encimport.h"
#include "kartenumgebung.h"
#include "osm/osmkonverter.h"
#include "platform/cp1252.h"
#include "tests/common/testutil.h"

#include <QCheckBox>
#include <QDir>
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
} // namespace
