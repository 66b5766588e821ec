#include "foundation/uRegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Wraps an open descriptor of a regular file into file, or closes it.
bool Adopt(QFile& file, int fd, QIODevice::OpenMode mode, const QString& name)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // Reads and writes of a regular file never wait anyway; clearing the
    // flag keeps them ordinary for the stream.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if ((mode & QIODevice::Truncate) && !(mode & QIODevice::Append) && ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return false;
    }
    file.setFileName(name);
    // The mode without Truncate: the descriptor is already emptied, and Qt
    // must not try to reopen it by name.
    if (!file.open(fd, mode & ~QIODevice::Truncate, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

int OpenDescriptor(const QString& name, int flags)
{
    const QByteArray path = QFile::encodeName(name);
    int fd = -1;
    do
        fd = ::open(path.constData(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

namespace uRegularFile {

bool OpenRead(QFile& file, const QString& name)
{
    file.close();
    if (name.isEmpty())
        return false;
    const int fd = OpenDescriptor(name, O_RDONLY);
    return fd >= 0 && Adopt(file, fd, QIODevice::ReadOnly, name);
}

bool OpenWrite(QFile& file, const QString& name, QIODevice::OpenMode mode)
{
    file.close();
    if (name.isEmpty())
        return false;
    int flags = O_WRONLY;
    if (!(mode & QIODevice::ExistingOnly))
        flags |= O_CREAT;
    if (mode & QIODevice::Append)
        flags |= O_APPEND;
    // A FIFO without a reader fails here at once (ENXIO) instead of waiting.
    const int fd = OpenDescriptor(name, flags);
    return fd >= 0 && Adopt(file, fd, mode & ~QIODevice::ExistingOnly, name);
}

bool IsSpecial(const QString& name)
{
    struct stat st {};
    return ::stat(QFile::encodeName(name).constData(), &st) == 0 && !S_ISREG(st.st_mode);
}

bool Missing(const QString& name)
{
    struct stat st {};
    return ::stat(QFile::encodeName(name).constData(), &st) != 0 && errno == ENOENT;
}

} // namespace uRegularFile
