// The working stores of the chart conversion: the block streams the cache
// files are built in, the record tables of nodes and edges and the
// attribute slots that are emptied between features.
#include "enc/encattribute.h"
#include "enc/enckonvert.h"

#include <gtest/gtest.h>

namespace {

QByteArray zusammen(const enc::Strom& s)
{
    QByteArrayList teile;
    s.ansichten(teile);
    return teile.join();
}

QByteArray muster(std::size_t n, int saat)
{
    QByteArray b(qsizetype(n), Qt::Uninitialized);
    for (std::size_t i = 0; i < n; ++i) b[qsizetype(i)] = char((i * 31 + std::size_t(saat)) & 0xFF);
    return b;
}

TEST(Konvertpuffer, StreamHoldsExactlyWhatWasAppendedAcrossBlocksAndRefills)
{
    // piece sizes that end blocks exactly, cross them and exceed the largest
    // block; the second and third fill reuse the kept blocks with other sizes
    const std::vector<std::vector<std::size_t>> fuellungen = {
        {16, 4080, 1, 8191, 32, 100000, 16, 2u << 20, 7},
        {3000000},
        {4096, 4096, 4096, 0, 12},
    };
    enc::Strom s;
    EXPECT_TRUE(s.leer());
    int saat = 0;
    for (const auto& stuecke : fuellungen) {
        s.leeren();
        EXPECT_TRUE(s.leer());
        QByteArray erwartet;
        for (std::size_t n : stuecke) {
            const QByteArray t = muster(n, saat++);
            s.anhaengen(t);
            erwartet += t;
        }
        EXPECT_EQ(s.leer(), erwartet.isEmpty());
        ASSERT_EQ(zusammen(s), erwartet) << stuecke.size() << " pieces";
    }

    // one stream appended to another, and records in their file layout
    enc::Strom a, b;
    a.anhaengen(muster(5000, 1));
    b.anhaengen(TEncVektorSatz{EncEckpunkt, -2, 3, 0x01020304});
    b.anhaengen(a);
    const QByteArray v = zusammen(b);
    ASSERT_EQ(v.size(), 5016);
    EXPECT_EQ(TEncVektorSatz::lesen(v.constData()).art, EncEckpunkt);
    EXPECT_EQ(TEncVektorSatz::lesen(v.constData()).a, -2);
    EXPECT_EQ(TEncVektorSatz::lesen(v.constData()).c, 0x01020304);
    EXPECT_EQ(v.mid(16), muster(5000, 1));
}

TEST(Konvertpuffer, RecordTableKeepsEveryIdOnceWhateverItsSize)
{
    enc::Satztabelle<int32_t> t;
    const int32_t ids[] = {1, 0, 5000, (1 << 18) - 1, 1 << 18, 2000000000, -1, -2147483647 - 1, 5000};
    int32_t wert = 10;
    for (int32_t id : ids) t[id] = wert++;
    EXPECT_EQ(t.size(), 8); // 5000 twice
    wert = 10;
    for (int32_t id : ids) {
        const int32_t* w = t.finde(id);
        ASSERT_NE(w, nullptr) << id;
        EXPECT_EQ(*w, id == 5000 ? 18 : wert) << id;
        ++wert;
    }
    for (int32_t id : {2, 4999, 1 << 17, (1 << 18) + 1, -3}) EXPECT_EQ(t.finde(id), nullptr) << id;
    t.leeren();
    EXPECT_EQ(t.size(), 0);
    EXPECT_EQ(t.finde(1), nullptr);
    EXPECT_EQ(t.finde(2000000000), nullptr);
}

TEST(Konvertpuffer, AttributeSlotsAreEmptyAgainForTheNextFeature)
{
    enc::EncAttributSatz a;
    *a.slot(116) = "Name";
    *a.slot(20500) = "inland";
    *a.slot(22481) = "meta";
    *a.slot(303) = "national";
    *a.lang(102) = "long";
    *a.slot(116) = "Name 2"; // the same slot again
    std::array<uint16_t, enc::EncAttributSatz::Anzahl> stellen;
    ASSERT_EQ(a.gefuellt(stellen), 5);
    EXPECT_TRUE(std::is_sorted(stellen.begin(), stellen.begin() + 5));

    // a copy keeps its own slots
    enc::EncAttributSatz kopie = a;
    a.leeren();
    for (int code : {116, 20500, 22481, 303}) EXPECT_TRUE(a.s(code).isEmpty()) << code;
    EXPECT_TRUE(a.l(102).isEmpty());
    EXPECT_EQ(a.gefuellt(stellen), 0);
    EXPECT_EQ(kopie.s(116), "Name 2");
    EXPECT_EQ(kopie.l(102), "long");
    kopie.leeren();
    EXPECT_TRUE(kopie.s(20500).isEmpty());

    // codes without a slot
    EXPECT_EQ(a.slot(300), nullptr);
    EXPECT_EQ(a.slot(20000), nullptr);
    EXPECT_EQ(a.lang(116), nullptr);
}

} // namespace
