// The help window: topics, links, back and forth, language files, bad files,
// the help key of the windows, and the program's own help text.
#include "app/anmeldung.h"
#include "app/hilfeform.h"
#include "mapview/dienste.h"
#include "mapview/meldungen.h"
#include "platform/cp1252.h"
#include "tests/common/ebenenhilfe.h"
#include "tests/common/testutil.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <gtest/gtest.h>

#ifdef PELAGOR_DRUCKEN
#include <QPrinter>
#endif

namespace {

const QColor kBlau(0, 0, 255);
const QColor kSchwarz(0, 0, 0);

class HilfeTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The program's registrations as at start (the windows' help services).
    const TDienste gesichert = Dienste;
    const testutil::EbenenSicherung ebenen;
    const testutil::AnzeigenSicherung anzeigen;
    const mapview::Abonnements abonnements;

    void SetUp() override { app::subsystemeAnmelden(); }
    void TearDown() override { Dienste = gesichert; }

    static void pruefeHilfetext(const QString& datei);

    QString schreibe(const QString& name, const QByteArray& inhalt)
    {
        const QString p = dir.filePath(name);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
        return p;
    }

    // Sets the caret to line `zeile` of the text and releases the mouse there.
    static void klickeZeile(THilfeForm& h, int zeile)
    {
        QTextCursor c(h.RichEdit->document()->findBlockByNumber(zeile));
        h.RichEdit->setTextCursor(c);
        h.RichEditMouseUp();
    }
};

// The eight lines of a small help text with two topics and a link.
const QByteArray kZweiThemen = "5\r\nTitel\r\n\r\nText a\r\n#7Weiter lesen\r\n7\r\nZweites Thema\r\nText b\r\n";

TEST_F(HilfeTest, TopicLinkAndBackAndForth)
{
    THilfeForm h(nullptr, false);
    ASSERT_TRUE(h.LoadHilfe(schreibe("h.txt", kZweiThemen)));
    EXPECT_EQ(h.IndexListBox->count(), 2);

    h.ShowHilfe(5);
    EXPECT_TRUE(h.isVisible());
    EXPECT_EQ(h.TopLabel->text(), "Titel");
    // The empty first line after the title is left out; the link shows without "#7".
    EXPECT_EQ(h.textzeilen(), QStringList({"Text a", "Weiter lesen"}));
    EXPECT_EQ(h.zeilenfarbe(0), kSchwarz);
    EXPECT_EQ(h.zeilenfarbe(1), kBlau);
    EXPECT_FALSE(h.ZurueckBitBtn->isEnabled());
    EXPECT_TRUE(h.WeiterBitBtn->isEnabled());

    klickeZeile(h, 0); // plain text: nothing happens
    EXPECT_EQ(h.TopLabel->text(), "Titel");
    klickeZeile(h, 1); // the link
    EXPECT_EQ(h.TopLabel->text(), "Zweites Thema");
    EXPECT_EQ(h.textzeilen(), QStringList({"Text b"}));
    EXPECT_TRUE(h.ZurueckBitBtn->isEnabled());
    EXPECT_FALSE(h.WeiterBitBtn->isEnabled());

    h.ZurueckBitBtnClick();
    EXPECT_EQ(h.TopLabel->text(), "Titel");
    h.WeiterBitBtnClick();
    EXPECT_EQ(h.TopLabel->text(), "Zweites Thema");

    h.OKBitBtnClick();
    EXPECT_FALSE(h.isVisible());
}

TEST_F(HilfeTest, ShowHilfeJumpsToTheTopicLineInALargeText)
{
    // Many topics; each has a title and three lines naming its number.
    QByteArray text;
    for (int t = 1; t <= 400; ++t) {
        text += QByteArray::number(t * 10) + "\n";
        text += "Thema " + QByteArray::number(t * 10) + "\n";
        for (int z = 0; z < 3; ++z)
            text += "Zeile " + QByteArray::number(z) + " von " + QByteArray::number(t * 10) + "\n";
    }
    THilfeForm h(nullptr, false);
    ASSERT_TRUE(h.LoadHilfe(schreibe("gross.txt", text)));
    for (int t : {10, 2300, 4000}) {
        h.ShowHilfe(t);
        EXPECT_EQ(h.TopLabel->text(), QString("Thema %1").arg(t));
        EXPECT_EQ(h.textzeilen().value(2), QString("Zeile 2 von %1").arg(t));
        EXPECT_EQ(h.IndexListBox->currentItem()->text().toInt(), t);
    }
    // A topic that is not there: empty text, the title as it was.
    h.ShowHilfe(15);
    EXPECT_TRUE(h.textzeilen().isEmpty());
    EXPECT_EQ(h.TopLabel->text(), "Thema 4000");
}

TEST_F(HilfeTest, NumberLinesEndTopicsButOnlyPositiveOnesOpenThem)
{
    const QByteArray text = "  3\nDrei\nText drei\n0\nverloren\n-4\nauch verloren\n+8\nAcht\nText acht\n"
                            "99999999999\nKeine Zahl, sondern Text\n3 \nDrei mit Blank ist Text\n";
    THilfeForm h(nullptr, false);
    ASSERT_TRUE(h.LoadHilfe(schreibe("z.txt", text)));
    QStringList index;
    for (int i = 0; i < h.IndexListBox->count(); ++i)
        index << h.IndexListBox->item(i)->text();
    EXPECT_EQ(index, QStringList({"  3", "+8"}));

    h.ShowHilfe(3);
    EXPECT_EQ(h.TopLabel->text(), "Drei");
    EXPECT_EQ(h.textzeilen(), QStringList({"Text drei"}));
    h.ShowHilfe(8);
    EXPECT_EQ(h.textzeilen(),
              QStringList({"Text acht", "99999999999", "Keine Zahl, sondern Text", "3 ", "Drei mit Blank ist Text"}));
    // 0 and negative numbers are no topics.
    h.ShowHilfe(0);
    EXPECT_TRUE(h.textzeilen().isEmpty());
    h.ShowHilfe(-4);
    EXPECT_TRUE(h.textzeilen().isEmpty());
}

TEST_F(HilfeTest, GarbledLinesStillLoad)
{
    QByteArray text = "1\nTitel\n";
    text += QByteArray("bin\0\xff\xfe\x01\x80\x9f\x1a", 10) + "\n";  // control bytes and a Ctrl-Z
    text += QByteArray(400, 'x') + "\n";                               // far too long
    text += "#\n";                                                     // a link sign alone
    text += "#1234567890 neun Ziffern\n";                              // more than 8 digits
    text += "A1 kein Verweis\n";
    text += "#2Weiter\n";
    text += "2\nZwei\nEnde";                                           // no line end at the close
    THilfeForm h(nullptr, false);
    ASSERT_TRUE(h.LoadHilfe(schreibe("kaputt.txt", text)));
    for (int i = 0; i < h.HilfeListBox->count(); ++i)
        EXPECT_LE(h.HilfeListBox->item(i)->text().size(), 127) << i;

    h.ShowHilfe(1);
    const QStringList z = h.textzeilen();
    ASSERT_EQ(z.size(), 6);
    EXPECT_EQ(z[1], QString(127, 'x'));
    EXPECT_EQ(z[2], "");
    EXPECT_EQ(h.zeilenfarbe(2), kBlau);
    EXPECT_EQ(z[3], "90 neun Ziffern"); // only eight digits belong to the link
    EXPECT_EQ(z[4], "A1 kein Verweis");

    klickeZeile(h, 4); // second character a digit, but no "#": nothing
    EXPECT_EQ(h.TopLabel->text(), "Titel");
    klickeZeile(h, 2); // "#" without digits: nothing
    EXPECT_EQ(h.TopLabel->text(), "Titel");
    klickeZeile(h, 3); // topic 12345678 does not exist: empty page
    EXPECT_TRUE(h.textzeilen().isEmpty());
    h.ShowHilfe(1);
    klickeZeile(h, 5);
    EXPECT_EQ(h.TopLabel->text(), "Zwei");
    EXPECT_EQ(h.textzeilen(), QStringList({"Ende"}));
}

TEST_F(HilfeTest, AFirstLineThatIsOnlyALinkKeepsClicksOnTheirLines)
{
    // The bare link adds no text line; the link list must not get ahead of the text.
    THilfeForm h(nullptr, false);
    ASSERT_TRUE(h.LoadHilfe(schreibe("l.txt", "1\nEins\n#2\nText\n#2Zur Zwei\n2\nZwei\nb\n")));
    h.ShowHilfe(1);
    EXPECT_EQ(h.textzeilen(), QStringList({"Text", "Zur Zwei"}));
    klickeZeile(h, 0);
    EXPECT_EQ(h.TopLabel->text(), "Eins");
    klickeZeile(h, 1);
    EXPECT_EQ(h.TopLabel->text(), "Zwei");
}

TEST_F(HilfeTest, MissingFilesKeepTheTextAndNoTextShowsEmptyPages)
{
    THilfeForm h(nullptr, false);
    // Nothing loaded at all: an empty page with the design title.
    h.ShowHilfe(1);
    EXPECT_EQ(h.TopLabel->text(), "...");
    EXPECT_TRUE(h.textzeilen().isEmpty());
    EXPECT_FALSE(h.ZurueckBitBtn->isEnabled());
    EXPECT_FALSE(h.WeiterBitBtn->isEnabled());
    h.WeiterBitBtnClick();
    h.ZurueckBitBtnClick();
    klickeZeile(h, 0);

    ASSERT_TRUE(h.LoadHilfe(schreibe("h.txt", kZweiThemen)));
    EXPECT_FALSE(h.LoadHilfe(dir.filePath("gibtsnicht.txt")));
    EXPECT_FALSE(h.LoadHilfe(dir.path())); // a folder is no help file
    EXPECT_EQ(h.HilfeListBox->count(), 8);
    h.ShowHilfe(7);
    EXPECT_EQ(h.TopLabel->text(), "Zweites Thema");
}

TEST_F(HilfeTest, ALanguageFileReplacesTheWholeText)
{
    THilfeForm h(nullptr, false);
    ASSERT_TRUE(h.LoadHilfe(schreibe("h.txt", kZweiThemen)));
    // 8-bit Windows text, as the program's own files are.
    ASSERT_TRUE(h.LoadHilfe(schreibe("SpTest.txt", platform::toCp1252("7\nSeite sieben\nGrüße\n"))));
    EXPECT_EQ(h.IndexListBox->count(), 1);
    h.ShowHilfe(7);
    EXPECT_EQ(h.TopLabel->text(), "Seite sieben");
    EXPECT_EQ(h.textzeilen(), QStringList({QString::fromUtf8("Grüße")}));
    h.ShowHilfe(5);
    EXPECT_TRUE(h.textzeilen().isEmpty());
    // A file saved as UTF-8 reads the same.
    ASSERT_TRUE(h.LoadHilfe(schreibe("SpUtf8.txt", QString::fromUtf8("7\nSeite\nGrüße\n").toUtf8())));
    h.ShowHilfe(7);
    EXPECT_EQ(h.textzeilen(), QStringList({QString::fromUtf8("Grüße")}));
}

TEST_F(HilfeTest, StartTextFromTheWorkingFolderHelpBeforeHilfe)
{
    const QString alt = QDir::currentPath();
    schreibe("Hilfe.txt", "1\nDeutsch\nx\n");
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    {
        THilfeForm h;
        h.ShowHilfe(1);
        EXPECT_EQ(h.TopLabel->text(), "Deutsch");
    }
    schreibe("Help.txt", "1\nEnglish\nx\n");
    {
        THilfeForm h;
        h.ShowHilfe(1);
        EXPECT_EQ(h.TopLabel->text(), "English");
    }
    // loadhilfetext with a relative name: the working folder.
    schreibe("Sprache.txt", "1\nSprache\nx\n");
    {
        THilfeForm h;
        HilfeForm = &h;
        Dienste.loadhilfetext("Sprache.txt"); // the help services as the start registers them
        Dienste.showhilfe(1);
        EXPECT_EQ(h.TopLabel->text(), "Sprache");
    }
    EXPECT_EQ(HilfeForm, nullptr);
    QDir::setCurrent(alt);
}

// Every topic the windows and menus ask for, and every link target, is in
// the program's own help text.
TEST_F(HilfeTest, TheProgramsHelpTextsHaveEveryTopicTheirWindowsAskFor)
{
    for (const char* name : {"Hilfe.txt", "SpEnglish.txt"}) {
        SCOPED_TRACE(name);
        pruefeHilfetext(testutil::quelle("data/") + name);
    }
}

void HilfeTest::pruefeHilfetext(const QString& datei)
{
    THilfeForm h(nullptr, false);
    ASSERT_TRUE(h.LoadHilfe(datei));
    QSet<int> themen;
    for (int i = 0; i < h.IndexListBox->count(); ++i)
        themen.insert(h.IndexListBox->item(i)->text().trimmed().toInt());
    for (int t : {1, 1000, 2000, 2100, 2200, 2300, 2500, 3000, 3100, 3200, 3300, 4000, 5000, 6000, 7000,
                  11000, 14500, 15000, 16000, 17000, 23000, 24000, 26000, 27000, 28000})
        EXPECT_TRUE(themen.contains(t)) << t;
    const QRegularExpression link("^#(\\d{1,8})");
    for (int i = 0; i < h.HilfeListBox->count(); ++i) {
        const QString z = h.HilfeListBox->item(i)->text();
        const auto m = link.match(z);
        if (m.hasMatch())
            EXPECT_TRUE(themen.contains(m.captured(1).toInt())) << z.toStdString();
    }
    // Every topic has a title and some text.
    for (int t : themen) {
        h.ShowHilfe(t);
        EXPECT_NE(h.TopLabel->text(), "...") << t;
        EXPECT_FALSE(h.textzeilen().isEmpty()) << t;
    }
}

TEST_F(HilfeTest, TheHelpKeyShowsEachWindowsTopic)
{
    THilfeForm h(nullptr, false);
    HilfeForm = &h;
    h.FormCreate();
    QByteArray text;
    for (int t : {1, 1000, 3000, 3300, 4000, 6000, 2300})
        text += QByteArray::number(t) + "\nThema " + QByteArray::number(t) + "\nx\n";
    ASSERT_TRUE(h.LoadHilfe(schreibe("h.txt", text)));

    struct Fall {
        const char* fenster;
        int thema;
    };
    for (const Fall& f : std::initializer_list<Fall>{{"KartenForm", 1}, {"LegendeForm", 6000},
                                                       {"ProjektForm", 2300}, {"SuchForm", 4000},
                                                       {"HinweisForm", 0}}) {
        QWidget fenster;
        fenster.setObjectName(f.fenster);
        auto* feld = new QWidget(&fenster); // the control with the focus
        EXPECT_EQ(app::hilfethema(feld), f.thema) << f.fenster;
        h.TopLabel->setText("-");
        QKeyEvent k(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        const bool genommen = QApplication::sendEvent(feld, &k) && k.isAccepted();
        if (f.thema > 0) {
            EXPECT_TRUE(genommen) << f.fenster;
            EXPECT_EQ(h.TopLabel->text(), QString("Thema %1").arg(f.thema)) << f.fenster;
        } else {
            EXPECT_EQ(h.TopLabel->text(), "-") << f.fenster;
        }
    }

    // Menu items: their own number, else that of the menu they are in.
    QMenu datei;
    datei.setObjectName("FileMenu");
    QMenu* oeffnen = datei.addMenu("Öffnen");
    oeffnen->setObjectName("FileOpenItemMenu");
    oeffnen->menuAction()->setObjectName("FileOpenItem");
    QAction* sprache = oeffnen->addAction("Sprache");
    sprache->setObjectName("FileSpracheOpenItem");
    QAction* neu = datei.addAction("Neu");
    neu->setObjectName("FileNewItem");
    QAction* entf = datei.addAction("Entfernen");
    entf->setObjectName("FileDelItem");
    QMenu hilfe;
    hilfe.setObjectName("HelpMenu");
    QAction* update = hilfe.addAction("Check Update");
    update->setObjectName("HelpUpdateItem");
    EXPECT_EQ(app::hilfethema(oeffnen, sprache), 2100);
    EXPECT_EQ(app::hilfethema(&datei, neu), 2000);
    EXPECT_EQ(app::hilfethema(&datei, entf), 2300);
    EXPECT_EQ(app::hilfethema(&hilfe, update), 6000);
    EXPECT_EQ(app::hilfethema(&hilfe, nullptr), 6000);
    HilfeForm = nullptr;
}

#ifdef PELAGOR_DRUCKEN
TEST_F(HilfeTest, PrintsTheShownTopic)
{
    THilfeForm h(nullptr, false);
    ASSERT_TRUE(h.LoadHilfe(schreibe("h.txt", kZweiThemen)));
    h.ShowHilfe(5);
    const QString pdf = dir.filePath("hilfe.pdf");
    h.druckdialog = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return true;
    };
    h.DruckBitBtnClick();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray inhalt = f.readAll();
    EXPECT_TRUE(inhalt.startsWith("%PDF"));
    // The job title, as the document's title (UTF-16 in the PDF's information).
    EXPECT_TRUE(inhalt.contains(QByteArray("\0H\0e\0l\0p\0 ", 10)) || inhalt.contains("(Help ")) << inhalt.left(2000).toStdString();
    // Cancelled: nothing printed.
    QFile::remove(pdf);
    h.druckdialog = [](QPrinter&) { return false; };
    h.DruckBitBtnClick();
    EXPECT_FALSE(QFile::exists(pdf));
}
#endif

} // namespace
