// libFuzzer target: the ZIP reader of packed elevation tiles on any bytes,
// with a small output limit so that inflating stays quick.
#include "project/zipdatei.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray archiv(reinterpret_cast<const char*>(data), qsizetype(size));
    QByteArray inhalt;
    const project::ZipErgebnis e = project::zipErsterEintrag(archiv, inhalt, 1 << 20);
    if (e != project::ZipErgebnis::Ok && !inhalt.isEmpty())
        __builtin_trap();
    if (inhalt.size() > (1 << 20))
        __builtin_trap();
    return 0;
}
