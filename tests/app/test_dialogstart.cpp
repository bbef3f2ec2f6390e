// Dialogs and tool windows kept between their uses: shown again, each starts
// with the keyboard where it started when new, whatever control the user
// left it on, so that Enter does what it did then; and the button that Enter
// presses is the one drawn as the default.
#include "app/formulare.h"
#include "app/hilfeform.h"
#include "app/hqform.h"
#include "app/jnform.h"
#include "app/pelagorform.h"
#include "editors/achtungform.h"
#include "editors/bildform.h"
#include "editors/messform.h"
#include "editors/punkteform.h"
#include "editors/routeeform.h"
#include "editors/suchform.h"
#include "editors/trackform.h"
#include "editors/zeitform.h"
#include "editors/zentrform.h"
#include "navigation/aisform.h"
#include "navigation/kursform.h"
#include "navigation/simulform.h"
#include "osm/osmaform.h"
#include "project/projektform.h"
#include "weather/gridform.h"
#include "tests/common/ereignisse.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <ostream>

namespace {

QString name(const QWidget* w)
{
    if (!w)
        return QStringLiteral("none");
    const QString n = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (auto* b = qobject_cast<const QAbstractButton*>(w); b && w->objectName().isEmpty())
        return n + " \"" + b->text() + "\"";
    return n;
}

// Shows the window (not waiting for it) and waits until it is active and its
// focus is given.
void zeigen(QDialog* d)
{
    d->show();
    d->raise();
    d->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([d] { return d->isActiveWindow(); }, 5000)) << "not activated";
    testutil::ereignisrunden();
}

// The main window active again, as after the user went back to the map.
void zurueckZumHauptfenster()
{
    PelagorForm->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([] { return PelagorForm->isActiveWindow(); }, 5000)) << "main window not activated";
    testutil::ereignisrunden();
}

// What Enter did: the buttons of the window it pressed, the boxes it opened
// (each closed at once) and whether the window stayed.
struct Wirkung {
    QStringList gedrueckt;
    bool bleibt = true;
    bool operator==(const Wirkung&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Wirkung& w)
{
    return os << "pressed [" << w.gedrueckt.join(", ").toStdString() << "]" << (w.bleibt ? ", stays" : ", ends");
}

Wirkung enter(QDialog* d)
{
    Wirkung w;
    QObject zeuge;
    for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
        if (b->window() == d)
            // pressed comes before the button's own work (a box it opens)
            QObject::connect(b, &QAbstractButton::pressed, &zeuge, [&w, b] { w.gedrueckt << name(b); });
    // a modal box that Enter opens is noted and closed
    QTimer wache;
    QObject::connect(&wache, &QTimer::timeout, &zeuge, [&w, d] {
        if (QWidget* m = QApplication::activeModalWidget(); m && m != d && m->isVisible()) {
            w.gedrueckt << "box " + name(m);
            if (auto* md = qobject_cast<QDialog*>(m))
                md->reject();
            else
                m->close();
        }
    });
    wache.start(20);
    QWidget* ziel = QApplication::focusWidget() ? QApplication::focusWidget() : d;
    QTest::keyClick(ziel, Qt::Key_Return);
    testutil::ereignisrunden();
    QTest::qWait(100);
    w.bleibt = d->isVisible();
    return w;
}

// The controls of the window the keyboard reaches, in their tab order.
QList<QWidget*> tabfolge(QDialog* d)
{
    QList<QWidget*> folge;
    for (QWidget* w = d->nextInFocusChain(); w != d; w = w->nextInFocusChain())
        if (w->window() == d && w->isVisibleTo(d) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !folge.contains(w))
            folge << w;
    return folge;
}

class Dialogstart : public ::testing::Test {
protected:
    void SetUp() override
    {
        formulare_ = app::erzeugeFormulare();
        ASSERT_TRUE(formulare_);
        PelagorForm->resize(1000, 700);
        PelagorForm->show();
        PelagorForm->activateWindow();
        if (!QTest::qWaitFor([] { return PelagorForm->isActiveWindow(); }, 10000))
            GTEST_SKIP() << "the platform gives no window activation";
    }
    void TearDown() override
    {
        if (PelagorForm)
            PelagorForm->hide();
        formulare_.reset();
    }
    std::unique_ptr<app::Formulare> formulare_;
};

// The colour dialog of the AIS window, made at its first use: made through
// the window's colour choice, cancelled at once.
QColorDialog* farbdialog()
{
    if (!AisForm->ColorDialog) {
        QTimer::singleShot(0, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->reject();
        });
        platform::TColor c{};
        AisForm->farbwahl(c);
    }
    return AisForm->ColorDialog;
}

// One kept window: how to reach it, the control the user leaves it on (empty:
// the last one of its tab order) and whether a click on that control ends
// its use (else the user moves there by key and closes the window).
struct Fall {
    const char* fenster;
    std::function<QDialog*()> holen;
    const char* anderes = "";
    bool klickEndet = false;
};

// Each window shown new, Enter pressed; shown again, the focus moved to
// another control and the window ended; shown again: the focus is where it
// was when new and Enter does what it did then.
TEST_F(Dialogstart, AWindowShownAgainStartsWhereItStartedWhenNew)
{
    const Fall faelle[] = {
        {"ZeitForm", [] { return ZeitForm; }, "AbbrBitBtn", true},
        {"AchtungForm", [] { return AchtungForm; }, "AbbrBitBtn", true},
        {"ProjektForm", [] { return ProjektForm; }, "AllButton"},
        {"ZentrForm", [] { return ZentrForm; }, "AbbrBitBtn", true},
        {"SuchForm", [] { return SuchForm; }, "AbbrBitBtn", true},
        {"HilfeForm", [] { return HilfeForm; }, "ZurueckBitBtn"},
        {"PunkteForm", [] { return PunkteForm; }, "CentreBitBtn"},
        {"RouteeForm", [] { return RouteeForm; }, "CentreBitBtn"},
        {"MessForm", [] { return MessForm; }, "ResetBitBtn"},
        {"TrackForm", [] { return TrackForm; }, "ResetBitBtn"},
        {"GridForm", [] { return GridForm; }},
        {"SimulForm", [] { return SimulForm; }},
        {"AisForm", [] { return AisForm; }, "WWWBitBtn"},
        {"ColorDialog", [] { return static_cast<QDialog*>(farbdialog()); }},
        {"BildForm", [] { return BildForm; }},
        {"OsmaForm", [] { return OsmaForm; }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.fenster);
        QDialog* d = f.holen();
        ASSERT_TRUE(d);
        zeigen(d);
        const QString neu = name(QApplication::focusWidget());
        ASSERT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->window() : nullptr, d);
        const Wirkung neuEnter = enter(d);
        if (d->isVisible())
            d->close();
        zurueckZumHauptfenster();

        zeigen(d);
        QWidget* anderes = *f.anderes ? d->findChild<QWidget*>(f.anderes) : tabfolge(d).value(tabfolge(d).size() - 1);
        ASSERT_TRUE(anderes);
        ASSERT_NE(name(anderes), neu);
        if (f.klickEndet) {
            QTest::mouseClick(anderes, Qt::LeftButton);
        } else {
            anderes->setFocus(Qt::TabFocusReason);
            testutil::ereignisrunden();
            ASSERT_EQ(QApplication::focusWidget(), anderes);
            d->close();
        }
        testutil::ereignisrunden();
        ASSERT_FALSE(d->isVisible());
        zurueckZumHauptfenster();

        zeigen(d);
        EXPECT_EQ(name(QApplication::focusWidget()).toStdString(), neu.toStdString());
        EXPECT_EQ(enter(d), neuEnter);
        if (d->isVisible())
            d->close();
        zurueckZumHauptfenster();
    }
}

// Drawn as the default button: Fusion gives its face a tint of the
// highlight colour, a plain button's face is grey.
bool alsStandardGezeichnet(QPushButton* b)
{
    const QImage bild = b->grab().toImage();
    const QColor c = bild.pixelColor(3, bild.height() / 2);
    return c.blue() - c.red() >= 5;
}

QStringList alsStandardGezeichnet(QDialog* d)
{
    QStringList gezeichnet;
    for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->window() == d && b->isVisible() && alsStandardGezeichnet(b))
            gezeichnet << name(b);
    return gezeichnet;
}

// With the focus on each control of a window in turn: the button drawn as
// the default is the one that Enter presses (none drawn when Enter presses
// none). A window's default button gives its frame to a focused button that
// Enter presses and takes it back when the focus goes on.
TEST_F(Dialogstart, TheButtonEnterPressesIsTheOneDrawnAsTheDefault)
{
    struct Schritt {
        const char* fokus;
        const char* drueckt; // empty: none
    };
    struct Fenster {
        const char* fenster;
        std::function<QDialog*()> holen;
        std::vector<Schritt> schritte;
    };
    const Fenster faelle[] = {
        {"ZeitForm",
         [] { return ZeitForm; },
         {{"StartzeitMaskEdit", "OKBitBtn"}, {"AbbrBitBtn", "AbbrBitBtn"}, {"ZeitdiffMaskEdit", "OKBitBtn"}}},
        {"JNForm", [] { return JNForm; }, {{"NeinBitBtn", "NeinBitBtn"}, {"JaBitBtn", "JaBitBtn"}}},
        {"SuchForm", [] { return SuchForm; }, {{"TextEdit", "OKBitBtn"}, {"AbbrBitBtn", "AbbrBitBtn"}}},
        // auto-default buttons (Qt's own) beside one that is not
        {"HQForm", [] { return HQForm; }, {{"AbbrBitBtn", "AbbrBitBtn"}, {"DNameBitBtn", "DNameBitBtn"}}},
        // no default button: a field presses none, a focused button itself
        {"ZentrForm", [] { return ZentrForm; }, {{"PosEdit", ""}, {"AbbrBitBtn", "AbbrBitBtn"}}},
        {"KursForm", [] { return KursForm; }, {{"ZBreiteMaskEdit", ""}, {"AbbrButton", "AbbrButton"}}},
    };
    for (const Fenster& f : faelle) {
        QDialog* d = f.holen();
        ASSERT_TRUE(d) << f.fenster;
        for (const Schritt& s : f.schritte) {
            SCOPED_TRACE(std::string(f.fenster) + " " + s.fokus);
            if (!d->isVisible())
                zeigen(d);
            auto* fokus = d->findChild<QWidget*>(s.fokus);
            ASSERT_TRUE(fokus);
            fokus->setFocus(Qt::TabFocusReason);
            testutil::ereignisrunden();
            ASSERT_EQ(QApplication::focusWidget(), fokus);
            ASSERT_TRUE(testutil::malenAbwarten(d));
            EXPECT_EQ(alsStandardGezeichnet(d).join(", ").toStdString(), s.drueckt);
            EXPECT_EQ(enter(d).gedrueckt.value(0).toStdString(), s.drueckt);
        }
        if (d->isVisible())
            d->close();
        zurueckZumHauptfenster();
    }
}

} // namespace
