#pragma once
// An exclusive lock on one open file between processes (a flock on a
// descriptor of its own that shares the file's opening). A writer that keeps
// working on a file for a long time (the track recording) holds it; a
// process that would change such a file from outside (the completion of a
// recording that a crash broke off) leaves a file alone whose lock another
// holds. The system drops the lock when its process ends, however it ends;
// programs started from the process do not inherit it.
#include <QFileDevice>

namespace platform {

class Dateiriegel {
public:
    Dateiriegel() = default;
    // Tries once, without waiting, to lock the file that `datei` has open.
    explicit Dateiriegel(const QFileDevice& datei);
    ~Dateiriegel();
    Dateiriegel(Dateiriegel&& r) noexcept;
    Dateiriegel& operator=(Dateiriegel&& r) noexcept;
    Dateiriegel(const Dateiriegel&) = delete;
    Dateiriegel& operator=(const Dateiriegel&) = delete;

    bool gesperrt() const { return fd_ >= 0; }
    void freigeben();

private:
    int fd_ = -1;
};

} // namespace platform
