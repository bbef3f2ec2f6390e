// The keys both GPX editors share, typed into the shown windows: F1 opens the
// editor's help topic, Esc goes to the name field instead of closing the
// window, and a name field left empty gets its placeholder name.
#include "editors/achtungform.h"
#include "editors/punkteform.h"
#include "editors/routeeform.h"
#include "kartenumgebung.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

namespace {

struct GpxEditorTasten : KartenUmgebung {
    QTemporaryDir ordner;
    QString altOrdner;
    QString altPunkte = Einst.Editpunkte, altRoute = Einst.Editroute;

    void SetUp() override
    {
        KartenUmgebung::SetUp();
        altOrdner = platform::ordner().Benutzerordner;
        platform::ordner().Benutzerordner = ordner.path() + "/";
    }
    void TearDown() override
    {
        platform::ordner().Benutzerordner = altOrdner;
        Einst.Editpunkte = altPunkte;
        Einst.Editroute = altRoute;
        KartenUmgebung::TearDown();
    }
};

TEST_F(GpxEditorTasten, HelpEscapeAndThePlaceholderName)
{
    struct Fall {
        const char* was;
        std::function<TGpxEditorForm*()> neu;
        std::function<QLineEdit*(TGpxEditorForm*)> name;
        int thema;
        const char* ersatz;
    } faelle[] = {
        {"waypoint", [] { return PunkteForm = new TPunkteForm; },
         [](TGpxEditorForm* f) { return static_cast<TPunkteForm*>(f)->NameEdit; }, 23000, "P_XXXXXX"},
        {"route", [] { return RouteeForm = new TRouteeForm; },
         [](TGpxEditorForm* f) { return static_cast<TRouteeForm*>(f)->NameREdit; }, 24000, "R_XXXXXX"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        std::unique_ptr<TGpxEditorForm> f(fall.neu());
        f->Achtung = [] { return int(TAchtungForm::mrNein); };
        int thema = 0;
        Dienste.showhilfe = [&](int32_t t) { thema = t; };
        f->show();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        QLineEdit* name = fall.name(f.get());

        f->DescEdit->setFocus();
        QTest::keyClick(f->DescEdit, Qt::Key_F1);
        EXPECT_EQ(thema, fall.thema);
        QTest::keyClick(f->DescEdit, Qt::Key_Escape);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), name);

        // Enter in the empty name field moves on; the name is not left empty.
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(name, Qt::Key_Backspace);
        ASSERT_TRUE(name->text().isEmpty());
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_NE(QApplication::focusWidget(), name);
        EXPECT_EQ(name->text(), fall.ersatz);

        f->SaveBitBtn->setEnabled(false);
        f->hide();
        PunkteForm = nullptr;
        RouteeForm = nullptr;
    }
}

} // namespace
