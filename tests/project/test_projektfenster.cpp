// The project window: selecting and removing lines, and files dropped on
// the map or chosen as "Eine Datei".
#include "projekttest.h"

#include <QDateTime>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

// Fixture on top of ProjektTest that replaces the importers of six source kinds with recorders and
// captures help-text loads, so a test can check which conversions a project action starts, and in
// what order, without running any of them.
struct FensterTest : ProjektTest {
    QStringList importe;
    QStringList hilfetexte;
    void SetUp() override
    {
        ProjektTest::SetUp();
        using project::Quellart;
        // Each kind gets the short name that prefixes its entries in importe.
        const std::pair<Quellart, const char*> arten[] = {
            {Quellart::Osm, "osm"}, {Quellart::Kml, "kml"},   {Quellart::Hgt, "hgt"},
            {Quellart::Enc, "enc"}, {Quellart::Bild, "bild"}, {Quellart::Bildordner, "bildordner"},
        };
        for (const auto& [art, name] : arten)
            project::registriereImporter(art, [this, name](QString& p) {
                // For example, an OSM import of /t/k.osm is recorded as "osm:/t/k.osm".
                importe << name + (":" + p);
                // Reporting success lets the caller go on as if the conversion had worked.
                return true;
            });
        Dienste.loadhilfetext = [this](const QString& p) { hilfetexte << p; };
    }
    void TearDown() override
    {
        // The lambda set in SetUp captures this, so it is replaced with a no-op before the base
        // teardown. That keeps later calls from reaching the destroyed fixture.
        Dienste.loadhilfetext = [](const QString&) {};
        ProjektTest::TearDown();
    }
    QStringList projektzeilen(const QString& pfad)
    {
        QStringList z;
        project::leseProjektzeilen(pfad, z);
        return z;
    }
    // Writes Pelagor.txt into the temporary folder as UTF-8 with CRLF line ends and returns its
    // path. The file holds an Ordner= line with the folder and a trailing slash, a Projekt= line,
    // then one line per entry; an empty list leaves one empty line after the two headers.
    QString projekt(const QStringList& zeilen)
    {
        const QString p = tmp.filePath("Pelagor.txt");
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(("Ordner=" + tmp.path() + "/\r\nProjekt=Pelagor.txt\r\n" + zeilen.join("\r\n") + "\r\n").toUtf8());
        f.close();
        return p;
    }
    // Returns the texts of the selected rows in list order, for comparison with an expected
    // QStringList.
    QStringList gewaehlt() const
    {
        QStringList l;
        for (int i = 0; i < form->ListBox->count(); ++i)
            if (form->ListBox->item(i)->isSelected())
                l << form->ListBox->item(i)->text();
        return l;
    }
};

} // namespace

TEST_F(FensterTest, AuswahlknoepfeUndEntfernen)
{
    // b.GPX shows that IedButton matches the extension regardless of case; the OSM1= row holds a
    // path ending in .osmzip, which neither IedButton nor OsmButton selects.
    const QString a = datei("a.gpx"), b = datei("b.GPX"), o = datei("k.osm"), z = datei("k.osmzip");
    Einst.Projekt = projekt({a, b, o, "OSM1=" + z});
    form->loaddaten();
    ASSERT_EQ(form->ListBox->count(), 4);
    form->show();
    // The remove button follows the selection: it stays disabled while nothing is selected.
    EXPECT_FALSE(form->EntfernenBitBtn->isEnabled());

    form->IedButton->click();
    EXPECT_EQ(gewaehlt(), (QStringList{a, b}));
    form->OsmButton->click(); // adds to the selection; ".osmzip" is no ".OSM"
    EXPECT_EQ(gewaehlt(), (QStringList{a, b, o}));
    EXPECT_TRUE(form->EntfernenBitBtn->isEnabled());
    form->NoneButton->click();
    EXPECT_TRUE(gewaehlt().isEmpty());
    EXPECT_FALSE(form->EntfernenBitBtn->isEnabled());
    form->AllButton->click();
    EXPECT_EQ(gewaehlt().size(), 4);

    // "Entf." asks first; "Nein" removes nothing.
    form->NoneButton->click();
    form->IedButton->click();
    form->EntfernenBitBtn->click();
    // The first click only shows the confirmation panel; the rows are left untouched until Ja or
    // Nein is clicked.
    EXPECT_TRUE(form->Panel->isVisible());
    EXPECT_EQ(form->EntfernenLabel->text(), "Wirklich entfernen ?");
    form->NeinBitBtn->click();
    EXPECT_FALSE(form->Panel->isVisible());
    EXPECT_EQ(form->ListBox->count(), 4);

    // Cleared so that importe holds only the imports started by the reopening after Ja.
    importe.clear();
    // One OSM source changed since the project was opened, so the reopening
    // converts the OSM sources again instead of keeping their cache.
    {
        QFile f(o);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // A time two minutes ahead is later than any stamp taken when the project was opened, so
        // the file counts as changed.
        f.setFileTime(QDateTime::currentDateTime().addSecs(120), QFileDevice::FileModificationTime);
    }
    form->EntfernenBitBtn->click();
    form->JaBitBtn->click();
    // Ja removes the selected rows, writes the project and closes the window.
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->projektliste(), (QStringList{o, "OSM1=" + z}));
    // The project file is written without the lines and opened again.
    const QStringList zeilen = projektzeilen(Einst.Projekt);
    EXPECT_FALSE(zeilen.contains(a));
    EXPECT_FALSE(zeilen.contains(b));
    EXPECT_TRUE(zeilen.contains(o));
    // Both OSM sources are converted again in list order; the OSM1= row is passed as its bare
    // path.
    EXPECT_EQ(importe, (QStringList{"osm:" + o, "osm:" + z}));
    EXPECT_TRUE(form->UpdateTimer->isActive());

    // The selection is cleared each time the window is shown.
    form->show();
    form->AllButton->click();
    form->hide();
    form->show();
    EXPECT_TRUE(gewaehlt().isEmpty());
    form->hide();
}

// Each dropped file is handled by its extension and, for .txt files and pictures, by its content:
// some are imported, some only listed, one is loaded as help and the rest are ignored.
TEST_F(FensterTest, AbgelegteDateienNachEndung)
{
    Einst.Projekt = projekt({});
    form->loaddaten();
    const QString gpx = datei("t.gpx"), kml = datei("p.KML"), hgt = datei("N54E008.hgt");
    const QString hgtzip = datei("N54E008.hgt.zip"), anderzip = datei("karten.zip"), doc = datei("x.doc");
    const QString welt = datei("bild.png");
    // These six numbers form a world file next to bild.png, which gives the picture a position;
    // foto.jpg below has no world file and is not added.
    datei("bild.pgw", "0.001\n0\n0\n-0.001\n10\n54\n");
    const QString ohne = datei("foto.jpg"); // no position
    // Hilfe2.txt, whose first line is "2000=", is loaded as help text and is not added to the
    // project.
    const QString hilfe = datei("Hilfe2.txt", "2000=\r\nTitel\r\n");
    // A text whose first line is a time stamp followed by a position is listed as a Gpx1= source
    // without any import. log16.txt below writes a similar line as UTF-16LE after a byte-order
    // mark, with each byte followed by a zero, and is listed the same way.
    const QString log = datei("log.txt", "12.05.2024 10:11:12 > 54 10.500 N    010 30.250 E\r\n");
    QFile u(tmp.filePath("log16.txt"));
    u.open(QIODevice::WriteOnly);
    const QByteArray l16 = QByteArray("12.05.2024\t10:11:12 > 54 10.500 N");
    QByteArray utf16("\xFF\xFE", 2);
    for (char c : l16) {
        utf16 += c;
        utf16 += '\0';
    }
    u.write(utf16);
    u.close();
    const QString sonst = datei("notiz.txt", "Hallo\r\n");

    Dienste.adddateien({gpx, kml, hgt, hgtzip, anderzip, doc, welt, ohne, hilfe, log, u.fileName(), sonst});
    // Only the KML file, the HGT files (plain or zipped) and the positioned picture start an
    // import. The GPX file is listed without one; karten.zip, x.doc, foto.jpg and notiz.txt are
    // neither imported nor listed.
    EXPECT_EQ(importe, (QStringList{"kml:" + kml, "hgt:" + hgt, "hgt:" + hgtzip, "bildordner:" + welt}));
    const QStringList liste = form->projektliste();
    // Listed rows keep the drop order; the picture and the logs get an Image= or Gpx1= prefix.
    EXPECT_EQ(liste, (QStringList{gpx, kml, hgt, hgtzip, "Image=" + welt, "Gpx1=" + log, "Gpx1=" + u.fileName()}));
    EXPECT_EQ(hilfetexte, QStringList{hilfe});
    // The project file holds the added lines.
    for (const QString& z : liste)
        EXPECT_TRUE(projektzeilen(Einst.Projekt).contains(z)) << z.toStdString();

    // One picture alone is added as a bare line.
    importe.clear();
    const QString welt2 = datei("b2.png");
    datei("b2.pgw", "0.001\n0\n0\n-0.001\n10\n54\n");
    Dienste.adddateien({welt2});
    // A single positioned picture is imported as "bild", whereas the picture dropped among many
    // files above was imported as "bildordner".
    EXPECT_EQ(importe, QStringList{"bild:" + welt2});
}

TEST_F(FensterTest, AbgelegteProjektdateiWirdGeoeffnet)
{
    const QString alt = projekt({});
    Einst.Projekt = alt;
    form->loaddaten();
    const QString gpx = datei("t.gpx"), osm = datei("neu/k.osm");
    // A project file whose first line is empty: the second decides.
    const QString neu = datei("neu/Reise.txt", "\r\nOrdner=" + tmp.path().toUtf8() + "/neu/\r\nProjekt=Reise.txt\r\n" +
                                                   osm.toUtf8() + "\r\n");
    // The old project's bytes are kept to show that opening the dropped project does not rewrite
    // it.
    const QByteArray vorher = lies(alt);
    form->UpdateTimer->stop();
    Dienste.adddateien({gpx, neu});
    // The project folder comes from the new file's Ordner= line, and its list replaces the old
    // one, so t.gpx does not appear in it.
    EXPECT_EQ(Einst.Projekt, neu);
    EXPECT_EQ(platform::ordner().Projektordner, tmp.path() + "/neu/");
    EXPECT_EQ(form->projektliste(), QStringList{osm});
    // The dropped GPX file was added before the project was opened; the old
    // project file is not written.
    EXPECT_EQ(lies(alt), vorher);
}

// For each existing file below, the empty one included, ersteTextzeile returns true with its first
// non-empty line; for a missing file it returns false.
TEST(ErsteTextzeile, Kodierungen)
{
    QTemporaryDir d;
    struct Fall {
        QByteArray inhalt;
        QByteArray zeile;
    } faelle[] = {
        {"Ordner=/x/\r\nProjekt=a.txt\r\n", "Ordner=/x/"},
        {"\r\nProjekt=a.txt\r\n", "Projekt=a.txt"},
        {"", ""},
        {QByteArray("\xFF\xFE" "a\0\tb\0\r\0\n\0", 10), "a b"},
        {QByteArray(300, 'x'), QByteArray(255, 'x')},
    };
    for (const Fall& f : faelle) {
        QFile q(d.filePath("t.txt"));
        q.open(QIODevice::WriteOnly);
        q.write(f.inhalt);
        q.close();
        QByteArray z;
        // The same path is overwritten for every case, so each case reads only its own content.
        ASSERT_TRUE(project::ersteTextzeile(q.fileName(), z));
        EXPECT_EQ(z, f.zeile);
    }
    QByteArray z;
    EXPECT_FALSE(project::ersteTextzeile(d.filePath("fehlt.txt"), z));
}
