#pragma once
// A fixture of the tests that start the navigation's position input: an
// empty Tracks folder, default settings, a clean own ship, messages
// collected in `meldungen`, no signal tone; the input stopped afterwards.
#include "navtest.h"
#include "mapview/einstellungen.h"
#include "navigation/navanzeige.h"
#include "navigation/quellen.h"
#include "platform/ordner.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

namespace navtest {

class QuellenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::initOrdner();
        QDir(platform::ordner().Trackordner).removeRecursively();
        QDir().mkpath(platform::ordner().Trackordner);
        Einst = TEinstellungen{};
        schiffZuruecksetzen();
        meldungen.clear();
        navigation::meldungsfunktion() = [this](const QString& m) { meldungen << m; };
        navigation::signaltonfunktion() = [] {};
    }
    void TearDown() override
    {
        stopnavigation();
        Einst.Com = 0;
        navigation::meldungsfunktion() = nullptr;
    }
    QStringList meldungen;
};

} // namespace navtest
