#pragma once
// Opening files named by a project, the settings or the command line. Such a
// name may point at a FIFO, a device or a directory, and opening a FIFO
// without a writer blocks until one comes, so every such file is opened
// without blocking and taken only when it is a regular file (one that does
// not exist yet may be created for writing). Anything else is refused as a
// file that cannot be opened.
#include <QFile>
#include <QString>

namespace uRegularFile {

// Opens name for reading into file; false, with file closed, when the name
// is empty, does not exist or is no regular file.
bool OpenRead(QFile& file, const QString& name);

// Opens name for writing into file: mode holds WriteOnly and may add
// Truncate, Append or ExistingOnly (a name that does not exist fails). A
// new file is created; an existing one is emptied with Truncate and only
// when it is a regular file. False, with file closed, otherwise.
bool OpenWrite(QFile& file, const QString& name, QIODevice::OpenMode mode);

// True when name exists and is something other than a regular file (a
// FIFO, device, socket or directory), following links.
bool IsSpecial(const QString& name);

// True when nothing stands at name, following links: a link to nowhere is
// missing, a link that leads back to itself is not.
bool Missing(const QString& name);

} // namespace uRegularFile
