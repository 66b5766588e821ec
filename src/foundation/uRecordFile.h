#pragma once
// A recording's text file, written in whole lines. What a writer adds waits
// here until Flush hands it to the system in one go. A write that fails (a
// full disk, the file-size limit) must not leave a line cut inside a value,
// which a reader would take for a plausible and wrong number: the file is cut
// back to the end of the last line that reached it whole, then closed, the
// loss notice raised, and the hook tells the user once, with the system's
// reason. A file that cannot be opened is no write error: that stays the
// caller's to handle. GUI thread only.
#include <QFile>
#include <QString>

#include <functional>
#include <string>
#include <string_view>

#include <sys/types.h>

class TRecordFile {
public:
    enum class TOpen {
        Create,         // a new file, or the old one emptied
        Append,         // added to the end; a missing file is created
        AppendExisting, // added to the end; a missing file fails
    };

    // Told, once per recording that a write error ended, the file's name and
    // the system's reason (in the program's language as far as Qt has it).
    // Runs inside the writer's work: a hook that shows something defers it.
    static inline std::function<void(const QString& fileName, const QString& reason)> EndedHook;

    TRecordFile() = default;
    TRecordFile(const TRecordFile&) = delete;
    TRecordFile& operator=(const TRecordFile&) = delete;
    ~TRecordFile() = default; // an open file is closed with what was flushed

    // False, with the file closed and nobody told, when it cannot be opened
    // (or is no regular file).
    bool Open(const QString& name, TOpen how);
    bool IsOpen() const { return FFile.isOpen(); }

    // Waits for the next Flush; nothing while the file is closed.
    void Add(std::string_view bytes);
    // Hands what waits to the system. False when a write error ended the
    // recording (see above); true with nothing to write.
    bool Flush();
    // Flushes, then closes; false when the flush ended the recording.
    bool Close();

    // Test seam: from now on every write fails as on a disk that broke,
    // before a byte of it reaches the file.
    void FailWrites(bool fail) { FFailWrites = fail; }

private:
    // Writes the pending bytes whole; the count that reached the file.
    qint64 WriteAll();
    // The end of the last whole line once `written` pending bytes reached
    // the file.
    off_t WholeEnd(qint64 written) const;
    void Fail(int error, qint64 written);

    QFile FFile;
    QString FName; // a file opened from its descriptor has no name of its own
    std::string FPending;
    off_t FSize = 0;     // the file's length as written
    off_t FWholeEnd = 0; // the end of its last whole line
    bool FFailWrites = false;
};
