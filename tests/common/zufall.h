#pragma once
// Seed for tests that pick moments or inputs at random: a fresh one each run,
// printed so that a failing run can be repeated with PELAGOR_TEST_SEED=<seed>.
#include <QRandomGenerator>
#include <QString>
#include <QtGlobal>
#include <gtest/gtest.h>
#include <iostream>

namespace testutil {

inline quint32 zufallsSeed()
{
    bool ok = false;
    quint32 seed = qEnvironmentVariable("PELAGOR_TEST_SEED").toUInt(&ok);
    if (!ok)
        seed = QRandomGenerator::system()->generate();
    std::cout << "seed " << seed << " (PELAGOR_TEST_SEED=" << seed << " repeats this run)" << std::endl;
    ::testing::Test::RecordProperty("seed", std::to_string(seed));
    return seed;
}

} // namespace testutil
