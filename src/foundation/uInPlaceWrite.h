#pragma once
// A text written over a file's old one in place, for a file whose folder
// cannot hold a temporary file. Once the first byte of the old text is
// overwritten there is no way back, so a disk that runs out midway would
// leave a file that is neither text: the room is had before that.
//
// How much room an overwrite takes is a matter of the disk, not of the old
// length. A file system known to overwrite a block where it lies (ext2/3/4,
// xfs, tmpfs, FAT) needs room only for the part beyond the old length,
// unless a block of the file is shared with another file (a reflinked copy,
// a snapshot), which an overwrite must copy first. Every other file system
// (btrfs, zfs and the like, which write every block anew; an overlay, FUSE
// or a network file system, whose underlying disk is not known) may take a
// new block for every block written. There the room is taken for real: it
// is reserved beyond the file's end, where no reader sees it, so that the
// file system itself answers, counting what other programs wrote a moment
// ago and any quota; then it is freed and the freed room committed before
// the overwrite. Where the file system can reserve so (btrfs, xfs, ext4 and
// overlays over them), no step before the overwrite changes the file's
// length or a byte of it, whatever stops the save; one that cannot has the
// room written beyond the end and cut off again.
#include <string_view>

#include <sys/types.h>

namespace uInPlaceWrite {

// The longest file the program may write: a write beyond its file-size
// limit (ulimit -f, a service's limit) ends the program on the spot. The
// largest offset where there is no limit.
off_t SizeLimit();
// Whether the program may write a file up to that length; false, with errno
// EFBIG, when it may not.
bool WithinSizeLimit(off_t length, off_t limit = SizeLimit());

// Puts the text in place of the open file's (fd) content. False, with errno
// telling why, when the disk has no room for it or the room cannot be told:
// the file then holds its old text byte for byte, its length and
// modification time as they were, and the room taken on the way is given
// back (or, where the disk refused even that, held beyond the file's end
// until the next save gives it back). True only once the text and its
// length are flushed to the disk, so that a power cut after it leaves the
// new text whole; a flush that failed fails the save (errno telling why),
// though the file may then read as the new text. The caller holds the file
// against other writers.
bool Overwrite(int fd, std::string_view text);

} // namespace uInPlaceWrite
