#pragma once
// A small file system of its own mounted in a test's folder and filled to
// its last block: what a full disk does to the program's writers. A tmpfs
// (open to all, mode 0777), or an ext2 image through a loop device: a file
// system that cannot reserve room ahead (fallocate), whose top folder is
// root's (0755). Mounting takes root's rights (CAP_SYS_ADMIN); without them,
// or without mkfs.ext2 or a loop device, Mounted() is false and Reason()
// says why, for the test to skip with. Unmounted when it goes (lazily, so a
// file left open does not keep it); the image and its loop device go too.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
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
    enum class Kind { Tmpfs, Ext2Image };

    // Mounts a file system of sizeKb kilobytes at folder/disk.
    explicit TFullDisk(const QString& folder, int sizeKb = 256, Kind kind = Kind::Tmpfs)
        : path_(QDir(folder).filePath(QStringLiteral("disk")))
    {
        if (!QDir().mkpath(path_)) {
            reason_ = "cannot make the mount point";
            return;
        }
        mounted_ = kind == Kind::Tmpfs ? MountTmpfs(sizeKb) : MountExt2Image(folder, sizeKb);
    }
    ~TFullDisk()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
        if (!image_.isEmpty())
            QFile::remove(image_);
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
    bool MountTmpfs(int sizeKb)
    {
        const std::string options = "size=" + std::to_string(sizeKb) + "k,mode=0777";
        if (::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", 0, options.c_str()) == 0)
            return true;
        reason_ = std::string("no tmpfs can be mounted here (") + std::strerror(errno) +
                  "): a full file system needs root's rights";
        return false;
    }
    // An ext2 image of 4,096-byte blocks with no blocks kept for root, so
    // that a full disk is full for every user; mount's loop device clears
    // itself once the file system is unmounted.
    bool MountExt2Image(const QString& folder, int sizeKb)
    {
        if (::geteuid() != 0) {
            reason_ = "mounting an ext2 image takes root's rights";
            return false;
        }
        QString mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.ext2"));
        if (mkfs.isEmpty())
            mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.ext2"),
                                                  {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        if (mkfs.isEmpty()) {
            reason_ = "no mkfs.ext2 here (e2fsprogs)";
            return false;
        }
        image_ = QDir(folder).filePath(QStringLiteral("disk.img"));
        QFile image(image_);
        if (!image.open(QIODevice::WriteOnly) || !image.resize(qint64(sizeKb) * 1024)) {
            reason_ = "cannot make the image file";
            return false;
        }
        image.close();
        if (!Run(mkfs, {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-b"), QStringLiteral("4096"),
                        QStringLiteral("-m"), QStringLiteral("0"), image_}))
            return false;
        return Run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("ext2"), QStringLiteral("-o"),
                                             QStringLiteral("loop"), image_, path_});
    }
    // Runs the program to its end; false, with the reason, when it failed.
    bool Run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
            return true;
        const QString why = process.error() == QProcess::UnknownError ? QString::fromLocal8Bit(process.readAll())
                                                                      : process.errorString();
        reason_ = (program + QStringLiteral(" failed: ") + why.trimmed()).toStdString();
        return false;
    }

    QString path_;
    QString image_;
    std::string reason_;
    bool mounted_ = false;
};
