// The version check against a local HTTP server, and printing the map to a
// PDF file.
#include "app/drucken.h"
#include "app/versionform.h"
#include "platform/einstellungen.h"
#include "tests/common/testserver.h"
#include "tests/common/testutil.h"

#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef PELAGOR_DRUCKEN
#include <QPrinter>
#endif

namespace {

// Each test points the "VersionServer" setting at its own local TestServer before it makes the
// form, so that checkUpdate asks that server; messages the form passes to fehlermeldung are
// collected in fehler so that a test can count them.
struct VersionTest : ::testing::Test {
    TestServer server;
    QStringList fehler;
    std::unique_ptr<TVersionForm> form;
    void SetUp() override
    {
        // versionsadresse builds the address from this setting, as the VersionAdresse test shows,
        // so the setting must be in place before the first checkUpdate.
        platform::Einstellungen().writeString("VersionServer", server.basis());
        form = std::make_unique<TVersionForm>();
        form->WarteMs = 0;
        form->fehlermeldung = [this](const QString& t) { fehler << t; };
    }
    void TearDown() override
    {
        // The form goes first, then the setting is removed so that the local server's address does
        // not carry over to later tests.
        form.reset();
        platform::Einstellungen().remove("VersionServer");
    }
    void antwort(const TestServer::Antwort& a)
    {
        // Every request gets this one answer whatever its path; the lambda holds its own copy of
        // a, so the caller's answer may go out of scope.
        server.handler = [a](const QByteArray&) { return a; };
    }
};

} // namespace

TEST_F(VersionTest, VergleichtDieVersionen)
{
    // body is what the server sends, anzeige the label text expected after it, and download
    // whether the download button should be enabled; the first row shows that "2.0.0" yields no
    // download, while "2.1.0" and "2.0.0 " do.
    struct Fall {
        QByteArray body;
        QString anzeige;
        bool download;
    } faelle[] = {
        {"2.0.0\r\n20.09.2020\r\n", "2.0.0", false},
        {"2.1.0\r\n01.03.2021\r\nmehr\r\n", "2.1.0", true},
        {"2.0.0 \n20.09.2020\n", "2.0.0 ", true}, // a trailing blank is another version
        {"2.0.0\r\n", "Fehler", false},           // one line
        {"", "Fehler", false},
    };
    // The same form serves every row, so each checkUpdate must set both the label and the button
    // anew; for example, the button enabled by "2.1.0" must be disabled again by the one-line
    // body.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.body.toStdString());
        antwort({200, f.body});
        form->checkUpdate();
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->Version2xLabel->text(), f.anzeige);
        EXPECT_EQ(form->DownloadBitBtn->isEnabled(), f.download);
        // A malformed body shows "Fehler" in the label rather than going through fehlermeldung, so
        // fehler stays empty here.
        EXPECT_TRUE(fehler.isEmpty());
    }
    // The server records each request's path; only the last one is checked, and all of them go to
    // the same file.
    EXPECT_EQ(server.anfragen.last(), "/halvorix/pelagor/Pelagor_Version.txt");
    antwort({200, "2.0.0\r\n20.09.2020\r\n"});
    form->checkUpdate();
    // The tooltip joins the first two lines of the body with a blank.
    EXPECT_EQ(form->Version2xLabel->toolTip(), QString::fromUtf8("Die verfügbare Version ist 2.0.0 20.09.2020"));
    // An error page of two lines counts as an answer (the status is not examined).
    antwort({404, "<html>\nnot found</html>\n"});
    form->checkUpdate();
    // The first line is shown as plain text, so "<html>" appears literally rather than as markup;
    // it differs from "2.0.0", which is why the download button is enabled.
    EXPECT_EQ(form->Version2xLabel->text(), "<html>");
    EXPECT_EQ(form->Version2xLabel->textFormat(), Qt::PlainText);
    EXPECT_TRUE(form->DownloadBitBtn->isEnabled());
}

TEST_F(VersionTest, FehlschlagBehaeltDieTexte)
{
    antwort({200, "2.1.0\n01.03.2021\n"});
    form->checkUpdate();
    ASSERT_EQ(form->Version2xLabel->text(), "2.1.0");
    // One body of 100 KiB followed by two short lines, and one reply sent raw that is not HTTP at
    // all; each must count as a failure.
    struct Fall {
        const char* was;
        TestServer::Antwort a;
    } faelle[] = {
        {"zu gross", {200, QByteArray(100 * 1024, 'x') + "\n2\n"}},
        {"Muell", {200, {}, false, "kein http\r\n\r\n"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        fehler.clear();
        antwort(f.a);
        form->checkUpdate();
        EXPECT_EQ(fehler.size(), 1);
        EXPECT_EQ(form->Version2xLabel->text(), "2.1.0");
        // After a failure the label still shows the newer version from before, yet the download
        // button is disabled.
        EXPECT_FALSE(form->DownloadBitBtn->isEnabled());
    }
    // Nobody listening: the message, nothing changed.
    fehler.clear();
    // The address is read from the setting on each call, so this change redirects the next
    // checkUpdate to a closed loopback port.
    platform::Einstellungen().writeString("VersionServer", "http://127.0.0.1:1");
    form->checkUpdate();
    EXPECT_EQ(fehler.size(), 1);
    EXPECT_EQ(form->Version2xLabel->text(), "2.1.0");
}

TEST(VersionAdresse, HttpsZuDemHostAusDenEinstellungen)
{
    platform::Einstellungen().writeString("VersionServer", "www.beispiel.de/");
    EXPECT_EQ(TVersionForm::versionsadresse().toString(), "https://www.beispiel.de/halvorix/pelagor/Pelagor_Version.txt");
    EXPECT_EQ(TVersionForm::downloadadresse().toString(), "https://www.beispiel.de/halvorix/pelagor/pelagor.htm");
    platform::Einstellungen().remove("VersionServer");
}

#ifdef PELAGOR_DRUCKEN
TEST(Drucken, KarteAlsPdfSeite)
{
    QTemporaryDir d;
    QImage karte(800, 600, QImage::Format_RGB32);
    karte.fill(Qt::white);
    QPainter m(&karte);
    m.fillRect(100, 100, 200, 100, Qt::blue);
    m.end();
    QPrinter p(QPrinter::HighResolution);
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(d.filePath("karte.pdf"));
    p.setPageSize(QPageSize(QPageSize::A4));
    p.setPageOrientation(QPageLayout::Landscape);
    ASSERT_TRUE(app::druckeKarte(p, karte, "Karte 1:100 000"));
    QFile f(d.filePath("karte.pdf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    // One page of A4 landscape (842 x 595 points).
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 1);
    // With a single page, the first MediaBox in the file belongs to that page; its two captures
    // are the width and height in points.
    const QRegularExpressionMatch box = QRegularExpression(R"(/MediaBox \[0 0 ([\d.]+) ([\d.]+)\])").match(QString::fromLatin1(pdf));
    ASSERT_TRUE(box.hasMatch());
    EXPECT_NEAR(box.captured(1).toDouble(), 842, 1);
    EXPECT_NEAR(box.captured(2).toDouble(), 595, 1);
    EXPECT_TRUE(pdf.contains("/Subtype /Image"));
    // The title line is the page's text, above the map.
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    // A missing pdftotext fails the test rather than skipping it, since the title could not be
    // checked otherwise.
    if (pdftotext.isEmpty()) {
        ADD_FAILURE() << "pdftotext (poppler-utils) is needed to read the page";
    } else {
        QProcess t;
        // "-" sends the text to standard output, where the title is expected alone once trimmed.
        t.start(pdftotext, {"-layout", d.filePath("karte.pdf"), "-"});
        ASSERT_TRUE(t.waitForFinished(testutil::kProzessGrenze));
        EXPECT_EQ(QString::fromUtf8(t.readAllStandardOutput()).trimmed(), "Karte 1:100 000");
    }
    // No picture: nothing printed.
    EXPECT_FALSE(app::druckeKarte(p, QImage(), "leer"));
}

// The page is turned to the map's shape whatever the printer was set to, and
// the map prints as large as the page allows: it keeps its proportions, lies
// within the page's margins below the title line and reaches the margins
// left and right or the margin at the bottom. Read from the page rendered at
// 72 dpi, one pixel a point.
TEST(Drucken, SeiteNachDerKarteGedrehtUndGefuellt)
{
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    ASSERT_FALSE(pdftoppm.isEmpty()) << "pdftoppm (poppler-utils) is needed to render the page";
    // The rows show that the page is landscape exactly when the map is wider than it is tall; the
    // square 900x900 map prints portrait.
    struct Fall {
        int breite, hoehe;                   // the map picture
        QPageLayout::Orientation eingestellt; // the printer before
        bool quer;                           // the page printed
    } const faelle[] = {
        {1600, 900, QPageLayout::Portrait, true},   {1600, 900, QPageLayout::Landscape, true},
        {2000, 700, QPageLayout::Portrait, true},   {800, 600, QPageLayout::Portrait, true},
        {700, 1000, QPageLayout::Landscape, false}, {700, 1000, QPageLayout::Portrait, false},
        {400, 1400, QPageLayout::Landscape, false}, {900, 900, QPageLayout::Landscape, false},
    };
    for (const Fall& f : faelle) {
        const std::string fall = std::to_string(f.breite) + "x" + std::to_string(f.hoehe) +
                                 (f.eingestellt == QPageLayout::Landscape ? " landscape" : " portrait");
        QTemporaryDir d;
        QImage karte(f.breite, f.hoehe, QImage::Format_RGB32);
        karte.fill(Qt::blue);
        QPrinter p(QPrinter::HighResolution);
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(d.filePath("karte.pdf"));
        p.setPageSize(QPageSize(QPageSize::A4));
        p.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        p.setPageOrientation(f.eingestellt);
        ASSERT_TRUE(app::druckeKarte(p, karte, "Karte 1:100 000")) << fall;

        QProcess r;
        // At 72 dpi one pixel is one point, and -singlefile names the output seite.png without a
        // page number.
        r.start(pdftoppm, {"-r", "72", "-png", "-singlefile", d.filePath("karte.pdf"), d.filePath("seite")});
        ASSERT_TRUE(r.waitForFinished(testutil::kProzessGrenze)) << fall;
        const QImage seite(d.filePath("seite.png"));
        ASSERT_FALSE(seite.isNull()) << fall;
        EXPECT_EQ(seite.width() > seite.height(), f.quer) << fall;
        EXPECT_NEAR(seite.width(), f.quer ? 842 : 595, 1) << fall;
        EXPECT_NEAR(seite.height(), f.quer ? 595 : 842, 1) << fall;

        // the map's blue on the page
        QRect blau;
        // blau grows to the bounding box of every strongly blue pixel, wherever it lies on the
        // page.
        for (int y = 0; y < seite.height(); ++y)
            for (int x = 0; x < seite.width(); ++x) {
                const QColor c = seite.pixelColor(x, y);
                if (c.blue() > 200 && c.red() < 60 && c.green() < 60) blau |= QRect(x, y, 1, 1);
            }
        ASSERT_FALSE(blau.isEmpty()) << fall;
        // 10 mm is 10 × 72 / 25.4 ≈ 28.35 points, so a landscape page's inner area is about 785 by
        // 538.
        const double rand = 10 * 72 / 25.4; // the margins in points
        const QRectF innen(rand, rand, seite.width() - 2 * rand, seite.height() - 2 * rand);
        EXPECT_GE(blau.left(), innen.left() - 1) << fall;
        // QRect::right() is the last pixel column, so +1 gives the edge; one point of slack is
        // allowed.
        EXPECT_LE(blau.right() + 1, innen.right() + 1) << fall;
        EXPECT_LE(blau.bottom() + 1, innen.bottom() + 1) << fall;
        // The map must start at least 10 points below the top margin, which leaves room for the
        // title.
        EXPECT_GE(blau.top(), innen.top() + 10) << fall; // the title line above it
        // The ratio may differ by 2 %; for 1600x900 that is 1.778 ± 0.036.
        EXPECT_NEAR(double(blau.width()) / blau.height(), double(f.breite) / f.hoehe, 0.02 * f.breite / f.hoehe)
            << fall;
        // For example, 1600x900 on the 785-point-wide inner area needs about 442 points of height,
        // which fits beneath the title, so it reaches both sides; 400x1400 on a portrait page
        // would be 221 points wide at full height, so it reaches the bottom instead.
        const bool seitlich = std::abs(blau.left() - innen.left()) <= 2 && std::abs(blau.right() + 1 - innen.right()) <= 2;
        const bool unten = std::abs(blau.bottom() + 1 - innen.bottom()) <= 2;
        EXPECT_TRUE(seitlich || unten) << fall << ": map at " << blau.x() << "," << blau.y() << " " << blau.width()
                                       << "x" << blau.height();
        // centred across the page
        EXPECT_NEAR(blau.left() - innen.left(), innen.right() - blau.right() - 1, 2) << fall;
    }
}
#endif
