// The main window's file dialog on a real X server with openbox: opened while
// the course window (which stays on top of the program's other windows) is
// shown, it stands above it, so that none of its parts lies hidden under
// that window.
#include "tests/common/xecht.h"

#include "app/anmeldung.h"
#include "app/pelagorform.h"
#include "platform/meldungsbox.h"

#include <QApplication>
#include <QFileDialog>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

#include <gtest/gtest.h>

namespace {

using testutil::liegtUeber;
using testutil::xWarte;

// A window that stays on top of the others, as the course window does.
struct ObenFenster : QWidget {
    explicit ObenFenster(QRect lage)
    {
        setObjectName(QStringLiteral("KursForm"));
        setWindowTitle(QStringLiteral("Kurs"));
        setWindowFlag(Qt::WindowStaysOnTopHint);
        setGeometry(lage);
    }
};

QFileDialog* offenerDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible() && d->windowHandle() &&
                                                     d->windowHandle()->isExposed())
            return d;
    return nullptr;
}

// Once a file dialog is on the screen (inside the modal loop of the call
// under test): whether it stands above `oben` and `haupt`, then cancel it.
void pruefeUndAbbrechen(const QWidget* oben, const QWidget* haupt, bool& fertig, bool& darueber)
{
    auto* takt = new QTimer;
    takt->setInterval(50);
    QObject::connect(takt, &QTimer::timeout, [=, &fertig, &darueber] {
        QFileDialog* d = offenerDialog();
        if (!d)
            return;
        takt->stop();
        takt->deleteLater();
        darueber = xWarte([&] { return liegtUeber(d, oben) && liegtUeber(d, haupt); }, 3000);
        fertig = true;
        d->reject();
    });
    takt->start();
}

// A main window of its own, gone when the test ends: the other tests of this
// program make theirs and find the main window by its name.
struct Hauptfenster {
    Hauptfenster()
    {
        app::subsystemeAnmelden();
        // as at the program's start, before any window
        platform::dialogeUeberAllenFenstern();
        form = new TPelagorForm(QStringList{"Pelagor", "/test"});
        PelagorForm = form;
        form->setGeometry(40, 40, 1000, 700);
    }
    ~Hauptfenster()
    {
        if (PelagorForm == form)
            PelagorForm = nullptr;
        delete form;
    }
    TPelagorForm* form;
};

} // namespace

TEST(XDateidialog, MainWindowFileDialogStandsAboveTheCourseWindow)
{
    REQUIRE_ECHTES_X();
    Hauptfenster h;
    TPelagorForm* haupt = h.form;
    haupt->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(haupt));
    ObenFenster kurs({100, 80, 500, 400});
    kurs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&kurs));
    ASSERT_TRUE(xWarte([&] { return liegtUeber(&kurs, haupt); }));

    // "Speichern unter" and "Dateien hinzufügen" open the same dialog
    for (auto art : {TPelagorForm::Dialogart::Speichern, TPelagorForm::Dialogart::Hinzufuegen}) {
        bool fertig = false, darueber = false;
        pruefeUndAbbrechen(&kurs, haupt, fertig, darueber);
        const TPelagorForm::Dateiwahl w = haupt->dateidialog(art);
        ASSERT_TRUE(fertig) << int(art);
        EXPECT_TRUE(darueber) << "file dialog " << int(art) << " lies under the course window";
        EXPECT_EQ(w.filter, 0);
    }
}
