// The AIS window: detail lines, colours of the name flags, selection.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QListWidget>
#include <QPushButton>

#include "mapview/dienste.h"
#include "mapview/einstellungen.h"
#include "mapview/kartenzustand.h"
#include "navigation/aisform.h"
#include "navigation/aistexte.h"
#include "navigation/neuerfix.h"
#include "tests/ais/aisbau.h"
#include "tests/common/testutil.h"

using namespace aistest;

namespace {

// Fixture that builds a fresh TAisForm for each test. The colour dialog and the web page opener
// are replaced by lambdas, so no real dialog or browser opens and the tests can steer and read
// both.
class AisFenster : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Called again in TearDown after the form is deleted, so each test starts from and leaves
        // behind the same AIS state.
        frisch();
        form = new TAisForm;
        // A zero naechsteFarbe acts as a cancelled dialog: the lambda returns false and leaves c
        // untouched. Any other value is written into c and reported as chosen.
        form->farbwahl = [this](platform::TColor& c) {
            if (!naechsteFarbe) return false;
            c = naechsteFarbe;
            return true;
        };
        // The URL is recorded instead of opened, so wwwItemClick can be checked through geoeffnet.
        form->oeffneSeite = [this](const QUrl& u) { geoeffnet = u; };
    }
    void TearDown() override
    {
        delete form;
        frisch();
    }
    // Returns the detail lines in list order, which is what the tests compare and what copyais
    // joins.
    QStringList zeilen() const
    {
        QStringList l;
        for (int i = 0; i < form->ListBox->count(); ++i) l << form->ListBox->item(i)->text();
        return l;
    }
    // Feeds one class A report at a fixed position and returns the target's table index. Positions
    // are in 1/600000 degree, so 32400000 is 54.0° and 7200000 is 12.0°. sog is in 0.1 kn, so the
    // default 100 is 10 kn, and course 900 is 090°.
    int ziel(int32_t mmsi, int status = 0, int sog = 100, int heading = 90)
    {
        parseais(satz(klasseA(mmsi, status, sog, 32400000, 7200000, 900, heading, 56).nutzlast()));
        return ais::findeZiel(mmsi);
    }
    // Drawing the target first makes it the selection the colour button acts on. Passing colour 0
    // simulates a cancelled dialog.
    void waehle(int32_t mmsi, platform::TColor farbe)
    {
        int32_t x, y;
        form->zeichneais(ais::findeZiel(mmsi), x, y);
        naechsteFarbe = farbe;
        form->ColBitBtnClick();
    }
    TAisForm* form = nullptr;
    platform::TColor naechsteFarbe = 0;
    QUrl geoeffnet;
};

} // namespace

TEST(AisTexte, ValueTexts)
{
    // The time value is read as the digits hhmmss.
    EXPECT_EQ(getaiszeit(123456), "12:34:56Z");
    EXPECT_EQ(getaiszeit(56), "00:00:56Z");
    // Length is the sum of the two upper fields and width the sum of the two lower ones: 100+20 =
    // 120 m and 12+8 = 20 m.
    EXPECT_EQ(getaismasse((100 << 21) | (20 << 12) | (12 << 6) | 8), "120 (100+20) m x 20 (12+8) m");
    // The fields are 9, 9, 6 and 6 bits wide, so 511 and 63 are their largest values, giving 1022
    // m x 126 m.
    EXPECT_EQ(getaismasse((511 << 21) | (511 << 12) | (63 << 6) | 63), "1022 (511+511) m x 126 (63+63) m");
    // Draught is given in tenths of a metre: 55 is 5.5 m.
    EXPECT_EQ(getaistiefgang(55), "5.5m");
    EXPECT_EQ(getaistiefgang(122), "12.2m");
    EXPECT_EQ(getaisstatus(5), "moored");
    EXPECT_EQ(getaisstatus(39), "Extended Class B");
    // A status code with no text gives an empty string rather than a placeholder.
    EXPECT_EQ(getaisstatus(12), "");

    // The ETA is packed as month<<16, day<<11, hour<<6, minute.
    const int32_t juni = (6 << 16) | (15 << 11) | (14 << 6) | 30;
    const int32_t februar = (2 << 16) | (3 << 11) | (8 << 6) | 5;
    EXPECT_EQ(getaiseta(juni, 2024, 3), "2024-06-15 14:30");
    // The same February ETA gets the next year when seen in month 8 but stays in 2024 when seen in
    // month 6.
    EXPECT_EQ(getaiseta(februar, 2024, 8), "2025-02-03 08:05"); // seen in August: next year
    EXPECT_EQ(getaiseta(februar, 2024, 6), "2024-02-03 08:05");
    EXPECT_EQ(getaiseta(405894, 2024, 8), "0000-00-00-00:00");
}

// Valid input gives an https details URL. An empty MMSI, an MMSI with query characters, or a host
// carrying a path, query or user part each give an empty URL.
TEST(AisTexte, ShipDetailsPage)
{
    const QUrl u = ais::schiffsseite("211000001", "www.example.org");
    EXPECT_EQ(u.toString(), "https://www.example.org/ais/shipdetails.aspx?mmsi=211000001");
    EXPECT_TRUE(ais::schiffsseite("", "www.example.org").isEmpty());
    EXPECT_TRUE(ais::schiffsseite("12&x=1", "www.example.org").isEmpty());
    EXPECT_TRUE(ais::schiffsseite("1", "evil.org/x?").isEmpty());
    EXPECT_TRUE(ais::schiffsseite("1", "user@evil.org").isEmpty());
}

TEST_F(AisFenster, ListsATargetWithoutStaticData)
{
    // 0.4 kn, no heading: neither course nor speed nor heading lines.
    const int i = ziel(211000001, 0, 4, 511);
    int32_t x = 0, y = 0;
    form->zeichneais(i, x, y);
    const QStringList l = zeilen();
    // Only seven lines appear, because slow speed and heading 511 suppress the course, speed and
    // heading lines.
    ASSERT_EQ(l.size(), 7) << l.join('|').toStdString();
    EXPECT_EQ(l[0], "Automatic Identification System");
    EXPECT_EQ(l[1], "*");
    EXPECT_TRUE(l[2].startsWith("Lat/Lon    :")) << l[2].toStdString();
    EXPECT_EQ(l[3], "Time stamp : 12:34:56Z");
    EXPECT_EQ(l[4], "Nav. status: under way using engine");
    EXPECT_EQ(l[5], "MMSI       : 211000001");
    EXPECT_EQ(l[6], "*");
    // Drawing a target shows the window and records both its table index and its MMSI as the
    // selection.
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Ais.AisAuswahl, i);
    EXPECT_EQ(Ais.AisAuswahlMmsi, 211000001);

    // The pixel of the target on the map.
    int32_t sx, sy;
    // The x and y returned by zeichneais are the projected pixel of the fixed position that ziel
    // reports.
    geotopixel(54.0, 12.0, sx, sy);
    EXPECT_EQ(x, sx);
    EXPECT_EQ(y, sy);
}

TEST_F(AisFenster, ListsStaticAndVoyageData)
{
    const int i = ziel(351759000, 0, 123, 215);
    Nachricht n(5, 351759000, 424);
    n.setze(40, 30, 9134270).text(70, 7, "3FOF8").text(112, 20, "EVER DIADEM").setze(232, 8, 70)
        .setze(240, 30, (225 << 21) | (70 << 12) | (1 << 6) | 31).setze(274, 20, (5 << 16) | (15 << 11) | (14 << 6))
        .setze(294, 8, 122).text(302, 20, "NEW YORK");
    parseais(satz(n.nutzlast()));
    form->zeichneais(i);
    const QStringList l = zeilen();
    // Compares from the MMSI line on, because the lines above it depend on the position report.
    const QStringList ende = l.mid(l.indexOf("MMSI       : 351759000"));
    const QStringList soll = {
        "MMSI       : 351759000", "*", "Ship name  : Ever Diadem", "Call sign  : 3FOF8", "IMO number : 9134270",
        "Ship type  : Cargo ship ", "Dimens.    : 295 (225+70) m x 32 (1+31) m", "Max.draught: 12.2m",
        "Destination: New York",
    };
    EXPECT_EQ(ende.mid(0, soll.size()), soll);
    // The ETA year comes from the date the test runs, so only the prefix and month-day-time are
    // checked: (5<<16)|(15<<11)|(14<<6) is 05-15 14:00.
    EXPECT_TRUE(ende[soll.size()].startsWith("ETA        : ")) << ende[soll.size()].toStdString();
    EXPECT_TRUE(ende[soll.size()].endsWith("-05-15 14:00"));
    EXPECT_EQ(l.last(), "*");
    EXPECT_TRUE(l.contains("SOG        :  12kn")) << l.join('|').toStdString();
    EXPECT_TRUE(l.contains(QString::fromUtf8("True head. : 215°")));
    EXPECT_TRUE(l.contains(QString::fromUtf8("COG        : 090°")));

    form->copyais();
    // The clipboard holds every line, each ended by CRLF, including the last.
    EXPECT_EQ(QApplication::clipboard()->text(), l.join("\r\n") + "\r\n");
}

TEST_F(AisFenster, NoCallSignLineWithoutACallSign)
{
    // A class B target whose part B never came, and a class A target whose
    // call sign field is padding: the name line is followed by the next value.
    parseais(satz(klasseB(366764000, 50, 3000000, 600000).nutzlast()));
    Nachricht a(24, 366764000, 168);
    a.setze(38, 2, 0).text(40, 20, "SEA BREEZE");
    parseais(satz(a.nutzlast()));
    form->zeichneais(ais::findeZiel(366764000));
    QStringList l = zeilen();
    int k = l.indexOf("Ship name  : Sea Breeze");
    ASSERT_GE(k, 0);
    EXPECT_EQ(l[k + 1], "*");

    const int i = ziel(351759001, 0, 123, 215);
    // A call sign of only "@" characters counts as empty, so the name line is followed directly by
    // the IMO line.
    parseais(satz(Nachricht(5, 351759001, 424).setze(40, 30, 9134270).text(70, 7, "@@@@@@@")
                      .text(112, 20, "EVER DIADEM").nutzlast()));
    form->zeichneais(i);
    l = zeilen();
    k = l.indexOf("Ship name  : Ever Diadem");
    ASSERT_GE(k, 0);
    EXPECT_EQ(l[k + 1], "IMO number : 9134270");
}

TEST_F(AisFenster, ColouringChangesOnlyThatTargetsEntry)
{
    ziel(211000001);
    ziel(211000002);
    ziel(211000003);
    // Colour entries fill the table from slot 0 in the order targets are coloured.
    waehle(211000001, 0x0000FF);
    waehle(211000002, 0x00FF00);
    EXPECT_EQ(Ais.AisFarben[0].Mmsi, 211000001);
    EXPECT_EQ(Ais.AisFarben[1].Mmsi, 211000002);

    // Recolouring the first target leaves the second one's colour alone.
    waehle(211000001, 0xFF0000);
    EXPECT_EQ(Ais.AisFarben[0].Mmsi, 211000001);
    EXPECT_EQ(Ais.AisFarben[0].Farbe, 0xFF0000u);
    EXPECT_EQ(Ais.AisFarben[1].Mmsi, 211000002);
    EXPECT_EQ(Ais.AisFarben[1].Farbe, 0x00FF00u);

    // A cancelled dialog changes nothing.
    waehle(211000003, 0);
    EXPECT_EQ(Ais.AisFarben[2].Mmsi, 0);

    // A full table gives up its last entry.
    for (int k = 2; k < 256; ++k) Ais.AisFarben[std::size_t(k)] = {300000000 + k, 0x123456};
    // A new MMSI on a full table overwrites slot 255 and leaves slot 0 as it was.
    waehle(211000003, 0x00FFFF);
    EXPECT_EQ(Ais.AisFarben[255].Mmsi, 211000003);
    EXPECT_EQ(Ais.AisFarben[0].Mmsi, 211000001);

    // Reset gives every entry MMSI 0 and the background colour.
    form->ColorresetItemClick();
    for (const auto& f : Ais.AisFarben) {
        EXPECT_EQ(f.Mmsi, 0);
        EXPECT_EQ(f.Farbe, Farben.Hintergrundfarbe);
    }
}

TEST_F(AisFenster, SelectionFollowingAndReset)
{
    const int a = ziel(211000001), b = ziel(211000002);
    int32_t x, y;
    form->zeichneais(a, x, y);
    form->CentreCheckBox->setChecked(true);
    form->CentreCheckBoxClick();
    EXPECT_TRUE(Ais.AisFolgen);
    // Ticking "Centre" follows the selected target and moves the map centre straight to its
    // 54.0°/12.0°.
    EXPECT_DOUBLE_EQ(Karte.Hochwert, 54.0);
    EXPECT_DOUBLE_EQ(Karte.Rechtswert, 12.0);

    // A new report of the followed target recentres the map.
    parseais(satz(klasseA(211000001, 0, 100, 33000000, 7800000).nutzlast()));
    EXPECT_TRUE(Ais.AisAuswahlNeu);
    // The parser only sets AisAuswahlNeu; the map moves when aisAuswahl runs and clears the flag.
    navigation::aisAuswahl(); // the map window's timer
    EXPECT_FALSE(Ais.AisAuswahlNeu);
    EXPECT_DOUBLE_EQ(Karte.Hochwert, 55.0);
    EXPECT_DOUBLE_EQ(Karte.Rechtswert, 13.0);

    // Another target unticks "Centre".
    form->zeichneais(b, x, y);
    EXPECT_FALSE(Ais.AisFolgen);
    EXPECT_FALSE(form->CentreCheckBox->isChecked());

    // The name flags switch enables the colour button.
    form->ShipnameCheckBox->setChecked(true);
    form->ShipnameCheckBoxClick();
    EXPECT_EQ(Ais.AisNamenfahnen, 1);
    EXPECT_TRUE(form->ColBitBtn->isEnabled());
    // NameItemClick switches the flags off again and disables the colour button.
    form->NameItemClick();
    EXPECT_EQ(Ais.AisNamenfahnen, 0);
    EXPECT_FALSE(form->ColBitBtn->isEnabled());

    // The web page of the listed MMSI.
    form->wwwItemClick();
    // The page uses the MMSI of the target now listed, b, not the first selection.
    EXPECT_TRUE(geoeffnet.toString().endsWith("/ais/shipdetails.aspx?mmsi=211000002"));

    // When the selected target ages out, the window hides and drops the selection.
    for (int s = 0; s < 600; ++s) aisaltern();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Ais.AisAuswahl, -1);
    EXPECT_EQ(Ais.AisAuswahlMmsi, -1);

    // "Reset all" empties the table and keeps no colour.
    ziel(211000005);
    form->zeichneais(ais::findeZiel(211000005), x, y);
    waehle(211000005, 0x0000FF);
    form->ResetallItemClick();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(ais::findeZiel(211000005), -1);
    EXPECT_EQ(Ais.AisFarben[0].Mmsi, 0);
}

TEST_F(AisFenster, ListsTargetsOfARealLog)
{
    REQUIRE_TESTDATA("ais/gpsd/sample.aivdm");
    QFile f(testutil::testdata("ais/gpsd/sample.aivdm"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Only lines starting with '!' are parsed, trimmed so a trailing CR does not reach the parser.
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith('!')) parseais(l.trimmed());
    // The class B target with extended data of the log.
    const int i = ais::findeZiel(367059850);
    ASSERT_GE(i, 0);
    int32_t x, y;
    form->zeichneais(i, x, y);
    const QStringList l = zeilen();
    EXPECT_TRUE(l.contains("Nav. status: Extended Class B"));
    EXPECT_TRUE(l.contains("Ship name  : Capt.J.Rimes"));
    EXPECT_TRUE(l.contains("Ship type  : Cargo ship "));
    EXPECT_TRUE(l.contains("Dimens.    : 26 (5+21) m x 8 (4+4) m"));
    EXPECT_TRUE(l.contains("MMSI       : 367059850"));
}
