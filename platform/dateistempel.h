#pragma once
// What tells one state of a file from another without reading it: its
// identity on the file system (device and inode, which change when a new
// file is renamed over it), size and the change times to the nanosecond.
#include <QString>
#include <cstdint>
#include <functional>

namespace platform {

struct Dateistempel {
    bool vorhanden = false;
    bool regulaer = false;
    uint64_t geraet = 0, knoten = 0;
    int64_t groesse = 0;
    int64_t geaendert = 0, status = 0; // nanoseconds since 1970
    bool operator==(const Dateistempel&) const = default;
};

// Follows links, like opening the file does.
Dateistempel dateistempel(const QString& pfad);

// Whether every later change of the file is bound to give another stamp:
// its last status change lies at least `Ruhezeit` before `jetzt`
// (nanoseconds since 1970, the wall clock). A file written in place again
// within the clock tick of its last change keeps its size and times, so the
// stamp of a file changed just now cannot tell its contents apart; once the
// wall clock has moved on past the coarsest file time stamps (two seconds
// on FAT), any write sets a later status time.
constexpr int64_t Ruhezeit = 3'000'000'000;
bool dateistempelRuhig(const Dateistempel& d, int64_t jetzt);
// The wall clock in nanoseconds since 1970.
int64_t jetztNanosekunden();

// The clock against which what keeps files or listings in memory asks
// whether their stamps are quiet: the wall clock, unless a test moves it
// on (an empty function gives the wall clock back).
int64_t dateiuhr();
void setzeDateiuhr(std::function<int64_t()> uhr);

} // namespace platform
