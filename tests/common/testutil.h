#pragma once
// Helpers shared by the test programs.
#include <QString>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace testutil {

// Folder of the real files from other systems (../shared/testdata beside the clone).
inline QString testdata(const QString& rel = {})
{
    return QDir::cleanPath(QStringLiteral(PELAGOR_TESTDATA) + (rel.isEmpty() ? QString() : "/" + rel));
}

// Small fixtures kept in the repository (tests/data).
inline QString fixture(const QString& rel)
{
    return QStringLiteral(PELAGOR_TESTS_DIR) + "/data/" + rel;
}

// Path of a tool built from tools/.
inline QString tool(const QString& name)
{
    return QStringLiteral(PELAGOR_TOOLS_DIR) + "/" + name;
}

} // namespace testutil

// Skips the current test when the shared test data are not beside the clone.
#define REQUIRE_TESTDATA(rel)                                                              \
    do {                                                                                   \
        if (!QFileInfo::exists(testutil::testdata(rel)))                                   \
            GTEST_SKIP() << "shared test data not present: " << testutil::testdata(rel).toStdString(); \
    } while (0)
