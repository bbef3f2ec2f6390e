#pragma once
// What tells one state of a file from another without reading it: its
// identity on the file system (device and inode, which change when a new
// file is renamed over it), size and the change times to the nanosecond.
#include <QString>
#include <cstdint>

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

} // namespace platform
