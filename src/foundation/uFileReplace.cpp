#include "foundation/uFileReplace.h"

#include "foundation/uInPlaceWrite.h"
#include "foundation/uRegularFile.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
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

// A temporary file to take the place of the file of that name, with that
// file's owner and group (Qt gives it the mode); nothing when none can be
// made so. A file with more than one name is never replaced: its other
// names would keep the old text.
std::unique_ptr<QSaveFile> OpenTemporary(const QString& name)
{
    const std::optional<struct stat> old = ExistingFile(name);
    if (old && old->st_nlink > 1)
        return nullptr;
    auto temp = std::make_unique<QSaveFile>(name);
    if (!temp->open(QIODevice::WriteOnly))
        return nullptr;
    // Dropping a temporary file not committed removes it.
    if (old && !TakeOwner(temp->handle(), *old))
        return nullptr;
    return temp;
}

} // namespace

TFileReplace::TFileReplace(const QString& name)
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
