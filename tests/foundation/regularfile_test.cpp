// Files named by outside input: only regular files are opened, nothing
// waits on a FIFO, and pictures are shared by file until the file changes.
#include "foundation/uPictureCache.h"
#include "foundation/uRegularFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>

namespace {

class RegularFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
    QString PathOf(const char* name) const { return QDir(Dir.path()).filePath(QString::fromLatin1(name)); }
    QByteArray Read(const char* name) const
    {
        QFile file(PathOf(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QTemporaryDir Dir;
};

TEST_F(RegularFileTest, OnlyRegularFilesOpenAndNothingWaits)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(PathOf("fifo")).constData(), 0600), 0);
    QFile file;
    for (const QString& special :
         {PathOf("fifo"), QStringLiteral("/dev/zero"), Dir.path(), PathOf("missing"), QString()}) {
        EXPECT_FALSE(uRegularFile::OpenRead(file, special)) << special.toStdString();
        EXPECT_FALSE(file.isOpen());
    }
    for (const QString& special : {PathOf("fifo"), QStringLiteral("/dev/null"), Dir.path()})
        EXPECT_FALSE(uRegularFile::OpenWrite(file, special, QIODevice::WriteOnly | QIODevice::Truncate))
            << special.toStdString();
    EXPECT_TRUE(uRegularFile::IsSpecial(PathOf("fifo")));
    EXPECT_FALSE(uRegularFile::IsSpecial(PathOf("missing")));

    // A new file is created; Truncate empties it, Append adds, ExistingOnly
    // needs it to exist.
    ASSERT_TRUE(uRegularFile::OpenWrite(file, PathOf("f"), QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("first\n");
    file.close();
    ASSERT_TRUE(uRegularFile::OpenWrite(file, PathOf("f"), QIODevice::WriteOnly | QIODevice::Append));
    file.write("second\n");
    file.close();
    EXPECT_EQ(Read("f"), "first\nsecond\n");
    ASSERT_TRUE(uRegularFile::OpenWrite(file, PathOf("f"), QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("third\n");
    file.close();
    EXPECT_EQ(Read("f"), "third\n");
    EXPECT_FALSE(
        uRegularFile::OpenWrite(file, PathOf("g"), QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly));
    EXPECT_FALSE(QFile::exists(PathOf("g")));
    ASSERT_TRUE(uRegularFile::OpenRead(file, PathOf("f")));
    EXPECT_EQ(file.readAll(), "third\n");
}

TEST_F(RegularFileTest, APictureIsSharedByFileUntilTheFileChanges)
{
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(PathOf("a.png")));
    ASSERT_TRUE(QFile::copy(PathOf("a.png"), PathOf("b.png")));
    {
        const QImage first = uPictureCache::Open(PathOf("a.png"));
        const QImage second = uPictureCache::Open(PathOf("a.png"));
        ASSERT_FALSE(first.isNull());
        EXPECT_EQ(first.cacheKey(), second.cacheKey()) << "one file, one decoded picture";
        EXPECT_NE(uPictureCache::Open(PathOf("b.png")).cacheKey(), first.cacheKey()) << "another name";
        // A changed file is read anew (size and modification time differ).
        QThread::msleep(20);
        QImage blue(50, 30, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        ASSERT_TRUE(blue.save(PathOf("a.png")));
        const QImage changed = uPictureCache::Open(PathOf("a.png"));
        EXPECT_NE(changed.cacheKey(), first.cacheKey());
        EXPECT_EQ(changed.width(), 50);
        // A copy drawn at a size is shared too, and is the picture itself at
        // its own size.
        int made = 0;
        const auto make = [&] {
            ++made;
            return changed.scaled(10, 6);
        };
        const QImage small = uPictureCache::Derived(changed, QSize(10, 6), make);
        EXPECT_EQ(uPictureCache::Derived(changed, QSize(10, 6), make).cacheKey(), small.cacheKey());
        EXPECT_EQ(made, 1);
        EXPECT_EQ(uPictureCache::Derived(changed, changed.size(), make).cacheKey(), changed.cacheKey());
    }
    // Pictures no use holds any more are let go at the next look-up, or at
    // once when a closed project gives them back.
    EXPECT_EQ(uPictureCache::Count(), 3) << "both forms of a.png and one copy, held until let go";
    {
        const QImage kept = uPictureCache::Open(PathOf("b.png"));
        EXPECT_EQ(uPictureCache::Count(), 2) << "the look-up dropped the unused files, not the copy";
        uPictureCache::Release();
        EXPECT_EQ(uPictureCache::Count(), 1) << "a picture in use stays";
    }
    uPictureCache::Release();
    EXPECT_EQ(uPictureCache::Count(), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(PathOf("fifo.png")).constData(), 0600), 0);
    EXPECT_TRUE(uPictureCache::Open(PathOf("fifo.png")).isNull());
}

} // namespace
