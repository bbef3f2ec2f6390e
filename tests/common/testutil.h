#pragma once
// Helpers shared by the test programs.
#include <QString>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace testutil {

// Folder of the real files from other systems (../shared/testdata beside the clone).
QString testdata(const QString& rel = {});

// Small fixtures kept in the repository (tests/data).
QString fixture(const QString& rel);

// Path of a tool built from tools/.
QString tool(const QString& name);

// A file of the source tree (samples/, data/ ...), relative to its top.
QString quelle(const QString& rel);

// A program of the build folder (Pelagor, PelagorGerfa).
QString programm(const QString& name);

} // namespace testutil

// Skips the current test when the shared test data are not beside the clone.
#define REQUIRE_TESTDATA(rel)                                                              \
    do {                                                                                   \
        if (!QFileInfo::exists(testutil::testdata(rel)))                                   \
            GTEST_SKIP() << "shared test data not present: " << testutil::testdata(rel).toStdString(); \
    } while (0)
