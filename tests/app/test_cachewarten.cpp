// The wait for a cache that another process writes, as the user meets it at
// the start: the wait window, its "Abbrechen" clicked with the mouse.
#include "app/anmeldung.h"
#include "app/formulare.h"
#include "platform/ordner.h"
#include "project/meldung.h"
#include "tests/common/testutil.h"
#include "tests/common/zweiprozesse.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Counts the wait windows shown.
struct Wartefenster : QObject {
    int gezeigt = 0;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->objectName() == QLatin1String("CacheWartenDialog") && o->isWidgetType() &&
            static_cast<QWidget*>(o)->isWindow())
            ++gezeigt;
        return false;
    }
};

} // namespace

// While a conversion tool holds the chart cache, the program starts with a
// project that lists a chart: the start cleans and checks the cache and
// opens the project, and all of them wait for it. One click on "Abbrechen"
// gives the wait up for the whole start: no second wait window comes, the
// project opens without the chart and says which file it left out, and the
// files the tool keeps under second names meanwhile stay.
TEST(CacheWarten, OneCancelEndsTheWaitForTheWholeStart)
{
    QTemporaryDir tmp;
    const QString zelle = tmp.filePath("GB4GDAL1.000");
    ASSERT_TRUE(QFile::copy(testutil::fixture("enc/GB4GDAL1.000"), zelle));
    const QString projekt = tmp.filePath("warten.txt");
    {
        QFile f(projekt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("Enc1=" + zelle + "\r\nMasstab=20\r\n").toUtf8());
    }
    app::subsystemeAnmelden();
    platform::sperreDatenordner(); // the folders this process works in
    testutil::FremdeSperre fremd(platform::ordner().EncOrdner);
    ASSERT_TRUE(fremd.haelt);
    // the earlier file of a cell that the tool puts in place, kept by it
    const QString behalten = platform::ordner().EncOrdner + "GB4XXXX1/Linien.dat.vorher";
    {
        QDir().mkpath(QFileInfo(behalten).absolutePath());
        QFile f(behalten);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("frueher");
        ASSERT_TRUE(f.flush());
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }

    QStringList meldungen;
    const auto vorher = project::meldungsfunktion();
    project::meldungsfunktion() = [&meldungen](const QString& m) { meldungen << m; };
    Wartefenster zaehler;
    qApp->installEventFilter(&zaehler);
    // Clicks "Abbrechen" of every wait window shown. Should no window come,
    // the other process ends after a while, so that the start goes on.
    QElapsedTimer uhr;
    uhr.start();
    QTimer klicker;
    QObject::connect(&klicker, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() != QLatin1String("CacheWartenDialog") || !w->isVisible())
                continue;
            for (QPushButton* b : w->findChildren<QPushButton*>())
                if (b->isVisible() && b->isEnabled() && b->text().contains(QLatin1String("Abbrechen")))
                    QTest::mouseClick(b, Qt::LeftButton);
        }
        if (uhr.elapsed() > 120000)
            fremd.freigeben();
    });
    klicker.start(20);
    auto fenster = app::erzeugeFormulare({"Pelagor", projekt});
    klicker.stop();
    qApp->removeEventFilter(&zaehler);
    project::meldungsfunktion() = vorher;
    const bool nochGehalten = fremd.pid > 0;
    fremd.freigeben();

    ASSERT_TRUE(fenster);
    ASSERT_TRUE(nochGehalten) << "no wait window was shown to cancel";
    EXPECT_EQ(zaehler.gezeigt, 1) << "one click on \"Abbrechen\" must be enough";
    ASSERT_EQ(meldungen.size(), 1) << meldungen.join("\n|").toStdString();
    EXPECT_TRUE(meldungen[0].contains(QDir::toNativeSeparators(zelle))) << meldungen[0].toStdString();
    EXPECT_TRUE(meldungen[0].contains("abgebrochen")) << meldungen[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(platform::ordner().EncOrdner + "GB4GDAL1/Linien.dat"));
    EXPECT_TRUE(QFileInfo::exists(behalten)) << "the start's cleaning took a file of the tool that held the cache";
    QDir(platform::ordner().EncOrdner + "GB4XXXX1").removeRecursively();
}
