#pragma once
// A small file system of its own (tmpfs) mounted in a test's folder and
// filled to its last block: what a full disk does to the program's writers.
// Mounting takes root's rights (CAP_SYS_ADMIN); without them Mounted() is
// false and Reason() says why, for the test to skip with. Unmounted when it
// goes (lazily, so a file left open does not keep it).
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

class TFullDisk {
public:
    // Mounts a tmpfs of sizeKb kilobytes at folder/disk.
    explicit TFullDisk(const QString& folder, int sizeKb = 256) : path_(QDir(folder).filePath(QStringLiteral("disk")))
    {
        if (!QDir().mkpath(path_)) {
            reason_ = "cannot make the mount point";
            return;
        }
        const std::string options = "size=" + std::to_string(sizeKb) + "k,mode=0777";
        if (::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", 0, options.c_str()) != 0) {
            reason_ = std::string("no tmpfs can be mounted here (") + std::strerror(errno) +
                      "): a full file system needs root's rights";
            return;
        }
        mounted_ = true;
    }
    ~TFullDisk()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
    }
    TFullDisk(const TFullDisk&) = delete;
    TFullDisk& operator=(const TFullDisk&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Reason() const { return reason_; }
    QString Path() const { return path_; }
    QString FilePath(const QString& name) const { return QDir(path_).filePath(name); }

    // Fills the file system with a filler file up to its last byte, then
    // frees freeBytes (a multiple of the 4,096-byte block) again; true when
    // exactly that much is free.
    bool Fill(long freeBytes = 0)
    {
        const QByteArray name = QFile::encodeName(FilePath(QStringLiteral("filler")));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const std::vector<char> zeros(64 * 1024, 0);
        for (std::size_t chunk = zeros.size(); chunk > 0; chunk /= 2)
            while (::write(fd, zeros.data(), chunk) == static_cast<ssize_t>(chunk)) {
            }
        const off_t size = ::lseek(fd, 0, SEEK_END);
        const bool freed = freeBytes == 0 || ::ftruncate(fd, size - freeBytes) == 0;
        ::close(fd);
        return freed && FreeBytes() == freeBytes;
    }
    long FreeBytes() const
    {
        struct statvfs fs {};
        if (::statvfs(QFile::encodeName(path_).constData(), &fs) != 0)
            return -1;
        return static_cast<long>(fs.f_bavail * fs.f_bsize);
    }
    // The names in the folder but the filler, sorted.
    QStringList Names() const
    {
        QStringList names = QDir(path_).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        names.removeAll(QStringLiteral("filler"));
        return names;
    }

private:
    QString path_;
    std::string reason_;
    bool mounted_ = false;
};
