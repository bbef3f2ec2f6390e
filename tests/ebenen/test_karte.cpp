// The layers inside the map window: a full redraw draws a waypoint of the
// working files, hovering over it shows its text and a click opens its
// information.
#include "ebenentest.h"

#include "app/pelagorform.h"
#include "editors/anmeldung.h"
#include "editors/bildform.h"
#include "mapview/dienste.h"
#include "mapview/ebene_anmeldung.h"
#include "mapview/ebene_gemeinsam.h"
#include "mapview/kartenform.h"
#include "platform/einstellungen.h"
#include "project/ebene_anmeldung.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTextEdit>

using namespace ebenentest;

namespace {

// Fixture for the whole map window: on top of Karte640 it builds the main form with the map form
// as its central widget, and enrols the layers and editors first.
class KarteMitEbenen : public Karte640 {
protected:
    // The services as they were when the fixture was built, put back in TearDown so the opener
    // replaced in SetUp does not carry over into later tests.
    TDienste gesichert = Dienste;
    std::function<bool(const QString&)> oeffneAlt = Dienste.oeffne;

    void SetUp() override
    {
        Karte640::SetUp();
        QFile::remove(platform::einstellungsDatei());
        // Every open request reports success without opening anything, so a click on a waypoint
        // stays inside the test.
        Dienste.oeffne = [](const QString&) { return true; };
        mapview::ebenenAnmelden();
        project::ebenenAnmelden();
        editors::anmelden();
        // The picture window is made once and kept across tests; hiding it makes the visibility
        // checks start from false.
        if (!BildForm)
            BildForm = new TBildForm;
        BildForm->hide();
        PelagorForm = new TPelagorForm;
        KartenForm = new TKartenForm;
        // The main form now owns the map form, so deleting the main form in TearDown also deletes
        // the map form.
        PelagorForm->setCentralWidget(KartenForm);
    }
    void TearDown() override
    {
        ProgrammBereit = 0;
        delete PelagorForm;
        PelagorForm = nullptr;
        // Only cleared, not deleted, because the main form deleted it above.
        KartenForm = nullptr;
        Dienste = gesichert;
        Dienste.oeffne = oeffneAlt;
        // Default settings go back first, then the file they may have written is removed.
        setzestandardeinstellungen();
        QFile::remove(platform::einstellungsDatei());
        Karte640::TearDown();
    }
    void maus(QEvent::Type typ, QPoint p, Qt::MouseButton knopf = Qt::NoButton)
    {
        // A release carries no held buttons; a press or a move carries the given button as held.
        QMouseEvent e(typ, QPointF(p), QPointF(p), knopf, typ == QEvent::MouseButtonRelease ? Qt::NoButton : knopf,
                      Qt::NoModifier);
        // Sent straight to the map image widget, so no window system or real pointer is involved.
        QApplication::sendEvent(KartenForm->KartenImage, &e);
    }
};

} // namespace

TEST_F(KarteMitEbenen, HoverShowsTheWaypointTextAndAClickOpensIt)
{
    schreibeObjekte(project::PoiDat, {objekt(54.01, 12.02, "Leuchtturm", "Feuer 12 m")});
    schreibeTrack(project::RouteDat, {TTrackSatz::punkt(53.99, 11.98, 0), TTrackSatz::punkt(54.0, 12.0, 0)});
    KartenForm->Parameter = {"/S800X600", "/HW54", "/RW12", "/MS20"};
    KartenForm->ParameterGesetzt = true;
    // FormCreate runs after the parameters are set, so it reads the given size and view.
    KartenForm->FormCreate();
    Ebenen.PoiEin = 1;
    Ebenen.RouteEin = 1;
    KartenForm->neuzeichnen();

    const QPoint p = pixel(54.01, 12.02);
    ASSERT_TRUE(QRect(10, 10, 780, 570).contains(p));
    EXPECT_EQ(KartenForm->canvas().pixel(p.x(), p.y()), platform::clBlack); // the pin's tip
    const QPoint a = pixel(53.99, 11.98), b = pixel(54.0, 12.0);
    EXPECT_EQ(KartenForm->canvas().pixel((a.x() + b.x()) / 2, (a.y() + b.y()) / 2), Farben.ClRoute);

    maus(QEvent::MouseMove, p + QPoint(2, -3));
    EXPECT_FALSE(KartenForm->HintLabel->isHidden());
    // The hint joins the waypoint's name and text with a hyphen.
    EXPECT_EQ(KartenForm->HintLabel->text(), "Leuchtturm-Feuer 12 m");

    maus(QEvent::MouseButtonPress, p + QPoint(2, -3), Qt::LeftButton);
    maus(QEvent::MouseButtonRelease, p + QPoint(2, -3), Qt::LeftButton);
    EXPECT_TRUE(BildForm->isVisible());
    EXPECT_EQ(BildForm->windowTitle(), "PoI");
    // The information window shows the name and the text on separate lines.
    EXPECT_EQ(BildForm->RichEdit->toPlainText(), "Leuchtturm\nFeuer 12 m");
    // The highlight circle is drawn around the waypoint's own pixel.
    EXPECT_EQ(KartenForm->canvas().pixel(p.x(), p.y()), Farben.ClMStation);
    BildForm->hide();
}
