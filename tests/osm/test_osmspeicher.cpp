// The converter's working stores on their own: every stored id is found
// wherever its entry lies (write buffer, file, sorted or unsorted block), and
// the working file ends up laid out in whole blocks.
#include "osmtesthilfe.h"

#include "osm/osmspeicher.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>

using namespace osm;
using namespace osmtest;

namespace {

struct Eintrag {
    int64_t id;
    int32_t wert;
    int32_t rest;
};

// The working file as written block by block: the full blocks, and the
// partial block as kept (rest of the block filled with `fuell`).
QByteArray erwartet(const std::vector<QByteArray>& eintraege, int kap, int groesse, int64_t teil, char fuell)
{
    QByteArray b;
    const int64_t voll = int64_t(eintraege.size()) / kap;
    for (int64_t i = 0; i < voll * kap; ++i)
        b += eintraege[std::size_t(i)];
    if (teil >= 0) {
        for (int64_t i = voll * kap; i < voll * kap + teil; ++i)
            b += eintraege[std::size_t(i)];
        b += QByteArray(qsizetype(kap - teil) * groesse, fuell);
    }
    return b;
}

} // namespace

TEST(OsmSpeicher, JedeIdWirdGefundenUndDieDateiHatGanzeBloecke)
{
    struct Fall {
        int kap, n;
        bool sortiert;
    };
    // blocks that are no multiple of a page, more entries than the write
    // buffer holds, no block full, ids out of order
    for (const Fall f : {Fall{3000, 10000, true}, Fall{300, 1000, true}, Fall{20000, 9000, true},
                         Fall{7, 60, false}, Fall{5000, 12000, false}}) {
        SCOPED_TRACE(::testing::Message() << f.kap << " " << f.n << " " << f.sortiert);
        QTemporaryDir tmp;
        const QString pfad = tmp.path() + "/nod";
        std::vector<int64_t> ids(std::size_t(f.n));
        for (int i = 0; i < f.n; ++i)
            ids[std::size_t(i)] = 1000 + 3 * int64_t(i);
        if (!f.sortiert)
            std::shuffle(ids.begin(), ids.end(), std::mt19937(7));
        std::vector<QByteArray> roh;
        {
            OsmIdSpeicher s(16, f.kap, pfad);
            for (int i = 0; i < f.n; ++i) {
                const Eintrag e{ids[std::size_t(i)], i, -i};
                s.anhaengen(reinterpret_cast<const char*>(&e));
                roh.emplace_back(reinterpret_cast<const char*>(&e), 16);
                // look-ups while the store still grows: the newest entry
                // (write buffer) and one long written (file)
                if (i % 997 == 0) {
                    for (int j : {i, i / 2}) {
                        const char* p = s.finde(ids[std::size_t(j)]);
                        ASSERT_NE(p, nullptr) << j;
                        EXPECT_EQ(std::memcmp(p, roh[std::size_t(j)].constData(), 16), 0) << j;
                    }
                }
            }
            s.teilblockSichern();
            for (int i = 0; i < f.n; ++i) {
                const char* p = s.finde(ids[std::size_t(i)]);
                ASSERT_NE(p, nullptr) << i;
                ASSERT_EQ(std::memcmp(p, roh[std::size_t(i)].constData(), 16), 0) << i;
            }
            for (int64_t fehlt : {int64_t(999), int64_t(1001), int64_t(1000) + 3 * f.n, int64_t(-1)})
                EXPECT_EQ(s.finde(fehlt), nullptr) << fehlt;
            s.abschliessen();
        }
        const int64_t teil = f.n >= f.kap ? f.n % f.kap : -1;
        EXPECT_EQ(lies(pfad), erwartet(roh, f.kap, 16, teil, char(0xFF)));
    }
}

TEST(OsmSpeicher, UngeordneteGleicheIdsUndEintraegeAmPlatz)
{
    // an id stored twice in one unsorted block: the first one is found; an
    // entry built in place keeps 0xFF in the bytes nobody wrote
    QTemporaryDir tmp;
    OsmIdSpeicher s(24, 10, tmp.path() + "/way");
    for (int64_t id : {50, 20, 50, 30}) {
        char* e = s.aktuell();
        std::memcpy(e, &id, 8);
        const int32_t w = int32_t(id) + int32_t(s.anzahl());
        std::memcpy(e + 16, &w, 4);
        s.commit();
    }
    s.commit(); // an entry nobody wrote
    const char* p = s.finde(50);
    ASSERT_NE(p, nullptr);
    int32_t w = 0;
    std::memcpy(&w, p + 16, 4);
    EXPECT_EQ(w, 50);
    EXPECT_EQ(QByteArray(p + 8, 8), QByteArray(8, char(0xFF)));
    EXPECT_NE(s.finde(-1), nullptr) << "the unwritten entry reads as id -1";
    EXPECT_EQ(s.finde(40), nullptr);
}

TEST(OsmSpeicher, ReferenzbereicheAusPufferUndDatei)
{
    for (const int kap : {5, 3000, 100000}) {
        SCOPED_TRACE(kap);
        QTemporaryDir tmp;
        const QString pfad = tmp.path() + "/nol";
        const int n = 9001;
        std::vector<QByteArray> roh;
        {
            OsmRefSpeicher s(kap, pfad);
            for (int64_t i = 0; i < n; ++i) {
                const int64_t id = 7 * i + 1;
                s.anhaengen(id);
                roh.emplace_back(reinterpret_cast<const char*>(&id), 8);
            }
            s.teilblockSichern();
            std::vector<int64_t> ids;
            for (auto [von, bis] : {std::pair{0, 0}, {0, n - 1}, {4090, 4100}, {8190, 9000}, {n - 1, n - 1}, {123, 4567}}) {
                ASSERT_TRUE(s.bereich(von, bis, ids)) << von;
                ASSERT_EQ(int(ids.size()), bis - von + 1);
                for (int i = von; i <= bis; ++i)
                    ASSERT_EQ(ids[std::size_t(i - von)], 7 * i + 1) << i;
            }
            EXPECT_FALSE(s.bereich(0, n, ids));
            EXPECT_FALSE(s.bereich(-1, 3, ids));
            s.abschliessen();
        }
        const int64_t teil = n >= kap ? n % kap : -1;
        EXPECT_EQ(lies(pfad), erwartet(roh, kap, 8, teil, '\0'));
    }
}
