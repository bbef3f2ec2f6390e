// Search window on the converted NOAA cell: names found with accents and the
// "ee" spelling folded, the chart's scale band chosen, ENC after OSM.
#include "editors/suchform.h"
#include "enc/encimport.h"
#include "kartenumgebung.h"
#include "platform/cp1252.h"
#include "tests/common/testutil.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

struct EncSuchTest : KartenUmgebung {
    void SetUp() override
    {
        KartenUmgebung::SetUp();
        QDir(platform::ordner().EncOrdner).removeRecursively();
        QDir(platform::ordner().OsmOrdner).removeRecursively();
        QDir().mkpath(platform::ordner().EncOrdner);
    }
    void TearDown() override
    {
        QDir(platform::ordner().EncOrdner).removeRecursively();
        KartenUmgebung::TearDown();
    }
};

TEST_F(EncSuchTest, FindetBojenDerUs4md81m)
{
    REQUIRE_TESTDATA("s57/US4MD81M/US4MD81M.000");
    ASSERT_TRUE(encload(testutil::testdata("s57/US4MD81M/US4MD81M.000")));
    TSuchForm f;
    f.show();
    Karte.Masstab = 12;
    // "É" loses its accent and "ee" folds to "e": GRENWOOD CREK.
    f.TextEdit->setText(QString::fromUtf8("GRÉNWOOD creek"));
    f.OKBitBtn->click();
    ASSERT_GT(f.ListBox->count(), 0);
    const QString erste = f.ListBox->item(0)->text();
    EXPECT_TRUE(erste.startsWith("ENC-")) << erste.toStdString();
    EXPECT_TRUE(erste.contains("Greenwood Creek Buoy")) << erste.toStdString();
    EXPECT_EQ(f.AnzahlxLabel->text(), "1");
    EXPECT_EQ(Karte.Masstab, 22); // an approach cell ("4")
    EXPECT_NEAR(Karte.Hochwert, 38.9, 0.5);
    EXPECT_NEAR(Karte.Rechtswert, -76.3, 0.5);
    // Every buoy of the creek, one after the other, then the count.
    QStringList namen{erste};
    for (int i = 0; i < 20; ++i) {
        f.OKBitBtn->click();
        const QString t = f.ListBox->item(0)->text();
        if (t.endsWith(" Objects found"))
            break;
        namen << t;
    }
    EXPECT_GE(namen.size(), 4);
    EXPECT_EQ(namen.removeDuplicates(), 0);
    // Back to the first hit.
    while (f.AnzahlxLabel->text() != "1" && f.BackBitBtn->isEnabled())
        f.BackBitBtn->click();
    EXPECT_EQ(f.ListBox->item(0)->text(), erste);
}

} // namespace
