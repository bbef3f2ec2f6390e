// The OSM object information window: listing the picked object and the
// objects under it, its links, the marker and way highlight on the map
// picture, and damaged attribute files.
#include "mapview/kartenzustand.h"
#include "osm/osmaform.h"
#include "osm/osmkonverter.h"
#include "osm/osmsatz.h"
#include "osm/osmtext.h"
#include "osm/osmtreffer.h"
#include "platform/ordner.h"
#include "platform/ressourcen.h"
#include "platform/sicheroeffnen.h"
#include "tests/common/testutil.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSplitter>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QString ordner()
{
    return platform::ordner().OsmOrdner;
}

void schreibe(const char* name, const QByteArray& inhalt)
{
    QDir().mkpath(ordner());
    QFile f(ordner() + QString::fromLatin1(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(inhalt);
}

QByteArray i32(int32_t v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((uint32_t(v) >> (8 * i)) & 0xFF);
    return b;
}

QStringList zeilen(const QListWidget* l)
{
    QStringList z;
    for (int i = 0; i < l->count(); ++i)
        z << l->item(i)->text();
    return z;
}

class OsmInfo : public ::testing::Test {
protected:
    QImage bild{400, 300, QImage::Format_RGB32};
    TOsmaForm form;
    QStringList geoeffnet;

    void SetUp() override
    {
        Karte = TKartenZustand();
        Karte.Hochwert = 43.71;
        Karte.Rechtswert = 7.42;
        Karte.Masstab = 26;
        Karte.Projektion = 0;
        Karte.KartenXMax = 399;
        Karte.KartenYMax = 299;
        Karte.KartenMitteX = 200;
        Karte.KartenMitteY = 150;
        setprojektion();
        osm::treffercleanup();
        // A patterned picture, so that a pixel left changed shows.
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x)
                bild.setPixel(x, y, qRgb((x * 7) & 255, (y * 13) & 255, (x ^ y) & 255));
        form.Zielbild = &bild;
        form.oeffner = [this](const QString& z) {
            geoeffnet << z;
            return true;
        };
        QFile::remove(ordner() + osm::OsmAttrsDatei);
        QFile::remove(ordner() + osm::OsmHeliDatei);
    }
};

// Twelve objects drawn at one pixel: the first ten are listed, each with its
// own closing line, and the entry after the tenth comes back.
TEST_F(OsmInfo, ChainListsTenObjectsAndReturnsTheNext)
{
    QByteArray attrs;
    std::vector<int32_t> saetze;
    for (int i = 0; i < 12; ++i) {
        saetze.push_back(int32_t(attrs.size() / osm::OsmAttrSatzGroesse));
        attrs += osm::attrSaetze("Name: Objekt " + QByteArray::number(i));
        attrs += osm::attrSaetze("**");
    }
    schreibe(osm::OsmAttrsDatei, attrs);
    for (int i = 0; i < 12; ++i)
        osm::osmpunkttreffer(100, 100, saetze[size_t(i)], "x");
    int32_t idx = osm::osmgetidx(100, 100), x = 100, y = 100;
    ASSERT_EQ(idx, 12);
    form.osmanzeige(idx, x, y);
    const QStringList z = zeilen(form.ListBox);
    ASSERT_EQ(z.size(), 20);
    EXPECT_EQ(z[0], "Name: Objekt 11");
    EXPECT_EQ(z[1], "**");
    EXPECT_EQ(z[18], "Name: Objekt 2");
    EXPECT_EQ(idx, 2);
    EXPECT_EQ(x, 100); // no position line: the click pixel stays
    EXPECT_EQ(y, 100);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.wwwListBox->isVisibleTo(&form));
    EXPECT_EQ(form.OsmMarke, QPoint(-99, -99));
}

// A public clock shows the running time and plays its sound, the other
// amenity plays its own; the two lists share the window through a handle
// that the user can drag.
TEST_F(OsmInfo, ClockAndOtherAmenityPlayTheirSounds)
{
    QStringList gespielt;
    form.klang = [&](const QString& n) { gespielt << n; };
    const QByteArray attrs = osm::attrSaetze("Amenity: clock") + osm::attrSaetze("**") +
                             osm::attrSaetze("Amenity: brothel") + osm::attrSaetze("Website: https://example.org") +
                             osm::attrSaetze("**");
    schreibe(osm::OsmAttrsDatei, attrs);
    osm::osmpunkttreffer(100, 100, 0, "uhr");
    int32_t idx = osm::osmgetidx(100, 100), x = 100, y = 100;
    form.osmanzeige(idx, x, y);
    EXPECT_EQ(gespielt, QStringList({"wavkuckkuck"}));
    EXPECT_TRUE(zeilen(form.ListBox).value(0).startsWith("Amenity: clock" + QString(16, ' ')));
    EXPECT_TRUE(form.UhrTimer->isActive());

    osm::treffercleanup();
    osm::osmpunkttreffer(100, 100, 2, "anderes");
    idx = osm::osmgetidx(100, 100);
    form.osmanzeige(idx, x, y);
    EXPECT_EQ(gespielt, QStringList({"wavkuckkuck", "wavstoehn"}));
    EXPECT_FALSE(form.UhrTimer->isActive());
    // Both sounds are in the program's resources.
    for (const char* n : {"sounds/wavkuckkuck.wav", "sounds/wavstoehn.wav"})
        EXPECT_GT(platform::ladeRessource(n).size(), 1000) << n;

    // The handle between link list and attribute list moves.
    form.resize(384, 262);
    form.show();
    ASSERT_TRUE(form.wwwListBox->isVisible());
    const QList<int> vorher = form.Splitter->sizes();
    form.Splitter->setSizes({vorher[0] + 60, vorher[1] - 60});
    EXPECT_EQ(form.Splitter->sizes()[0], vorher[0] + 60);
    EXPECT_EQ(form.Splitter->handle(1)->cursor().shape(), Qt::SplitVCursor);
    form.hide();
}

// A long line continued over records comes back whole; a torn last record
// and a record number beyond the end list what is readable.
TEST_F(OsmInfo, LongLinesAndTornFile)
{
    const QByteArray lang = "Description: " + QByteArray(49, 'a'); // 62 characters
    QByteArray attrs = osm::attrSaetze(lang) + osm::attrSaetze("Note: zweite Zeile");
    attrs += osm::attrSaetze("Note: abgerissen").left(20); // a partial record at the end
    schreibe(osm::OsmAttrsDatei, attrs);
    osm::osmpunkttreffer(50, 50, 99999, "weit"); // beyond the end: skipped
    osm::osmpunkttreffer(50, 50, 0, "a");
    int32_t idx = osm::osmgetidx(50, 50), x = 50, y = 50;
    form.osmanzeige(idx, x, y);
    EXPECT_EQ(zeilen(form.ListBox), QStringList({QString::fromLatin1(lang), "Note: zweite Zeile"}));
    EXPECT_EQ(idx, 0);
}

// Without an attribute file nothing is listed, the window stays hidden, and
// an old marker is removed all the same.
TEST_F(OsmInfo, MissingAttributeFileShowsNothing)
{
    const QImage vorher = bild;
    schreibe(osm::OsmAttrsDatei, osm::attrSaetze("ll" + osm::makebreite(43.71) + " / " + osm::makelaenge(7.42)) +
                                     osm::attrSaetze("**"));
    osm::osmpunkttreffer(200, 150, 0, "a");
    int32_t idx = 1, x = 0, y = 0;
    form.osmanzeige(idx, x, y);
    EXPECT_NE(bild, vorher);
    form.hide();
    QFile::remove(ordner() + osm::OsmAttrsDatei);
    idx = 1;
    form.osmanzeige(idx, x, y);
    EXPECT_EQ(form.ListBox->count(), 0);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(bild, vorher);
}

// Marker and way highlight are drawn onto the map picture and taken away
// again pixel for pixel, whether by a new listing or by hiding the window.
TEST_F(OsmInfo, HighlightIsDrawnAndRemovedExactly)
{
    int32_t bx = 0, by = 0, lx = 0, ly = 0;
    geotopixel(43.71, 7.42, bx, by);
    const QByteArray heli = QByteArray(8, '\0') + i32(437100000) + i32(74200000) + i32(437120000) +
                            i32(74230000) + i32(437090000) + i32(74250000) + i32(0) + i32(0);
    schreibe(osm::OsmHeliDatei, heli);
    schreibe(osm::OsmAttrsDatei, osm::attrSaetze("Highway: primary") +
                                     osm::attrSaetze("ll" + osm::makebreite(43.71) + " / " + osm::makelaenge(7.42)) +
                                     osm::attrSaetze("li 2") + osm::attrSaetze("**"));
    const QImage vorher = bild;
    osm::osmpunkttreffer(30, 30, 0, "a");
    for (int runde = 0; runde < 2; ++runde) {
        int32_t idx = osm::osmgetidx(30, 30), x = 30, y = 30;
        form.osmanzeige(idx, x, y);
        EXPECT_EQ(x, bx);
        EXPECT_EQ(y, by);
        EXPECT_EQ(form.OsmWegpunktzahl, 3);
        EXPECT_EQ(form.OsmMarke, QPoint(bx - 12, by - 12));
        EXPECT_EQ(QColor(bild.pixel(bx - 9, by)), QColor(0, 0x80, 0)); // the circle's left edge
        geointtopixel(437120000, 74230000, lx, ly);
        EXPECT_NE(bild.pixel(lx, ly), vorher.pixel(lx, ly));
        EXPECT_FALSE(zeilen(form.ListBox).contains("li 2"));
        EXPECT_TRUE(zeilen(form.ListBox)[1].startsWith("Lat/Lon:"));
    }
    form.hide();
    EXPECT_EQ(bild, vorher);
    EXPECT_EQ(form.OsmWegpunktzahl, 0);
    form.osmres(); // nothing shown: nothing changes
    EXPECT_EQ(bild, vorher);
}

// A marker near the picture's corner saves and restores a square that
// reaches outside the picture.
TEST_F(OsmInfo, MarkerAtTheCornerIsRestored)
{
    int32_t bx = 0, by = 0;
    Karte.KartenMitteX = 5;
    Karte.KartenMitteY = 5;
    setprojektion();
    geotopixel(43.71, 7.42, bx, by);
    ASSERT_EQ(bx, 5);
    schreibe(osm::OsmAttrsDatei,
             osm::attrSaetze("ll" + osm::makebreite(43.71) + " / " + osm::makelaenge(7.42)) + osm::attrSaetze("**"));
    const QImage vorher = bild;
    osm::osmpunkttreffer(50, 50, 0, "a");
    int32_t idx = osm::osmgetidx(50, 50), x = 50, y = 50;
    form.osmanzeige(idx, x, y);
    EXPECT_EQ(form.OsmMarke, QPoint(-7, -7));
    EXPECT_NE(bild, vorher);
    form.osmres();
    EXPECT_EQ(bild, vorher);
}

// The address each link line opens.
TEST(OsmInfoLinks, Targets)
{
    const struct { const char* zeile; const char* ziel; } faelle[] = {
        {"Website: https://example.org/a b", "https://example.org/a b"},
        {"Url: http://x.org", "http://x.org"},
        {"Image: http://x.org/p.jpg", "http://x.org/p.jpg"},
        {"Wikipedia: de:Port Hercule", "http://de.wikipedia.org/wiki/Port_Hercule"},
        {"Wikipedia:de: Port Hercule", "http://de.wikipedia.org/wiki/Port_Hercule"},
        {"Wikipedia: Port Hercule", "http://www.wikipedia.org/wiki/Port_Hercule"},
        {"Wikipedia: http://fr.wikipedia.org/wiki/X", "http://fr.wikipedia.org/wiki/X"},
        {"Email: hafen@example.org", "mailto:hafen@example.org"},
        {"Contact:email: hafen@example.org", "mailto:hafen@example.org"},
        {"Name: Website: nein", ""},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(TOsmaForm::osmlinkziel(QString::fromLatin1(f.zeile)), QString::fromLatin1(f.ziel)) << f.zeile;
}

// Links go only through the safe-opening rule: a script or local-file link
// from the data is refused.
TEST(OsmInfoLinks, DangerousLinksAreRefused)
{
    for (const char* zeile : {"Website: javascript:alert(1)", "Url: file:///etc/passwd", "Image: /bin/sh",
                              "Email: a@b.org?attach=/etc/passwd"}) {
        const QString ziel = TOsmaForm::osmlinkziel(QString::fromLatin1(zeile));
        EXPECT_EQ(platform::pruefeOeffnen(ziel), platform::OeffnenUrteil::Abgelehnt) << zeile;
    }
    EXPECT_EQ(platform::pruefeOeffnen(TOsmaForm::osmlinkziel("Website: https://example.org")),
              platform::OeffnenUrteil::Web);
}

// A converted cache: the picked restaurant lists its decoded texts as plain
// text, its links in the link list, which opens them on a click; Copy puts
// both lists on the clipboard.
TEST_F(OsmInfo, ConvertedCacheListsLinksAndCopies)
{
    const auto e = osm::osmconvert(testutil::fixture("osminfo/links.osm"), ordner());
    ASSERT_TRUE(e.ok) << e.fehler.toStdString();
    QFile f(ordner() + osm::OsmAttrsDatei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    int64_t satz = -1;
    for (const auto& t : osm::leseAttrAlle(f.readAll()))
        if (t.text.startsWith("Website:") && satz < 0)
            satz = t.satz;
    ASSERT_GE(satz, 0);
    osm::osmpunkttreffer(60, 60, 0, "a");
    // the block begins a few records before the link: find its first line
    QFile g(ordner() + osm::OsmAttrsDatei);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    int64_t anfang = 0;
    for (const auto& t : osm::leseAttrAlle(g.readAll())) {
        if (t.satz > satz)
            break;
        if (t.text == "**")
            anfang = -1;
        else if (anfang < 0)
            anfang = t.satz;
    }
    osm::treffercleanup();
    osm::osmpunkttreffer(60, 60, int32_t(std::max<int64_t>(anfang, 0)), "a");
    int32_t idx = osm::osmgetidx(60, 60), x = 60, y = 60;
    form.osmanzeige(idx, x, y);
    const QStringList links = zeilen(form.wwwListBox);
    ASSERT_EQ(links.size(), 2) << zeilen(form.ListBox).join('|').toStdString();
    EXPECT_EQ(form.Splitter->sizes().value(0), 2 * 16 + 6);
    EXPECT_TRUE(zeilen(form.ListBox).join('|').contains("<b>Marius</b>"));
    for (int i = 0; i < links.size(); ++i)
        form.wwwListBoxClick(i);
    EXPECT_TRUE(geoeffnet.contains("https://example.org/menu"));
    EXPECT_TRUE(geoeffnet.contains("http://fr.wikipedia.org/wiki/Port_Hercule"));
    form.copyosm();
    const QString text = QApplication::clipboard()->text();
    EXPECT_TRUE(text.startsWith(links[0] + "\r\n"));
    EXPECT_TRUE(text.endsWith("**\r\n"));
}

} // namespace

namespace {

// Ctrl+C in the shown window copies both lists whole, wherever the keyboard
// is in it: the lists would copy only their current line.
TEST_F(OsmInfo, CtrlCInTheWindowCopiesBothLists)
{
    schreibe(osm::OsmAttrsDatei, osm::attrSaetze("Name: Port Hercule") + osm::attrSaetze("Website: https://example.org") +
                                     osm::attrSaetze("Email: hafen@example.org") + osm::attrSaetze("**"));
    osm::osmpunkttreffer(100, 100, 0, "h");
    int32_t idx = osm::osmgetidx(100, 100), x = 100, y = 100;
    form.osmanzeige(idx, x, y);
    ASSERT_TRUE(form.isVisible());
    ASSERT_TRUE(form.wwwListBox->isVisible());
    const QString alles = QStringLiteral("Website: https://example.org\r\nEmail: hafen@example.org\r\n"
                                         "Name: Port Hercule\r\n**\r\n");
    struct Fall {
        const char* wo;
        QListWidget* liste;
        int zeile;
    };
    const Fall faelle[] = {{"attribute list", form.ListBox, 1}, {"link list", form.wwwListBox, 0}};
    for (const Fall& f : faelle) {
        QApplication::clipboard()->setText("vorher");
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form)) << f.wo;
        f.liste->setFocus();
        f.liste->setCurrentRow(f.zeile);
        QTest::keyClick(f.liste, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), alles.toStdString()) << f.wo;
    }
}

} // namespace
