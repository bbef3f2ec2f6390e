// The folders the tests find their files in. Only this file knows the
// absolute paths of the clone and the build, so the other test sources
// compile the same wherever the clone lies.
#include "testutil.h"

namespace testutil {

QString testdata(const QString& rel)
{
    return QDir::cleanPath(QStringLiteral(PELAGOR_TESTDATA) + (rel.isEmpty() ? QString() : "/" + rel));
}

QString fixture(const QString& rel)
{
    return QStringLiteral(PELAGOR_TESTS_DIR) + "/data/" + rel;
}

QString tool(const QString& name)
{
    return QStringLiteral(PELAGOR_TOOLS_DIR) + "/" + name;
}

QString quelle(const QString& rel)
{
    return QStringLiteral(PELAGOR_SOURCE_DIR) + "/" + rel;
}

QString programm(const QString& name)
{
    return QStringLiteral(PELAGOR_BIN_DIR) + "/" + name;
}

} // namespace testutil
