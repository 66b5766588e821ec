#include "foundation/uFileReplace.h"

#include "foundation/uInPlaceWrite.h"
#include "foundation/uRegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// An exclusive advisory lock on an open file for as long as it lives. The
// lock belongs to the open file, so two opens of one file exclude each
// other, in one process as in two. Another holder is waited for no longer
// than the wait, asking again every few milliseconds: a blocking request
// would wait for as long as any other program keeps the file. Not held
// after the wait, errno is EWOULDBLOCK.
class TExclusiveLock {
public:
    TExclusiveLock(int fd, std::chrono::milliseconds wait) : fd_(fd)
    {
        constexpr std::chrono::milliseconds Step{10};
        const auto until = std::chrono::steady_clock::now() + wait;
        for (;;) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                held_ = true;
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR)
                return;
            if (std::chrono::steady_clock::now() >= until) {
                errno = EWOULDBLOCK;
                return;
            }
            std::this_thread::sleep_for(Step);
        }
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

// The regular file a save would replace, reached through symbolic links as
// the temporary file's commit reaches it; nothing for a new file.
std::optional<struct stat> ExistingFile(const QString& name)
{
    struct stat st {};
    if (::stat(QFile::encodeName(name).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return st;
}

// Gives the open file the owner and group of the old one, changing only
// what differs: a user may keep himself as the owner and take a group he
// belongs to, where giving the file away is refused. False when refused.
bool TakeOwner(int fd, const struct stat& old)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    constexpr auto Kept = static_cast<uid_t>(-1);
    constexpr auto KeptGroup = static_cast<gid_t>(-1);
    const uid_t owner = st.st_uid == old.st_uid ? Kept : old.st_uid;
    const gid_t group = st.st_gid == old.st_gid ? KeptGroup : old.st_gid;
    return (owner == Kept && group == KeptGroup) || ::fchown(fd, owner, group) == 0;
}

// What a call that fills a buffer gives (an attribute's value, a list of
// names), the size asked for first; asked again when it grew between the
// two calls. Nothing when the call failed, errno telling why.
template <typename Fill>
std::optional<std::string> ReadSized(Fill fill)
{
    for (;;) {
        const ssize_t size = fill(nullptr, 0);
        if (size < 0)
            return std::nullopt;
        std::string buffer(static_cast<std::size_t>(size), '\0');
        const ssize_t filled = fill(buffer.data(), buffer.size());
        if (filled >= 0) {
            buffer.resize(static_cast<std::size_t>(filled));
            return buffer;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
}

// The names of a file's extended attributes, as the lister gives them; none
// on a file system that has no such attributes. Nothing when they cannot be
// read.
template <typename List>
std::optional<std::vector<std::string>> AttributeNames(List list)
{
    const std::optional<std::string> all = ReadSized(list);
    if (!all)
        return errno == ENOTSUP ? std::optional(std::vector<std::string>{}) : std::nullopt;
    std::vector<std::string> names;
    for (std::size_t at = 0; at < all->size();) {
        const std::size_t end = std::min(all->find('\0', at), all->size());
        names.emplace_back(*all, at, end - at);
        at = end + 1;
    }
    return names;
}

// Gives the open file exactly the extended attributes of the file at that
// path: its own ones the old file has not (an access list taken from the
// folder's default one) go. The access list is one of them
// (system.posix_acl_access), and the system sets the mode's group bits from
// its mask, so the mode shows as the old one did. Setting the list takes
// the file's owner: called once the file has the old one's. False where an
// attribute cannot be given (a security.* one only root may set, a file
// system that holds none) or the old ones cannot be read.
bool TakeAttributes(int fd, const QByteArray& path)
{
    const auto old =
        AttributeNames([&path](char* list, std::size_t size) { return ::listxattr(path.constData(), list, size); });
    const auto own = AttributeNames([fd](char* list, std::size_t size) { return ::flistxattr(fd, list, size); });
    if (!old || !own)
        return false;
    for (const std::string& name : *own) {
        if (std::find(old->begin(), old->end(), name) == old->end() && ::fremovexattr(fd, name.c_str()) != 0)
            return false;
    }
    for (const std::string& name : *old) {
        const auto value = ReadSized([&path, &name](char* value, std::size_t size) {
            return ::getxattr(path.constData(), name.c_str(), value, size);
        });
        // One removed since the list was read is not the old file's any more.
        if (!value && errno == ENODATA)
            continue;
        const auto current = ReadSized(
            [fd, &name](char* value, std::size_t size) { return ::fgetxattr(fd, name.c_str(), value, size); });
        // The one the file already holds is not set again: a label the
        // system gave it may be one the user may not set.
        if (!value || (current != value && ::fsetxattr(fd, name.c_str(), value->data(), value->size(), 0) != 0))
            return false;
    }
    return true;
}

// A temporary file to take the place of the file of that name, with that
// file's owner and group, access list and other extended attributes (Qt
// gives it the mode); nothing when none can be made so. A file with more
// than one name is never replaced: its other names would keep the old text.
std::unique_ptr<QSaveFile> OpenTemporary(const QString& name)
{
    const std::optional<struct stat> old = ExistingFile(name);
    if (old && old->st_nlink > 1)
        return nullptr;
    auto temp = std::make_unique<QSaveFile>(name);
    if (!temp->open(QIODevice::WriteOnly))
        return nullptr;
    // Dropping a temporary file not committed removes it.
    if (old && !(TakeOwner(temp->handle(), *old) && TakeAttributes(temp->handle(), QFile::encodeName(name))))
        return nullptr;
    return temp;
}

// A file descriptor owned for as long as it lives; closing it keeps errno.
class TOwnedHandle {
public:
    explicit TOwnedHandle(int fd) : fd_(fd) {}
    ~TOwnedHandle()
    {
        if (fd_ < 0)
            return;
        const int reason = errno;
        ::close(fd_);
        errno = reason;
    }
    TOwnedHandle(const TOwnedHandle&) = delete;
    TOwnedHandle& operator=(const TOwnedHandle&) = delete;

    int Handle() const { return fd_; }

private:
    int fd_;
};

// Whether the ext2/3/4 file system of the file keeps a journal: the kernel
// lists the journal of each such disk by the disk's name.
bool KeepsAJournal(int file)
{
    struct stat st {};
    if (::fstat(file, &st) != 0)
        return false;
    const QString device = QStringLiteral("/sys/dev/block/%1:%2").arg(major(st.st_dev)).arg(minor(st.st_dev));
    const QString disk = QFileInfo(QFileInfo(device).symLinkTarget()).fileName();
    return !disk.isEmpty() && QFileInfo::exists(QStringLiteral("/proc/fs/jbd2/%1-8").arg(disk));
}

// Whether a flush of a file after its rename keeps the new name too: the
// rename changed the file, so a journal (ext3, ext4, xfs) commits it with
// the file, and btrfs logs the file's new name with it. Of any other file
// system (ext2 among them) only a flush of the whole file system is known
// to write the folder.
bool FileFlushKeepsItsName(int file)
{
    constexpr unsigned long Ext = 0xEF53; // ext2, ext3 and ext4
    constexpr unsigned long Xfs = 0x58465342;
    constexpr unsigned long Btrfs = 0x9123683E;
    struct statfs fs {};
    if (::fstatfs(file, &fs) != 0)
        return false;
    const auto type = static_cast<unsigned long>(fs.f_type);
    return type == Xfs || type == Btrfs || (type == Ext && KeepsAJournal(file));
}

// Flushes the list of names of the folder that holds the file the name
// leads to, through symbolic links as QSaveFile follows them to the file
// it replaces: a file renamed into a folder is on the disk under that name
// only once the folder is. A folder the user may write and search but not
// list (a drop-box folder) cannot be opened for its flush: then the file is
// flushed through its own handle, which needs no right on the folder and,
// where the file system keeps the new name with it, waits for this file
// alone, not for the data other programs left unwritten on the disk; on
// any other the whole file system is flushed. False, errno telling why.
bool FlushFolderOf(const QString& name, int file)
{
    const TOwnedHandle folder(
        ::open(QFile::encodeName(QFileInfo(name).canonicalPath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Handle() >= 0)
        return ::fsync(folder.Handle()) == 0;
    if (file < 0)
        return false;
    return FileFlushKeepsItsName(file) ? ::fsync(file) == 0 : ::syncfs(file) == 0;
}

} // namespace

TFileReplace::TFileReplace(const QString& name) : sizeLimit_(uInPlaceWrite::SizeLimit())
{
    temp_ = OpenTemporary(name);
    if (temp_)
        return;
    // The file itself keeps its owner, group and names. Opened without
    // emptying it: the old text stays until the commit.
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
    // A write beyond the file-size limit (ulimit -f, a service's limit)
    // would end the program on the spot, its unsaved work with it: the save
    // is refused before any byte passes the limit.
    if (!uInPlaceWrite::WithinSizeLimit(static_cast<off_t>(written_ + size), sizeLimit_)) {
        ok_ = false;
        NoteFailure(SystemReason(errno));
        return false;
    }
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
    // Qt's commit flushes the temporary file's data (fdatasync) before it
    // renames it over the target; the new name lives in the folder. The
    // commit closes the file: a second handle of it serves the folder's
    // flush where the folder cannot be opened.
    const QString name = temp_->fileName();
    const TOwnedHandle file(::fcntl(temp_->handle(), F_DUPFD_CLOEXEC, 0));
    const bool ok = temp_->commit();
    if (!ok)
        NoteFailure(temp_->errorString());
    temp_.reset();
    if (!ok)
        return false;
    // Until the folder is on the disk, a power cut brings the old file back
    // under the name. A flush that failed fails the save although the new
    // text has the name by then: the disk may not keep it.
    errno = 0;
    if (!FlushFolderOf(name, file.Handle())) {
        NoteFailure(SystemReason(errno));
        return false;
    }
    return true;
}

bool TFileReplace::CommitInPlace()
{
    const int fd = inPlace_->handle();
    const TExclusiveLock lock(fd, LockWait);
    if (!lock.Held() && errno == EWOULDBLOCK)
        NoteFailure(Tr(ufilereplace::sfileinuse));
    return lock.Held() && uInPlaceWrite::Overwrite(fd, held_);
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
