// Point layers: symbols at the projected pixel, scale and edge limits,
// registry lines and hover texts, and the click routines.
#include "ebenentest.h"

#include "editors/anmeldung.h"
#include "editors/bildform.h"
#include "editors/punkteform.h"
#include "mapview/dienste.h"
#include "mapview/ebene_gemeinsam.h"
#include "project/ebene_punkte.h"

#include "platform/sicheroeffnen.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTextEdit>

using namespace ebenentest;
using platform::clBlack;
using platform::clBlue;
using platform::clWhite;

namespace {

// Fixture that records open and play requests instead of carrying them out, so click routines can
// be checked by what they asked for.
class Punkte : public Karte640 {
protected:
    // Every path or link passed to the opener, in call order.
    std::vector<QString> geoeffnet;
    // Each played file with the time it was started at.
    std::vector<std::pair<QString, double>> gespielt;
    std::function<bool(const QString&)> oeffneAlt;
    std::function<void(const QString&, double)> spieleAlt;
    // Copy of all services taken when the fixture is built; TearDown puts back the two members and
    // then this whole copy.
    TDienste gesichert = Dienste;

    void SetUp() override
    {
        Karte640::SetUp();
        // The editors offer the picture window and the edited waypoint.
        editors::anmelden();
        // The original opener is kept so DefaultOpenerRefusesScripts can put it back within its
        // test.
        oeffneAlt = Dienste.oeffne;
        spieleAlt = Dienste.playvideofile;
        // The opener records the target and reports success.
        Dienste.oeffne = [this](const QString& z) {
            geoeffnet.push_back(z);
            return true;
        };
        Dienste.playvideofile = [this](const QString& d, double t) { gespielt.emplace_back(d, t); };
        // The picture window is shared across tests and hidden at the start of each one.
        if (!BildForm)
            BildForm = new TBildForm;
        BildForm->hide();
    }
    void TearDown() override
    {
        Dienste.oeffne = oeffneAlt;
        Dienste.playvideofile = spieleAlt;
        Dienste = gesichert;
        Karte640::TearDown();
    }
    // Writes a file into the data folder and returns its full path; the default content is the
    // single byte "x".
    QString datei(const QString& name, const QByteArray& inhalt = "x")
    {
        const QString p = platform::ordner().Datenordner + name;
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
        return p;
    }
};

} // namespace

// The symbol's reference pixel (pin tip, lens centre, camera body) lands on
// the projected position in both projections, and the object is registered there.
TEST_F(Punkte, SymbolsSitOnTheProjectedPixel)
{
    // One case per symbol layer: its working file, its drawing routine, the letter its registry
    // line starts with, and an offset to a pixel the symbol leaves blank.
    struct Fall {
        const char* datei;
        void (*maler)(platform::Canvas&);
        char buchstabe;
        QPoint leer; // a transparent pixel of the symbol, relative to the object's pixel
    } faelle[] = {
        {project::PoiDat, zeichnepoi, 'P', {0, 2}},
        {project::InfoDat, zeichneinfo, 'I', {-5, 2}},
        {project::FotoDat, zeichnefoto, 'F', {-11, -11}},
        {project::VideoDat, zeichnevideopunkte, 'V', {-11, -9}},
    };
    for (int projektion : {0, 1}) {
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(f.datei) + " projection " + std::to_string(projektion));
            ansicht(54.0, 12.0, 20, projektion);
            bild.fill(Qt::white);
            // The registry and all four working files are cleared for each case, so only this
            // case's single object is drawn and registered.
            Objektregister.leeren();
            QFile::remove(project::arbeitsdatei(project::PoiDat));
            QFile::remove(project::arbeitsdatei(project::InfoDat));
            QFile::remove(project::arbeitsdatei(project::FotoDat));
            QFile::remove(project::arbeitsdatei(project::VideoDat));
            schreibeObjekte(f.datei, {objekt(54.01, 12.02, "Hafen", "Steg 3")});
            f.maler(*c);
            const QPoint p = pixel(54.01, 12.02);
            // The object has to lie well inside the 640 by 480 image for the symbol and cell
            // checks below.
            ASSERT_TRUE(p.x() > 20 && p.x() < 620 && p.y() > 30 && p.y() < 460) << p.x() << "," << p.y();
            EXPECT_EQ(farbe(p), clBlack);
            EXPECT_EQ(farbe(p + f.leer), clWhite);
            // Entry 0 is the registry's leading entry, so the one object drawn sits at index 1.
            ASSERT_EQ(Objektregister.PositListBox.size(), 2);
            EXPECT_EQ(Objektregister.PositListBox[1][0], QChar(f.buchstabe));
            EXPECT_EQ(Objektregister.HintListBox[1], "Hafen-Steg 3");
            // The object's cell reaches 5 pixels right and 5 up from its pixel, but not 6 pixels
            // to the right.
            EXPECT_EQ(Objektregister.zelle(p.x() + 5, p.y() - 5), 1);
            EXPECT_EQ(Objektregister.zelle(p.x() + 6, p.y()), 0);
        }
    }
    // The pin's head lies above the tip.
    ansicht(54.0, 12.0, 20, 0);
    bild.fill(Qt::white);
    schreibeObjekte(project::PoiDat, {objekt(54.0, 12.0, "A")});
    zeichnepoi(*c);
    const QPoint p = pixel(54.0, 12.0);
    // Black 3 pixels right of and 13 above the tip.
    EXPECT_EQ(farbe(p.x() + 3, p.y() - 13), clBlack);
}

TEST_F(Punkte, ScaleLimitAndEdgeBand)
{
    ansicht(54.0, 12.0, 20, 0); // 1:100,000
    int32_t x, y;
    double latRand, lonRand, latInnen, lonInnen;
    // The pixel columns 5 and 6 are turned back into positions, so the two edge objects land
    // exactly on them.
    pixeltogeo(5, 240, latRand, lonRand);
    pixeltogeo(6, 240, latInnen, lonInnen);
    // The last value is compared with the view's scale denominator: 100000 against 1:100,000 is
    // drawn, 99999 is not.
    schreibeObjekte(project::PoiDat, {
                                         objekt(54.0, 12.0, "gleich", {}, {}, 100000),  // = Masstabnenner: drawn
                                         objekt(54.0, 12.01, "kleiner", {}, {}, 99999), // below: not drawn
                                         objekt(latRand, lonRand, "Rand"),             // x = 5: left out
                                         objekt(latInnen, lonInnen, "innen"),          // x = 6: drawn
                                     });
    zeichnepoi(*c);
    // mid(1) drops the leading entry, leaving only the objects drawn.
    QStringList hinweise = Objektregister.HintListBox.mid(1);
    EXPECT_EQ(hinweise, (QStringList{"gleich", "innen"}));
    geotopixel(54.0, 12.01, x, y);
    EXPECT_EQ(farbe(x, y), clWhite);
    // One step out (1:150,000) the first one disappears too; zooming in keeps it.
    Objektregister.leeren();
    // At 1:150,000 the value 100000 is below the denominator, so "gleich" is left out; at step 30
    // it is drawn again.
    ansicht(54.0, 12.0, 19, 0);
    zeichnepoi(*c);
    EXPECT_FALSE(Objektregister.HintListBox.contains("gleich"));
    Objektregister.leeren();
    ansicht(54.0, 12.0, 30, 0);
    zeichnepoi(*c);
    EXPECT_TRUE(Objektregister.HintListBox.contains("gleich"));
}

TEST_F(Punkte, StackedPointsChainAndExportRegistersNothing)
{
    schreibeObjekte(project::PoiDat, {objekt(54.0, 12.0, "unten"), objekt(54.0, 12.0, "oben")});
    zeichnepoi(*c);
    // Both records at the same spot are registered, each with its own record number in its line.
    ASSERT_EQ(Objektregister.PositListBox.size(), 3);
    EXPECT_EQ(Objektregister.PositListBox[1], "P       0     0");
    EXPECT_EQ(Objektregister.PositListBox[2], "P       1     1");
    // Photos carry their record in columns 16-21.
    schreibeObjekte(project::FotoDat, {objekt(54.0, 12.0, "a"), objekt(54.001, 12.0, "b")});
    zeichnefoto(*c);
    // The registry is not cleared, so the two photos follow the three earlier entries at 3 and 4.
    EXPECT_EQ(Objektregister.PositListBox[4], "F       0     0     1");

    Objektregister.leeren();
    bild.fill(Qt::white);
    // In export mode 2 the video symbol is still drawn, but nothing is registered and the video
    // symbol count stays 0.
    Karte.Exportmodus = 2;
    Maus.Videosymbolzahl = 0;
    schreibeObjekte(project::VideoDat, {objekt(54.0, 12.0, "v")});
    zeichnevideopunkte(*c);
    EXPECT_EQ(farbe(pixel(54.0, 12.0)), clBlack);
    EXPECT_EQ(Objektregister.PositListBox.size(), 1);
    EXPECT_EQ(Maus.Videosymbolzahl, 0);
    Karte.Exportmodus = 0;
    // Back in mode 0 the same symbol is counted and its x is listed.
    zeichnevideopunkte(*c);
    EXPECT_EQ(Maus.Videosymbolzahl, 1);
    EXPECT_EQ(Maus.Videosymbolliste[0][0], pixel(54.0, 12.0).x());
}

TEST_F(Punkte, HoverTextsAndLabels)
{
    const QString jpg = datei("bild.JPG");
    const QString png = datei("bild.png");
    // POI texts may hold UTF-8 sequences; "ä" as two bytes.
    schreibeObjekte(project::PoiDat, {objekt(54.0, 12.0, "M\xFC" "hle", "Gr\xC3\xA4" "ben", QFile::encodeName(jpg)),
                                      objekt(54.002, 12.0, "ohne Text"),
                                      objekt(54.004, 12.0, "Bild", {}, QFile::encodeName(png)),
                                      objekt(54.006, 12.0, "fehlt", {}, "C:\\Bilder\\weg.jpg")});
    // Only the first record gets the " > path" suffix: the PNG and the missing file leave the name
    // alone. The byte FC is read as a single character and the two-byte sequence as UTF-8.
    zeichnepoi(*c);
    EXPECT_EQ(Objektregister.HintListBox.mid(1),
              (QStringList{QString::fromUtf8("Mühle-Gräben > ") + jpg, "ohne Text", "Bild", "fehlt"}));

    // Labels: the name right of the symbol.
    bild.fill(Qt::white);
    // Switches on the name labels.
    Ebenen.Beschriftung1 = 1;
    schreibeObjekte(project::PoiDat, {objekt(54.0, 12.0, "WWWW")});
    zeichnepoi(*c);
    const QPoint p = pixel(54.0, 12.0);
    // Counts black pixels near a point 20 right of and 6 above the object, where the name is
    // written.
    EXPECT_GT(zaehle(QPoint(p.x() + 20, p.y() - 6), 8, clBlack), 10);
}

TEST_F(Punkte, ClickShowsTheObjectAndItsPixel)
{
    schreibeObjekte(project::PoiDat, {objekt(54.0, 12.0, "erster"), objekt(54.01, 12.02, "Kirche", "Gr\xC3\xA4" "ber")});
    // Preset values that are not the object's pixel, so the check shows they are overwritten.
    int32_t x = 1, y = 2;
    // Index 1 is the second record, "Kirche".
    zeigepoi(1, x, y);
    EXPECT_EQ(QPoint(x, y), pixel(54.01, 12.02));
    EXPECT_TRUE(BildForm->isVisible());
    EXPECT_EQ(BildForm->windowTitle(), "PoI");
    EXPECT_EQ(BildForm->RichEdit->toPlainText(), QString::fromUtf8("Kirche\nGräber"));
    BildForm->hide();

    // Records that cannot be read do nothing: beyond the end, negative, a torn file, no file.
    struct Fall { const char* datei; QByteArray inhalt; int32_t index; } faelle[] = {
        {project::PoiDat, {}, 2},
        {project::PoiDat, {}, -1},
        {project::InfoDat, QByteArray(300, 'x'), 0},
        {project::FotoDat, QByteArray(), 0},
    };
    for (const Fall& f : faelle) {
        // A null content writes no file: the POI cases use the two-record file from above, once
        // past its end and once with a negative index; the info file is 300 bytes of 'x'.
        if (!f.inhalt.isNull())
            schreibeDatei(f.datei, f.inhalt);
        // Reset before each call so an unchanged pair shows nothing was returned.
        x = 7;
        y = 8;
        if (QString(f.datei) == project::PoiDat) zeigepoi(f.index, x, y);
        else if (QString(f.datei) == project::InfoDat) zeigeinfo(f.index, x, y);
        else zeigefoto(f.index, x, y);
        EXPECT_EQ(QPoint(x, y), QPoint(7, 8)) << f.datei << " " << f.index;
        EXPECT_FALSE(BildForm->isVisible());
    }
    // No case handed anything to the opener.
    EXPECT_TRUE(geoeffnet.empty());
}

TEST_F(Punkte, PictureWindowChoosesByFile)
{
    const QString txt = datei("notiz.txt", "Zeile 1\nZeile 2");
    const QString jpg = platform::ordner().Datenordner + "bild.jpg";
    // A real 8 by 6 JPEG, so the picture actually loads.
    QImage(8, 6, QImage::Format_RGB32).save(jpg, "JPG");
    const QString pdf = datei("plan.pdf");
    // A missing file with a text of the same name beside it is shown by its own kind.
    datei("weg.txt", "Ersatz");

    // A time of 0 shows the placeholder date.
    BildForm->zeichnetextbild(txt, "n", "t", "Info", 54, 12, 0);
    EXPECT_TRUE(BildForm->RichEdit->isVisibleTo(BildForm));
    EXPECT_EQ(BildForm->RichEdit->toPlainText(), "Zeile 1\nZeile 2");
    EXPECT_EQ(BildForm->DatumxLabel->text(), "--.--.---- --:--:--");

    // 45000.5 is shown as noon on 15.03.2023, so the half day becomes 12:00:00.
    BildForm->zeichnetextbild(jpg, "n", "t", "Foto", 54, 12, 45000.5);
    EXPECT_FALSE(BildForm->Bild.isNull());
    EXPECT_EQ(BildForm->DatumxLabel->text(), "15.03.2023 12:00:00");

    // weg.jpg does not exist but weg.txt does: the window opens without its scroll box, names the
    // file, and nothing goes to the opener.
    BildForm->zeichnetextbild(platform::ordner().Datenordner + "weg.jpg", "n", "t", "PoI", 54, 12, 0);
    EXPECT_TRUE(BildForm->isVisible());
    EXPECT_FALSE(BildForm->ScrollBox->isVisibleTo(BildForm));
    EXPECT_EQ(BildForm->TextLabel->text(), "weg.jpg");
    EXPECT_TRUE(geoeffnet.empty());

    // Other files and web links go to the safe opener only; a missing local file is not opened.
    BildForm->zeichnetextbild(pdf, "n", "t", "PoI", 54, 12, 0);
    // The PDF and the web link leave the picture window hidden.
    BildForm->zeichnetextbild("http://example.org/x", "n", "t", "PoI", 54, 12, 0);
    EXPECT_FALSE(BildForm->isVisible());
    // A missing local file never reaches the opener.
    BildForm->zeichnetextbild("/nirgends/datei.doc", "n", "t", "PoI", 54, 12, 0);
    EXPECT_EQ(geoeffnet, (std::vector<QString>{pdf, "http://example.org/x"}));
    // Closes any error window named BildFehler that the missing file may have raised, so it does
    // not stay open for later tests.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "BildFehler")
            w->close();
}

TEST_F(Punkte, VideoClickPlaysOpensOrFollowsLinks)
{
    const QString mit = datei("fahrt.avi");
    // Only the record with Art -1 is played, starting at its own time; the second record names the
    // same file but is opened instead.
    TObjektSatz gespieltesVideo = objekt(54.0, 12.0, "mit Track", {}, QFile::encodeName(mit));
    gespieltesVideo.Art = -1;
    gespieltesVideo.Zeit = 45000.25;
    schreibeObjekte(project::VideoDat, {gespieltesVideo, objekt(54.0, 12.01, "Dokument", {}, QFile::encodeName(mit)),
                                        objekt(54.0, 12.02, "Netz", {}, "https://example.org/v.mp4"),
                                        objekt(54.0, 12.03, "fehlt", {}, "/weg/video.avi")});
    int32_t x = 0, y = 0;
    // All four records are clicked in turn, so x and y end on the last one.
    for (int32_t i = 0; i < 4; ++i)
        zeigevideo(i, x, y);
    EXPECT_EQ(QPoint(x, y), pixel(54.0, 12.03));
    ASSERT_EQ(gespielt.size(), 1u);
    EXPECT_EQ(gespielt[0].first, mit);
    EXPECT_DOUBLE_EQ(gespielt[0].second, 45000.25);
    // The document and the web link are opened; the missing video is neither played nor opened.
    EXPECT_EQ(geoeffnet, (std::vector<QString>{mit, "https://example.org/v.mp4"}));
}

// The default opener is the safe one: a script named by a record is refused.
TEST_F(Punkte, DefaultOpenerRefusesScripts)
{
    // Puts back the opener saved in SetUp for this test.
    Dienste.oeffne = oeffneAlt;
    const QString skript = datei("los.sh", "#!/bin/sh\n");
    // pruefeOeffnen rules against the shell script.
    EXPECT_EQ(platform::pruefeOeffnen(skript), platform::OeffnenUrteil::Abgelehnt);
}

TEST_F(Punkte, EditedWaypointFromTheEditorControls)
{
    // The editor lives on the stack, so every control made for it below is deleted with it.
    TPunkteForm form;
    // The editor's own controls when it has them, else stand-ins of the same names.
    auto steuer = [&form]<class T>(T*, const char* objName) {
        T* w = form.findChild<T*>(objName);
        if (!w) {
            w = new T(&form);
            w->setObjectName(objName);
        }
        return w;
    };
    // The null pointer only chooses the control's type.
    auto* typ = steuer(static_cast<QComboBox*>(nullptr), "TypComboBox");
    // Makes sure indexes 0 to 3 exist for the loop below.
    if (typ->count() < 4) {
        typ->clear();
        typ->addItems({"POI", "Foto", "Video", "Info"});
    }
    auto* pos = steuer(static_cast<QLineEdit*>(nullptr), "GeoposEdit");
    steuer(static_cast<QLineEdit*>(nullptr), "NameEdit");
    steuer(static_cast<QLineEdit*>(nullptr), "DescEdit");
    // The global editor pointer is kept and put back at the end.
    auto* alt = PunkteForm;
    PunkteForm = &form;

    // 54 01.000 N 12 01.000 E is 54°1' north and 12°1' east, the 54 + 1/60 and 12 + 1/60 checked
    // below.
    pos->setText("54 01.000 N 12 01.000 E");
    zeichneeditpunkt(*c); // hidden window: nothing
    EXPECT_EQ(nichtWeiss(), 0);
    form.show();
    pos->setText("54 01.000 N 12 01.000 E"); // the editor may fill its fields when shown
    // Each of the four types draws the edited point in blue at the same pixel.
    for (int art : {0, 1, 2, 3}) {
        bild.fill(Qt::white);
        typ->setCurrentIndex(art);
        zeichneeditpunkt(*c);
        EXPECT_EQ(farbe(pixel(54 + 1 / 60.0, 12 + 1 / 60.0)), clBlue) << art;
    }
    // The edited point is drawn only, so the registry keeps just its leading entry.
    EXPECT_EQ(Objektregister.PositListBox.size(), 1); // never registered
    PunkteForm = alt;
}
