// The editor's window: start, settings, opening pictures with and without a
// world file, writing the world file after changes, the message to Pelagor,
// pasting positions, the moves through the buttons.
#include "coords/geostring.h"
#include "platform/cp1252.h"
#include "gerfa/gerfaform.h"
#include "gerfa/kantentext.h"
#include "gerfa/weltdatei.h"
#include "platform/einstellungen.h"
#include "platform/infobox.h"
#include "platform/infofenster.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <vector>

#include <unistd.h>

using namespace platform;

// Qt's own key path: the short-cut override sent to `o`, then the short-cut
// map; true when a short-cut took the key (what a real key press does).
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                                const QString& text, bool autorep, ushort count);

namespace {

template <class F>
bool warteBis(F done, int ms = 3000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

QByteArray lies(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

void schreibe(const QString& pfad, const QByteArray& inhalt)
{
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
}

QString bild(const QString& pfad, int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    EXPECT_TRUE(img.save(pfad)) << pfad.toStdString();
    return pfad;
}

void loescheEinstellungen()
{
    Einstellungen reg;
    for (const char* n : {"GerfaDatum", "GerfaTop", "GerfaLeft", "GerfaFile", "GerfaLat1", "GerfaLat2", "GerfaLon1",
                          "GerfaLon2"})
        reg.remove(n);
    reg.sync();
}

// The editor with a test message window in place of Pelagor's and errors collected.
struct Editor {
    QString titel = QStringLiteral("Info GerfaTest%1").arg(getpid());
    InfoServer server;
    std::vector<InfoNachricht> empfangen;
    QStringList meldungen;
    std::unique_ptr<TGerfaForm> form;

    Editor()
    {
        EXPECT_TRUE(server.starte(titel, [this](const InfoNachricht& n) {
            empfangen.push_back(n);
            return true;
        }));
        form = std::make_unique<TGerfaForm>();
        form->InfoZiel = titel;
        form->meldung = [this](const QString& t) { meldungen << t; };
    }
    // Messages that arrive within a short time.
    size_t nachrichten(size_t erwartet)
    {
        warteBis([&] { return empfangen.size() >= erwartet; }, erwartet == 0 ? 300 : 60000);
        QCoreApplication::processEvents();
        return empfangen.size();
    }
    QByteArray feld(QLineEdit* e) const { return e->displayText().toLatin1(); }
    gerfa::KantenTexte texte() const { return form->kantenTexte(); }
    void setze(const char* oben, const char* links, const char* unten, const char* rechts)
    {
        form->setzeKantenTexte({oben, links, unten, rechts});
    }
    void druecke(const char* name) { form->knopf(name)->click(); }
};

} // namespace

// On the first start the two corners lie one step apart, the step shown is
// the one the corners differ by, the arrow buttons move a corner by exactly
// that step, and nothing is written before a picture is open.
TEST(GerfaForm, FirstStartShowsTheDesignedState)
{
    loescheEinstellungen();
    Editor e;
    TGerfaForm& f = *e.form;
    EXPECT_EQ(f.windowTitle(), "Pelagor World-File-Editor");
    const double lat1 = parsekante(e.feld(f.Lat1MaskEdit)), lon1 = parsekante(e.feld(f.Lon1MaskEdit));
    const double lat2 = parsekante(e.feld(f.Lat2MaskEdit)), lon2 = parsekante(e.feld(f.Lon2MaskEdit));
    EXPECT_NEAR(lat1, 55, 1e-9);
    EXPECT_NEAR(lon1, 12, 1e-9);
    EXPECT_NEAR(lat1 - lat2, f.Diffgrad, 1e-9); // the lower right corner south-east of the upper left
    EXPECT_NEAR(lon2 - lon1, f.Diffgrad, 1e-9);
    // the step labels show the step in minutes
    EXPECT_NEAR(f.DiffxLabel->text().toDouble() / 60, f.Diffgrad, 1e-9);
    EXPECT_NEAR(f.DiffyLabel->text().toDouble() / 60, f.Diffgrad, 1e-9);
    // the world file named is the one of the picture named
    EXPECT_EQ(f.DateiGroupBox->title(), f.Weltdatei);
    EXPECT_EQ(QFileInfo(f.DateiGroupBox->title()).completeBaseName(), QFileInfo(f.BildGroupBox->title()).completeBaseName());
    // Every button is there and explains itself; the hidden menu items are hidden.
    for (const gerfa::Knopf& k : gerfa::kKnoepfe) {
        ASSERT_NE(f.knopf(k.name), nullptr) << k.name;
        EXPECT_FALSE(f.knopf(k.name)->toolTip().isEmpty()) << k.name;
    }
    EXPECT_FALSE(f.FileSaveItem->isVisible());
    EXPECT_FALSE(f.PasteItem->isVisible());
    EXPECT_TRUE(f.FileOpenItem->isVisible());

    // Moves before a picture is open change the fields by one step and write nothing.
    e.druecke("ONSpeedButton");
    EXPECT_NEAR(parsekante(e.feld(f.Lat1MaskEdit)), lat1 + f.Diffgrad, 1e-9);
    EXPECT_NEAR(parsekante(e.feld(f.Lon2MaskEdit)), lon2, 1e-9);
    EXPECT_FALSE(QFileInfo::exists(f.Weltdatei));
    EXPECT_EQ(e.nachrichten(0), 0u);
}

TEST(GerfaForm, MaskedFieldsKeepTheEdgeTextLayout)
{
    loescheEinstellungen();
    Editor e;
    // What the program writes into a field is shown as written and parses back.
    for (double v : {54.5, -33.25, 0.0, 91.0, 5.05}) {
        e.form->Lat1MaskEdit->setText(QString::fromLatin1(makekantebreite(v)));
        EXPECT_EQ(e.feld(e.form->Lat1MaskEdit), makekantebreite(v)) << v;
    }
    for (double v : {123.5, -12.5, -179.999, 181.0}) {
        e.form->Lon2MaskEdit->setText(QString::fromLatin1(makekantelaenge(v)));
        EXPECT_NEAR(parsekante(e.feld(e.form->Lon2MaskEdit)), v, 1e-9) << v;
    }
    // Letters are taken in upper case.
    e.form->Lat2MaskEdit->setText(" 10:00.000 s");
    EXPECT_EQ(e.feld(e.form->Lat2MaskEdit), " 10:00.000 S");
}

TEST(GerfaForm, SettingsAreReadAtStartAndWrittenAtClose)
{
    loescheEinstellungen();
    {
        Einstellungen reg;
        reg.writeInteger("GerfaTop", 123);
        reg.writeString("GerfaLeft", "links"); // not a number: ignored
        reg.writeString("GerfaFile", "/nirgends/karte.jpg");
        reg.writeString("GerfaLat1", " 50:30.000 N");
        reg.writeString("GerfaLon2", "008:15.000 E");
        reg.sync();
    }
    Editor e;
    EXPECT_EQ(e.form->pos(), QPoint(10, 123));
    EXPECT_EQ(e.feld(e.form->Lat1MaskEdit), " 50:30.000 N");
    EXPECT_EQ(e.feld(e.form->Lat2MaskEdit), " 54:59.900 N"); // not stored: File/New's frame
    EXPECT_EQ(e.feld(e.form->Lon2MaskEdit), "008:15.000 E");
    EXPECT_EQ(e.form->Weltdatei, "Worldfile.bwp"); // the picture is not loaded

    e.form->move(40, 50);
    e.form->Lon1MaskEdit->setText("123:45.500 W");
    e.form->close();
    Einstellungen reg;
    EXPECT_EQ(reg.readInteger("GerfaTop", -1), 50);
    EXPECT_EQ(reg.readInteger("GerfaLeft", -1), 40);
    EXPECT_EQ(reg.readString("GerfaFile"), "/nirgends/karte.jpg");
    EXPECT_EQ(reg.readString("GerfaLat1"), " 50:30.000 N");
    EXPECT_EQ(reg.readString("GerfaLon1"), "123:45.500 W");
    EXPECT_EQ(reg.readString("GerfaLat2"), " 54:59.900 N");
    EXPECT_EQ(reg.readString("GerfaLon2"), "008:15.000 E");
    EXPECT_GT(reg.readDateTime("GerfaDatum", 0), 40000.0);
}

TEST(GerfaForm, FileDialogIsMadeWhenOpenedAndStartsAtTheStoredPicture)
{
    // A file dialog watches its folder from its creation on: none is made at
    // start, and the first one opens where the stored picture lies.
    QTemporaryDir dir;
    loescheEinstellungen();
    {
        Einstellungen reg;
        reg.writeString("GerfaFile", dir.filePath("karte.jpg"));
        reg.sync();
    }
    Editor e;
    EXPECT_EQ(e.form->findChild<QFileDialog*>(), nullptr);
    QString ordner;
    QTimer::singleShot(100, [&] {
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            ordner = d->directory().absolutePath();
            d->reject();
        } else if (QWidget* w = QApplication::activeModalWidget()) {
            w->close();
        }
    });
    e.form->FileOpenItemClick();
    EXPECT_EQ(ordner, QFileInfo(dir.path()).absoluteFilePath());
}

TEST(GerfaForm, OpeningAPictureWithoutWorldFileCreatesItAndNotifies)
{
    loescheEinstellungen();
    QTemporaryDir dir;
    const QString pfad = bild(dir.path() + "/chart.jpg", 1000, 500);
    Editor e;
    e.setze(" 54:30.000 N", " 12:30.000 E", " 54:00.000 N", " 13:30.000 E");
    ASSERT_TRUE(e.form->oeffneBild(pfad));
    EXPECT_EQ(e.form->Bildbreite, 1000);
    EXPECT_EQ(e.form->Bildhoehe, 500);
    EXPECT_EQ(e.form->Weltdatei, dir.path() + "/chart.jgw");
    EXPECT_EQ(lies(dir.path() + "/chart.jgw"),
              QByteArray("0.001000000\r\n0.0\r\n0.0\r\n-0.001000000\r\n12.500000\r\n54.500000\r\n"));
    EXPECT_EQ(e.form->DateiGroupBox->title(), "chart.jgw");
    EXPECT_EQ(e.form->BildGroupBox->title(), "chart.jpg");
    EXPECT_EQ(e.form->BildGroupBox->toolTip(), pfad);
    ASSERT_EQ(e.nachrichten(1), 1u);
    EXPECT_EQ(e.empfangen[0].nachricht, WM_INFOBEFEHL);
    EXPECT_EQ(e.empfangen[0].wParam, INFO_AKTUALISIEREN);
    EXPECT_EQ(e.empfangen[0].lParam, 0);
    // No temporary files left beside the picture.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST(GerfaForm, OpeningAPictureReadsItsWorldFileAndWritesNothing)
{
    loescheEinstellungen();
    QTemporaryDir dir;
    const QString pfad = bild(dir.path() + "/chart.bmp", 1000, 500);
    const QByteArray welt = "0.001\n0\n0\n-0.001\n12.5\n54.5\n";
    schreibe(dir.path() + "/chart.bmpw", welt);
    Editor e;
    ASSERT_TRUE(e.form->oeffneBild(pfad));
    EXPECT_EQ(e.form->Weltdatei, dir.path() + "/chart.bmpw");
    const gerfa::KantenTexte t = e.texte();
    EXPECT_EQ(t.oben, " 54:30.000 N");
    EXPECT_EQ(t.links, " 12:30.000 E");
    EXPECT_EQ(t.unten, " 54:00.000 N");
    EXPECT_EQ(t.rechts, " 13:30.000 E");
    EXPECT_EQ(lies(dir.path() + "/chart.bmpw"), welt);
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/chart.bpw"));
    EXPECT_EQ(e.nachrichten(0), 0u);
    EXPECT_TRUE(e.meldungen.isEmpty());

    // The next change writes the world file the editor's way and notifies.
    e.druecke("RSpeedButton"); // picture east by 0.1 minute
    EXPECT_EQ(lies(dir.path() + "/chart.bmpw"),
              QByteArray("0.001000000\r\n0.0\r\n0.0\r\n-0.001000000\r\n12.501667\r\n54.500000\r\n"));
    EXPECT_EQ(e.nachrichten(1), 1u);
    // Leaving an edge field writes it too.
    e.form->Lat2MaskEdit->setText(" 54:15.000 N");
    e.form->Lat1MaskEditExit();
    EXPECT_EQ(lies(dir.path() + "/chart.bmpw"),
              QByteArray("0.001000000\r\n0.0\r\n0.0\r\n-0.000500000\r\n12.501667\r\n54.500000\r\n"));
    EXPECT_EQ(e.nachrichten(2), 2u);
}

TEST(GerfaForm, BadWorldFileGivesAMessageAndKeepsTheFields)
{
    loescheEinstellungen();
    QTemporaryDir dir;
    const QString pfad = bild(dir.path() + "/chart.png", 300, 200);
    const QByteArray welt = "0.001\n0\n0\nminus 0.001\n12.5\n54.5\n";
    schreibe(dir.path() + "/chart.pgw", welt);
    Editor e;
    const gerfa::KantenTexte vorher = e.texte();
    ASSERT_TRUE(e.form->oeffneBild(pfad));
    ASSERT_EQ(e.meldungen.size(), 1);
    EXPECT_TRUE(e.meldungen[0].contains("chart.pgw"));
    EXPECT_TRUE(e.meldungen[0].contains("Zeile 4"));
    EXPECT_EQ(e.texte().oben, vorher.oben);
    EXPECT_EQ(e.texte().unten, vorher.unten);
    EXPECT_EQ(e.form->Weltdatei, dir.path() + "/chart.pgw");
    EXPECT_EQ(e.form->DateiGroupBox->title(), "Worldfile.bwp"); // the box keeps its caption
    // Nothing the user does afterwards overwrites that file.
    e.druecke("KRSpeedButton");
    e.form->Lat1MaskEditExit();
    EXPECT_EQ(lies(dir.path() + "/chart.pgw"), welt);

    // A world file in metres (UTM) gives no frame the fields can show.
    const QByteArray utm = "2.0\n0\n0\n-2.0\n500000.0\n6000000.0\n";
    schreibe(dir.path() + "/chart.pgw", utm);
    ASSERT_TRUE(e.form->oeffneBild(pfad));
    ASSERT_EQ(e.meldungen.size(), 2);
    EXPECT_TRUE(e.meldungen[1].contains("nicht in Grad")) << e.meldungen[1].toStdString();
    EXPECT_EQ(e.texte().oben, vorher.oben);
    e.druecke("OSpeedButton");
    EXPECT_EQ(lies(dir.path() + "/chart.pgw"), utm);
    EXPECT_EQ(e.nachrichten(0), 0u);

    // Once the file is mended, opening the picture again works as usual.
    schreibe(dir.path() + "/chart.pgw", "0.001\n0\n0\n-0.001\n12.5\n54.5\n");
    ASSERT_TRUE(e.form->oeffneBild(pfad));
    EXPECT_EQ(e.meldungen.size(), 2);
    EXPECT_EQ(e.form->DateiGroupBox->title(), "chart.pgw");
    e.druecke("OSpeedButton");
    EXPECT_EQ(lies(dir.path() + "/chart.pgw"),
              QByteArray("0.001000000\r\n0.0\r\n0.0\r\n-0.001000000\r\n12.500000\r\n54.501667\r\n"));
    EXPECT_EQ(e.nachrichten(1), 1u);
}

TEST(GerfaForm, PicturesThatAreNotWrittenFor)
{
    loescheEinstellungen();
    QTemporaryDir dir;
    Editor e;
    // Unreadable picture: a message, nothing else changes.
    schreibe(dir.path() + "/kaputt.jpg", "kein Bild");
    EXPECT_FALSE(e.form->oeffneBild(dir.path() + "/kaputt.jpg"));
    EXPECT_EQ(e.meldungen.size(), 1);
    EXPECT_EQ(e.form->Weltdatei, "Worldfile.bwp");
    EXPECT_EQ(e.form->BildGroupBox->title(), "Worldfile.bmp");
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/kaputt.jgw"));

    // 10 x 200 pixels: no world file ever, no message to Pelagor.
    ASSERT_TRUE(e.form->oeffneBild(bild(dir.path() + "/schmal.png", 10, 200)));
    e.druecke("OSpeedButton");
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/schmal.pgw"));

    // After File/New the picture stays on show but nothing is written.
    ASSERT_TRUE(e.form->oeffneBild(bild(dir.path() + "/gross.png", 100, 100)));
    ASSERT_EQ(e.nachrichten(1), 1u);
    const QByteArray welt = lies(dir.path() + "/gross.pgw");
    e.form->FileNewItemClick();
    e.druecke("OSpeedButton");
    EXPECT_EQ(lies(dir.path() + "/gross.pgw"), welt);
    EXPECT_EQ(e.nachrichten(1), 1u);
}

TEST(GerfaForm, UnwritableWorldFileSendsNothing)
{
    loescheEinstellungen();
    QTemporaryDir dir;
    const QString pfad = bild(dir.path() + "/chart.jpg", 100, 100);
    QDir(dir.path()).mkdir("chart.jgw"); // a folder where the file would go: not a world file, cannot be written
    Editor e;
    ASSERT_TRUE(e.form->oeffneBild(pfad));
    EXPECT_EQ(e.form->Weltdatei, dir.path() + "/chart.jgw");
    EXPECT_TRUE(QFileInfo(dir.path() + "/chart.jgw").isDir());
    EXPECT_EQ(e.nachrichten(0), 0u);
    // The picture itself is never touched.
    EXPECT_EQ(QImage(pfad).size(), QSize(100, 100));
}

TEST(GerfaForm, FileNewPutsTheCornerOnWholeDegrees)
{
    loescheEinstellungen();
    Editor e;
    e.form->DiffScrollBar->setValue(0);
    EXPECT_EQ(e.form->DiffxLabel->text(), "60.000");
    e.setze(" 54:30.000 S", "012:45.000 W", " 55:00.000 S", "012:00.000 W");
    e.form->FileNewItemClick();
    EXPECT_EQ(e.form->DiffScrollBar->value(), gerfa::kStartStufe);
    EXPECT_EQ(e.form->DiffyLabel->text(), "00.100");
    const gerfa::KantenTexte t = e.texte();
    EXPECT_EQ(t.oben, " 53:00.000 S");   // -54.5 + 1 cut toward zero
    EXPECT_EQ(t.links, " 12:00.000 W");  // -12.75 cut toward zero
    EXPECT_EQ(t.unten, " 53:00.100 S");
    EXPECT_EQ(t.rechts, " 11:59.900 W");

    // At the pole the corner stays at 90 degrees, past the date line the
    // longitude stays where it is.
    e.setze(" 90:00.000 N", "199:30.000 E", " 89:00.000 N", "199:59.999 E");
    e.form->FileNewItemClick();
    EXPECT_EQ(e.texte().oben, " 90:00.000 N");
    EXPECT_EQ(e.texte().links, "199:00.000 E");
    EXPECT_EQ(e.texte().unten, " 89:59.900 N");
    EXPECT_EQ(e.texte().rechts, "199:00.100 E");
}

TEST(GerfaForm, PastingThePositionTextOfTheMainProgram)
{
    loescheEinstellungen();
    Editor e;
    QClipboard* cb = QApplication::clipboard();
    // The main program's degrees-and-minutes position text with its line end.
    cb->setText(QString::fromUtf8("Lat/Lon: 54°30.000'N / 012°30.000'E\r\n"));
    e.form->PasteLOItemClick();
    EXPECT_EQ(e.texte().oben, " 54:30.000 N");
    EXPECT_NEAR(parsekante(e.texte().links), 12.5, 1e-12);
    cb->setText(QString::fromUtf8("Lat/Lon: 33°52.500'S / 151°12.250'E"));
    e.form->PasteRUItemClick();
    EXPECT_EQ(e.texte().unten, " 33:52.500 S");
    EXPECT_EQ(e.texte().rechts, "151:12.250 E");

    // The text exactly as the main program's copy-position command makes it.
    cb->setText(platform::fromCp1252(makepositionzeile(-33.875, -70.5)));
    e.form->PasteLOItemClick();
    EXPECT_EQ(e.texte().oben, " 33:52.500 S");
    EXPECT_EQ(e.texte().links, " 70:30.000 W");

    const gerfa::KantenTexte vorher = e.texte();
    for (const char* anderes : {"UTM/zxy: 32U 0567890 6034567", "", "Lat/Lon", "irgendwas"}) {
        cb->setText(QString::fromUtf8(anderes));
        e.form->PasteLOItemClick();
        e.form->PasteRUItemClick();
        EXPECT_EQ(e.texte().oben, vorher.oben) << anderes;
        EXPECT_EQ(e.texte().rechts, vorher.rechts) << anderes;
    }
    // A short text that begins right changes the fields without harm.
    cb->setText("Lat/Lon: 5");
    e.form->PasteLOItemClick();
    EXPECT_EQ(e.nachrichten(0), 0u); // pasting writes nothing
}

TEST(GerfaForm, LeavingAnEdgeFieldWritesButSwitchingWindowsDoesNot)
{
    loescheEinstellungen();
    QTemporaryDir dir;
    Editor e;
    ASSERT_TRUE(e.form->oeffneBild(bild(dir.path() + "/chart.png", 600, 300)));
    ASSERT_EQ(e.nachrichten(1), 1u);
    const QString welt = dir.path() + "/chart.pgw";

    e.form->Lon2MaskEdit->setText(" 12:30.000 E");
    QFocusEvent fenster(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(e.form->Lon2MaskEdit, &fenster);
    QFocusEvent menue(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(e.form->Lon2MaskEdit, &menue);
    EXPECT_EQ(e.nachrichten(1), 1u);

    QFocusEvent weiter(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(e.form->Lon2MaskEdit, &weiter);
    EXPECT_EQ(e.nachrichten(2), 2u);
    gerfa::WeltWerte w;
    ASSERT_TRUE(gerfa::leseWeltdatei(welt, w));
    EXPECT_NEAR(w.C + 600 * w.A, 12.5, 1e-6);
}

TEST(GerfaForm, WithoutPelagorTheWorldFileIsStillWritten)
{
    loescheEinstellungen();
    QTemporaryDir dir;
    TGerfaForm f;
    f.InfoZiel = QStringLiteral("Info GerfaNiemand%1").arg(getpid());
    QStringList meldungen;
    f.meldung = [&](const QString& t) { meldungen << t; };
    QElapsedTimer uhr;
    uhr.start();
    ASSERT_TRUE(f.oeffneBild(bild(dir.path() + "/chart.bmp", 200, 100)));
    for (int i = 0; i < 5; ++i) f.knopf("KRSpeedButton")->click();
    EXPECT_LT(uhr.elapsed(), 2000); // nobody waits for a receiver that is not there
    EXPECT_TRUE(meldungen.isEmpty());
    gerfa::WeltWerte w;
    ASSERT_TRUE(gerfa::leseWeltdatei(dir.path() + "/chart.bpw", w));
    EXPECT_NEAR(w.C, 12.0 + 5.0 / 600.0, 1e-6);
}

TEST(GerfaForm, TheAboutBoxOpensNoMessageWindow)
{
    // PelagorGerfa's about box is the information dialog alone: it carries
    // the caption but nothing listens under it.
    TInfoBox box;
    EXPECT_EQ(box.windowTitle(), eigenerInfoFensterTitel());
    EXPECT_FALSE(infoFensterLaeuft(box.windowTitle()));
}

TEST(GerfaForm, TheAboutBoxNamesTheLicenceOfOpenStreetMapData)
{
    // OpenStreetMap data is under the Open Database License, not under the
    // Creative Commons licence of the old attribution.
    TInfoBox box;
    for (QLabel* l : {box.OSM1Label, box.OSM3Label}) {
        EXPECT_TRUE(l->text().contains("ODbL")) << l->text().toStdString();
        EXPECT_FALSE(l->text().contains("CC")) << l->text().toStdString();
    }
    EXPECT_TRUE(box.OSM1Label->toolTip().contains("Open Database License"));
    EXPECT_EQ(box.OSM3Label->property("adresse").toString(), "https://opendatacommons.org/licenses/odbl/");
}

TEST(GerfaForm, IncompleteEdgeTextLeavesTheWorldFileAsItWas)
{
    loescheEinstellungen();
    QTemporaryDir dir;
    Editor e;
    ASSERT_TRUE(e.form->oeffneBild(bild(dir.path() + "/chart.png", 600, 300)));
    ASSERT_EQ(e.nachrichten(1), 1u);
    const QString welt = dir.path() + "/chart.pgw";
    const QByteArray gut = lies(welt);
    QLineEdit* feld = e.form->Lon2MaskEdit;

    struct Fall { const char* text; const char* warum; };
    const Fall faelle[] = {
        {"", "emptied field"},
        {"  :  .     T", "only the letter typed"},
        {" 12:3 .000 E", "a digit missing"},
        {" 12:30.000 N", "a latitude letter in a longitude"},
        {" 12:75.000 E", "75 minutes"},
    };
    for (const Fall& f : faelle) {
        feld->setText(QString::fromLatin1(f.text));
        EXPECT_TRUE(feld->property("ungueltig").toBool()) << f.warum;
        QFocusEvent weiter(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(feld, &weiter);
        EXPECT_EQ(lies(welt), gut) << f.warum;
        // A move does not start from the broken field either.
        const gerfa::KantenTexte vorher = e.texte();
        e.druecke("RSpeedButton");
        EXPECT_EQ(e.texte().links, vorher.links) << f.warum;
        EXPECT_EQ(lies(welt), gut) << f.warum;
    }
    EXPECT_EQ(e.nachrichten(1), 1u); // nothing was sent either

    // Once the text is complete the mark goes and leaving the field writes.
    feld->setText(" 12:30.000 E");
    EXPECT_FALSE(feld->property("ungueltig").toBool());
    QFocusEvent weiter(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(feld, &weiter);
    EXPECT_EQ(e.nachrichten(2), 2u);
    gerfa::WeltWerte w;
    ASSERT_TRUE(gerfa::leseWeltdatei(welt, w));
    EXPECT_NEAR(w.C + 600 * w.A, 12.5, 1e-6);
}

TEST(GerfaForm, EdgesBeyondWhatTheFieldsHoldAreNotWritten)
{
    // A latitude beyond the pole would give a corner that neither program
    // reads: typed, it is marked and written nowhere, and no move starts
    // from it. A longitude past the date line is an edge like any other.
    loescheEinstellungen();
    QTemporaryDir dir;
    Editor e;
    ASSERT_TRUE(e.form->oeffneBild(bild(dir.path() + "/chart.png", 600, 300)));
    ASSERT_EQ(e.nachrichten(1), 1u);
    const QString welt = dir.path() + "/chart.pgw";
    const QByteArray gut = lies(welt);

    struct Fall {
        QLineEdit* TGerfaForm::*feld;
        const char* text;
    };
    const Fall faelle[] = {
        {&TGerfaForm::Lat1MaskEdit, " 95:00.000 N"},
        {&TGerfaForm::Lat1MaskEdit, " 90:00.100 N"},
        {&TGerfaForm::Lat2MaskEdit, " 91:00.000 S"},
    };
    for (const Fall& f : faelle) {
        QLineEdit* feld = e.form.get()->*f.feld;
        const QString vorher = feld->text();
        feld->setText(QString::fromLatin1(f.text));
        EXPECT_TRUE(feld->property("ungueltig").toBool()) << f.text;
        QFocusEvent weiter(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(feld, &weiter);
        EXPECT_EQ(lies(welt), gut) << f.text;
        EXPECT_TRUE(e.form->statusBar()->currentMessage().contains(QString::fromUtf8("außerhalb"))) << f.text;
        const gerfa::KantenTexte davor = e.texte();
        e.druecke("RSpeedButton");
        EXPECT_EQ(e.texte().links, davor.links) << f.text;
        EXPECT_EQ(lies(welt), gut) << f.text;
        feld->setText(vorher);
    }
    EXPECT_EQ(e.nachrichten(1), 1u);

    // Past the date line: written, and read back as typed.
    e.form->Lon1MaskEdit->setText("180:30.000 E");
    e.form->Lon2MaskEdit->setText("199:59.999 E");
    EXPECT_FALSE(e.form->Lon2MaskEdit->property("ungueltig").toBool());
    e.form->Lat1MaskEditExit();
    EXPECT_EQ(e.nachrichten(2), 2u);
    gerfa::WeltWerte w;
    ASSERT_TRUE(gerfa::leseWeltdatei(welt, w));
    EXPECT_NEAR(w.C, 180.5, 1e-6);
    EXPECT_NEAR(w.C + 600 * w.A, 199 + 59.999 / 60, 1e-6);
    // A move against the limit stays there and says so.
    e.druecke("RESpeedButton");
    EXPECT_EQ(e.texte().rechts, "199:59.999 E");
    EXPECT_TRUE(e.form->statusBar()->currentMessage().contains("Grenze"))
        << e.form->statusBar()->currentMessage().toStdString();
}

TEST(GerfaForm, MenuShortcutsWinOverTheEdgeField)
{
    loescheEinstellungen();
    Editor e;
    TGerfaForm& f = *e.form;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(warteBis([&] { return QApplication::activeWindow() == &f; }));
    f.Lat1MaskEdit->setFocus();
    ASSERT_TRUE(warteBis([&] { return f.Lat1MaskEdit->hasFocus(); }));
    QApplication::clipboard()->setText(QString::fromUtf8("Lat/Lon: 54°30.000'N / 012°30.000'E"));
    EXPECT_TRUE(qt_sendShortcutOverrideEvent(f.Lat1MaskEdit, 0, Qt::Key_E, Qt::ControlModifier, QString(), false, 1));
    EXPECT_EQ(e.texte().oben, " 54:30.000 N");
    EXPECT_EQ(e.texte().links, "012:30.000 E");
    QApplication::clipboard()->setText(QString::fromUtf8("Lat/Lon: 54°10.000'N / 012°50.000'E"));
    f.Lon2MaskEdit->setFocus();
    ASSERT_TRUE(warteBis([&] { return f.Lon2MaskEdit->hasFocus(); }));
    EXPECT_TRUE(qt_sendShortcutOverrideEvent(f.Lon2MaskEdit, 0, Qt::Key_W, Qt::ControlModifier, QString(), false, 1));
    EXPECT_EQ(e.texte().unten, " 54:10.000 N");
    EXPECT_EQ(e.texte().rechts, "012:50.000 E");
    // Keys that are no menu short-cut stay with the field.
    EXPECT_FALSE(qt_sendShortcutOverrideEvent(f.Lon2MaskEdit, 0, Qt::Key_A, Qt::ControlModifier, QString(), false, 1));
    f.hide();
}

TEST(GerfaForm, TenStartsLeaveTheWindowWhereItWas)
{
    loescheEinstellungen();
    {
        Einstellungen reg;
        reg.writeInteger("GerfaLeft", 200);
        reg.writeInteger("GerfaTop", 150);
        reg.sync();
    }
    for (int start = 0; start < 10; ++start) {
        Editor e;
        e.form->show();
        warteBis([&] { return e.form->isVisible(); });
        EXPECT_EQ(e.form->frameGeometry().topLeft(), QPoint(200, 150)) << "start " << start;
        e.form->close();
        Einstellungen reg;
        EXPECT_EQ(reg.readInteger("GerfaLeft", -1), 200) << "start " << start;
        EXPECT_EQ(reg.readInteger("GerfaTop", -1), 150) << "start " << start;
    }
    // A place above or left of every screen comes back with its title bar on one.
    {
        Einstellungen reg;
        reg.writeInteger("GerfaLeft", -5000);
        reg.writeInteger("GerfaTop", -80);
        reg.sync();
    }
    Editor e;
    const QRect schirm = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_GE(e.form->frameGeometry().top(), schirm.top());
    EXPECT_GT(e.form->frameGeometry().right(), schirm.left() + 40);
}

// An edge typed before another picture was opened belongs to no picture: the
// opened picture's world file is left as it was when the window closes.
TEST(GerfaForm, EdgeTypedBeforeAPictureIsOpenedIsNotWrittenAtClosing)
{
    loescheEinstellungen();
    QTemporaryDir dir;
    Editor e;
    TGerfaForm& f = *e.form;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(warteBis([&] { return QApplication::activeWindow() == &f; }));
    f.Lat1MaskEdit->setFocus();
    QTest::keyClick(f.Lat1MaskEdit, Qt::Key_Home);
    QTest::keyClicks(f.Lat1MaskEdit, "58");
    ASSERT_EQ(e.texte().oben, " 58:00.000 N");

    // More places than the editor writes: any rewrite shows.
    const QByteArray welt = "0.0010000001\r\n0.0\r\n0.0\r\n-0.0010000001\r\n12.00000001\r\n54.50000001\r\n";
    schreibe(dir.path() + "/chart.pgw", welt);
    ASSERT_TRUE(f.oeffneBild(bild(dir.path() + "/chart.png", 600, 300)));
    f.close();
    EXPECT_EQ(lies(dir.path() + "/chart.pgw"), welt);
    EXPECT_EQ(e.nachrichten(0), 0u);
}

// An edge typed or pasted and not yet written (its field not left) belongs
// to the picture it was given for: File/Open and File/New write it into that
// picture's world file before the picture changes, and a picture opened with
// a world file of its own keeps that file as it was, at closing too.
TEST(GerfaForm, PendingEdgeIsWrittenToItsOwnPictureBeforeThePictureChanges)
{
    enum class Wechsel { OeffnenMitWeltdatei, OeffnenOhneWeltdatei, Neu };
    struct Fall {
        const char* wie;
        bool eingefuegt; // pasted with Ctrl+E, else typed into the top field
        Wechsel wechsel;
    };
    const Fall faelle[] = {
        {"typed, then File/Open of a picture with its world file", false, Wechsel::OeffnenMitWeltdatei},
        {"typed, then File/Open of a picture without one", false, Wechsel::OeffnenOhneWeltdatei},
        {"typed, then File/New", false, Wechsel::Neu},
        {"pasted, then File/Open of a picture with its world file", true, Wechsel::OeffnenMitWeltdatei},
        {"pasted, then File/Open of a picture without one", true, Wechsel::OeffnenOhneWeltdatei},
        {"pasted, then File/New", true, Wechsel::Neu},
    };
    // More places than the editor writes: any rewrite shows.
    const QByteArray zweiWelt = "0.0010000001\r\n0.0\r\n0.0\r\n-0.0010000001\r\n8.00000001\r\n44.50000001\r\n";
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.wie);
        loescheEinstellungen();
        QTemporaryDir dir;
        const QString chartWelt = dir.path() + "/chart.pgw";
        const QString zwei = bild(dir.path() + "/zwei.png", 600, 300);
        const QString zweiWeltPfad = dir.path() + "/zwei.pgw";
        if (fall.wechsel == Wechsel::OeffnenMitWeltdatei) schreibe(zweiWeltPfad, zweiWelt);
        Editor e;
        TGerfaForm& f = *e.form;
        f.show();
        f.activateWindow();
        ASSERT_TRUE(warteBis([&] { return QApplication::activeWindow() == &f; }));
        ASSERT_TRUE(f.oeffneBild(bild(dir.path() + "/chart.png", 600, 300)));
        ASSERT_EQ(e.nachrichten(1), 1u);

        f.Lat1MaskEdit->setFocus();
        if (fall.eingefuegt) {
            QApplication::clipboard()->setText(QString::fromUtf8("Lat/Lon: 49°15.000'N /  09°25.000'E"));
            f.PasteLOItemClick();
        } else {
            QTest::keyClick(f.Lat1MaskEdit, Qt::Key_Home);
            QTest::keyClicks(f.Lat1MaskEdit, "49");
        }
        const double oben = fall.eingefuegt ? 49.25 : 49.0;
        ASSERT_NEAR(parsekante(e.texte().oben), oben, 1e-9);
        ASSERT_EQ(e.nachrichten(1), 1u); // not written yet

        if (fall.wechsel == Wechsel::Neu) {
            f.FileNewItemClick();
        } else {
            // File/Open with its dialog, the other picture chosen there.
            QTimer::singleShot(0, [&] {
                if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                    d->selectFile(zwei);
                    static_cast<QDialog*>(d)->accept();
                }
            });
            f.FileOpenItemClick();
            ASSERT_EQ(f.BildGroupBox->title(), "zwei.png");
        }
        gerfa::WeltWerte w;
        ASSERT_TRUE(gerfa::leseWeltdatei(chartWelt, w));
        EXPECT_NEAR(w.F, oben, 1e-6);
        if (fall.eingefuegt) {
            EXPECT_NEAR(w.C, 9 + 25.0 / 60, 1e-6);
        }
        if (fall.wechsel == Wechsel::OeffnenMitWeltdatei) {
            EXPECT_EQ(lies(zweiWeltPfad), zweiWelt);
            EXPECT_NEAR(parsekante(e.texte().oben), 44.5, 1e-6); // the frame of its world file
        }
        if (fall.wechsel == Wechsel::OeffnenOhneWeltdatei) {
            // Made from the frame shown, which the new picture takes over.
            ASSERT_TRUE(gerfa::leseWeltdatei(zweiWeltPfad, w));
            EXPECT_NEAR(w.F, oben, 1e-6);
        }
        const QByteArray chartDanach = lies(chartWelt), zweiDanach = lies(zweiWeltPfad);
        f.close();
        EXPECT_EQ(lies(chartWelt), chartDanach);
        EXPECT_EQ(lies(zweiWeltPfad), zweiDanach);
        EXPECT_TRUE(e.meldungen.isEmpty()) << e.meldungen.join('\n').toStdString();
    }
}
