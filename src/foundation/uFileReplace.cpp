#include "foundation/uFileReplace.h"

#include "foundation/uRegularFile.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// An exclusive advisory lock on an open file for as long as it lives. The
// lock belongs to the open file, so two opens of one file exclude each
// other, in one process as in two.
class TExclusiveLock {
public:
    explicit TExclusiveLock(int fd) : fd_(fd)
    {
        int result = -1;
        do
            result = ::flock(fd_, LOCK_EX);
        while (result != 0 && errno == EINTR);
        held_ = result == 0;
    }
    ~TExclusiveLock()
    {
        if (held_)
            ::flock(fd_, LOCK_UN);
    }
    TExclusiveLock(const TExclusiveLock&) = delete;
    TExclusiveLock& operator=(const TExclusiveLock&) = delete;

    bool Held() const { return held_; }

private:
    int fd_;
    bool held_ = false;
};

bool WriteAt(int fd, std::string_view text, std::size_t offset = 0)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Whether the file's file system writes every overwritten block anew
// (copy-on-write): the old blocks are freed only once the new ones are on
// the disk, so even a shorter text needs room of its own. Nothing when the
// file system cannot be told (errno says why).
std::optional<bool> OverwritesTakeNewBlocks(int fd)
{
    constexpr unsigned long Btrfs = 0x9123683E;
    constexpr unsigned long Zfs = 0x2FC12FC1;
    constexpr unsigned long Bcachefs = 0xCA451A4E;
    constexpr unsigned long Nilfs = 0x3434;
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0)
        return std::nullopt;
    const auto type = static_cast<unsigned long>(fs.f_type);
    return type == Btrfs || type == Zfs || type == Bcachefs || type == Nilfs;
}

// The free room an ordinary user may take, in bytes; nothing, with errno
// telling why, when it cannot be told.
std::optional<std::uint64_t> FreeRoom(int fd)
{
    struct statvfs fs {};
    if (::fstatvfs(fd, &fs) != 0)
        return std::nullopt;
    const std::uint64_t block = fs.f_frsize != 0 ? fs.f_frsize : fs.f_bsize;
    return static_cast<std::uint64_t>(fs.f_bavail) * block;
}

// True when an ordinary user's share of the disk holds the text and the
// file system's own records of the change (its copied tree nodes, the last
// block's rest) besides; false, with errno telling why, when it does not or
// when the room cannot be told.
bool HasRoomForCopy(int fd, std::size_t size)
{
    constexpr std::uint64_t RecordMargin = 64 * 1024;
    const std::uint64_t needed = size + RecordMargin;
    std::optional<std::uint64_t> room = FreeRoom(fd);
    // Blocks freed a moment ago (files deleted to make room, the previous
    // save's old text) count only once the file system has committed that
    // change: it is asked to before a refusal.
    if (room && *room < needed && ::syncfs(fd) == 0)
        room = FreeRoom(fd);
    if (!room)
        return false;
    if (*room >= needed)
        return true;
    errno = ENOSPC;
    return false;
}

// Makes the disk give the file room for the text before a byte of its old
// text is overwritten. Where overwrites take new blocks, the whole text must
// fit beside the old one; elsewhere a text no longer than the old one has
// its blocks already. Where the file system cannot reserve room (ext2, some
// network file systems), the part beyond the old length is written first:
// when that fails the file is cut back to its old length, so it holds the
// old text byte for byte, and errno still tells why.
bool MakeRoom(int fd, std::string_view text)
{
    const std::optional<bool> copies = OverwritesTakeNewBlocks(fd);
    if (!copies || (*copies && !HasRoomForCopy(fd, text.size())))
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    const auto old = static_cast<std::size_t>(st.st_size);
    if (text.size() <= old)
        return true;
    int result = -1;
    do
        result = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(text.size()));
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return true;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
    if (WriteAt(fd, text.substr(old), old))
        return true;
    const int reason = errno;
    ::ftruncate(fd, static_cast<off_t>(old));
    errno = reason;
    return false;
}

// The system's words for an error number, as Qt gives them (in the
// program's language where Qt has them); a step that failed without one (a
// write the system cut short without saying why) counts as an I/O error.
QString SystemReason(int code)
{
    return qt_error_string(code != 0 ? code : EIO);
}

// Why a step on the file failed. The write that failed left its reason in
// errno; Qt notes no reason for a write cut short (a disk filled up midway),
// so its own words count only where errno has none.
QString Reason(const QFileDevice& file)
{
    if (errno == 0 && file.error() != QFileDevice::NoError)
        return file.errorString();
    return SystemReason(errno);
}

bool HasSize(int fd, std::size_t size)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && st.st_size == static_cast<off_t>(size);
}

} // namespace

TFileReplace::TFileReplace(const QString& name)
{
    auto temp = std::make_unique<QSaveFile>(name);
    if (temp->open(QIODevice::WriteOnly)) {
        temp_ = std::move(temp);
        return;
    }
    // Opened without emptying it: the old text stays until the commit.
    auto target = std::make_unique<QFile>();
    if (uRegularFile::OpenWrite(*target, name, QIODevice::WriteOnly))
        inPlace_ = std::move(target);
}

TFileReplace::~TFileReplace()
{
    Cancel();
}

bool TFileReplace::Write(std::string_view bytes)
{
    if (!ok_ || !IsOpen())
        return false;
    if (inPlace_) {
        held_.append(bytes);
        return true;
    }
    const auto size = static_cast<qint64>(bytes.size());
    errno = 0;
    ok_ = temp_->write(bytes.data(), size) == size;
    written_ += size;
    if (!ok_)
        NoteFailure(Reason(*temp_));
    return ok_;
}

bool TFileReplace::Commit()
{
    // The in-place steps are system calls: the one that failed left its
    // reason in errno.
    errno = 0;
    const bool ok = ok_ && (temp_ ? CommitTemporary() : inPlace_ && CommitInPlace());
    if (!ok)
        NoteFailure(SystemReason(errno));
    Cancel();
    return ok;
}

bool TFileReplace::CommitTemporary()
{
    // The bytes still in the buffer meet the disk here; the size on the
    // disk tells a write the system cut short.
    if (!temp_->flush() || temp_->error() != QFileDevice::NoError || temp_->size() != written_) {
        NoteFailure(Reason(*temp_));
        return false;
    }
    const bool ok = temp_->commit();
    if (!ok)
        NoteFailure(temp_->errorString());
    temp_.reset();
    return ok;
}

bool TFileReplace::CommitInPlace()
{
    const int fd = inPlace_->handle();
    const TExclusiveLock lock(fd);
    return lock.Held() && MakeRoom(fd, held_) && WriteAt(fd, held_) &&
           ::ftruncate(fd, static_cast<off_t>(held_.size())) == 0 && HasSize(fd, held_.size());
}

void TFileReplace::NoteFailure(const QString& reason)
{
    if (error_.empty())
        error_ = reason.isEmpty() ? SystemReason(EIO).toStdString() : reason.toStdString();
}

void TFileReplace::Cancel()
{
    if (temp_) {
        // Not committed: closing removes the temporary file.
        temp_->cancelWriting();
        temp_.reset();
    }
    inPlace_.reset();
    held_.clear();
    ok_ = false;
}
