// The vector files as the redraw holds them: the boxes of the object
// groups, which groups may be passed over, and that a cache file replaced
// by a conversion is read again.
#include "enc/encsaetze.h"
#include "enc/encvektordatei.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void kopf(QByteArray& d, uint16_t klasse) { TEncVektorSatz::kopf(klasse, 0, 0, 1, EncImmer).anhaengen(d); }
void ecke(QByteArray& d, int32_t lat, int32_t lon, int32_t art = EncEckpunkt) { TEncVektorSatz{art, lat, lon, 0}.anhaengen(d); }

TEST(Vektordatei, GroupsHoldTheBoxOfTheirVerticesAndEndAtTheNextHeader)
{
    QByteArray d;
    ecke(d, 5, 5);          // before any header: in no group
    kopf(d, 42);            // 1: vertices 2..4
    ecke(d, 100, -300);
    ecke(d, -50, 200);
    ecke(d, 10, 10, EncEnde);
    kopf(d, 43);            // 5: a header alone, then another header
    kopf(d, 44);            // 6: vertices 7..8, then a separator
    ecke(d, 1, 1);
    ecke(d, 2, 2, EncEnde);
    TEncVektorSatz{EncTrenner1, 0, 0, 0}.anhaengen(d);
    kopf(d, 45);            // 10: last group of the file
    ecke(d, 7, 8, EncEnde);
    d.append("torn", 4);    // a torn record at the end is left out

    const enc::Vektordatei f(d);
    ASSERT_EQ(f.anzahl(), 12);
    const auto& g = f.gruppen();
    ASSERT_EQ(g.size(), 4u);
    EXPECT_EQ(g[0].kopf, 1);
    EXPECT_EQ(g[0].ende, 5);
    EXPECT_TRUE(g[0].ueberspringbar);
    EXPECT_EQ(g[0].latMin, -50);
    EXPECT_EQ(g[0].latMax, 100);
    EXPECT_EQ(g[0].lonMin, -300);
    EXPECT_EQ(g[0].lonMax, 200);
    EXPECT_EQ(g[1].ende, 6);
    EXPECT_TRUE(g[1].ueberspringbar);
    EXPECT_GT(g[1].latMin, g[1].latMax); // empty box
    EXPECT_EQ(g[2].ende, 9);
    EXPECT_FALSE(g[2].ueberspringbar); // a separator follows: its records stay in the reading
    EXPECT_EQ(g[3].ende, 12);
    EXPECT_TRUE(g[3].ueberspringbar);

    TGeoFenster fenster;
    fenster.aktiv = true;
    fenster.latMin = 90, fenster.latMax = 1000, fenster.lonMin = -1000, fenster.lonMax = 1000;
    EXPECT_FALSE(enc::Vektordatei::ausserhalb(g[0], fenster)); // reaches latitude 100
    fenster.latMin = 101;
    EXPECT_TRUE(enc::Vektordatei::ausserhalb(g[0], fenster));
    EXPECT_FALSE(enc::Vektordatei::ausserhalb(g[2], fenster));
    fenster.aktiv = false; // no box: everything is inside
    EXPECT_FALSE(enc::Vektordatei::ausserhalb(g[0], fenster));
}

TEST(Vektordatei, FileReplacedOrRemovedIsSeenAtTheNextRedraw)
{
    QTemporaryDir tmp;
    const QString pfad = tmp.path() + "/Linien.dat";
    auto schreibe = [&](const QByteArray& inhalt) {
        QSaveFile f(pfad); // as the conversion writes: a new file renamed over the old one
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
        ASSERT_TRUE(f.commit());
    };
    QByteArray a, b;
    kopf(a, 1);
    ecke(a, 1, 1, EncEnde);
    kopf(b, 2);
    ecke(b, 2, 2, EncEnde); // the same size as `a`
    schreibe(a);
    const auto erst = enc::vektordatei(pfad);
    ASSERT_TRUE(erst);
    EXPECT_EQ(enc::vektordatei(pfad), erst); // unchanged: the same held file
    schreibe(b);
    const auto dann = enc::vektordatei(pfad);
    ASSERT_TRUE(dann);
    EXPECT_EQ(TEncVektorSatz::lesen(dann->satz(1)).a, 2);
    EXPECT_EQ(TEncVektorSatz::lesen(erst->satz(1)).a, 1); // a redraw still holding the old one keeps it whole
    ASSERT_TRUE(QFile::remove(pfad));
    EXPECT_FALSE(enc::vektordatei(pfad));
    ASSERT_TRUE(QDir().mkpath(pfad)); // a folder of that name is no file
    EXPECT_FALSE(enc::vektordatei(pfad));
}

} // namespace
