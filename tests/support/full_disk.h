#pragma once
// A small file system of its own mounted in a test's folder and filled to
// its last block: what a full disk does to the program's writers. A tmpfs
// (open to all, mode 0777), or an image through a loop device whose top
// folder is root's (0755): ext2 (a file system that cannot reserve room
// ahead), ext3, ext4, xfs (whose copies share their blocks: reflink), btrfs
// (where every overwrite takes new blocks; an image takes at least 120 MB,
// an xfs one 300 MB; a btrfs in mixed mode, whose data and records share
// their blocks, as on a small disk, takes 16 MB), or an overlay whose upper layer is such an image
// (containers, live systems). Mounting takes root's rights
// (CAP_SYS_ADMIN); without them, or without the mkfs program, a loop device
// or the file system in the kernel, Mounted() is false and Reason() says
// why, for the test to skip with. Unmounted when it goes (lazily, so a file
// left open does not keep it); the image and its loop device go too.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <algorithm>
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
    enum class Kind {
        Tmpfs,
        Ext2Image,
        Ext3Image,
        Ext4Image,
        XfsImage,
        BtrfsImage,
        BtrfsMixedImage,
        OverlayOnBtrfs,
        OverlayOnExt4
    };

    // Mounts a file system of sizeKb kilobytes at folder/disk.
    explicit TFullDisk(const QString& folder, int sizeKb = 256, Kind kind = Kind::Tmpfs)
        : path_(QDir(folder).filePath(QStringLiteral("disk"))), kind_(kind)
    {
        if (!QDir().mkpath(path_)) {
            reason_ = "cannot make the mount point";
            return;
        }
        if (kind == Kind::Tmpfs)
            mounted_ = MountTmpfs(sizeKb);
        else if (IsOverlay(kind))
            mounted_ = MountOverlay(folder, sizeKb);
        else
            mounted_ = MountImage(folder, sizeKb, kind, path_);
    }
    ~TFullDisk()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
        if (!under_.isEmpty())
            ::umount2(QFile::encodeName(under_).constData(), MNT_DETACH);
        if (!image_.isEmpty())
            QFile::remove(image_);
    }
    TFullDisk(const TFullDisk&) = delete;
    TFullDisk& operator=(const TFullDisk&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Reason() const { return reason_; }
    QString Path() const { return path_; }
    QString FilePath(const QString& name) const { return QDir(path_).filePath(name); }
    // The file system that holds the files (an overlay's upper layer).
    Kind Disk() const
    {
        return kind_ == Kind::OverlayOnBtrfs ? Kind::BtrfsImage
               : kind_ == Kind::OverlayOnExt4 ? Kind::Ext4Image
                                              : kind_;
    }

    // Fills the file system with a filler file up to its last byte, leaving
    // freeBytes (a multiple of the 4,096-byte block) free; true when exactly
    // that much is free. The file system's pending changes are committed
    // first: btrfs counts freed blocks only then. Without commit the room is
    // left as a user makes it just before a save, by deleting a file: true
    // once the file is gone, whatever the disk yet counts free.
    bool Fill(long freeBytes = 0, bool commit = true)
    {
        // btrfs frees no part of a long extent that a cut leaves in use: the
        // room is a file of its own, removed once the filler took the rest.
        const bool room = (IsBtrfs() || !commit) && freeBytes > 0;
        const QByteArray roomName = QFile::encodeName(FilePath(QStringLiteral("room")));
        if (room && !WriteZeros(roomName, freeBytes))
            return false;
        const QByteArray name = QFile::encodeName(FilePath(QStringLiteral("filler")));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        // Reserved where the file system can (quick on a large image),
        // written to the last block where it cannot or where only blocks
        // too small for a reservation are left.
        off_t size = 0;
        for (off_t chunk = off_t(64) << 20; chunk >= 4096; chunk /= 2)
            while (::fallocate(fd, 0, size, chunk) == 0)
                size += chunk;
        const std::vector<char> zeros(64 * 1024, 0);
        for (std::size_t chunk = zeros.size(); chunk > 0; chunk /= 2)
            while (::write(fd, zeros.data(), chunk) == static_cast<ssize_t>(chunk)) {
            }
        size = ::lseek(fd, 0, SEEK_END);
        if (room && !commit) {
            const bool committed = ::syncfs(fd) == 0;
            ::close(fd);
            return committed && ::unlink(roomName.constData()) == 0;
        }
        // Some file systems count free room that no file may take (a few
        // blocks on xfs; on a btrfs in mixed mode the reserve for its own
        // records): the room left comes on top of it.
        const long left = ::syncfs(fd) == 0 ? FreeBytes() : 0;
        const bool freed = (room ? ::unlink(roomName.constData()) == 0
                                 : freeBytes <= left || ::ftruncate(fd, size - (freeBytes - left)) == 0) &&
                           ::syncfs(fd) == 0;
        ::close(fd);
        return freed && FreeBytes() == (room ? left + freeBytes : std::max(freeBytes, left));
    }
    // Commits the file system's pending changes, so that FreeBytes counts
    // them.
    bool Commit() const
    {
        const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool committed = fd >= 0 && ::syncfs(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        return committed;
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

    bool IsBtrfs() const { return Disk() == Kind::BtrfsImage || Disk() == Kind::BtrfsMixedImage; }

    // Unmounts the image's file system and mounts the image again, as a
    // restart finds the disk: what the file system had not written to the
    // image is gone. Every file on it must be closed first. For an image
    // mounted on its own (no tmpfs, no overlay); false, with the reason, when
    // either step failed, the disk then unmounted.
    bool Remount()
    {
        if (!mounted_ || image_.isEmpty() || !under_.isEmpty()) {
            reason_ = "only a mounted image of its own can be mounted again";
            return false;
        }
        mounted_ = false;
        if (::umount2(QFile::encodeName(path_).constData(), 0) != 0) {
            reason_ = std::string("cannot unmount the image (") + std::strerror(errno) + ")";
            // Lazily then, as the end would.
            ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
            return false;
        }
        mounted_ = Run(QStringLiteral("mount"), {QStringLiteral("-t"), TypeName(kind_), QStringLiteral("-o"),
                                                 QStringLiteral("loop"), image_, path_});
        return mounted_;
    }

private:
    static bool IsOverlay(Kind kind) { return kind == Kind::OverlayOnBtrfs || kind == Kind::OverlayOnExt4; }

    bool MountTmpfs(int sizeKb)
    {
        const std::string options = "size=" + std::to_string(sizeKb) + "k,mode=0777";
        if (::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", 0, options.c_str()) == 0)
            return true;
        reason_ = std::string("no tmpfs can be mounted here (") + std::strerror(errno) +
                  "): a full file system needs root's rights";
        return false;
    }
    // The overlay's upper layer and its work folder lie on an image of their
    // own; its lower layer is an empty folder beside it.
    bool MountOverlay(const QString& folder, int sizeKb)
    {
        under_ = QDir(folder).filePath(QStringLiteral("under"));
        const QString lower = QDir(folder).filePath(QStringLiteral("lower"));
        if (!QDir().mkpath(under_) || !QDir().mkpath(lower)) {
            reason_ = "cannot make the overlay's folders";
            return false;
        }
        if (!MountImage(folder, sizeKb, Disk(), under_))
            return false;
        const QString upper = QDir(under_).filePath(QStringLiteral("upper"));
        const QString work = QDir(under_).filePath(QStringLiteral("work"));
        if (!QDir().mkpath(upper) || !QDir().mkpath(work)) {
            reason_ = "cannot make the overlay's layers";
            return false;
        }
        const QByteArray options =
            QFile::encodeName(QStringLiteral("lowerdir=%1,upperdir=%2,workdir=%3").arg(lower, upper, work));
        if (::mount("overlay", QFile::encodeName(path_).constData(), "overlay", 0, options.constData()) == 0)
            return true;
        reason_ = std::string("no overlay can be mounted here (") + std::strerror(errno) + ")";
        return false;
    }
    // The file system an image of that kind holds, as mount names it.
    static QString TypeName(Kind kind)
    {
        return kind == Kind::BtrfsImage || kind == Kind::BtrfsMixedImage ? QStringLiteral("btrfs")
               : kind == Kind::XfsImage                                  ? QStringLiteral("xfs")
               : kind == Kind::Ext3Image                                 ? QStringLiteral("ext3")
               : kind == Kind::Ext4Image                                 ? QStringLiteral("ext4")
                                                                         : QStringLiteral("ext2");
    }
    // An image of 4,096-byte blocks mounted at where: ext2, ext3 or ext4 with
    // no blocks kept for root, so that a full disk is full for every user,
    // xfs or btrfs. Mount's loop device clears itself once the file system
    // is unmounted.
    bool MountImage(const QString& folder, int sizeKb, Kind kind, const QString& where)
    {
        const bool btrfs = kind == Kind::BtrfsImage || kind == Kind::BtrfsMixedImage;
        const QString type = TypeName(kind);
        if (::geteuid() != 0) {
            reason_ = "mounting an " + type.toStdString() + " image takes root's rights";
            return false;
        }
        const QString mkfsName = QStringLiteral("mkfs.") + type;
        QString mkfs = QStandardPaths::findExecutable(mkfsName);
        if (mkfs.isEmpty())
            mkfs = QStandardPaths::findExecutable(mkfsName, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        if (mkfs.isEmpty()) {
            reason_ = "no " + mkfsName.toStdString() + " here";
            return false;
        }
        image_ = QDir(folder).filePath(QStringLiteral("disk.img"));
        QFile image(image_);
        if (!image.open(QIODevice::WriteOnly) || !image.resize(qint64(sizeKb) * 1024)) {
            reason_ = "cannot make the image file";
            return false;
        }
        image.close();
        QStringList options = btrfs || kind == Kind::XfsImage
                                  ? QStringList{QStringLiteral("-q"), QStringLiteral("-f")}
                                  : QStringList{QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-b"),
                                                      QStringLiteral("4096"), QStringLiteral("-m"), QStringLiteral("0")};
        if (kind == Kind::BtrfsMixedImage)
            options << QStringLiteral("--mixed");
        if (!Run(mkfs, options + QStringList{image_}))
            return false;
        return Run(QStringLiteral("mount"),
                   {QStringLiteral("-t"), type, QStringLiteral("-o"), QStringLiteral("loop"), image_, where});
    }

    // A file of that many zero bytes, on the disk.
    static bool WriteZeros(const QByteArray& name, long bytes)
    {
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const std::vector<char> zeros(static_cast<std::size_t>(bytes), 0);
        const bool written =
            ::write(fd, zeros.data(), zeros.size()) == static_cast<ssize_t>(zeros.size()) && ::fsync(fd) == 0;
        ::close(fd);
        return written;
    }

    QString path_;
    Kind kind_;
    QString image_;
    // Where an overlay's upper layer is mounted.
    QString under_;
    std::string reason_;
    bool mounted_ = false;
};
