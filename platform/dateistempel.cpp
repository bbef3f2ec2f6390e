/*
 * Reads a file's stamp with one stat call, both change times in nanoseconds since 1970, and keeps
 * the clock for quietness checks in one function-local static that setzeDateiuhr replaces.
 */
#include "platform/dateistempel.h"

#include <QFile>
#include <sys/stat.h>
#include <time.h>

namespace platform {

Dateistempel dateistempel(const QString& pfad)
{
    Dateistempel d;
    struct stat st {};
    // When stat fails, every field keeps its default, so vorhanden stays false and the stamp never
    // counts as quiet.
    if (::stat(QFile::encodeName(pfad).constData(), &st) != 0) return d;
    d.vorhanden = true;
    d.regulaer = S_ISREG(st.st_mode);
    d.geraet = uint64_t(st.st_dev);
    d.knoten = uint64_t(st.st_ino);
    d.groesse = int64_t(st.st_size);
    // 5 s and 20 ns give 5000000020.
    d.geaendert = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    d.status = int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return d;
}

bool dateistempelRuhig(const Dateistempel& d, int64_t jetzt)
{
    return d.vorhanden && d.status <= jetzt - Ruhezeit && d.geaendert <= jetzt - Ruhezeit;
}

int64_t jetztNanosekunden()
{
    struct timespec t {};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

namespace {
std::function<int64_t()>& uhr()
{
    static std::function<int64_t()> u = jetztNanosekunden;
    return u;
}
} // namespace

int64_t dateiuhr() { return uhr()(); }

void setzeDateiuhr(std::function<int64_t()> u)
{
    uhr() = u ? std::move(u) : std::function<int64_t()>(jetztNanosekunden);
}

} // namespace platform
