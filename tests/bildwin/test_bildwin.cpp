// The picture and text window: each kind of file takes its own way, missing
// files and programs are never run, zoom limits and steps, stepping through
// the folder, and copying the content.
#include "editors/bildform.h"
#include "mapview/dienste.h"
#include "mapview/ebene_gemeinsam.h"
#include "platform/sicheroeffnen.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using editors::bild::passzoom;
using editors::bild::pruefezoom;

class BildWin : public ::testing::Test {
protected:
    QTemporaryDir ordner;
    std::vector<QString> geoeffnet;
    std::function<bool(const QString&)> oeffneAlt;

    void SetUp() override
    {
        ASSERT_TRUE(ordner.isValid());
        oeffneAlt = Dienste.oeffne;
        // Records what would be opened and whether the safe-opening rule lets it through.
        Dienste.oeffne = [this](const QString& z) {
            geoeffnet.push_back(z);
            return platform::pruefeOeffnen(z) != platform::OeffnenUrteil::Abgelehnt;
        };
        if (!BildForm)
            BildForm = new TBildForm;
        BildForm->hide();
        BildForm->resize(784, 431);
    }
    void TearDown() override
    {
        Dienste.oeffne = oeffneAlt;
        BildForm->hide();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "BildFehler")
                w->close();
    }
    QString datei(const QString& name, const QByteArray& inhalt = "x")
    {
        const QString p = ordner.path() + "/" + name;
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
        return p;
    }
    QString png(const QString& name, int w, int h)
    {
        const QString p = ordner.path() + "/" + name;
        QImage b(w, h, QImage::Format_RGB32);
        b.fill(Qt::darkCyan);
        EXPECT_TRUE(b.save(p, "PNG"));
        return p;
    }
    static bool fehlerGezeigt()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "BildFehler" && w->isVisible())
                return static_cast<QMessageBox*>(w)->text() == "Error";
        return false;
    }
    void zeige(const QString& d, const QString& titel = "Foto", double zeit = 0)
    {
        BildForm->zeichnetextbild(d, "Name", "Notiz", titel, 54.5, 10.25, zeit);
    }
};

TEST(BildZoom, LimitsAndSnaps)
{
    struct Fall { double zoom, optimal, erwartet; } faelle[] = {
        {9.0, 1, 8},        {0.0004, 0.0001, 0.001}, {0.3, 0.4, 0.4},  {1.95, 1, 2},     {2.2, 1, 2.2},
        {0.93, 0.001, 1},   {1.1, 0.001, 1.1},       {0.5, 0.01, 0.5}, {0.46, 0.01, 0.5}, {0.133, 0.001, 0.133},
        {1.3333, 1.3333, 1.3333}, {1.0, 1.3333, 1.3333}, // the fit wins over Real
    };
    for (const Fall& f : faelle)
        EXPECT_DOUBLE_EQ(pruefezoom(f.zoom, f.optimal), f.erwartet) << f.zoom << " / " << f.optimal;
}

TEST(BildZoom, FitTakesTheNarrowerSide)
{
    EXPECT_NEAR(passzoom(4000, 3000, 800, 400), 400.0 / 3000, 1e-12); // 1.33 is not above 2: by height
    EXPECT_NEAR(passzoom(4000, 1000, 800, 400), 800.0 / 4000, 1e-12); // 4 is above 2: by width
    EXPECT_NEAR(passzoom(400, 300, 800, 400), 400.0 / 300, 1e-12);
}

TEST(BildRtf, PlainTextOfTornOrOddFiles)
{
    using editors::bild::rtfText;
    struct Fall { QByteArray rtf; QString text; } faelle[] = {
        {"{\\rtf1 a\\'e4b}", QString::fromUtf8("aäb")},
        {"{\\rtf1 {\\*\\generator x;}Text\\tab T}", "Text\tT"},
        {"{\\rtf1 x\\", "x\\"},               // ends in a backslash
        {"{\\rtf1 x\\'", "x"},                  // ends inside a hex escape
        {"{\\rtf1 x\\'4", "x"},
        {"}}}{\\rtf1 \\{y\\}", "{y}"},       // unbalanced braces
        {"", ""},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(rtfText(f.rtf), f.text) << f.rtf.toStdString();
}

TEST_F(BildWin, EachKindOfFileTakesItsWay)
{
    const QString bild = png("hafen.png", 64, 48);
    const QString text = datei("notiz.txt", "Zeile 1\nZeile \xC3\xA4");
    const QString rtf = datei("brief.rtf",
                              "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
                              "\\f0 Hallo \\b Welt\\b0\\par M\\'f6we\\par}");

    // A picture: the picture view with the file's name and path, the time as text.
    zeige(bild, "Foto", 45000.5);
    EXPECT_TRUE(BildForm->isVisible());
    EXPECT_EQ(BildForm->windowTitle(), "Foto");
    EXPECT_TRUE(BildForm->ScrollBox->isVisible());
    EXPECT_FALSE(BildForm->RichEdit->isVisible());
    EXPECT_EQ(BildForm->Bild.size(), QSize(64, 48));
    EXPECT_EQ(BildForm->TextLabel->text(), "hafen.png");
    EXPECT_EQ(BildForm->FilenameLabel->text(), bild);
    EXPECT_EQ(BildForm->DatumxLabel->text(), "15.03.2023 12:00:00");
    EXPECT_FALSE(BildForm->LaLoLabel->text().isEmpty());
    EXPECT_TRUE(BildForm->RealBitBtn->isVisible());

    // A text file: the text view, no zoom buttons, the text unchanged.
    zeige(text, "Info");
    EXPECT_TRUE(BildForm->RichEdit->isVisible());
    EXPECT_FALSE(BildForm->ScrollBox->isVisible());
    EXPECT_FALSE(BildForm->RealBitBtn->isVisible());
    EXPECT_FALSE(BildForm->OptimalBitBtn->isVisible());
    EXPECT_EQ(BildForm->RichEdit->toPlainText(), QString::fromUtf8("Zeile 1\nZeile ä"));
    EXPECT_EQ(BildForm->DatumxLabel->text(), "--.--.---- --:--:--");
    EXPECT_EQ(BildForm->RichEdit->lineWrapMode(), QTextEdit::NoWrap);
    // The zoom commands leave the text view alone: no overview over the text.
    BildForm->ZoominItemClick();
    EXPECT_FALSE(BildForm->ZoomPanel->isVisible());
    EXPECT_DOUBLE_EQ(BildForm->Zoom, 1);

    // RTF: its text without the control words and tables, wrapped.
    zeige(rtf, "Info");
    EXPECT_EQ(BildForm->RichEdit->toPlainText(), QString::fromUtf8("Hallo Welt\nMöwe\n"));
    EXPECT_EQ(BildForm->RichEdit->lineWrapMode(), QTextEdit::WidgetWidth);

    // No file: name and note as two lines, no stepping.
    BildForm->zeichnetextbild("", "Kirche", "Turm 40 m", "PoI", 54, 12, 0);
    EXPECT_TRUE(BildForm->RichEdit->isVisible());
    EXPECT_EQ(BildForm->RichEdit->toPlainText(), "Kirche\nTurm 40 m");
    EXPECT_TRUE(BildForm->TextLabel->text().isEmpty());
    EXPECT_FALSE(BildForm->VorBitBtn->isEnabled());
    EXPECT_FALSE(BildForm->ZurueckBitBtn->isEnabled());
    EXPECT_TRUE(geoeffnet.empty());
}

TEST_F(BildWin, MissingFilesLinksAndOtherFiles)
{
    // A missing file: the window is hidden and "Error" is shown; nothing is opened.
    zeige(png("da.png", 8, 8));
    zeige(ordner.path() + "/weg.png");
    EXPECT_FALSE(BildForm->isVisible());
    EXPECT_TRUE(fehlerGezeigt());
    EXPECT_TRUE(geoeffnet.empty());

    // A missing picture with a text of the same name beside it stays a picture:
    // an empty picture area with the file's name.
    datei("ohne.txt", "Ersatz");
    zeige(ordner.path() + "/ohne.jpg");
    EXPECT_TRUE(BildForm->isVisible());
    EXPECT_FALSE(BildForm->ScrollBox->isVisible());
    EXPECT_EQ(BildForm->TextLabel->text(), "ohne.jpg");
    EXPECT_TRUE(BildForm->FilenameLabel->text().isEmpty());

    // A web address goes to the opener (hidden window, no message).
    TearDown();
    SetUp();
    zeige("HTTPS://example.org/info");
    EXPECT_FALSE(BildForm->isVisible());
    EXPECT_FALSE(fehlerGezeigt());
    ASSERT_EQ(geoeffnet, std::vector<QString>{"HTTPS://example.org/info"});

    // Other existing files: a document goes to the opener, which lets it through;
    // a program or a script goes there too and is refused by the rule. The window
    // is neither shown nor hidden by them.
    geoeffnet.clear();
    const QString pdf = datei("plan.pdf", "%PDF-1.4\n1 0 obj\n<<>>\nendobj\n");
    const QString skript = datei("lauf.sh", "#!/bin/sh\necho x\n");
    const QString programm = datei("werkzeug", "\x7f" "ELF");
    QFile::setPermissions(programm, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString starter = datei("start.desktop", "[Desktop Entry]\nExec=rm -rf x\n");
    int geoeffnetZahl = 0;
    Dienste.oeffne = [&](const QString& z) {
        geoeffnet.push_back(z);
        const bool erlaubt = platform::pruefeOeffnen(z) != platform::OeffnenUrteil::Abgelehnt;
        geoeffnetZahl += erlaubt;
        return erlaubt;
    };
    BildForm->show();
    for (const QString& d : {pdf, skript, programm, starter})
        zeige(d);
    EXPECT_TRUE(BildForm->isVisible());
    EXPECT_EQ(geoeffnet, (std::vector<QString>{pdf, skript, programm, starter}));
    EXPECT_EQ(geoeffnetZahl, 1); // only the document
}

TEST_F(BildWin, FitOverviewAndZoomSteps)
{
    const QString gross = png("gross.png", 4000, 3000);
    zeige(gross);
    const QSize client = BildForm->ScrollBox->maximumViewportSize();
    const double fit = pruefezoom(passzoom(4000, 3000, client.width(), client.height()), 0.001);
    EXPECT_DOUBLE_EQ(BildForm->Optimal, fit);
    EXPECT_DOUBLE_EQ(BildForm->Zoom, fit);
    EXPECT_EQ(BildForm->UebersichtBreite, 59); // 44 x 4000 / 3000
    EXPECT_FALSE(BildForm->ZoomPanel->isVisible());
    EXPECT_FALSE(BildForm->ZoomoutBitBtn->isEnabled());
    EXPECT_FALSE(BildForm->OptimalBitBtn->isEnabled());
    EXPECT_TRUE(BildForm->RealBitBtn->isEnabled());
    EXPECT_EQ(BildForm->Image->size(), QSize(int(std::nearbyint(4000 * fit)), int(std::nearbyint(3000 * fit))));

    // Zoom in: by the square root of two; the overview appears with a frame of the visible part.
    BildForm->ZoominItemClick();
    EXPECT_NEAR(BildForm->Zoom, pruefezoom(fit * 1.4142135, fit), 1e-9);
    EXPECT_TRUE(BildForm->ZoomPanel->isVisible());
    EXPECT_TRUE(BildForm->ZoomoutBitBtn->isEnabled());
    EXPECT_LE(BildForm->ZoomShape->width(), BildForm->UebersichtBreite);
    EXPECT_LT(BildForm->ZoomShape->height(), 44);
    // Centred: the frame sits in the middle of the overview.
    const QRect r = BildForm->ZoomShape->geometry();
    EXPECT_NEAR(r.center().x(), 59 / 2.0, 2.5);
    EXPECT_NEAR(r.center().y(), 44 / 2.0, 2.5);

    // The wheel over the picture zooms by the fourth root of two instead of scrolling.
    const double vorRad = BildForm->Zoom;
    QWidget* sicht = BildForm->ScrollBox->viewport();
    QWheelEvent rad(QPointF(10, 10), sicht->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(sicht, &rad);
    EXPECT_NEAR(BildForm->Zoom, pruefezoom(vorRad * 1.189207, fit), 1e-9);
    QWheelEvent zurueck(QPointF(10, 10), sicht->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(sicht, &zurueck);
    EXPECT_NEAR(BildForm->Zoom, vorRad, 1e-6);

    // A click on the overview's top left corner moves the view there.
    BildForm->zoomverschieben(0, 0);
    EXPECT_EQ(BildForm->ZoomShape->pos(), QPoint(0, 0));

    // Zoom in stops at 7.9 or more (at most 8), with its button disabled.
    for (int i = 0; i < 30; ++i)
        BildForm->ZoominItemClick();
    EXPECT_GE(BildForm->Zoom, 7.9);
    EXPECT_LE(BildForm->Zoom, 8);
    EXPECT_FALSE(BildForm->ZoominBitBtn->isEnabled());

    // Zoom out comes back near the fit and never below it; Optimal and Real set their factors.
    for (int i = 0; i < 40; ++i)
        BildForm->ZoomoutItemClick();
    EXPECT_GE(BildForm->Zoom, fit);
    EXPECT_LE(BildForm->Zoom, fit + 0.01);
    BildForm->RealItemClick();
    EXPECT_DOUBLE_EQ(BildForm->Zoom, 1);
    EXPECT_FALSE(BildForm->RealBitBtn->isEnabled());
    EXPECT_TRUE(BildForm->OptimalBitBtn->isEnabled());
    BildForm->OptimalItemClick();
    EXPECT_DOUBLE_EQ(BildForm->Zoom, fit);
    EXPECT_FALSE(BildForm->ZoomPanel->isVisible());

    // A small picture fits above 1: Real is raised back to the fit and stays enabled.
    zeige(png("klein.png", 200, 150));
    ASSERT_GT(BildForm->Optimal, 1.1);
    BildForm->RealItemClick();
    EXPECT_DOUBLE_EQ(BildForm->Zoom, BildForm->Optimal);
    EXPECT_TRUE(BildForm->RealBitBtn->isEnabled());

    // Zoom commands do nothing when the picture has vanished.
    const double vorher = BildForm->Zoom;
    QFile::remove(BildForm->FilenameLabel->text());
    BildForm->ZoominItemClick();
    EXPECT_DOUBLE_EQ(BildForm->Zoom, vorher);
}

TEST_F(BildWin, StepsThroughTheFolderInNameOrder)
{
    // GIF 1 x 1, written by hand (Qt reads GIF but does not write it).
    const QByteArray gif = QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c00000000"
                                               "010001000002024401003b");
    const QString a = datei("A.txt", "erster");
    const QString b = png("b.png", 10, 10);
    const QString c = datei("c.GIF", gif);
    const QString d = datei("d.rtf", "{\\rtf1 Ende}");
    datei("e.pdf");
    datei("F.csv");
    QDir(ordner.path()).mkdir("g.png"); // a folder is no entry

    zeige(b, "Foto", 45000.5);
    ASSERT_EQ(BildForm->DateiListBox->count(), 4);
    QStringList liste;
    for (int i = 0; i < BildForm->DateiListBox->count(); ++i)
        liste << BildForm->DateiListBox->item(i)->text();
    EXPECT_EQ(liste, (QStringList{a, b, c, d}));
    EXPECT_EQ(BildForm->DateiListBox->currentRow(), 1);
    EXPECT_TRUE(BildForm->ZurueckBitBtn->isEnabled());
    EXPECT_TRUE(BildForm->VorBitBtn->isEnabled());

    // Next: the GIF as a picture; position and time are cleared, the caption stays.
    BildForm->VorItemClick();
    EXPECT_EQ(BildForm->FilenameLabel->text(), c);
    EXPECT_TRUE(BildForm->ScrollBox->isVisible());
    EXPECT_TRUE(BildForm->LaLoLabel->text().isEmpty());
    EXPECT_EQ(BildForm->DatumxLabel->text(), "--.--.---- --:--:--");
    EXPECT_EQ(BildForm->windowTitle(), "Foto");

    // Next: the RTF as text; Next on the last line does nothing.
    BildForm->VorItemClick();
    EXPECT_TRUE(BildForm->RichEdit->isVisible());
    EXPECT_EQ(BildForm->RichEdit->toPlainText(), "Ende");
    EXPECT_FALSE(BildForm->VorBitBtn->isEnabled());
    BildForm->VorItemClick();
    EXPECT_EQ(BildForm->DateiListBox->currentRow(), 3);
    EXPECT_EQ(BildForm->TextLabel->text(), "d.rtf");

    // Back to the first; Previous there does nothing.
    BildForm->ZurueckItemClick();
    BildForm->ZurueckItemClick();
    BildForm->ZurueckItemClick();
    EXPECT_EQ(BildForm->DateiListBox->currentRow(), 0);
    EXPECT_EQ(BildForm->RichEdit->toPlainText(), "erster");
    EXPECT_FALSE(BildForm->ZurueckBitBtn->isEnabled());
    BildForm->ZurueckItemClick();
    EXPECT_EQ(BildForm->DateiListBox->currentRow(), 0);

    // A name that differs in case from the folder's leaves the selection on the first line.
    QFile::rename(b, ordner.path() + "/B2.png");
    zeige(ordner.path() + "/b2.png");
    EXPECT_FALSE(BildForm->isVisible()); // missing on a case-sensitive file system
    zeige(ordner.path() + "/B2.png");
    EXPECT_EQ(BildForm->DateiListBox->currentRow(), 1);

    // Name and note alone leave an empty list.
    zeige("");
    EXPECT_EQ(BildForm->DateiListBox->count(), 0);
}

TEST_F(BildWin, CopiesSelectedTextOrThePicture)
{
    QClipboard* ablage = QGuiApplication::clipboard();
    zeige(datei("t.txt", "Bojen und Tonnen"));
    QTextCursor k = BildForm->RichEdit->textCursor();
    k.setPosition(6);
    k.setPosition(9, QTextCursor::KeepAnchor);
    BildForm->RichEdit->setTextCursor(k);
    BildForm->copytextbild();
    EXPECT_EQ(ablage->text(), "und");

    zeige(png("p.png", 12, 7));
    BildForm->copytextbild();
    EXPECT_EQ(ablage->image().size(), QSize(12, 7));
}

} // namespace
