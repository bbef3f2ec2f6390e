// The folders the tests find their files in. Only this file knows the
// absolute paths of the clone and the build, so the other test sources
// compile the same wherever the clone lies.
#include "testutil.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <csignal>
#include <sys/resource.h>

namespace testutil {

QString testdata(const QString& rel)
{
    // cleanPath folds "." and ".." and drops a trailing slash, so an empty `rel` gives the shared
    // folder itself, and "a/../b" gives its "b".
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

void vorladen(QProcessEnvironment& env, const QString& name)
{
    env.insert("LD_PRELOAD", programm("tests/" + name + ".so"));
    // An ASan runtime aborts when it is not the first library loaded; turning that check off lets
    // the preloaded library come first.
    env.insert("ASAN_OPTIONS", "verify_asan_link_order=0");
}

void eigenesHeim(QProcessEnvironment& env, const QString& home)
{
    // Made absolute so that the child's variables do not depend on the working folder it starts
    // in.
    const QString h = QDir(home).absolutePath();
    QDir().mkpath(h + "/run");
    // The XDG base directory rules want the runtime folder to be accessible only by its owner
    // (0700).
    QFile::setPermissions(h + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert("HOME", h);
    env.insert("XDG_CONFIG_HOME", h + "/.config");
    env.insert("XDG_DATA_HOME", h + "/.local/share");
    env.insert("XDG_CACHE_HOME", h + "/.cache");
    env.insert("XDG_DOCUMENTS_DIR", h + "/Documents");
    env.insert("XDG_RUNTIME_DIR", h + "/run");
}

// Holds the file-size limit and the SIGXFSZ handler that were in force before, so the destructor
// can put both back.
struct Dateigrenze::Alt {
    rlimit grenze{};
    void (*signal)(int) = nullptr;
};

Dateigrenze::Dateigrenze(qint64 grenze) : alt_(new Alt)
{
    ::getrlimit(RLIMIT_FSIZE, &alt_->grenze);
    // With SIGXFSZ ignored, a write past the limit returns short or fails with EFBIG instead of
    // killing the process.
    alt_->signal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit neu = alt_->grenze;
    // Only the soft limit changes; the hard limit stays, so the destructor may raise the soft one
    // again without privileges.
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
    // An ignored signal stays ignored across exec, so this holds in the program the child then
    // runs.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit g{};
    ::getrlimit(RLIMIT_FSIZE, &g);
    g.rlim_cur = rlim_t(grenze);
    ::setrlimit(RLIMIT_FSIZE, &g);
}

Abdruecke::Abdruecke(const QString& fixturedatei) : datei_(fixturedatei), neu_(qEnvironmentVariableIsSet("PELAGOR_ABDRUECKE_NEU"))
{
    QFile f(datei_);
    // When the file is missing, nothing is expected, and every pruefe call fails with "no kept
    // picture".
    if (neu_ || !f.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray& z : f.readAll().split('\n')) {
        const QList<QByteArray> teile = z.trimmed().split(' ');
        // Blank lines, including the empty piece after the final newline, do not have two fields
        // and are skipped.
        if (teile.size() == 2)
            erwartet_[QString::fromLatin1(teile[0])] = teile[1];
    }
}

void Abdruecke::pruefe(const QString& schluessel, const QImage& bild)
{
    // This hashes the image's raw bytes, so the pixel format and line padding count as well as the
    // pixels.
    const QByteArray md5 = QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char*>(bild.constBits()), bild.sizeInBytes()), QCryptographicHash::Md5);
    // 16 hex digits are the first 8 of the digest's 16 bytes.
    const QByteArray abdruck = md5.toHex().left(16);
    // Recorded in both modes, so the destructor can name kept keys that were never drawn; a key
    // checked twice keeps its last fingerprint.
    gesehen_[schluessel] = abdruck;
    if (neu_)
        return;
    const auto i = erwartet_.find(schluessel);
    if (i == erwartet_.end())
        ADD_FAILURE() << "no kept picture for " << schluessel.toStdString();
    else
        EXPECT_EQ(abdruck.toStdString(), i->second.toStdString()) << "picture of " << schluessel.toStdString();
}

Abdruecke::~Abdruecke()
{
    if (neu_) {
        QFile f(datei_);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            ADD_FAILURE() << "cannot write " << datei_.toStdString();
            return;
        }
        // The file is rewritten with exactly the keys seen, sorted by key because the map is
        // ordered.
        for (const auto& [k, v] : gesehen_)
            f.write(k.toLatin1() + ' ' + v + '\n');
        return;
    }
    for (const auto& [k, v] : erwartet_)
        if (!gesehen_.count(k))
            ADD_FAILURE() << "kept picture " << k.toStdString() << " was not drawn";
}

} // namespace testutil

namespace testutil {

std::map<QString, QByteArray> ordnerinhalt(const QString& ordner, bool zeiten)
{
    std::map<QString, QByteArray> m;
    const QDir basis(ordner);
    QDirIterator it(ordner, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        if (fi.fileName() == QLatin1String("Cache.lock"))
            continue;
        QFile f(fi.absoluteFilePath());
        // A file that cannot be read shows as "?".
        QByteArray b = fi.isDir() ? QByteArray("<Ordner>") : (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?"));
        if (zeiten && !fi.isDir())
            b += " @" + QByteArray::number(fi.lastModified().toMSecsSinceEpoch());
        m[basis.relativeFilePath(fi.absoluteFilePath())] = b;
    }
    return m;
}

std::string ordnerunterschiede(const std::map<QString, QByteArray>& vorher,
                               const std::map<QString, QByteArray>& nachher)
{
    std::string s;
    for (const auto& [n, d] : vorher)
        if (!nachher.count(n) || nachher.at(n) != d)
            s.append(" ").append(n.toStdString());
    for (const auto& [n, d] : nachher)
        if (!vorher.count(n))
            s.append(" +").append(n.toStdString());
    return s;
}

} // namespace testutil

namespace testutil {

Werkzeuglauf werkzeugLaufen(QProcess& p, const QString& name, const QStringList& args)
{
    p.start(tool(name), args);
    // Closing standard input at once gives the tool end of file, so one that reads input does not
    // hang.
    p.closeWriteChannel();
    Werkzeuglauf l;
    if (!p.waitForFinished(kProzessGrenze)) {
        p.kill();
        // Reaps the killed process; the result keeps code -1 and empty output.
        p.waitForFinished();
        return l;
    }
    l.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    l.aus = p.readAllStandardOutput();
    l.fehler = p.readAllStandardError();
    return l;
}

} // namespace testutil
