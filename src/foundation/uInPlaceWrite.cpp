#include "foundation/uInPlaceWrite.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace uInPlaceWrite {

namespace {

// Room beyond the text for the file system's own records of the change
// (its copied tree nodes, the last block's rest, a copy's rounding).
constexpr std::size_t RecordMargin = 64 * 1024;

template <typename Call>
int Retried(Call call)
{
    int result = -1;
    do
        result = call();
    while (result != 0 && errno == EINTR);
    return result;
}

// Writes every byte of text at offset; false, with errno telling why, when
// the system took fewer.
bool WriteAt(int fd, std::string_view text, off_t offset = 0)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Keeps errno as a failed step left it across the clean-up after it.
class TKeptReason {
public:
    TKeptReason() : reason_(errno) {}
    ~TKeptReason() { errno = reason_; }
    TKeptReason(const TKeptReason&) = delete;
    TKeptReason& operator=(const TKeptReason&) = delete;

private:
    int reason_;
};

// Whether the file system writes an overwritten block where it lies. A type
// not on the list may take a new block for it (copy-on-write), or its
// disk is another's (an overlay, FUSE, a network file system). Nothing when
// the type cannot be told (errno says why).
std::optional<bool> KnownToOverwriteInPlace(int fd)
{
    constexpr unsigned long Ext = 0xEF53; // ext2, ext3 and ext4
    constexpr unsigned long Xfs = 0x58465342;
    constexpr unsigned long Tmpfs = 0x01021994;
    constexpr unsigned long Fat = 0x4D44;
    constexpr unsigned long Exfat = 0x2011BAB0;
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0)
        return std::nullopt;
    const auto type = static_cast<unsigned long>(fs.f_type);
    return type == Ext || type == Xfs || type == Tmpfs || type == Fat || type == Exfat;
}

// Whether a block of the file is shared with another file (a reflinked copy,
// a snapshot): an overwrite copies such a block first. A file system that
// cannot map its blocks shares none; nothing when the map failed otherwise.
std::optional<bool> SharesBlocks(int fd)
{
    constexpr std::uint32_t Batch = 64;
    // Words, so that the map and its extents are aligned as they need.
    std::vector<std::uint64_t> words((sizeof(fiemap) + Batch * sizeof(fiemap_extent)) / sizeof(std::uint64_t) + 1);
    auto* map = reinterpret_cast<fiemap*>(words.data());
    std::uint64_t start = 0;
    for (;;) {
        std::fill(words.begin(), words.end(), 0);
        map->fm_start = start;
        map->fm_length = FIEMAP_MAX_OFFSET - start;
        map->fm_extent_count = Batch;
        if (::ioctl(fd, FS_IOC_FIEMAP, map) != 0) {
            if (errno == EOPNOTSUPP || errno == ENOTTY)
                return false;
            return std::nullopt;
        }
        if (map->fm_mapped_extents == 0)
            return false;
        for (std::uint32_t i = 0; i < map->fm_mapped_extents; ++i) {
            const fiemap_extent& extent = map->fm_extents[i];
            if ((extent.fe_flags & FIEMAP_EXTENT_SHARED) != 0)
                return true;
            if ((extent.fe_flags & FIEMAP_EXTENT_LAST) != 0)
                return false;
            start = extent.fe_logical + extent.fe_length;
        }
    }
}

// True when every block the overwrite writes stays where it lies.
bool OverwritesInPlace(int fd)
{
    const std::optional<bool> known = KnownToOverwriteInPlace(fd);
    if (!known || !*known)
        return false;
    const std::optional<bool> shared = SharesBlocks(fd);
    return shared && !*shared;
}

// Bytes that no disk compresses: the room they take is what the text may
// take at the most.
std::string Unpackable(std::size_t size)
{
    std::string bytes(size, '\0');
    std::uint32_t state = 2463534242U;
    for (char& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state);
    }
    return bytes;
}

// Cuts the file back to its old length and has the file system commit the
// room that frees, so that it counts as free for the overwrite.
bool GiveBack(int fd, off_t old)
{
    return Retried([&] { return ::ftruncate(fd, old); }) == 0 && ::syncfs(fd) == 0;
}

// Where the overwrite may take new blocks: the text and the margin are
// written beyond the old end and flushed, and the file is cut back to its
// old length, the freed room committed. The old end's block is filled out
// and flushed on its own first, so that the room taken lies in blocks of
// its own, which the cut frees whole.
bool TakeRoom(int fd, off_t old, off_t block, std::string_view text)
{
    if (block <= 0)
        block = 4096;
    const off_t end = (old + block - 1) / block * block;
    bool taken = end == old || (Retried([&] { return ::ftruncate(fd, end); }) == 0 && ::fdatasync(fd) == 0);
    taken = taken && WriteAt(fd, text, end) &&
            WriteAt(fd, Unpackable(RecordMargin), end + static_cast<off_t>(text.size())) && ::fdatasync(fd) == 0;
    if (!taken) {
        const TKeptReason reason;
        GiveBack(fd, old);
        return false;
    }
    return GiveBack(fd, old);
}

// Where overwrites stay in place a text no longer than the old one has its
// blocks already; a longer one gets the rest reserved, or where the file
// system cannot reserve (ext2, some network file systems), the part beyond
// the old length is written first and cut off again when it did not fit.
bool GrowInPlace(int fd, off_t old, std::string_view text)
{
    const auto length = static_cast<off_t>(text.size());
    if (length <= old)
        return true;
    if (Retried([&] { return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length); }) == 0)
        return true;
    const bool reserves = errno != EOPNOTSUPP && errno != ENOSYS;
    if (!reserves && WriteAt(fd, text.substr(static_cast<std::size_t>(old)), old))
        return true;
    // A reservation that failed may keep the blocks it got beyond the end;
    // the cut frees them.
    const TKeptReason reason;
    ::ftruncate(fd, old);
    return false;
}

bool HasSize(int fd, std::size_t size)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && st.st_size == static_cast<off_t>(size);
}

} // namespace

bool Overwrite(int fd, std::string_view text)
{
    struct stat before {};
    if (::fstat(fd, &before) != 0)
        return false;
    const bool room = OverwritesInPlace(fd) ? GrowInPlace(fd, before.st_size, text)
                                            : TakeRoom(fd, before.st_size, before.st_blksize, text);
    if (!room) {
        // A refused save leaves the file as it found it, its time too.
        const TKeptReason reason;
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        ::futimens(fd, times);
        return false;
    }
    return WriteAt(fd, text) && Retried([&] { return ::ftruncate(fd, static_cast<off_t>(text.size())); }) == 0 &&
           HasSize(fd, text.size());
}

} // namespace uInPlaceWrite
