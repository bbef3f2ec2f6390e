// Notices: values reach their receivers in the order registered, a window's
// receiver ends with the window, a subsystem registering again replaces its
// receiver in place, and a test puts back what it registered.
#include "mapview/meldungen.h"

#include <QObject>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using mapview::Meldung;

TEST(Meldungen, ValuesReachTheReceiversInTheirOrder)
{
    const mapview::Abonnements abonnements;
    std::vector<std::string> ruf;
    auto fenster = std::make_unique<QObject>();
    mapview::abonniere<Meldung::Kartenwahl>("erster", [&](const mapview::Kartenpunkt& p) {
        ruf.push_back("erster " + std::to_string(p.cursor) + " " + std::to_string(int(p.lat)));
    });
    mapview::abonniere<Meldung::Kartenwahl>(fenster.get(), [&](const mapview::Kartenpunkt& p) {
        ruf.push_back("fenster " + std::to_string(int(p.lon)));
    });
    mapview::abonniere<Meldung::Kartentaste>("erster", [&](const mapview::Tastendruck&) { ruf.push_back("taste"); });
    EXPECT_TRUE(mapview::abonniert(Meldung::Kartenwahl));

    mapview::melde<Meldung::Kartenwahl>({99, 54.0, 10.0});
    EXPECT_EQ(ruf, (std::vector<std::string>{"erster 99 54", "fenster 10"}));

    // Registered again under its name: the new receiver, still first.
    ruf.clear();
    mapview::abonniere<Meldung::Kartenwahl>("erster", [&](const mapview::Kartenpunkt&) { ruf.push_back("neu"); });
    mapview::melde<Meldung::Kartenwahl>({99, 54.0, 10.0});
    EXPECT_EQ(ruf, (std::vector<std::string>{"neu", "fenster 10"}));

    // The window is gone: its receiver with it.
    ruf.clear();
    fenster.reset();
    mapview::melde<Meldung::Kartenwahl>({99, 54.0, 10.0});
    EXPECT_EQ(ruf, (std::vector<std::string>{"neu"}));
}

TEST(Meldungen, ReceiversAddedWhileAnnouncingHearTheNextNotice)
{
    const mapview::Abonnements abonnements;
    int aussen = 0, spaeter = 0, innen = 0;
    mapview::abonniere<Meldung::Kartentaste>("aussen", [&](const mapview::Tastendruck&) {
        ++aussen;
        // registering and announcing from inside a receiver
        mapview::abonniere<Meldung::Kartentaste>("spaeter", [&](const mapview::Tastendruck&) { ++spaeter; });
        mapview::melde<Meldung::ProjektEingerichtet>(true);
    });
    mapview::abonniere<Meldung::ProjektEingerichtet>("innen", [&](const bool& ok) { innen += ok ? 1 : 0; });
    mapview::melde<Meldung::Kartentaste>({99, 0});
    EXPECT_EQ(aussen, 1);
    EXPECT_EQ(spaeter, 0);
    EXPECT_EQ(innen, 1);
    mapview::melde<Meldung::Kartentaste>({99, 0});
    EXPECT_EQ(aussen, 2);
    EXPECT_EQ(spaeter, 1);
}

TEST(Meldungen, ATestPutsBackWhatItRegistered)
{
    int vorher = 0;
    const mapview::Abonnements aussen;
    // (a notice only windows of other tests receive)
    mapview::abonniere<Meldung::AisAuswahlAbgelaufen>("bleibt", [&] { ++vorher; });
    {
        const mapview::Abonnements innen;
        mapview::abonniere<Meldung::AisAuswahlAbgelaufen>("geht", [] { FAIL() << "removed receiver called"; });
        mapview::abonniere<Meldung::Neugezeichnet>("geht", [] {});
    }
    mapview::melde<Meldung::AisAuswahlAbgelaufen>();
    EXPECT_EQ(vorher, 1);
}

// What the parser asks before it builds a text nobody takes.
TEST(Meldungen, AskedWhetherAnyoneListens)
{
    const mapview::Abonnements abonnements;
    EXPECT_FALSE(mapview::abonniert(Meldung::AisAuswahlAbgelaufen));
    auto fenster = std::make_unique<QObject>();
    mapview::abonniere<Meldung::AisAuswahlAbgelaufen>(fenster.get(), [] {});
    EXPECT_TRUE(mapview::abonniert(Meldung::AisAuswahlAbgelaufen));
    fenster.reset();
    EXPECT_FALSE(mapview::abonniert(Meldung::AisAuswahlAbgelaufen));
}

} // namespace
