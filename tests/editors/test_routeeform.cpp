// Route editor: the route lines, entering, moving, inserting, deleting and
// undoing points, the rubber band, the route file written byte for byte and
// read back, map clicks.
#include "editors/achtungform.h"
#include "editors/gemeinsam.h"
#include "editors/routeeform.h"
#include "kartenumgebung.h"
#include "platform/cp1252.h"
#include "project/ebene_routetrack.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns the file, or "<fehlt>" so a missing file shows as a readable mismatch.
QByteArray lies(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

// The two CR LF header lines that every route file starts with; the expected contents append to
// it.
const QByteArray Kopf = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\r\n"
                        "<gpx version=\"1.1\" creator=\"Pelagor www.halvorix.de\">\r\n";

TEST(Routenzeile, ColumnsAndReadingBack)
{
    struct {
        double lat, lon;
        const char* name;
        const char* zeile;
    } const faelle[] = {
        {54.5, 12.25, "Boje", "54.50000 / 12.25000   Boje"},
        {5.5, -3.125, "", " 5.50000 / -3.12500"},
        {-9.99999, -99.99999, "", "-9.99999 /-99.99999"},
        // Further south and west the numbers keep their decimals and the line grows.
        {-33.87654, -151.20833, "Sydney Heads", "-33.87654 /-151.20833   Sydney Heads"},
        {0, 179.99999, "a b", " 0.00000 /179.99999   a b"},
    };
    for (const auto& f : faelle) {
        const QString z = editors::routenzeile(f.lat, f.lon, QString::fromUtf8(f.name));
        EXPECT_EQ(z, QString::fromUtf8(f.zeile));
        double b, l;
        QString name;
        // Reading must give back the exact values and the whole name, spaces included ("a b").
        ASSERT_TRUE(editors::leseRoutenzeile(z, b, l, &name)) << f.zeile;
        EXPECT_DOUBLE_EQ(b, f.lat);
        EXPECT_DOUBLE_EQ(l, f.lon);
        EXPECT_EQ(name, QString::fromUtf8(f.name));
        // The map's drawing of the edited route reads the same positions.
        double mb, ml;
        // The map's reader takes Windows-1252 bytes and must agree with the editor's reader on
        // every line.
        ASSERT_TRUE(mapview::ebenen::leseEditroutenZeile(platform::toCp1252(z), mb, ml)) << f.zeile;
        EXPECT_DOUBLE_EQ(mb, f.lat);
        EXPECT_DOUBLE_EQ(ml, f.lon);
    }
    double b, l;
    // The "**" marker lines, text that is not numbers, and an empty line all fail to parse.
    EXPECT_FALSE(editors::leseRoutenzeile("**", b, l));
    EXPECT_FALSE(editors::leseRoutenzeile("abc / def", b, l));
    EXPECT_FALSE(editors::leseRoutenzeile("", b, l));
}

struct RouteeFormTest : KartenUmgebung {
    QTemporaryDir ordner;
    QString altOrdner = platform::ordner().Benutzerordner;
    QString altEdit = Einst.Editroute;
    TRouteeForm* f = nullptr;
    // With Abbr. as the default, an unexpected question cancels.
    int antwort = TAchtungForm::mrAbbr;
    int fragen = 0;
    QStringList meldungen;

    void SetUp() override
    {
        KartenUmgebung::SetUp();
        platform::ordner().Benutzerordner = ordner.path() + "/";
        RouteeForm = f = new TRouteeForm;
        f->Achtung = [this] {
            ++fragen;
            return antwort;
        };
        f->Meldung = [this](const QString& t) { meldungen << t; };
    }
    void TearDown() override
    {
        RouteeForm = nullptr;
        // As in the waypoint tests: the route is destroyed in the saved state.
        f->SaveBitBtn->setEnabled(false);
        delete f;
        platform::ordner().Benutzerordner = altOrdner;
        Einst.Editroute = altEdit;
        KartenUmgebung::TearDown();
    }
    QString pfad(const QString& name) { return ordner.path() + "/" + name; }
    // The list's lines, markers included, for whole-list comparisons.
    QStringList zeilen()
    {
        QStringList z;
        for (int i = 0; i < f->PunkteListBox->count(); ++i)
            z << f->PunkteListBox->item(i)->text();
        return z;
    }
    // Expected lines are built with routenzeile itself, so comparisons follow its column layout.
    QString p(double lat, double lon, const QString& name = {}) { return editors::routenzeile(lat, lon, name); }
    // Only selects the row. Where the fields must be filled, the tests call PunkteListBoxClick
    // themselves.
    void waehle(int zeile) { f->PunkteListBox->setCurrentRow(zeile); }
};

TEST_F(RouteeFormTest, NewRouteAndPointsEnteredMovedAndUndone)
{
    // A new route has only the opening and closing "**" lines, no rubber band, the route cursor
    // and no undo.
    f->routeneu();
    EXPECT_EQ(Einst.Editroute, pfad("R_000000.gpx"));
    EXPECT_EQ(f->NameREdit->text(), "R_000000");
    EXPECT_EQ(zeilen(), QStringList({"**", "**"}));
    EXPECT_EQ(Maus.GummibandPunkte.Gueltig1, 0);
    EXPECT_EQ(KartenForm->kartenCursor(), crRoute);
    EXPECT_FALSE(f->RueckgBitBtn->isEnabled());

    // Nothing selected: points are appended in click order.
    f->setposition(54.5, 10.2);
    f->setposition(54.6, 10.3);
    EXPECT_EQ(zeilen(), QStringList({"**", p(54.5, 10.2), p(54.6, 10.3), "**"}));
    EXPECT_TRUE(f->SaveBitBtn->isEnabled());
    // After two points and one undo, the button is disabled although a point remains, so only the
    // last step can be undone.
    f->RueckgBitBtnClick();
    EXPECT_EQ(zeilen(), QStringList({"**", p(54.5, 10.2), "**"}));
    EXPECT_FALSE(f->RueckgBitBtn->isEnabled());

    // The opening line selected: the new point goes before the first.
    waehle(0);
    f->NameWPEdit->setText("Start");
    // With the opening line selected, the point goes first and carries the name from NameWPEdit.
    f->setposition(54.4, 10.1);
    EXPECT_EQ(zeilen(), QStringList({"**", p(54.4, 10.1, "Start"), p(54.5, 10.2), "**"}));
    // A point selected: it is moved, and clicking it first takes its name over.
    waehle(1);
    // The click copies the point's name and position into the fields. setposition then moves the
    // point and keeps that name.
    f->PunkteListBoxClick();
    EXPECT_EQ(f->NameWPEdit->text(), "Start");
    EXPECT_EQ(f->GeoposEdit->text(), editors::positionText(54.4, 10.1));
    f->setposition(54.45, 10.15);
    EXPECT_EQ(zeilen(), QStringList({"**", p(54.45, 10.15, "Start"), p(54.5, 10.2), "**"}));
    // Moving through the list with the arrow keys selects like a click.
    QKeyEvent ab(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(f->PunkteListBox, &ab);
    QKeyEvent los(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(f->PunkteListBox, &los);
    EXPECT_EQ(f->PunkteListBox->currentRow(), 2);
    EXPECT_EQ(f->GeoposEdit->text(), editors::positionText(54.5, 10.2));
    EXPECT_EQ(f->NameWPEdit->text(), "");
    // Long names survive a move whole.
    f->PunkteListBox->item(2)->setText(p(54.5, 10.2, "Leuchtturm Nord"));
    waehle(2);
    f->PunkteListBoxClick();
    EXPECT_EQ(f->NameWPEdit->text(), "Leuchtturm Nord");
    f->setposition(54.55, 10.25);
    EXPECT_EQ(f->PunkteListBox->item(2)->text(), p(54.55, 10.25, "Leuchtturm Nord"));
}

TEST_F(RouteeFormTest, InsertAndDeleteOnlyOnPoints)
{
    f->routeneu();
    f->setposition(54.0, 10.0);
    f->setposition(55.0, 11.0);
    // Last point selected: nothing after it to halve.
    waehle(2);
    // The last point has no successor, so the count stays 4 ("**", two points, "**").
    f->punkteinfuegen();
    EXPECT_EQ(f->PunkteListBox->count(), 4);
    // First point selected: the midpoint follows it and is selected.
    waehle(1);
    // The midpoint of 54/10 and 55/11 is 54.5/10.5. It goes after the first point and becomes
    // selected.
    f->punkteinfuegen();
    EXPECT_EQ(zeilen(), QStringList({"**", p(54, 10), p(54.5, 10.5), p(55, 11), "**"}));
    EXPECT_EQ(f->PunkteListBox->currentRow(), 2);
    // Delete and Insert keys reach the list.
    QKeyEvent entf(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // Delete removes the selected row 2, the midpoint.
    QApplication::sendEvent(f->PunkteListBox, &entf);
    EXPECT_EQ(zeilen(), QStringList({"**", p(54, 10), p(55, 11), "**"}));
    // A "**" line selected: nothing is deleted.
    waehle(3);
    f->punktstreichen();
    waehle(0);
    f->punktstreichen();
    EXPECT_EQ(f->PunkteListBox->count(), 4);
    // The only point deleted: two "**" lines, the closing one selected.
    waehle(2);
    f->punktstreichen();
    waehle(1);
    f->punktstreichen();
    EXPECT_EQ(zeilen(), QStringList({"**", "**"}));
    EXPECT_EQ(f->PunkteListBox->currentRow(), 1);
}

TEST_F(RouteeFormTest, RubberBandFromTheNeighbours)
{
    f->routeneu();
    f->setposition(54.1, 10.1);
    f->setposition(54.2, 10.2);
    f->setposition(54.3, 10.3);
    // Anchors: Gueltig1/2 say whether each is set, Hochwert holds the latitude, and X1/Y1 are
    // pixels. The rows are 0 "**", 1 54.1, 2 54.2, 3 54.3, 4 "**".
    const auto& g = Maus.GummibandPunkte;
    // Nothing selected: from the last point.
    EXPECT_EQ(g.Gueltig1, 1);
    EXPECT_EQ(g.Gueltig2, 0);
    EXPECT_DOUBLE_EQ(g.Hochwert1, 54.3);
    int32_t x, y;
    // The stored pixel must equal geotopixel of the same point exactly.
    geotopixel(54.3, 10.3, x, y);
    EXPECT_EQ(g.X1, x);
    EXPECT_EQ(g.Y1, y);
    struct {
        int zeile;
        int gueltig1, gueltig2;
        double breite1, breite2;
    } const faelle[] = {
        {2, 1, 1, 54.1, 54.3}, // middle point: both neighbours
        {3, 1, 0, 54.2, 0},    // last point: the one before
        {1, 1, 0, 54.2, 0},    // first point: the one after
        {0, 1, 0, 54.1, 0},    // opening line: the first point
        {4, 1, 0, 54.3, 0},    // closing line: the last point
    };
    for (const auto& c : faelle) {
        waehle(c.zeile);
        f->setgummiband();
        EXPECT_EQ(g.Gueltig1, c.gueltig1) << c.zeile;
        EXPECT_EQ(g.Gueltig2, c.gueltig2) << c.zeile;
        if (c.gueltig1)
            EXPECT_DOUBLE_EQ(g.Hochwert1, c.breite1) << c.zeile;
        if (c.gueltig2)
            EXPECT_DOUBLE_EQ(g.Hochwert2, c.breite2) << c.zeile;
    }
    // Reset clears the anchors, drops the selection and restores the cross cursor.
    f->resetgummiband();
    EXPECT_EQ(g.Gueltig1, 0);
    EXPECT_EQ(g.Hochwert1, 0);
    EXPECT_EQ(f->PunkteListBox->currentRow(), -1);
    EXPECT_EQ(KartenForm->kartenCursor(), crCross);
}

TEST_F(RouteeFormTest, RouteFilesAreWrittenExactlyAndReadBack)
{
    f->routeneu();
    ASSERT_TRUE(f->savegpx(pfad("leer.gpx")));
    // An empty route writes only its name, with no cmt or desc lines.
    EXPECT_EQ(lies(pfad("leer.gpx")), Kopf + " <rte>\r\n  <name>R_000000</name>\r\n </rte>\r\n</gpx>");

    f->NameREdit->setText("Kiel & <Förde>");
    f->CmtEdit->setText("\"k\"");
    f->DescEdit->setText("d");
    // The waypoint name applies to the next point only. Clearing it before the second point leaves
    // that point with no name line.
    f->NameWPEdit->setText("Boje");
    f->setposition(54.5, 12.25);
    f->NameWPEdit->clear();
    f->setposition(-33.87654, -151.20833);
    ASSERT_TRUE(f->savegpx(pfad("r.gpx")));
    // The route's name, cmt and desc come before the points. The longitude -151.20833 is written
    // unpadded.
    EXPECT_EQ(lies(pfad("r.gpx")), Kopf + " <rte>\r\n"
                                          "  <name>Kiel &amp; &lt;F\xC3\xB6rde&gt;</name>\r\n"
                                          "  <cmt>&quot;k&quot;</cmt>\r\n"
                                          "  <desc>d</desc>\r\n"
                                          "  <rtept lat=\"54.50000\" lon=\"12.25000\">\r\n"
                                          "  <name>Boje</name>\r\n"
                                          "  </rtept>\r\n"
                                          "  <rtept lat=\"-33.87654\" lon=\"-151.20833\">\r\n"
                                          "  </rtept>\r\n"
                                          " </rte>\r\n"
                                          "</gpx>");

    TRouteeForm g;
    // Reading restores the route fields and puts the points between the two markers.
    ASSERT_TRUE(g.loadgpx(pfad("r.gpx")));
    EXPECT_EQ(g.NameREdit->text(), QString::fromUtf8("Kiel & <Förde>"));
    EXPECT_EQ(g.CmtEdit->text(), "\"k\"");
    EXPECT_EQ(g.DescEdit->text(), "d");
    QStringList z;
    for (int i = 0; i < g.PunkteListBox->count(); ++i)
        z << g.PunkteListBox->item(i)->text();
    EXPECT_EQ(z, QStringList({"**", p(54.5, 12.25, "Boje"), p(-33.87654, -151.20833), "**"}));

    // Two routes in one file: one list, the second route's name.
    QFile d(pfad("zwei.gpx"));
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    // Two routes in one file: their points join into one list, and the later name wins.
    d.write("<gpx>\n<rte>\n<name>Eins</name>\n<rtept lat=\"1\" lon=\"2\">\n</rtept>\n</rte>\n"
            "<rte>\n<name>Zwei</name>\n<rtept lat=\"3\" lon=\"4\">\n<name>P</name>\n</rtept>\n</rte>\n</gpx>\n");
    d.close();
    ASSERT_TRUE(g.loadgpx(pfad("zwei.gpx")));
    z.clear();
    for (int i = 0; i < g.PunkteListBox->count(); ++i)
        z << g.PunkteListBox->item(i)->text();
    EXPECT_EQ(z, QStringList({"**", p(1, 2), p(3, 4, "P"), "**"}));
    EXPECT_EQ(g.NameREdit->text(), "Zwei");
    // Points whose position cannot exist are left out with their names.
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    // Points with NaN, a hex number or latitude 95 are dropped. The name X of a dropped point does
    // not pass to the next point.
    d.write("<gpx>\n<rte>\n<name>R</name>\n<rtept lat=\"NaN\" lon=\"nan\">\n<name>X</name>\n</rtept>\n"
            "<rtept lat=\"1\" lon=\"0x1p3\">\n</rtept>\n<rtept lat=\"95\" lon=\"10\">\n</rtept>\n"
            "<rtept lat=\"3\" lon=\"4\">\n<name>P</name>\n</rtept>\n</rte>\n</gpx>\n");
    d.close();
    ASSERT_TRUE(g.loadgpx(pfad("zwei.gpx")));
    z.clear();
    for (int i = 0; i < g.PunkteListBox->count(); ++i)
        z << g.PunkteListBox->item(i)->text();
    EXPECT_EQ(z, QStringList({"**", p(3, 4, "P"), "**"}));
    EXPECT_EQ(g.NameREdit->text(), "R");
    // A file that cannot be opened leaves the list alone.
    EXPECT_FALSE(g.loadgpx(pfad("fehlt.gpx")));
    EXPECT_EQ(g.PunkteListBox->count(), 3);
}

TEST_F(RouteeFormTest, SavingAskingAndWriteFailures)
{
    f->routeneu();
    f->setposition(54.5, 10.2);
    // A cancelled dialog writes nothing, and the route stays unsaved.
    f->PunkteSaveDialog = [](const QString&) { return QString(); };
    f->SaveBitBtnClick();
    EXPECT_TRUE(f->SaveBitBtn->isEnabled());
    EXPECT_FALSE(QFile::exists(pfad("R_000000.gpx")));
    // New asks; Abbr. keeps everything.
    f->NeuBitBtnClick();
    EXPECT_EQ(fragen, 1);
    EXPECT_EQ(f->PunkteListBox->count(), 3);
    // A folder that does not exist: reported, still unsaved.
    f->PunkteSaveDialog = [this](const QString&) { return pfad("nicht/da/R.gpx"); };
    f->SaveBitBtnClick();
    EXPECT_EQ(meldungen.size(), 1);
    EXPECT_TRUE(f->SaveBitBtn->isEnabled());
    // Ja on New: written under the current name, then a new route.
    f->PunkteSaveDialog = [this](const QString&) { return pfad("R_000000.gpx"); };
    f->SaveBitBtnClick();
    EXPECT_TRUE(lies(pfad("R_000000.gpx")).contains("<rtept lat=\"54.50000\" lon=\"10.20000\">"));
    EXPECT_FALSE(f->SaveBitBtn->isEnabled());
    // A successful save also ends undo.
    EXPECT_FALSE(f->RueckgBitBtn->isEnabled());
    // Nothing is unsaved now, and R_000000 exists, so New moves on to 000001.
    f->NeuBitBtnClick();
    EXPECT_EQ(Einst.Editroute, pfad("R_000001.gpx"));
}

TEST_F(RouteeFormTest, MapClicksWithTheRouteCursorAddPoints)
{
    f->routeneu();
    // Each click at y 300 appends a point: first x 200, then x 400.
    for (int x : {200, 400}) {
        QMouseEvent ab(QEvent::MouseButtonPress, QPointF(x, 300), QPointF(x, 300), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
        QApplication::sendEvent(KartenForm->KartenImage, &ab);
        QMouseEvent auf(QEvent::MouseButtonRelease, QPointF(x, 300), QPointF(x, 300), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
        QApplication::sendEvent(KartenForm->KartenImage, &auf);
    }
    // The two markers plus the two clicked points.
    ASSERT_EQ(f->PunkteListBox->count(), 4);
    double b, l, mb, ml;
    pixeltogeo(400, 300, mb, ml);
    ASSERT_TRUE(editors::leseRoutenzeile(f->PunkteListBox->item(2)->text(), b, l));
    // The line holds five decimals, so the tolerance is 1e-5.
    EXPECT_NEAR(b, mb, 1e-5);
    EXPECT_NEAR(l, ml, 1e-5);
    // The rubber band starts at the last point.
    EXPECT_EQ(Maus.GummibandPunkte.Gueltig1, 1);
    // The anchor pixel is rebuilt from the rounded position, so it may be off by one.
    EXPECT_NEAR(Maus.GummibandPunkte.X1, 400, 1);
    f->hide();
    // Hiding the route editor restores the cross cursor.
    EXPECT_EQ(KartenForm->kartenCursor(), crCross);
}

} // namespace
