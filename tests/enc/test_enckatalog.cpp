// Catalogue merge, folder and list imports, cache deletion and the cache
// check at start.
#include "enc/enckern.h"
#include "enc/ecdisform.h"
#include "enctest.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QApplication>
#include <QTest>
#include <QWindow>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(EncKatalog, SortKeyAndNumberField)
{
    struct Fall {
        const char* name;
        const char* schluessel;
    };
    const Fall faelle[] = {{"US4MD81M", "40"}, {"DE5XY", "50"}, {"DEB12", "61"}, {"DEb12", "AA"},
                           {"7C1ABC", "10"}, {"DEM1", "AG"},  {"DEN0", "JB"},  {"XXS9", "IJ"},
                           {"AB", " 0"},     {"DEL", "0I"}};
    for (const Fall& f : faelle) {
        const QByteArray k = encsortkey(f.name);
        EXPECT_EQ(k.size(), 10) << f.name;
        EXPECT_EQ(k.left(2), QByteArray(f.schluessel)) << f.name;
    }
    EXPECT_EQ(encintfeld(-1800000000), QByteArray(" -1800000000"));
    EXPECT_EQ(encintfeld(5), QByteArray("           5"));
}

struct Beobachter : enc::EncAnzeige {
    std::vector<int> fortschritt;
    QStringList meldungen;
    int zellen = 0, abbruchNach = -1;
    void zelleBeginnt(const QString&) override {}
    void aktivitaet(int) override {}
    void dateiFortschritt(int w) override { fortschritt.push_back(w); }
    void abbruchFreigeben() override {}
    void zelleEndet() override
    {
        if (++zellen == abbruchNach) enc::importzustand().Abbruch = 1;
    }
    void meldung(const QString& t) override { meldungen << t; }
};

TEST_F(EncTest, FolderImportConvertsCopiesAndSorts)
{
    zelle("DE7ZWEI.000", beispielzelle().daten);
    zelle("DE3EINS.000", beispielzelle().daten);
    zelle("README.TXT", "hello");
    zelle("CATALOG.031", "catalogue");
    zelle("DE3EINS.001", "update");
    Beobachter b;
    enc::setzeAnzeige(&b);
    encloadall(quelle + "DE3EINS.000");
    enc::setzeAnzeige(nullptr);
    EXPECT_TRUE(QFileInfo::exists(cache + "README.TXT"));
    EXPECT_FALSE(QFileInfo::exists(cache + "CATALOG.031"));
    EXPECT_FALSE(QFileInfo::exists(cache + "DE3EINS.001"));
    EXPECT_EQ(b.fortschritt, (std::vector<int>{0, 8, 17})); // 17 x 1/2 = 8.5 rounds to even
    auto kat = katalog();
    ASSERT_EQ(kat.size(), 2u);
    EXPECT_EQ(kat[0].name(), "DE3EINS");
    EXPECT_EQ(kat[1].name(), "DE7ZWEI");
    EXPECT_EQ(kat[1].sued(), 540000000);
    EXPECT_EQ(kat[1].kernelDatum(), 20190702);
    const QByteArray vorher = lies("Catalog.dat");

    // a second run converts nothing and writes the same catalogue
    b.fortschritt.clear();
    enc::setzeAnzeige(&b);
    encloadall(quelle);
    enc::setzeAnzeige(nullptr);
    EXPECT_EQ(b.fortschritt, (std::vector<int>{0}));
    EXPECT_EQ(lies("Catalog.dat"), vorher);

    // the folder named without a trailing separator is imported, not its parent
    QDir().mkpath(quelle + "sub");
    zelle("DE4UNTER.000", beispielzelle().daten, quelle + "sub/");
    encloadall(quelle + "sub");
    EXPECT_EQ(katalog().size(), 3u);
    EXPECT_TRUE(QFileInfo::exists(cache + "DE4UNTER/Punkte.dat"));
}

TEST_F(EncTest, ExchangeSetRootSaysWhereItsCellsAre)
{
    // The usual exchange-set layout: CATALOG.031 at the top, each cell in a
    // folder of its own. The folder import takes the folder's own cells only
    // and says what it found; the catalogue file is no cell and no update.
    zelle("CATALOG.031", "catalogue");
    QDir().mkpath(quelle + "DE3EINS");
    zelle("DE3EINS.000", beispielzelle().daten, quelle + "DE3EINS/");
    Beobachter b;
    enc::setzeAnzeige(&b);
    encloadall(quelle + "CATALOG.031");
    ASSERT_EQ(b.meldungen.size(), 1);
    EXPECT_TRUE(b.meldungen[0].contains("nichts importiert")) << b.meldungen[0].toStdString();
    EXPECT_TRUE(b.meldungen[0].contains("1 Zellen (DE3EINS/DE3EINS.000)")) << b.meldungen[0].toStdString();
    EXPECT_TRUE(katalog().empty());

    b.meldungen.clear();
    EXPECT_FALSE(encload(quelle + "CATALOG.031"));
    ASSERT_EQ(b.meldungen.size(), 1);
    EXPECT_TRUE(b.meldungen[0].contains("Katalogdatei")) << b.meldungen[0].toStdString();
    EXPECT_FALSE(b.meldungen[0].contains("Aktualisierung"));

    // An empty folder: nothing found anywhere, and said so.
    QDir().mkpath(quelle + "leer");
    b.meldungen.clear();
    encloadall(quelle + "leer/");
    enc::setzeAnzeige(nullptr);
    ASSERT_EQ(b.meldungen.size(), 1);
    EXPECT_TRUE(b.meldungen[0].contains("oder seinen Unterordnern")) << b.meldungen[0].toStdString();
}

TEST_F(EncTest, CatalogueOrderByPurposeAndOneRecordPerCell)
{
    for (const char* n : {"XXM1CELL.000", "XX7ACELL.000", "XXB1CELL.000", "XX3ACELL.000"})
        zelle(n, beispielzelle().daten);
    // an old record of the same cell: the new line sorts last and survives
    encload(quelle + "XX3ACELL.000");
    QFile::remove(cache + "XX3ACELL/Linien.dat");
    encloadall(quelle);
    auto kat = katalog();
    std::vector<QByteArray> namen;
    for (auto& k : kat) namen.push_back(k.name());
    EXPECT_EQ(namen, (std::vector<QByteArray>{"XX3ACELL", "XXB1CELL", "XX7ACELL", "XXM1CELL"}));
}

TEST_F(EncTest, CancelStopsBeforeTheNextCell)
{
    for (int i = 0; i < 6; ++i) zelle(QString("DE4CAN%1.000").arg(i), beispielzelle().daten);
    Beobachter b;
    b.abbruchNach = 3;
    enc::setzeAnzeige(&b);
    encloadall(quelle);
    enc::setzeAnzeige(nullptr);
    EXPECT_EQ(b.zellen, 3);
    EXPECT_EQ(katalog().size(), 3u);
    ASSERT_EQ(b.meldungen.size(), 1);
    EXPECT_TRUE(b.meldungen[0].contains(QString::fromUtf8("Die ENC-Darstellung kann fehlerhaft sein!")));
    EXPECT_EQ(enc::importzustand().Sammelimport, 0);
}

// A folder import killed after the n-th cell (its cache complete, the
// catalogue not yet written), then run again: every complete cache is listed.
TEST_F(EncTest, KilledFolderImportLeavesNoCompleteCacheOutOfTheCatalogue)
{
    for (int i = 0; i < 6; ++i) zelle(QString("DE4KIL%1.000").arg(i), beispielzelle().daten);
    for (int nach : {1, 3, 5}) {
        encdel();
        const pid_t kind = ::fork();
        if (kind == 0) {
            struct Tod : Beobachter {
                int nach = 0;
                void zelleEndet() override
                {
                    if (++zellen == nach) ::raise(SIGKILL);
                }
            } t;
            t.nach = nach;
            enc::setzeAnzeige(&t);
            encloadall(quelle);
            ::_exit(3); // never reached
        }
        int status = 0;
        ASSERT_EQ(::waitpid(kind, &status, 0), kind);
        ASSERT_TRUE(WIFSIGNALED(status)) << nach;
        EXPECT_TRUE(QFileInfo::exists(cache + QString("DE4KIL%1/Linien.dat").arg(nach - 1)));
        encloadall(quelle);
        std::vector<QByteArray> namen;
        for (auto& k : katalog()) namen.push_back(k.name());
        EXPECT_EQ(namen.size(), 6u) << "killed after cell " << nach;
        for (auto& k : katalog()) EXPECT_EQ(k.sued(), 540000000) << k.name().toStdString();
    }

    // a single conversion that ended before its catalogue record: the next
    // call lists the cell without converting it again
    encdel();
    encload(quelle + "DE4KIL0.000");
    QFile::remove(cache + "Catalog.dat");
    EXPECT_FALSE(encload(quelle + "DE4KIL0.000"));
    ASSERT_EQ(katalog().size(), 1u);
    EXPECT_EQ(katalog()[0].name(), "DE4KIL0");
    EXPECT_EQ(katalog()[0].sued(), 540000000);
    const QByteArray vorher = lies("Catalog.dat");
    encload(quelle + "DE4KIL0.000");
    EXPECT_EQ(lies("Catalog.dat"), vorher) << "one record per cell";
}

TEST_F(EncTest, ListImportWritesTheListsValues)
{
    zelle("DE4LIST.000", beispielzelle().daten);
    QByteArray liste = "header line\r\n";
    auto spalte = [](const char* t) { return QByteArray(t).rightJustified(12, ' '); };
    liste += "DE4LIST.000 >" + spalte("5.5") + spalte("-10.25") + spalte("6") + spalte("-9.125") + " 3\r\n";
    liste += "MISSING.000 >" + spalte("1") + spalte("1") + spalte("2") + spalte("2") + " 1\r\n";
    const QString pfad = zelle("LIST.039", liste);

    const QString ohne = zelle("LIST.txt", liste);
    encloadliste(ohne);
    EXPECT_FALSE(QFileInfo::exists(cache + "Catalog.dat"));

    encloadliste(pfad);
    auto kat = katalog();
    ASSERT_EQ(kat.size(), 1u);
    EXPECT_EQ(kat[0].name(), "DE4LIST");
    EXPECT_EQ(kat[0].sued(), 55000000);
    EXPECT_EQ(kat[0].west(), -102500000);
    EXPECT_EQ(kat[0].ost(), -91250000);
    EXPECT_EQ(kat[0].band(), 3);
    EXPECT_TRUE(QFileInfo::exists(cache + "DE4LIST/Punkte.dat"));
    EXPECT_TRUE(QFileInfo::exists(cache + "LIST.txt")); // auxiliary file copied
}

TEST_F(EncTest, DeleteClearsOnlyTheCache)
{
    encload(zelle("DE4DEL1.000", beispielzelle().daten));
    encload(zelle("DE4DEL2.000", beispielzelle().daten));
    zelle("extra.txt", "x", cache);
    zelle("user.doc", "mine", cache + "DE4DEL2/");
    const QString aussen = zelle("outside.dat", "keep");
    encdel();
    EXPECT_EQ(QDir(cache).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"Cache.lock", "DE4DEL2"}))
        << "the lock file stays";
    EXPECT_EQ(QDir(cache + "DE4DEL2").entryList(QDir::Files), QStringList{"user.doc"});
    EXPECT_TRUE(QFileInfo::exists(aussen));

    // a cache path that is not the program's chart folder is never emptied
    platform::ordner().EncOrdner = quelle;
    encdel();
    EXPECT_TRUE(QFileInfo::exists(aussen));
}

TEST_F(EncTest, StartCheckWipesAnOlderCache)
{
    struct Fall {
        const char* name;
        int32_t datum; // 0: no catalogue
        bool geloescht;
    };
    const Fall faelle[] = {{"current", 20190702, false}, {"older", 20190701, true}, {"missing", 0, true}};
    for (const Fall& f : faelle) {
        encload(zelle("DE4CHK.000", beispielzelle().daten));
        QByteArray k = lies("Catalog.dat");
        if (f.datum == 0) {
            QFile::remove(cache + "Catalog.dat");
        } else {
            platform::putI32(k.data() + 240, f.datum);
            zelle("Catalog.dat", k, cache);
        }
        EXPECT_EQ(encpruefecache(), f.geloescht) << f.name;
        EXPECT_EQ(QFileInfo::exists(cache + "DE4CHK/Punkte.dat"), !f.geloescht) << f.name;
    }
    // a cache path holding XXXXXXXX is never wiped
    const QString xx = tmp.path() + "/XXXXXXXX/Enc_data/";
    QDir().mkpath(xx + "CELL");
    zelle("Punkte.dat", "x", xx + "CELL/");
    platform::ordner().EncOrdner = xx;
    EXPECT_FALSE(encpruefecache());
    EXPECT_TRUE(QFileInfo::exists(xx + "CELL/Punkte.dat"));
}

TEST_F(EncTest, ImportWindow)
{
    TEcdisForm f;
    EXPECT_EQ(f.windowTitle(), "Hinweis");
    EXPECT_EQ(f.HinweisLabel->text(), "Lade Zelle...");
    EXPECT_EQ(f.WartenLabel->text(), "...bitte warten");
    EXPECT_EQ(f.AbbrButton->text(), "&Abbr.");
    EXPECT_EQ(f.DateiProgressBar->maximum(), 17);
    EXPECT_EQ(f.ProgressBar->maximum(), 11);
    EXPECT_EQ(f.ImageList.size(), 12u);
    EXPECT_EQ(enc::importzustand().Hinweistext, QByteArray("Die ENC-Darstellung kann fehlerhaft sein!"));
    EXPECT_EQ(enc::anzeige(), &f);

    // converting shows the cell's name and hides the window again
    encload(zelle("DE4FORM.000", beispielzelle().daten));
    EXPECT_EQ(f.DateinamenLabel->text(), "DE4FORM");
    EXPECT_FALSE(f.isVisible());

    f.AbbrButton->setEnabled(true);
    f.AbbrButton->click();
    EXPECT_EQ(enc::importzustand().Abbruch, 1);
    EXPECT_FALSE(f.AbbrButton->isEnabled());

    // the label sequence shows the acknowledgement only in its order
    auto box = [&] { return f.findChild<QMessageBox*>("EncDankBox"); };
    f.DateinamenLabelClick();
    f.WartenLabelClick();
    EXPECT_EQ(box(), nullptr);
    f.HinweisLabelClick();
    f.FormClick();
    f.DateinamenLabelClick();
    f.WartenLabelClick();
    EXPECT_EQ(box(), nullptr);
    f.HinweisLabelClick();
    f.DateinamenLabelClick();
    f.WartenLabelClick();
    EXPECT_NE(box(), nullptr);
}

// The label sequence as the user clicks it on the shown window: each click
// on a label counts for that label alone, a click on the window's background
// or on the activity picture starts over, and once the three labels were
// clicked in order every further click on the third shows the
// acknowledgement again.
TEST_F(EncTest, ImportWindowLabelClicks)
{
    TEcdisForm f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    auto box = [&] { return f.findChild<QMessageBox*>("EncDankBox"); };
    // closes a shown box as the user does, and waits until it is gone
    auto schliessen = [&] {
        QMessageBox* b = box();
        QTest::mouseClick(b->button(QMessageBox::Ok), Qt::LeftButton);
        return QTest::qWaitFor([&] { return box() == nullptr; }, 30000);
    };
    enum Ziel { H, D, W, Fenster, Bild };
    auto klick = [&](Ziel z) {
        switch (z) {
        case H: QTest::mouseClick(f.HinweisLabel, Qt::LeftButton); break;
        case D: QTest::mouseClick(f.DateinamenLabel, Qt::LeftButton); break;
        case W: QTest::mouseClick(f.WartenLabel, Qt::LeftButton); break;
        // the background right of the labels, and the picture
        case Fenster: QTest::mouseClick(&f, Qt::LeftButton, {}, QPoint(200, 20)); break;
        case Bild: QTest::mouseClick(f.Image, Qt::LeftButton); break;
        }
    };
    ASSERT_EQ(f.childAt(200, 20), nullptr);
    struct Fall {
        const char* name;
        std::vector<Ziel> klicks;
        bool gezeigt; // after the last click
    } const faelle[] = {
        {"in order", {H, D, W}, true},
        {"third label first", {W, H, D}, false},
        {"second label first", {D, H, W}, false},
        {"third before second", {H, W}, false},
        {"first, then third, then second and third", {H, W, D, W}, true},
        {"window between first and second", {H, Fenster, D, W}, false},
        {"window between second and third", {H, D, Fenster, W}, false},
        {"picture between first and second", {H, Bild, D, W}, false},
        {"picture between second and third", {H, D, Bild, W}, false},
        {"first label twice", {H, H, D, W}, true},
    };
    for (const Fall& fall : faelle) {
        klick(Fenster); // from the start
        for (std::size_t i = 0; i < fall.klicks.size(); ++i) {
            klick(fall.klicks[i]);
            if (i + 1 < fall.klicks.size()) ASSERT_EQ(box(), nullptr) << fall.name << ", click " << i;
        }
        ASSERT_EQ(box() != nullptr, fall.gezeigt) << fall.name;
        if (box()) {
            EXPECT_TRUE(box()->isVisible()) << fall.name;
            ASSERT_TRUE(schliessen()) << fall.name;
        }
    }
    // every further click on the third label shows it again, until the
    // window or the first label is clicked
    klick(H);
    klick(D);
    for (int i = 0; i < 3; ++i) {
        klick(W);
        ASSERT_NE(box(), nullptr) << i;
        ASSERT_TRUE(schliessen()) << i;
    }
    klick(Fenster);
    klick(W);
    EXPECT_EQ(box(), nullptr);
    klick(H);
    klick(D);
    klick(W);
    ASSERT_NE(box(), nullptr);
    ASSERT_TRUE(schliessen());
    klick(H);
    klick(W);
    EXPECT_EQ(box(), nullptr);
}

// The import window during a folder import, as the user meets it: it stays
// on the screen from the first cell to the end, and a click on the spot of
// "Abbr." reaches the button at any moment: while a cell is converted (the
// click waits in the queue until the cell is done) as well as between two
// cells. The import then stops after the cell it was on, keeps what it
// converted and says that the chart display may be wrong.
struct KlickFenster : TEcdisForm {
    QString klickZelle;        // the cell at which the user clicks
    bool nachDerZelle = false; // during it, or once it is done
    bool getroffen = false;    // the click landed on the button
    bool sichtbarBeiJederZelle = true;
    int verborgen = 0;
    void klicke()
    {
        // where the window system sends a click on that spot of the screen
        const QPoint p = AbbrButton->mapToGlobal(AbbrButton->rect().center());
        QWidget* w = QApplication::widgetAt(p);
        getroffen = w == AbbrButton;
        if (w) QTest::mouseClick(w, Qt::LeftButton, {}, w->mapFromGlobal(p));
    }
    void zelleBeginnt(const QString& z) override
    {
        TEcdisForm::zelleBeginnt(z);
        sichtbarBeiJederZelle = sichtbarBeiJederZelle && isVisible() && windowHandle()->isExposed();
        if (!nachDerZelle && z == klickZelle) klicke();
    }
    void zelleEndet() override
    {
        TEcdisForm::zelleEndet();
        if (nachDerZelle && DateinamenLabel->text() == klickZelle) klicke();
    }

protected:
    void hideEvent(QHideEvent* e) override
    {
        ++verborgen;
        TEcdisForm::hideEvent(e);
    }
};

QString zellname(int i) { return QString("DE4C%1").arg(i, 4, 10, QChar('0')); }

TEST_F(EncTest, ImportWindowStaysAndCancelsAfterTheCurrentCell)
{
    const int n = 6;
    for (int i = 1; i <= n; ++i) zelle(zellname(i) + ".000", beispielzelle().daten);
    struct Fall {
        const char* wann;
        int zelle; // 0: no click
        bool nachDerZelle;
    };
    const Fall faelle[] = {{"no click", 0, false},
                           {"during the first cell", 1, false},
                           {"during the third cell", 3, false},
                           {"after the third cell", 3, true},
                           {"after the fifth cell", 5, true}};
    auto meldungsfenster = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "EncMeldungBox") return qobject_cast<QMessageBox*>(w);
        return static_cast<QMessageBox*>(nullptr);
    };
    for (const Fall& f : faelle) {
        encdel();
        KlickFenster fenster;
        fenster.klickZelle = f.zelle ? zellname(f.zelle) : QString();
        fenster.nachDerZelle = f.nachDerZelle;
        encloadall(quelle);
        const int erwartet = f.zelle ? f.zelle : n;
        EXPECT_EQ(fenster.verborgen, 1) << f.wann << ": hidden between the cells";
        EXPECT_FALSE(fenster.isVisible()) << f.wann;
        EXPECT_TRUE(fenster.sichtbarBeiJederZelle) << f.wann;
        EXPECT_EQ(katalog().size(), std::size_t(erwartet)) << f.wann;
        int konvertiert = 0;
        for (int i = 1; i <= n; ++i) konvertiert += QFileInfo::exists(cache + zellname(i) + "/Linien.dat");
        EXPECT_EQ(konvertiert, erwartet) << f.wann;
        QMessageBox* box = meldungsfenster();
        if (f.zelle) {
            EXPECT_TRUE(fenster.getroffen) << f.wann;
            EXPECT_FALSE(fenster.AbbrButton->isEnabled()) << f.wann;
            ASSERT_NE(box, nullptr) << f.wann;
            EXPECT_EQ(box->text(), QString::fromUtf8("Die ENC-Darstellung kann fehlerhaft sein!")) << f.wann;
        } else {
            EXPECT_EQ(box, nullptr) << f.wann;
        }
        delete box;
    }
}

} // namespace

#include "enc/encverbindung.h"
#include "mapview/dienste.h"
#include "mapview/einstellungen.h"
#include "project/importtabelle.h"

namespace {

TEST_F(EncTest, ProjectLinesReachTheKernel)
{
    TEcdisForm f;
    enc::verbinden(); // the start installs the kernel in the project's and the map's seams
    Einst.S57Cat = 0;
    const QString p = zelle("DE4PROJ.000", beispielzelle().daten);
    project::importiereDatei(project::Quellart::Enc, p);
    EXPECT_TRUE(QFileInfo::exists(cache + "DE4PROJ/Punkte.dat"));
    EXPECT_EQ(Einst.S57Cat, 1); // freshly converted charts are shown
    project::importiereDatei(project::Quellart::EncAlle, quelle);
    EXPECT_EQ(katalog().size(), 1u);
    Dienste.encdel();
    EXPECT_FALSE(QFileInfo::exists(cache + "Catalog.dat"));
}

} // namespace
