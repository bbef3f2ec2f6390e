#include "platform/dateiriegel.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace platform {

Dateiriegel::Dateiriegel(const QFileDevice& datei)
{
    if (datei.handle() < 0)
        return;
    // A descriptor of the same opening: the lock stays while it is open, even
    // when the file object closes its own.
    const int fd = ::fcntl(datei.handle(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return;
    int r;
    do
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r == 0)
        fd_ = fd;
    else
        ::close(fd);
}

Dateiriegel::~Dateiriegel() { freigeben(); }

Dateiriegel::Dateiriegel(Dateiriegel&& r) noexcept : fd_(std::exchange(r.fd_, -1)) {}

Dateiriegel& Dateiriegel::operator=(Dateiriegel&& r) noexcept
{
    if (this != &r) {
        freigeben();
        fd_ = std::exchange(r.fd_, -1);
    }
    return *this;
}

void Dateiriegel::freigeben()
{
    if (fd_ < 0)
        return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

} // namespace platform
