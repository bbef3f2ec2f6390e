// A refresh of the project on a real X server with openbox: the message an
// import gave about a file when the project was opened does not come back
// over the window the user types in while the file stays as it is.
#include "tests/common/xecht.h"

#include "tests/xfenster/hauptfenster.h"
#include "app/anmeldung.h"
#include "app/formulare.h"
#include "app/pelagorform.h"
#include "editors/punkteform.h"
#include "mapview/einstellungen.h"
#include "platform/ordner.h"
#include "project/projektform.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

#include <gtest/gtest.h>

namespace {

QString name(const QWidget* w)
{
    return w ? w->objectName() + " (" + w->metaObject()->className() + ")" : QStringLiteral("none");
}

void schreibe(const QString& pfad, const QByteArray& inhalt)
{
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
}

// Counts the message boxes that show and takes each down once it is drawn,
// also from inside the modal loop of the import that shows it. `beimZeigen`
// runs once a box stands, before it is taken down (a user typing meanwhile).
class Boxenzaehler : public QObject {
public:
    int gesehen = 0;
    std::function<void()> beimZeigen;

    Boxenzaehler()
    {
        takt_.setInterval(20);
        connect(&takt_, &QTimer::timeout, this, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* b = qobject_cast<QMessageBox*>(w);
                if (!b || !b->isVisible() || !b->windowHandle() || !b->windowHandle()->isExposed() || b == letzte_)
                    continue;
                letzte_ = b;
                ++gesehen;
                if (beimZeigen)
                    beimZeigen();
                b->reject();
            }
        });
        takt_.start();
    }

private:
    QTimer takt_;
    QPointer<QMessageBox> letzte_;
};

} // namespace

// A project with a GPX point at latitude 95 (one box when
// it is opened), the waypoint editor open with a word typed in its name
// field, another file of the project touched: the refresh that the change
// brings shows no box, and the next word typed lands in the field.
TEST(XEinmal, ARefreshLeavesTheKeyboardInTheWaypointEditor)
{
    REQUIRE_ECHTES_X();
    auto formulare = testutil::hauptfensterZeigen();
    ASSERT_TRUE(formulare);

    QTemporaryDir tmp;
    const QString p95 = tmp.filePath("p95.gpx"), hafen = tmp.filePath("hafen.gpx");
    schreibe(p95, "<gpx><wpt lat=\"95\" lon=\"10\"><name>A</name></wpt><wpt lat=\"54\" lon=\"10\"><name>B</name></wpt></gpx>");
    schreibe(hafen, "<gpx><wpt lat=\"54.1\" lon=\"10.1\"><name>Hafen</name></wpt></gpx>");
    Einst.Projekt = tmp.filePath("projekt.txt");
    schreibe(Einst.Projekt, ("Gpx1=" + p95 + "\r\nGpx1=" + hafen + "\r\n").toUtf8());
    platform::ordner().Projektordner = platform::mitSchraegstrich(tmp.path());

    Boxenzaehler boxen;
    ProjektForm->loaddaten();
    EXPECT_EQ(boxen.gesehen, 1) << "the opening tells the point left out";

    PelagorForm->activateWindow();
    ASSERT_TRUE(testutil::xWarte([] { return PelagorForm->isActiveWindow(); }));
    ASSERT_TRUE(PelagorForm->aktion("EditPunktItem")->isEnabled());
    testutil::xTasten({"ctrl+g"});
    ASSERT_TRUE(testutil::xWarte([] { return PunkteForm->isVisible(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(PunkteForm));
    PunkteForm->NameEdit->clear();
    testutil::xKlick(PunkteForm->NameEdit);
    ASSERT_TRUE(testutil::xWarte([] { return PunkteForm->isActiveWindow() && PunkteForm->NameEdit->hasFocus(); }))
        << name(QApplication::focusWidget()).toStdString();
    testutil::xTippen("Boje");
    ASSERT_TRUE(testutil::xWarte([] { return PunkteForm->NameEdit->text() == QLatin1String("Boje"); }))
        << PunkteForm->NameEdit->text().toStdString();

    // `touch hafen.gpx`, then the 2-minute watch comes round
    {
        QFile f(hafen);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(f.fileTime(QFileDevice::FileModificationTime).addSecs(5),
                                  QFileDevice::FileModificationTime));
    }
    ASSERT_NE(ProjektForm->getdateizeit(), Einst.Updatecount);
    bool getippt = false;
    // a box that stands gets the word the user types next
    boxen.beimZeigen = [&getippt] {
        testutil::xTippen("Anker");
        getippt = true;
    };
    ProjektForm->UpdateTimer->start(0);
    ASSERT_TRUE(testutil::xWarte([] {
        return !ProjektForm->beschaeftigt() && ProjektForm->getdateizeit() == Einst.Updatecount;
    })) << "the refresh ran";
    EXPECT_EQ(boxen.gesehen, 1) << "no box came back for the file as it was";
    if (!getippt)
        testutil::xTippen("Anker");
    EXPECT_TRUE(testutil::xWarte([] { return PunkteForm->NameEdit->text() == QLatin1String("BojeAnker"); }))
        << PunkteForm->NameEdit->text().toStdString() << ", keyboard at "
        << name(QApplication::focusWidget()).toStdString();

    PunkteForm->setsave(false); // closes without asking
    for (QWidget* w : QApplication::topLevelWidgets())
        w->hide();
    formulare.reset();
}
