// The folders the tests find their files in. Only this file knows the
// absolute paths of the clone and the build, so the other test sources
// compile the same wherever the clone lies.
#include "testutil.h"

#include <csignal>
#include <sys/resource.h>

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

struct Dateigrenze::Alt {
    rlimit grenze{};
    void (*signal)(int) = nullptr;
};

Dateigrenze::Dateigrenze(qint64 grenze) : alt_(new Alt)
{
    ::getrlimit(RLIMIT_FSIZE, &alt_->grenze);
    alt_->signal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit neu = alt_->grenze;
    neu.rlim_cur = rlim_t(grenze);
    ::setrlimit(RLIMIT_FSIZE, &neu);
}

Dateigrenze::~Dateigrenze()
{
    ::setrlimit(RLIMIT_FSIZE, &alt_->grenze);
    std::signal(SIGXFSZ, alt_->signal);
    delete alt_;
}

void Dateigrenze::setzeImKind(qint64 grenze)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit g{};
    ::getrlimit(RLIMIT_FSIZE, &g);
    g.rlim_cur = rlim_t(grenze);
    ::setrlimit(RLIMIT_FSIZE, &g);
}

} // namespace testutil
