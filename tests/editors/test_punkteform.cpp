// Waypoint editor: file numbering, the waypoint file written byte for byte
// and read back, the unsaved-data question, map clicks and the height field.
#include "editors/achtungform.h"
#include "editors/gemeinsam.h"
#include "editors/punkteform.h"
#include "kartenumgebung.h"
#include "project/projektform.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMouseEvent>
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns the whole file, or the marker "<fehlt>" when the file cannot be opened. A missing file
// then fails an EXPECT_EQ with a visible text rather than an empty array.
QByteArray lies(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

// ASSERT_TRUE in a void helper returns only from this helper. If opening fails, the calling test
// still goes on, with the failure already recorded.
void schreibe(const QString& pfad, const QByteArray& inhalt)
{
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
}

// The two header lines, each ending in CR LF, that every written waypoint file must start with.
// The expected file contents below are built by appending to it.
const QByteArray Kopf = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\r\n"
                        "<gpx version=\"1.1\" creator=\"Pelagor www.halvorix.de\">\r\n";

TEST(FormatHoehe, KeepsDigitsAndOneDecimal)
{
    // Each pair is input, then expected text. A comma counts as the decimal point, the sign is
    // dropped ("-5" gives "5.0"), and the value is rounded to one decimal ("12,34" gives "12.3",
    // "0.07" gives "0.1"). Text that is not a single number gives "" ("abc", "1.2.3"), and so does
    // "0,05".
    const char* faelle[][2] = {{"12,34", "12.3"}, {"-5", "5.0"}, {"0,05", ""}, {"abc", ""}, {"1234.56", "1234.6"},
                               {"1.2.3", ""},     {"0.07", "0.1"}, {"", ""}};
    for (auto& f : faelle)
        EXPECT_EQ(editors::formathoehe(QString::fromUtf8(f[0])), QString::fromUtf8(f[1])) << f[0];
}

// Points the user folder at a temporary directory, so that file numbering and saving happen there.
// The old folder and Einst.Editpunkte are both globals, so they are kept here and put back in
// TearDown.
struct PunkteFormTest : ::testing::Test {
    QTemporaryDir ordner;
    QString altOrdner = platform::ordner().Benutzerordner;
    QString altEdit = Einst.Editpunkte;
    TPunkteForm* f = nullptr;
    // How often the unsaved-data question was asked; the stub installed in SetUp increments it.
    int fragen = 0;
    // The answer the stubbed question returns. The default is Abbr., so an unexpected question
    // cancels instead of writing or dropping data.
    int antwort = TAchtungForm::mrAbbr;
    QStringList meldungen;

    void SetUp() override
    {
        // The trailing slash matters: pfad() expects files at ordner.path() + "/" + name, so the
        // folder prefix must already end in a separator.
        platform::ordner().Benutzerordner = ordner.path() + "/";
        // The global PunkteForm points at the same object, so code that reaches the editor through
        // the global finds this instance.
        PunkteForm = f = new TPunkteForm;
        // Replaces the modal question with a counter that returns antwort, so no dialog blocks the
        // test.
        f->Achtung = [this] {
            ++fragen;
            return antwort;
        };
        // Collects error messages instead of showing them.
        f->Meldung = [this](const QString& t) { meldungen << t; };
    }
    void TearDown() override
    {
        // The global is cleared before the delete, so nothing can reach the freed editor through
        // it.
        PunkteForm = nullptr;
        // An enabled Save button is how the editor marks unsaved changes (see the tests below). It
        // is cleared so the editor is destroyed in the saved state.
        f->SaveBitBtn->setEnabled(false);
        delete f;
        platform::ordner().Benutzerordner = altOrdner;
        Einst.Editpunkte = altEdit;
    }
    QString pfad(const QString& name) { return ordner.path() + "/" + name; }
};

TEST_F(PunkteFormTest, NewWaypointTakesTheLowestFreeNumber)
{
    // New waypoints are named P_ plus six digits, using the lowest number with no file yet in the
    // user folder.
    f->punkteneu();
    EXPECT_EQ(Einst.Editpunkte, pfad("P_000000.gpx"));
    EXPECT_EQ(f->windowTitle(), pfad("P_000000.gpx"));
    EXPECT_EQ(f->NameEdit->text(), "P_000000");
    EXPECT_EQ(f->TypComboBox->currentText(), "Foto");
    // Only existence counts; the content "x" is irrelevant.
    schreibe(pfad("P_000000.gpx"), "x");
    schreibe(pfad("P_000002.gpx"), "x");
    // With 000000 and 000002 taken, the gap 000001 is filled rather than counting past the highest
    // number.
    f->punkteneu();
    EXPECT_EQ(Einst.Editpunkte, pfad("P_000001.gpx"));
    EXPECT_EQ(f->NameEdit->text(), "P_000001");
    // A fresh waypoint has nothing unsaved.
    EXPECT_FALSE(f->SaveBitBtn->isEnabled());
}

TEST_F(PunkteFormTest, FilesAreWrittenExactly)
{
    f->punkteneu();
    // Position only: six lines, no line end after the last.
    f->TypComboBox->setCurrentIndex(0);
    f->NameEdit->clear();
    // 54° 07.407' N gives 54 + 7.407/60 = 54.12345, and 010° 30.000' E gives 10.5. Both are
    // written with five decimals.
    f->GeoposEdit->setText("54 07.407 N 010 30.000 E");
    // savegpx writes straight to the given path, without the save dialog.
    ASSERT_TRUE(f->savegpx(pfad("a.gpx")));
    EXPECT_EQ(lies(pfad("a.gpx")), Kopf + " <wpt lat=\"54.12345\" lon=\"10.50000\">\r\n"
                                          "  <sym>PoI</sym>\r\n"
                                          " </wpt>\r\n"
                                          "</gpx>");

    // Every field, with characters that XML must not see raw.
    f->TypComboBox->setCurrentIndex(3);
    // S and W give negative values: -33.5 and -3.5. The longitude is written as "-3.50000", with
    // no padding.
    f->GeoposEdit->setText("33 30.000 S 003 30.000 W");
    // & < > become entities, and ä is written as its two UTF-8 bytes, C3 A4.
    f->NameEdit->setText(QString::fromUtf8("Fähre & <Boje>"));
    // Both quote kinds are escaped, so the text can stand inside attributes as well as elements.
    f->CmtEdit->setText("\"Tief\" 'genug'");
    // A closing tag inside the text is escaped, so the file stays well formed and reads back as
    // the same text.
    f->DescEdit->setText("a</desc><x>");
    // The href keeps the path as typed, backslashes and all. The text element gets only the part
    // after the last backslash.
    f->LinkEdit->setText("C:\\Bilder\\Hafen.jpg");
    // The day.month.year mask text is written as an ISO time with a trailing Z, ahead of every
    // other element inside wpt.
    f->DatumMaskEdit->setText("24.12.2020 18:30:00");
    f->HoeheEdit->setText("12.3");
    ASSERT_TRUE(f->savegpx(pfad("b.gpx")));
    // Element order is fixed — time, name, cmt, desc, sym, link — whatever order the fields were
    // filled in.
    EXPECT_EQ(lies(pfad("b.gpx")), Kopf + " <wpt lat=\"-33.50000\" lon=\"-3.50000\">\r\n"
                                          "  <time>2020-12-24T18:30:00Z</time>\r\n"
                                          "  <name>F\xC3\xA4hre &amp; &lt;Boje&gt;</name>\r\n"
                                          "  <cmt>&quot;Tief&quot; &apos;genug&apos;</cmt>\r\n"
                                          "  <desc>a&lt;/desc&gt;&lt;x&gt;</desc>\r\n"
                                          "  <sym>Info</sym>\r\n"
                                          "  <link href=\"C:\\Bilder\\Hafen.jpg\">\r\n"
                                          "   <text>Hafen.jpg</text>\r\n"
                                          "  </link>\r\n"
                                          " </wpt>\r\n"
                                          "</gpx>");

    // Read back into a fresh editor: the same fields.
    TPunkteForm g;
    // g's question stub is not replaced; only its messages are silenced.
    g.Meldung = [](const QString&) {};
    // Loading undoes every entity escape written above.
    ASSERT_TRUE(g.loadgpx(pfad("b.gpx")));
    EXPECT_EQ(g.NameEdit->text(), QString::fromUtf8("Fähre & <Boje>"));
    EXPECT_EQ(g.CmtEdit->text(), "\"Tief\" 'genug'");
    EXPECT_EQ(g.DescEdit->text(), "a</desc><x>");
    EXPECT_EQ(g.LinkEdit->text(), "C:\\Bilder\\Hafen.jpg");
    EXPECT_EQ(g.DatumMaskEdit->text(), "24.12.2020 18:30:00");
    EXPECT_EQ(g.TypComboBox->currentText(), "Info");
    // The edit holds formatted text, so the expected value goes through the same formatter.
    EXPECT_EQ(g.GeoposEdit->text(), editors::positionText(-33.5, -3.5));
    // Done as in TearDown, so g is destroyed in the saved state when it leaves scope.
    g.SaveBitBtn->setEnabled(false);
}

TEST_F(PunkteFormTest, ReadingFollowsTheLineRules)
{
    struct {
        const char* sym;
        const char* typ;
    } const symbole[] = {{"Photo", "Foto"}, {"Waypoint", "PoI"}, {"video", "Video"}, {"Info", "Info"},
                         {"Tafel", "Info"}, {"Movie", "Video"},  {"Pin", "PoI"},     {"", "PoI"}};
    for (const auto& s : symbole) {
        // A minimal file: LF line ends, no XML declaration, no closing gpx tag. The same file is
        // rewritten each round and loaded into the same editor.
        schreibe(pfad("s.gpx"), QByteArray("<gpx>\n<wpt lat=\"1\" lon=\"2\">\n<sym>") + s.sym + "</sym>\n</wpt>\n");
        ASSERT_TRUE(f->loadgpx(pfad("s.gpx")));
        EXPECT_EQ(f->TypComboBox->currentText(), s.typ) << s.sym;
    }

    // Fields the file does not set keep their text; a metadata name before
    // the first waypoint is not read; an old 8-bit file reads as Windows-1252.
    f->CmtEdit->setText("alt");
    schreibe(pfad("c.gpx"), "<gpx>\r\n<metadata><name>Meta</name></metadata>\r\n"
                            "<wpt lat=\"54.5\" lon=\"-12.25\">\r\n<name>B\xF6je</name>\r\n</wpt>\r\n</gpx>");
    ASSERT_TRUE(f->loadgpx(pfad("c.gpx")));
    // The file has no cmt line, so the comment keeps its old text.
    EXPECT_EQ(f->CmtEdit->text(), "alt");
    EXPECT_EQ(f->NameEdit->text(), QString::fromUtf8("Böje"));
    EXPECT_EQ(f->GeoposEdit->text(), editors::positionText(54.5, -12.25));
    // The label mirrors the position edit.
    EXPECT_EQ(f->GeoposxLabel->text(), editors::positionText(54.5, -12.25));

    // A self-closing waypoint sets the position and nothing else.
    schreibe(pfad("d.gpx"), "<gpx>\n<wpt lat=\"10\" lon=\"20\"/>\n<name>Nein</name>\n</gpx>");
    ASSERT_TRUE(f->loadgpx(pfad("d.gpx")));
    EXPECT_EQ(f->NameEdit->text(), QString::fromUtf8("Böje"));
    EXPECT_EQ(f->GeoposEdit->text(), editors::positionText(10, 20));

    // A file that cannot be opened changes nothing.
    EXPECT_FALSE(f->loadgpx(pfad("fehlt.gpx")));
    // A directory path fails like a missing file.
    EXPECT_FALSE(f->loadgpx(ordner.path()));
    // Still the position from d.gpx.
    EXPECT_EQ(f->GeoposEdit->text(), editors::positionText(10, 20));

    // A position that cannot exist is no position: the fields stay empty,
    // never 0°/0°.
    for (const char* lage : {"lat=\"NaN\" lon=\"nan\"", "lat=\"inf\" lon=\"-inf\"", "lat=\"54\" lon=\"0x1p3\"",
                             "lat=\"95\" lon=\"200\""}) {
        schreibe(pfad("e.gpx"), QByteArray("<gpx>\n<wpt ") + lage + ">\n<name>E</name>\n</wpt>\n</gpx>");
        ASSERT_TRUE(f->loadgpx(pfad("e.gpx")));
        // The rest of the waypoint is still read.
        EXPECT_EQ(f->NameEdit->text(), "E");
        // In the first round the fields held 10/20 from d.gpx. The expected "" shows they are
        // cleared, not kept.
        EXPECT_EQ(f->GeoposEdit->text(), "") << lage;
        EXPECT_EQ(f->GeoposxLabel->text(), "") << lage;
    }
}

TEST_F(PunkteFormTest, UnsavedChangesAreAskedAbout)
{
    f->punkteneu();
    // Without a position nothing counts as unsaved.
    f->NameEdit->setText("Hafen");
    EXPECT_FALSE(f->SaveBitBtn->isEnabled());
    // With nothing unsaved, New asks no question.
    f->NeuBitBtnClick();
    EXPECT_EQ(fragen, 0);

    // A position marks the waypoint as unsaved.
    f->setposition(54.5, 10.25);
    EXPECT_TRUE(f->SaveBitBtn->isEnabled());
    // The file the Ja answer must write to.
    const QString datei = Einst.Editpunkte;
    // Abbr.: nothing happens.
    antwort = TAchtungForm::mrAbbr;
    // Abbr. keeps the file name and the unsaved state; the question counts once.
    f->NeuBitBtnClick();
    EXPECT_EQ(fragen, 1);
    EXPECT_EQ(Einst.Editpunkte, datei);
    EXPECT_TRUE(f->SaveBitBtn->isEnabled());
    // Closing is refused while the answer is Abbr.
    f->show();
    // close() returns false when the close is refused after Abbr.
    EXPECT_FALSE(f->close());
    EXPECT_TRUE(f->isVisible());
    // Ja: the waypoint is written, then a new one starts.
    antwort = TAchtungForm::mrJa;
    // Ja writes to datei first. Because datei then exists, the new waypoint gets the next free
    // number and a different name.
    f->NeuBitBtnClick();
    EXPECT_TRUE(QFile::exists(datei));
    EXPECT_TRUE(lies(datei).contains("lat=\"54.50000\" lon=\"10.25000\""));
    EXPECT_NE(Einst.Editpunkte, datei);
    // Nein: the changes are dropped and nothing is written.
    f->setposition(1, 2);
    antwort = TAchtungForm::mrNein;
    const QString zweite = Einst.Editpunkte;
    // Nein lets the window close and writes nothing.
    EXPECT_TRUE(f->close());
    EXPECT_FALSE(QFile::exists(zweite));
}

TEST_F(PunkteFormTest, SaveGoesThroughTheDialogAndNeverClobbersSilently)
{
    f->punkteneu();
    f->setposition(54.5, 10.25);
    // The dialog is cancelled: the existing file stays as it was.
    schreibe(pfad("P_000000.gpx"), "Nutzerdaten");
    // An empty answer means the dialog was cancelled: nothing is written and the data stays
    // unsaved.
    f->PunkteSaveDialog = [](const QString&) { return QString(); };
    f->SaveBitBtnClick();
    EXPECT_EQ(lies(pfad("P_000000.gpx")), "Nutzerdaten");
    EXPECT_TRUE(f->SaveBitBtn->isEnabled());
    // The dialog's answer (its own overwrite question confirmed) is written.
    QString vorgeschlagen;
    // The dialog receives the current file name as its proposal and returns another path.
    f->PunkteSaveDialog = [&](const QString& v) {
        vorgeschlagen = v;
        return pfad("Mein.gpx");
    };
    f->SaveBitBtnClick();
    EXPECT_EQ(vorgeschlagen, pfad("P_000000.gpx"));
    // After saving, the editor's file follows the chosen path, and Save is disabled.
    EXPECT_EQ(Einst.Editpunkte, pfad("Mein.gpx"));
    EXPECT_TRUE(lies(pfad("Mein.gpx")).startsWith(Kopf));
    EXPECT_FALSE(f->SaveBitBtn->isEnabled());
    EXPECT_TRUE(meldungen.isEmpty());

    // A file that cannot be written is reported and the changes stay unsaved.
    f->setposition(1, 2);
    // A path in a folder that does not exist makes the write fail. That yields one message, and
    // Save stays enabled.
    f->PunkteSaveDialog = [&](const QString&) { return pfad("fehlt/ordner/P.gpx"); };
    f->SaveBitBtnClick();
    EXPECT_EQ(meldungen.size(), 1);
    EXPECT_TRUE(f->SaveBitBtn->isEnabled());
}

TEST_F(PunkteFormTest, DeleteRemovesTheChosenFileAndStartsAnew)
{
    // With P_000000 taken, punkteneu picks P_000001.
    schreibe(pfad("P_000000.gpx"), "x");
    f->punkteneu();
    EXPECT_EQ(f->NameEdit->text(), "P_000001");
    // The stubbed open dialog names the file to delete.
    f->PunkteDelOpenDialog = [this] { return pfad("P_000000.gpx"); };
    f->DelBitBtnClick();
    EXPECT_FALSE(QFile::exists(pfad("P_000000.gpx")));
    // After the delete, a new waypoint starts, and the freed number 000000 is the lowest again.
    EXPECT_EQ(f->NameEdit->text(), "P_000000");
}

// The base SetUp runs first and the base TearDown last, so the map exists for the editor's whole
// life. The map click reaches the editor through the global PunkteForm.
struct PunkteKarteTest : KartenUmgebung {
    QTemporaryDir ordner;
    QString altOrdner = platform::ordner().Benutzerordner;
    void SetUp() override
    {
        KartenUmgebung::SetUp();
        platform::ordner().Benutzerordner = ordner.path() + "/";
        PunkteForm = new TPunkteForm;
    }
    void TearDown() override
    {
        // No question stub here, so Save is cleared before the delete.
        PunkteForm->SaveBitBtn->setEnabled(false);
        delete PunkteForm;
        PunkteForm = nullptr;
        platform::ordner().Benutzerordner = altOrdner;
        KartenUmgebung::TearDown();
    }
};

TEST_F(PunkteKarteTest, MapClickWithTheWaypointCursorFillsThePosition)
{
    PunkteForm->punkteneu();
    // Starting a waypoint switches the map to the waypoint cursor.
    EXPECT_EQ(KartenForm->kartenCursor(), crPunkt);
    // A press and a release at the same spot make a click on the map image.
    QMouseEvent ab(QEvent::MouseButtonPress, QPointF(300, 200), QPointF(300, 200), Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier);
    QApplication::sendEvent(KartenForm->KartenImage, &ab);
    QMouseEvent auf(QEvent::MouseButtonRelease, QPointF(300, 200), QPointF(300, 200), Qt::LeftButton, Qt::NoButton,
                    Qt::NoModifier);
    QApplication::sendEvent(KartenForm->KartenImage, &auf);
    double lat, lon;
    // The expected position is the same pixel converted with the map's current view.
    pixeltogeo(300, 200, lat, lon);
    EXPECT_EQ(PunkteForm->GeoposEdit->text(), editors::positionText(lat, lon));
    EXPECT_TRUE(PunkteForm->SaveBitBtn->isEnabled());
    // The centre button moves the map there.
    PunkteForm->CentreBitBtnClick();
    // The map centre is Karte.Hochwert/Rechtswert. The tolerance covers the five-decimal rounding
    // of the position text.
    EXPECT_NEAR(Karte.Hochwert, lat, 1e-4);
    EXPECT_NEAR(Karte.Rechtswert, lon, 1e-4);
    // Hiding the editor gives the map its cross cursor back.
    PunkteForm->hide();
    EXPECT_EQ(KartenForm->kartenCursor(), crCross);
}

} // namespace
