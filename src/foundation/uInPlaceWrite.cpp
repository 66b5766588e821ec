#include "foundation/uInPlaceWrite.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/btrfs.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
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

constexpr unsigned long Btrfs = 0x9123683E;

// The file system's type; nothing when it cannot be told (errno says why).
std::optional<unsigned long> FileSystemType(int fd)
{
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0)
        return std::nullopt;
    return static_cast<unsigned long>(fs.f_type);
}

// Whether the file system writes an overwritten block where it lies. A type
// not on the list may take a new block for it (copy-on-write), or its
// disk is another's (an overlay, FUSE, a network file system).
bool KnownToOverwriteInPlace(unsigned long type)
{
    constexpr unsigned long Ext = 0xEF53; // ext2, ext3 and ext4
    constexpr unsigned long Xfs = 0x58465342;
    constexpr unsigned long Tmpfs = 0x01021994;
    constexpr unsigned long Fat = 0x4D44;
    constexpr unsigned long Exfat = 0x2011BAB0;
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
bool OverwritesInPlace(int fd, unsigned long type)
{
    if (!KnownToOverwriteInPlace(type))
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

// Has the file system commit the room a cut freed, so that it counts as
// free for the overwrite. btrfs frees a block only with the transaction that
// follows; its own commit waits for that alone, where a sync of the whole
// file system would wait for every other program's unwritten data too. A
// file system that overwrites in place commits the cut with the file. Of
// any other (an overlay, FUSE, a network file system) only a sync of the
// whole file system is known to do it.
bool CommitFreed(int fd, unsigned long type)
{
    if (type == Btrfs) {
        __u64 transaction = 0;
        if (::ioctl(fd, BTRFS_IOC_START_SYNC, &transaction) == 0 &&
            ::ioctl(fd, BTRFS_IOC_WAIT_SYNC, &transaction) == 0)
            return true;
    } else if (KnownToOverwriteInPlace(type)) {
        return ::fsync(fd) == 0;
    }
    return ::syncfs(fd) == 0;
}

// Frees every block beyond the file's end (a cut to the length it has
// keeps the text, its length and every byte) and commits the freed room.
bool GiveBack(int fd, off_t length, unsigned long type)
{
    return Retried([&] { return ::ftruncate(fd, length); }) == 0 && CommitFreed(fd, type);
}

// The end of the block that holds the length's last byte (4,096-byte blocks
// where the system names no size).
off_t BlockEnd(off_t length, off_t block)
{
    if (block <= 0)
        block = 4096;
    return (length + block - 1) / block * block;
}

// Whether the file holds blocks beyond its end: room a save took that it
// could not give back at once (the cut was refused, or the program was
// stopped before it).
bool HoldsRoomBeyondEnd(const struct stat& st)
{
    return static_cast<off_t>(st.st_blocks) * 512 > BlockEnd(st.st_size, st.st_blksize);
}

// Where the file system cannot reserve (see TakeRoom): the room is written
// beyond the old end, flushed and cut off again.
bool WriteRoom(int fd, off_t old, off_t end, std::size_t room)
{
    if (!WithinSizeLimit(end + static_cast<off_t>(room)))
        return false;
    const bool taken = WriteAt(fd, Unpackable(room), end) && ::fdatasync(fd) == 0;
    const TKeptReason reason;
    const bool cut = Retried([&] { return ::ftruncate(fd, old); }) == 0;
    return taken && cut;
}

// Where the overwrite may take new blocks: room for the text and a margin
// is reserved beyond the file's end, without changing its length or any
// byte of it, so that the file system itself answers, counting what other
// programs wrote a moment ago and any quota; then it is freed and the
// freed room committed. The reservation starts at a block of its own, so
// that the cut frees it whole. A reservation the cut cannot free (it was
// refused, or the program was stopped) stays beyond the end, where no
// reader sees it, until the next save gives it back.
bool TakeRoom(int fd, off_t old, off_t block, std::string_view text, unsigned long type)
{
    const off_t end = BlockEnd(old, block);
    const std::size_t room = text.size() + RecordMargin;
    if (Retried([&] { return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, end, static_cast<off_t>(room)); }) != 0) {
        if (errno == EOPNOTSUPP || errno == ENOSYS)
            return WriteRoom(fd, old, end, room) && CommitFreed(fd, type);
        // A reservation that failed midway may keep the blocks it got.
        const TKeptReason reason;
        GiveBack(fd, old, type);
        return false;
    }
    return GiveBack(fd, old, type);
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

off_t SizeLimit()
{
    constexpr off_t Largest = std::numeric_limits<off_t>::max();
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur >= static_cast<rlim_t>(Largest))
        return Largest;
    return static_cast<off_t>(limit.rlim_cur);
}

bool WithinSizeLimit(off_t length, off_t limit)
{
    if (length <= limit)
        return true;
    errno = EFBIG;
    return false;
}

bool Overwrite(int fd, std::string_view text)
{
    struct stat before {};
    if (::fstat(fd, &before) != 0)
        return false;
    const std::optional<unsigned long> type = FileSystemType(fd);
    if (!type)
        return false;
    const bool room = WithinSizeLimit(static_cast<off_t>(text.size())) &&
                      (!HoldsRoomBeyondEnd(before) || GiveBack(fd, before.st_size, *type)) &&
                      (OverwritesInPlace(fd, *type) ? GrowInPlace(fd, before.st_size, text)
                                                    : TakeRoom(fd, before.st_size, before.st_blksize, text, *type));
    if (!room) {
        // A refused save leaves the file as it found it, its time too.
        const TKeptReason reason;
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        ::futimens(fd, times);
        return false;
    }
    // The save counts as done only once the text and its length are on the
    // disk: left to the system's writeback, a power cut seconds later would
    // find the old text, the old one padded to the new length, or a mix.
    return WriteAt(fd, text) && Retried([&] { return ::ftruncate(fd, static_cast<off_t>(text.size())); }) == 0 &&
           HasSize(fd, text.size()) && ::fsync(fd) == 0;
}

} // namespace uInPlaceWrite
