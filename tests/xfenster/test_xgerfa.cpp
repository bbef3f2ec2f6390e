// The world-file editor with real keys and clicks: an edge typed or pasted
// reaches the world file (and a running Pelagor is told once) when its field
// is left by Tab, Shift+Tab or a click, when Enter is pressed and when the
// window closes, also after the open dialog was ended by typing the
// picture's name and Enter; every dialog hands the window back active, with
// the focus in the field it left and no list of the dialog on the screen;
// the open dialog offers the last picture's name selected.
#include "gerfa/gerfaform.h"
#include "gerfa/kantentext.h"
#include "gerfa/weltdatei.h"
#include "platform/einstellungen.h"
#include "platform/infobox.h"
#include "platform/infofenster.h"
#include "tests/common/ereignisse.h"
#include "tests/common/xecht.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <unistd.h>

using namespace testutil;

namespace {

void loescheEinstellungen()
{
    platform::Einstellungen reg;
    for (const char* n : {"GerfaDatum", "GerfaTop", "GerfaLeft", "GerfaFile", "GerfaLat1", "GerfaLat2", "GerfaLon1",
                          "GerfaLon2"})
        reg.remove(n);
    reg.sync();
}

// A dialog runs its own event loop: the test acts in it from a timer, once
// `bereit` holds. Dialogs still open ten seconds later are rejected, so that
// a test never stays in one.
class ImDialog {
public:
    ImDialog(std::function<bool()> bereit, std::function<void()> handlung)
    {
        uhr_.start();
        takt_.setInterval(50);
        QObject::connect(&takt_, &QTimer::timeout, [this, bereit = std::move(bereit), handlung = std::move(handlung)] {
            if (uhr_.elapsed() > 10000) {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
                return;
            }
            if (getan || !bereit()) return;
            getan = true;
            // From an event of its own: this timer keeps running meanwhile,
            // also when the action ends in a box of the dialog.
            QTimer::singleShot(0, &takt_, handlung);
        });
        takt_.start();
    }
    bool getan = false;

private:
    QTimer takt_;
    QElapsedTimer uhr_;
};

bool aktiv(const QWidget* w) { return w && w->isVisible() && QApplication::activeWindow() == w; }

// The picture's name (or a path) typed into the open dialog while its
// completer list shows, then Enter: the way of a user who knows the name.
void tippeNamenUndEnter(const QString& name)
{
    xTippen(name);
    xWarte([] { return QApplication::activePopupWidget() != nullptr; }, 3000); // the completer's list
    xTasten({QStringLiteral("Return")});
}

// Ctrl+O, the picture's name typed, Enter.
void oeffneMitGetipptemNamen(TGerfaForm& f, const QString& name)
{
    ImDialog d([&f] { return aktiv(f.OpenDialog); }, [&name] { tippeNamenUndEnter(name); });
    xTasten({QStringLiteral("ctrl+o")});
    ASSERT_TRUE(xWarte([&] { return d.getan && !f.OpenDialog->isVisible(); }, 15000));
}

// Ctrl+O and a double click on the picture in the dialog's list.
void oeffneMitDoppelklick(TGerfaForm& f, const QString& name)
{
    // The list shown (details or icons) once it holds the picture.
    QAbstractItemView* liste = nullptr;
    QModelIndex eintrag;
    auto bereit = [&] {
        if (!aktiv(f.OpenDialog)) return false;
        for (QAbstractItemView* v : f.OpenDialog->findChildren<QAbstractItemView*>()) {
            if (!v->isVisible() || !v->model() || v->model()->rowCount(v->rootIndex()) == 0) continue;
            const QModelIndexList da = v->model()->match(v->model()->index(0, 0, v->rootIndex()), Qt::DisplayRole,
                                                         name, 1, Qt::MatchExactly);
            if (da.isEmpty()) continue;
            liste = v;
            eintrag = da.first();
            return true;
        }
        return false;
    };
    ImDialog d(bereit, [&] {
        const QPoint wo = liste->viewport()->mapToGlobal(liste->visualRect(eintrag).center());
        xdotool({QStringLiteral("mousemove"), QString::number(wo.x()), QString::number(wo.y())});
        xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("1")});
    });
    xTasten({QStringLiteral("ctrl+o")});
    ASSERT_TRUE(xWarte([&] { return d.getan && !f.OpenDialog->isVisible(); }, 15000));
}

// A message window of the test in place of Pelagor's.
struct Pelagor {
    QString titel;
    platform::InfoServer server;
    int aktualisieren = 0; // the editor's "re-read the project"
    int marken = 0;        // the test's own messages

    bool starte()
    {
        static int nummer = 0;
        titel = QStringLiteral("Info XGerfa%1-%2").arg(getpid()).arg(++nummer);
        return server.starte(titel, [this](const platform::InfoNachricht& n) {
            if (n.nachricht == platform::WM_INFOBEFEHL && n.wParam == platform::INFO_AKTUALISIEREN) ++aktualisieren;
            if (n.nachricht == platform::WM_INFOBEFEHL && n.wParam == platform::INFO_VORNE) ++marken;
            return true;
        });
    }
    // Every message the editor has sent up to now has been received: a
    // message of the test sent after them has arrived, and what came with it
    // has been read.
    bool allesEmpfangen()
    {
        ereignisrunden();
        const int soll = marken + 1;
        platform::postInfo(titel, {platform::WM_INFOBEFEHL, platform::INFO_VORNE, 0});
        const bool da = xWarte([&] { return marken >= soll; });
        ereignisrunden();
        return da;
    }
};

// chart.jpg in a folder of its own, the open dialog preset to it, a message
// window in place of Pelagor's, the editor shown and active.
struct XEditor {
    QTemporaryDir dir;
    QString welt; // chart.jgw
    Pelagor pelagor;
    std::unique_ptr<TGerfaForm> f;
    QStringList meldungen;

    // With `boxen`, messages show as the program's boxes; else collected.
    void starte(bool boxen = false)
    {
        loescheEinstellungen();
        QApplication::setQuitOnLastWindowClosed(false);
        ASSERT_TRUE(dir.isValid());
        bild("chart.jpg", Qt::darkCyan);
        welt = dir.filePath("chart.jgw");
        {
            platform::Einstellungen reg;
            reg.writeString("GerfaFile", dir.filePath("chart.jpg"));
            reg.sync();
        }
        ASSERT_TRUE(pelagor.starte());
        f = std::make_unique<TGerfaForm>();
        f->InfoZiel = pelagor.titel;
        if (!boxen) f->meldung = [this](const QString& t) { meldungen << t; };
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    }
    void bild(const char* name, Qt::GlobalColor farbe)
    {
        QImage b(600, 300, QImage::Format_RGB32);
        b.fill(farbe);
        ASSERT_TRUE(b.save(dir.filePath(QString::fromLatin1(name))));
    }
    gerfa::WeltWerte werte(const QString& pfad) const
    {
        gerfa::WeltWerte w;
        EXPECT_TRUE(gerfa::leseWeltdatei(pfad, w)) << pfad.toStdString();
        return w;
    }
    gerfa::WeltWerte werte() const { return werte(welt); }
    QByteArray text(const QString& pfad) const
    {
        QFile d(pfad);
        return d.open(QIODevice::ReadOnly) ? d.readAll() : QByteArray();
    }
    // Waits until the editor has handled the input sent so far: a later key
    // has reached its window (once the window is closed, that it is), and
    // the messages it sent meanwhile have been received.
    void erledigt()
    {
        if (f->isVisible()) {
            struct Zeuge : QObject {
                QWidget* fenster;
                bool gesehen = false;
                explicit Zeuge(QWidget* w) : fenster(w) { qApp->installEventFilter(this); }
                bool eventFilter(QObject* o, QEvent* e) override
                {
                    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Shift &&
                        o->isWidgetType() && static_cast<QWidget*>(o)->window() == fenster)
                        gesehen = true;
                    return false;
                }
            } zeuge(f.get());
            xTasten({QStringLiteral("shift")});
            EXPECT_TRUE(xWarte([&] { return zeuge.gesehen; })) << "the later key did not reach the editor";
        }
        EXPECT_TRUE(pelagor.allesEmpfangen());
    }
};

// The state a dialog leaves: none of its lists on the screen, the editor's
// window active, the focus in `feld`.
::testing::AssertionResult zurueckIn(TGerfaForm& f, QWidget* feld)
{
    if (xWarte([&] {
            return !QApplication::activePopupWidget() && QApplication::activeWindow() == &f &&
                   QApplication::focusWidget() == feld;
        }))
        return ::testing::AssertionSuccess();
    auto name = [](const QWidget* w) {
        return w ? (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())
                       .toStdString()
                 : std::string("none");
    };
    return ::testing::AssertionFailure() << "popup " << name(QApplication::activePopupWidget()) << ", active window "
                                         << name(QApplication::activeWindow()) << ", focus "
                                         << name(QApplication::focusWidget());
}

// Opens chart.jpg through the dialog in the way given, then types an edge
// into each field and leaves it in another way; each time the world file
// holds the typed edge and Pelagor is told once.
void tippeUndVerlasse(const std::function<void(TGerfaForm&, const QString&)>& oeffne)
{
    XEditor e;
    e.starte();
    if (::testing::Test::HasFatalFailure()) return;
    TGerfaForm& f = *e.f;
    oeffne(f, QStringLiteral("chart.jpg"));
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_EQ(f.BildGroupBox->title(), QStringLiteral("chart.jpg"));
    ASSERT_TRUE(xWarte([&] { return e.pelagor.aktualisieren == 1; })); // chart.jgw made at the opening
    EXPECT_TRUE(e.meldungen.isEmpty()) << e.meldungen.join('\n').toStdString();

    struct Schritt {
        const char* wie;
        QLineEdit* feld;
        const char* text; // typed from the start of the field
        std::function<void()> verlassen;
        std::function<double(const gerfa::WeltWerte&)> rand;
        double soll;
    };
    const std::vector<Schritt> schritte = {
        {"Tab", f.Lat1MaskEdit, "58", [] { xTasten({QStringLiteral("Tab")}); },
         [](const gerfa::WeltWerte& w) { return w.F; }, 58.0},
        {"Enter", f.Lon1MaskEdit, "013", [] { xTasten({QStringLiteral("Return")}); },
         [](const gerfa::WeltWerte& w) { return w.C; }, 13.0},
        {"a click on another field", f.Lat2MaskEdit, "57", [&] { xKlick(f.Lon2MaskEdit); },
         [](const gerfa::WeltWerte& w) { return w.F + 300 * w.E; }, 57.0 + 59.9 / 60},
        {"closing the window", f.Lon2MaskEdit, "014", [] { xTasten({QStringLiteral("alt+F4")}); },
         [](const gerfa::WeltWerte& w) { return w.C + 600 * w.A; }, 14.0 + 0.1 / 60},
    };
    for (const Schritt& s : schritte) {
        SCOPED_TRACE(s.wie);
        xKlick(s.feld);
        xTasten({QStringLiteral("Home")});
        xTippen(QString::fromLatin1(s.text));
        ASSERT_TRUE(s.feld->displayText().startsWith(QString::fromLatin1(s.text).rightJustified(3, ' ')))
            << s.feld->displayText().toStdString();
        // The click left the field before: its notice counts before this one.
        e.erledigt();
        const int gesendet = e.pelagor.aktualisieren;
        const QByteArray alt = e.text(e.welt);
        s.verlassen();
        EXPECT_TRUE(xWarte([&] { return e.pelagor.aktualisieren > gesendet; })) << "Pelagor was not told";
        e.erledigt();
        EXPECT_EQ(e.pelagor.aktualisieren, gesendet + 1) << "not told once";
        EXPECT_NEAR(s.rand(e.werte()), s.soll, 1e-6) << "world file:\n" << alt.toStdString();
    }
    EXPECT_FALSE(f.isVisible());
}

} // namespace

TEST(XGerfa, TypedEdgeIsWrittenWhenLeftAfterTheDialogWasEndedByTyping)
{
    REQUIRE_ECHTES_X();
    tippeUndVerlasse(oeffneMitGetipptemNamen);
}

// Here the window is active again after the dialog: the focus-out reaches
// the field, and the edge is still written once.
TEST(XGerfa, TypedEdgeIsWrittenOnceAfterTheDialogWasEndedByADoubleClick)
{
    REQUIRE_ECHTES_X();
    tippeUndVerlasse(oeffneMitDoppelklick);
}

// The position the main program copies, pasted with Ctrl+E into the top and
// left edges right after the picture was opened by its typed name: every way
// of leaving the field writes it, once.
TEST(XGerfa, PastedCornerIsWrittenWhenLeftAfterTheDialogWasEndedByTyping)
{
    REQUIRE_ECHTES_X();
    struct Fall {
        const char* wie;
        std::function<void(TGerfaForm&)> verlassen;
    };
    const std::vector<Fall> faelle = {
        {"Tab", [](TGerfaForm&) { xTasten({QStringLiteral("Tab")}); }},
        {"Shift+Tab", [](TGerfaForm&) { xTasten({QStringLiteral("shift+Tab")}); }},
        {"a click into another field", [](TGerfaForm& f) { xKlick(f.Lat2MaskEdit); }},
        {"Enter", [](TGerfaForm&) { xTasten({QStringLiteral("Return")}); }},
        {"Alt+X", [](TGerfaForm&) { xTasten({QStringLiteral("alt+x")}); }},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.wie);
        XEditor e;
        e.starte();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        TGerfaForm& f = *e.f;
        oeffneMitGetipptemNamen(f, QStringLiteral("chart.jpg"));
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_TRUE(xWarte([&] { return e.pelagor.aktualisieren == 1; })); // chart.jgw made at the opening

        xKlick(f.Lat1MaskEdit);
        QApplication::clipboard()->setText(QString::fromUtf8("Lat/Lon: 49°15.000'N /  09°25.000'E"));
        xTasten({QStringLiteral("ctrl+e")});
        ASSERT_TRUE(xWarte([&] { return f.Lat1MaskEdit->displayText() == QLatin1String(" 49:15.000 N"); }))
            << f.Lat1MaskEdit->displayText().toStdString();
        ASSERT_EQ(f.Lon1MaskEdit->displayText(), QLatin1String(" 09:25.000 E"));
        const QByteArray alt = e.text(e.welt);

        fall.verlassen(f);
        EXPECT_TRUE(xWarte([&] { return e.pelagor.aktualisieren > 1; })) << "Pelagor was not told";
        e.erledigt();
        EXPECT_EQ(e.pelagor.aktualisieren, 2) << "not told once";
        const gerfa::WeltWerte w = e.werte();
        EXPECT_NEAR(w.F, 49.25, 1e-6) << "world file:\n" << alt.toStdString();
        EXPECT_NEAR(w.C, 9 + 25.0 / 60, 1e-6);
        f.close();
    }
}

// Every dialog of the editor, however it ends, hands the window back as it
// found it: active, the focus in the field the user left, and no list of the
// dialog left on the screen, where it would take the next click (the first
// press of a move button) or key.
TEST(XGerfa, EveryDialogHandsTheWindowBackWithTheFocusInItsField)
{
    REQUIRE_ECHTES_X();
    struct Fall {
        const char* wie;
        std::function<void(XEditor&)> dialog;
    };
    const std::vector<Fall> faelle = {
        {"the open dialog ended by a typed name and Enter",
         [](XEditor& e) { oeffneMitGetipptemNamen(*e.f, QStringLiteral("chart.jpg")); }},
        {"the open dialog ended by a double click",
         [](XEditor& e) { oeffneMitDoppelklick(*e.f, QStringLiteral("chart.jpg")); }},
        {"the open dialog ended by Escape",
         [](XEditor& e) {
             TGerfaForm& f = *e.f;
             ImDialog d([&f] { return aktiv(f.OpenDialog); }, [] { xTasten({QStringLiteral("Escape")}); });
             xTasten({QStringLiteral("ctrl+o")});
             ASSERT_TRUE(xWarte([&] { return d.getan && !f.OpenDialog->isVisible(); }, 15000));
         }},
        {"the open dialog ended by a typed name and Enter, then the message that the picture cannot be loaded",
         [](XEditor& e) {
             {
                 QFile kaputt(e.dir.filePath("kaputt.png"));
                 ASSERT_TRUE(kaputt.open(QIODevice::WriteOnly));
                 kaputt.write("kein Bild");
             }
             TGerfaForm& f = *e.f;
             QString meldung;
             ImDialog box(
                 [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) &&
                             aktiv(QApplication::activeModalWidget()); },
                 [&] {
                     meldung = static_cast<QMessageBox*>(QApplication::activeModalWidget())->text();
                     xTasten({QStringLiteral("Return")});
                 });
             oeffneMitGetipptemNamen(f, QStringLiteral("kaputt.png"));
             ASSERT_TRUE(xWarte([&] { return box.getan && !QApplication::activeModalWidget(); }, 15000));
             EXPECT_TRUE(meldung.contains(QStringLiteral("kann nicht geladen werden"))) << meldung.toStdString();
         }},
        {"the information dialog ended by Escape",
         [](XEditor& e) {
             TInfoBox info;
             gerfa::AboutBox = &info;
             ImDialog d([&info] { return aktiv(&info); }, [] { xTasten({QStringLiteral("Escape")}); });
             xTasten({QStringLiteral("alt+h"), QStringLiteral("i")});
             EXPECT_TRUE(xWarte([&] { return d.getan && !info.isVisible(); }, 15000));
             gerfa::AboutBox = nullptr;
             (void)e;
         }},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.wie);
        XEditor e;
        e.starte(true);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        TGerfaForm& f = *e.f;
        // Into the second field with the keyboard: the window manager may
        // still be placing the window.
        ASSERT_TRUE(zurueckIn(f, f.Lat1MaskEdit)) << "at the start";
        xTasten({QStringLiteral("Tab")});
        ASSERT_TRUE(zurueckIn(f, f.Lon1MaskEdit)) << "before the dialog";

        fall.dialog(e);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        EXPECT_TRUE(zurueckIn(f, f.Lon1MaskEdit));

        // The first press of a move button moves the top edge by the step.
        const QString oben = f.Lat1MaskEdit->displayText();
        xKlick(f.knopf(QStringLiteral("ONSpeedButton")));
        EXPECT_TRUE(xWarte([&] { return f.Lat1MaskEdit->displayText() != oben; }))
            << "the first press was lost: " << oben.toStdString();
        EXPECT_NEAR(parsekante(f.Lat1MaskEdit->displayText().toLatin1()), parsekante(oben.toLatin1()) + 1.0 / 600, 1e-9);
        f.close();
    }
}

// The next Ctrl+O offers the name of the picture opened last in the name
// field, with the focus and selected, so that a path typed replaces it:
// whichever way the dialog ended before.
TEST(XGerfa, TheOpenDialogOffersTheLastPictureSelected)
{
    REQUIRE_ECHTES_X();
    struct Fall {
        const char* wie;
        std::function<void(TGerfaForm&)> vorher;
    };
    const std::vector<Fall> faelle = {
        {"after a typed name and Enter", [](TGerfaForm& f) { oeffneMitGetipptemNamen(f, QStringLiteral("chart.jpg")); }},
        {"after a double click", [](TGerfaForm& f) { oeffneMitDoppelklick(f, QStringLiteral("chart.jpg")); }},
        {"after Escape",
         [](TGerfaForm& f) {
             ImDialog d([&f] { return aktiv(f.OpenDialog); }, [] { xTasten({QStringLiteral("Escape")}); });
             xTasten({QStringLiteral("ctrl+o")});
             ASSERT_TRUE(xWarte([&] { return d.getan && !f.OpenDialog->isVisible(); }, 15000));
         }},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.wie);
        XEditor e;
        e.starte();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        TGerfaForm& f = *e.f;
        e.bild("zwei.png", Qt::darkYellow);
        fall.vorher(f);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        // What the way before may have left on the screen goes first.
        if (QApplication::activePopupWidget()) xTasten({QStringLiteral("Escape")});

        QString markiert = QStringLiteral("<kein Namensfeld>");
        bool fokus = false;
        ImDialog d([&f] { return aktiv(f.OpenDialog); },
                   [&] {
                       if (auto* name = f.OpenDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
                           markiert = name->selectedText();
                           fokus = name->hasFocus();
                       }
                       tippeNamenUndEnter(e.dir.filePath("zwei.png"));
                   });
        xTasten({QStringLiteral("ctrl+o")});
        EXPECT_TRUE(xWarte([&] { return d.getan && !f.OpenDialog->isVisible(); }, 15000));
        EXPECT_EQ(markiert, QStringLiteral("chart.jpg"));
        EXPECT_TRUE(fokus);
        EXPECT_EQ(f.BildGroupBox->title(), QStringLiteral("zwei.png"));
        EXPECT_TRUE(xWarte([] { return !QApplication::activeModalWidget(); }, 15000));
        f.close();
    }
}
