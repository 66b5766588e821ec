#include "foundation/uRecordFile.h"

#include "foundation/uDebugLog.h"
#include "foundation/uNotifys.h"
#include "foundation/uRegularFile.h"

#include <cerrno>
#include <unistd.h>

namespace {

QIODevice::OpenMode ModeOf(TRecordFile::TOpen how)
{
    switch (how) {
    case TRecordFile::TOpen::Create:
        return QIODevice::WriteOnly | QIODevice::Truncate;
    case TRecordFile::TOpen::Append:
        return QIODevice::WriteOnly | QIODevice::Append;
    case TRecordFile::TOpen::AppendExisting:
        break;
    }
    return QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly;
}

} // namespace

bool TRecordFile::Open(const QString& name, TOpen how)
{
    FPending.clear();
    FName = name;
    if (!uRegularFile::OpenWrite(FFile, name, ModeOf(how)))
        return false;
    // What the file holds already counts as whole lines: an append never
    // cuts into an earlier recording.
    FSize = ::lseek(FFile.handle(), 0, SEEK_END);
    if (FSize < 0) {
        FFile.close();
        return false;
    }
    FWholeEnd = FSize;
    return true;
}

void TRecordFile::Add(std::string_view bytes)
{
    if (IsOpen())
        FPending.append(bytes);
}

bool TRecordFile::Flush()
{
    if (!IsOpen() || FPending.empty())
        return true;
    errno = 0;
    const qint64 written = WriteAll();
    if (written < static_cast<qint64>(FPending.size())) {
        Fail(errno, written);
        return false;
    }
    FWholeEnd = WholeEnd(written);
    FSize += static_cast<off_t>(written);
    FPending.clear();
    return true;
}

bool TRecordFile::Close()
{
    const bool flushed = Flush();
    FFile.close();
    return flushed;
}

qint64 TRecordFile::WriteAll()
{
    if (FFailWrites) {
        errno = EIO;
        return 0;
    }
    const std::size_t size = FPending.size();
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(FFile.handle(), FPending.data() + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<qint64>(done);
}

off_t TRecordFile::WholeEnd(qint64 written) const
{
    const std::size_t reached = static_cast<std::size_t>(written);
    const std::size_t end = reached == 0 ? std::string::npos : FPending.rfind('\n', reached - 1);
    return end == std::string::npos ? FWholeEnd : FSize + static_cast<off_t>(end + 1);
}

void TRecordFile::Fail(int error, qint64 written)
{
    // Shrinking takes no room and is allowed beyond the size limit; a cut
    // that fails all the same leaves the file as the write left it.
    if (::ftruncate(FFile.handle(), WholeEnd(written)) != 0)
        uDebugLog::DebugLn("File cut error");
    uDebugLog::DebugLn("File write error");
    FFile.close();
    FPending.clear();
    // The loss shows like a full buffer's; the hook says which file and why.
    TNotifys::ReceiveLoss();
    if (EndedHook)
        EndedHook(FName, qt_error_string(error != 0 ? error : EIO));
}
