#pragma once
// A folder the program may not write, holding a file it may: a save there
// cannot make its temporary file and writes the file in place. Directory
// permissions do not bind root, so as root Ready() is false and the tests
// skip; they run again as an ordinary user (tests/shell/unprivileged.sh).
#include "foundation/uFileLoad.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

// The text of lines lines, each the letter width times.
inline std::string Text(int lines, char letter, std::size_t width = 40)
{
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += std::string(width, letter) + '\n';
    return text;
}
// Writes the text line by line, as a save does.
inline void WriteText(TSectionFile& file, const std::string& text)
{
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        file.WriteLine(std::string_view(text).substr(start, end - start));
        start = end + 1;
    }
}

class InPlaceSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() == 0)
            GTEST_SKIP() << "directory permissions do not bind root; run as an ordinary user";
        ASSERT_TRUE(Dir.isValid());
        {
            QFile file(Name());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("old\n");
        }
        Permissions = QFile::permissions(Dir.path());
        ASSERT_TRUE(QFile::setPermissions(Dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    }
    void TearDown() override
    {
        if (Permissions)
            QFile::setPermissions(Dir.path(), Permissions);
    }
    QString Name() const { return QDir(Dir.path()).filePath(QStringLiteral("brenlo.settings")); }
    std::string Read() const
    {
        QFile file(Name());
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<none>";
    }

    QTemporaryDir Dir;
    QFile::Permissions Permissions;
};
