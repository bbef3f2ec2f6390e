// Runs the inputs of a fuzz corpus through a fuzz target once, without
// libFuzzer, so that the normal build replays every corpus as a test: each
// file (or every file of each folder) named on the command line is handed to
// the target. A crash or a hang fails the test; the input is printed first.
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

int main(int argc, char** argv)
{
    // the program's folders and the working directory in a fresh temporary folder
    static QTemporaryDir home(QDir::tempPath() + "/pelagor-korpus-XXXXXX");
    const QByteArray h = home.path().toUtf8();
    setenv("HOME", h.constData(), 1);
    setenv("XDG_CONFIG_HOME", (h + "/.config").constData(), 1);
    setenv("XDG_DATA_HOME", (h + "/.local/share").constData(), 1);
    setenv("XDG_CACHE_HOME", (h + "/.cache").constData(), 1);
    setenv("XDG_RUNTIME_DIR", (h + "/run").constData(), 1);
    QDir().mkpath(home.path() + "/run");
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QStringList dateien;
    for (int i = 1; i < argc; ++i) {
        const QFileInfo fi(QString::fromLocal8Bit(argv[i]));
        if (fi.isDir()) {
            for (const QFileInfo& f : QDir(fi.filePath()).entryInfoList(QDir::Files, QDir::Name))
                if (f.fileName() != QLatin1String("README.md"))
                    dateien << f.absoluteFilePath();
        } else if (fi.isFile()) {
            dateien << fi.absoluteFilePath();
        } else {
            std::fprintf(stderr, "not found: %s\n", argv[i]);
            return 2;
        }
    }
    if (chdir(h.constData()) != 0)
        return 2;
    int n = 1;
    char* name = argv[0];
    char** args = &name;
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&n, &args);
    for (const QString& d : dateien) {
        QFile f(d);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(d));
            return 2;
        }
        const QByteArray b = f.readAll();
        std::fprintf(stderr, "%s\n", qPrintable(d));
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size()));
    }
    std::printf("%lld inputs\n", static_cast<long long>(dateien.size()));
    return dateien.isEmpty() ? 1 : 0;
}
