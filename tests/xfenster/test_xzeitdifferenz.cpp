// The time-offset dialog asked twice by one opening of a project, on a real
// X server with openbox and real input: cancelled for the first photo with a
// click on "Abbr.", Enter in the second box takes the offset as the new box
// would, and the second photo is placed.
#include "tests/common/testutil.h"
#include "tests/common/xecht.h"

#include "tests/xfenster/hauptfenster.h"
#include "app/pelagorform.h"
#include "editors/zeitform.h"
#include "mapview/einstellungen.h"
#include "platform/ordner.h"
#include "project/datensaetze.h"
#include "project/projektform.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

QString name(const QWidget* w)
{
    return w ? w->objectName() + " (" + w->metaObject()->className() + ")" : QStringLiteral("none");
}

// One showing of the dialog as the user met it.
struct Zeigung {
    QString startzeit, fokus;
};

// A project of a track and two pictures without a position of their own: one
// without any EXIF data (the dialog proposes its file time, for which the
// track has no fix), then a photo whose EXIF block holds only its capture
// time, 29.02.2020 23:59:58, within the track.
TEST(XZeitdifferenz, EnterInTheNextBoxTakesTheOffsetAfterAbbrInTheFirst)
{
    REQUIRE_ECHTES_X();
    auto formulare = testutil::hauptfensterZeigen();
    ASSERT_TRUE(formulare);

    QTemporaryDir tmp;
    const QString track = tmp.filePath("track.gpx"), bild = tmp.filePath("bild1.jpg"),
                  foto = tmp.filePath("foto2.jpg");
    {
        QFile f(track);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\"?>\n<gpx version=\"1.1\"><trk><name>T</name><trkseg>\n"
                "<trkpt lat=\"54.5\" lon=\"10.5\"><time>2020-02-29T23:59:00Z</time></trkpt>\n"
                "<trkpt lat=\"54.6\" lon=\"10.7\"><time>2020-03-01T00:01:00Z</time></trkpt>\n"
                "</trkseg></trk></gpx>\n");
    }
    QImage leer(40, 30, QImage::Format_RGB32);
    leer.fill(Qt::gray);
    ASSERT_TRUE(leer.save(bild, "JPG"));
    ASSERT_TRUE(QFile::copy(testutil::fixture("exif/ohne_gps.jpg"), foto));
    Einst.Projekt = tmp.filePath("projekt.txt");
    {
        QFile p(Einst.Projekt);
        ASSERT_TRUE(p.open(QIODevice::WriteOnly));
        p.write((track + "\r\n" + bild + "\r\n" + foto + "\r\n").toUtf8());
    }
    platform::ordner().Projektordner = platform::mitSchraegstrich(tmp.path());

    // The boxes as they come, each answered with real input once the window
    // manager has made it the active window: a click on "Abbr.", then Enter.
    QList<Zeigung> zeigungen;
    bool offen = false; // the box that shows has been answered
    QObject::connect(ZeitForm, &QDialog::finished, [&offen] { offen = false; });
    QTimer takt;
    takt.setInterval(30);
    QObject::connect(&takt, &QTimer::timeout, [&] {
        if (offen || !ZeitForm->isVisible() || !ZeitForm->isActiveWindow() || !QApplication::focusWidget() ||
            QApplication::focusWidget()->window() != ZeitForm)
            return;
        offen = true;
        // placed by the window manager and holding the X keyboard focus
        testutil::xAbgleich();
        testutil::xWarte([] { return testutil::xFokusfenster() == ZeitForm->windowHandle()->winId(); });
        zeigungen.append({ZeitForm->StartzeitMaskEdit->displayText(), name(QApplication::focusWidget())});
        if (zeigungen.size() == 1)
            testutil::xKlick(ZeitForm->AbbrBitBtn);
        else
            testutil::xTasten({QStringLiteral("Return")});
    });
    // a box that no input ends fails the test instead of holding it
    QTimer wache;
    wache.setSingleShot(true);
    QObject::connect(&wache, &QTimer::timeout, [] {
        if (ZeitForm->isVisible())
            ZeitForm->reject();
    });
    QObject::connect(&takt, &QTimer::timeout, [&wache] {
        if (ZeitForm->isVisible() && !wache.isActive())
            wache.start(60000);
    });
    QObject::connect(ZeitForm, &QDialog::finished, &wache, &QTimer::stop);
    takt.start();
    ProjektForm->loaddaten();
    takt.stop();

    ASSERT_EQ(zeigungen.size(), 2);
    EXPECT_EQ(zeigungen[1].startzeit.toStdString(), "29.02.2020 23:59:58");
    EXPECT_EQ(zeigungen[1].fokus.toStdString(), zeigungen[0].fokus.toStdString())
        << "the second box starts where the first did";
    EXPECT_EQ(zeigungen[1].fokus.toStdString(), "StartzeitMaskEdit (QLineEdit)");

    // the photo is placed by the track and keeps its line; the picture
    // whose box was cancelled has none
    const QStringList liste = ProjektForm->projektliste();
    EXPECT_TRUE(liste.contains(foto)) << liste.join(" | ").toStdString();
    EXPECT_FALSE(liste.contains(bild)) << liste.join(" | ").toStdString();
    const auto fotos = project::leseObjektDatei(project::arbeitsdatei(project::FotoDat));
    ASSERT_EQ(fotos.size(), 1u);
    EXPECT_EQ(fotos[0].Name, QByteArray("foto2"));
    EXPECT_NEAR(fotos[0].Breite, 54.5 + 0.1 * 58 / 120, 1e-6);
    EXPECT_TRUE(QFile::exists(tmp.filePath("foto2.gpx")));
    EXPECT_FALSE(QFile::exists(tmp.filePath("bild1.gpx")));

    for (QWidget* w : QApplication::topLevelWidgets())
        w->hide();
    formulare.reset();
}

} // namespace
