#pragma once
// Stored file names. A file chosen from the project's directory is stored by
// its bare name and resolved against TFileLoad::ProjectPath when it is used,
// so a project folder can move as a whole. "/" and "\" both separate
// directories.
#include <QImage>

#include <string>
#include <string_view>

namespace uFileNames {

// The name up to and including its last "/" or "\"; empty when it has none.
std::string ExtractPath(std::string_view name);
// The name without the extension of its file part; the directory stays.
std::string ExtractName(std::string_view name);
// The bare name when the directory of name is exactly ProjectPath, else the
// name unchanged.
std::string MakeRelativePath(std::string_view name);
// ProjectPath + name for a non-empty name without a directory, else the name
// unchanged.
std::string MakeAbsolutePath(std::string_view name);

// Opens a picture by its stored name: a name without a directory is looked
// for in ProjectPath first, then in the working directory. A null image when
// the name is empty or no regular file reads. Uses of one file share one
// decoded picture.
QImage OpenPicture(std::string_view storedName);

// The line that starts each recording in a record file, LF included:
// "--- " + the short date + " " + "hh:mm.ss" + " ---".
QByteArray RecordStartLine();

} // namespace uFileNames
