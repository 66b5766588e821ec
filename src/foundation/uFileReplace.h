#pragma once
// A file that a save replaces whole or not at all.
//
// The text goes to a temporary file beside the target, which takes the
// target's place only once every byte of it is known to be on the disk: a
// full disk or a failing write leaves the old file as it was, byte for byte,
// and the temporary file is removed. (Qt's own commit does not count a final
// flush that failed, so the check is made here before it.) The temporary
// file takes the target's mode and, before any text, its owner and group,
// then its access list and other extended attributes (exactly the target's
// set), so that a save leaves the file to the same people: a team's file
// stays the team's, root saving a user's file leaves it the user's, a team
// mate the access list lets write still may and the group the list lets
// only read still only reads. Where the system refuses that (a user may not
// give a file away, nor give it a group he is not in, nor set an attribute
// only root may set, nor a file system take one), and where the target has
// more names than one (hard links, which a new file would part from it),
// the target is written in place as follows. A file system without
// extended attributes has none to keep.
//
// A folder that cannot hold the temporary file (one the program may not
// write to) gets the text held in memory and written over the target in
// place at the commit, under an advisory lock, with the file cut to the new
// length: a second writer doing the same (another instance of the program)
// waits for the first, so the file holds one writer's text whole. A lock
// that another program holds longer (a backup or sync tool, a script) is
// waited for no longer than LockWait: the save runs on the GUI thread, which
// must neither freeze nor hold up a close request, so the save is refused
// then as a file in use, the file untouched. The disk
// gives room for the text before the old one is touched (see
// uInPlaceWrite), so a disk without that room leaves the old text too.
#include "foundation/uKeyedText.h"

#include <QString>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include <sys/types.h>

class QFile;
class QSaveFile;

namespace ufilereplace {
inline constexpr TKeyedText sfileinuse{"ufilereplace.sfileinuse",
                                       "Die Datei wird gerade von einem anderen Programm benutzt"};
inline constexpr TKeyedText Texts[] = {sfileinuse};
} // namespace ufilereplace

class TFileReplace {
public:
    // Opens the temporary file, or the target in place when no temporary
    // file can be made that keeps the target's owner, group, attributes and
    // names; IsOpen says whether either worked.
    explicit TFileReplace(const QString& name);
    // Drops an uncommitted text.
    ~TFileReplace();
    TFileReplace(const TFileReplace&) = delete;
    TFileReplace& operator=(const TFileReplace&) = delete;

    bool IsOpen() const { return temp_ || inPlace_; }

    // Adds the bytes; false once a write failed (the commit then fails).
    bool Write(std::string_view bytes);
    // Puts the text in the target's place and closes; true only once the
    // text is on the disk under the target's name, so that a power cut
    // after it keeps the new text. False, with the target as it was, when
    // not every byte reached the disk; also (the one case where the new
    // text may already stand under the name) when the folder's flush after
    // the rename failed.
    bool Commit();
    // Drops the text and closes; the target stays as it was.
    void Cancel();
    // The system's reason for the first step that failed once the file was
    // open (for a full disk "No space left on device", for a text beyond the
    // program's file-size limit "File too large"), or that another program
    // holds the file; empty while none failed.
    const std::string& Error() const { return error_; }

    // How long an in-place save waits for another holder of the file's lock.
    // Long enough for another instance of the program to end its own save;
    // tests of many saves at once on a crowded machine lengthen it.
    static inline std::chrono::milliseconds LockWait{1000};

private:
    // Keeps the first reason only: what follows a failure is its effect.
    void NoteFailure(const QString& reason);
    bool CommitTemporary();
    bool CommitInPlace();

    std::unique_ptr<QSaveFile> temp_;
    std::unique_ptr<QFile> inPlace_;
    std::string held_;
    qint64 written_ = 0;
    // The program's file-size limit, read once: a save writes line by line.
    off_t sizeLimit_;
    bool ok_ = true;
    std::string error_;
};
