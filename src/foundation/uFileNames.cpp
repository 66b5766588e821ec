/*
 * Splits names at their last separator and joins them to TFileLoad::ProjectPath by string work
 * alone; the disk comes in only when OpenPicture reads through uPictureCache. RecordStartLine
 * stands apart and reads the clock.
 */
#include "foundation/uFileNames.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include "foundation/uFileLoad.h"
#include "foundation/uPictureCache.h"

#include <QString>

namespace {

std::size_t DirectoryEnd(std::string_view name)
{
    const std::size_t slash = name.find_last_of("/\\");
    // The separator counts as part of the directory: "a/b.txt" gives 2, a bare name 0.
    return slash == std::string_view::npos ? 0 : slash + 1;
}

QImage ReadImage(const std::string& name)
{
    return uPictureCache::Open(QString::fromStdString(name));
}

} // namespace

namespace uFileNames {

std::string ExtractPath(std::string_view name)
{
    return std::string(name.substr(0, DirectoryEnd(name)));
}

std::string ExtractName(std::string_view name)
{
    const std::size_t fileStart = DirectoryEnd(name);
    const std::size_t dot = name.rfind('.');
    // A dot before the file part belongs to a folder, so "v1.2/song" stays whole; ".txt" gives an
    // empty name.
    if (dot == std::string_view::npos || dot < fileStart) {
        return std::string(name);
    }
    return std::string(name.substr(0, dot));
}

std::string MakeRelativePath(std::string_view name)
{
    const std::string path = ExtractPath(name);
    // Compared as text, so ProjectPath must end in its separator to match; a file in a subfolder
    // keeps its full name.
    if (path != TFileLoad::ProjectPath) {
        return std::string(name);
    }
    return std::string(name.substr(path.size()));
}

std::string MakeAbsolutePath(std::string_view name)
{
    if (name.empty() || !ExtractPath(name).empty()) {
        return std::string(name);
    }
    return TFileLoad::ProjectPath + std::string(name);
}

QImage OpenPicture(std::string_view storedName)
{
    if (storedName.empty()) {
        return {};
    }
    // With an empty ProjectPath both reads would try the same name.
    if (ExtractPath(storedName).empty() && !TFileLoad::ProjectPath.empty()) {
        QImage inProject = ReadImage(MakeAbsolutePath(storedName));
        if (!inProject.isNull()) {
            return inProject;
        }
    }
    return ReadImage(std::string(storedName));
}

QByteArray RecordStartLine()
{
    const QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    const QString time = QTime::currentTime().toString(QStringLiteral("HH:mm.ss"));
    return ("--- " + date + " " + time + " ---\n").toUtf8();
}

} // namespace uFileNames
