// A save keeps the file what it was to the rest of the system: its owner,
// group and mode, its access list and other extended attributes, and every
// name it has.
#include "inplace_user_save.h"
#include "support/file_attributes.h"

#include <QDir>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

#include <sys/stat.h>

namespace {

// The team's group, and a team mate who is not the ordinary user.
constexpr gid_t Users = 100;
constexpr uid_t TeamMate = 1000;

enum Names { OneName, HardLink, SymLink };

using Attributes = std::map<std::string, std::string>;

// A project the team may read and one team mate write: the group's entry
// is narrower than the mask, which the mode shows in the group's place.
const std::string ProjectAcl = AclValue({{TAclEntry::Owner, 6},
                                         {TAclEntry::User, 6, TeamMate},
                                         {TAclEntry::Group, 4},
                                         {TAclEntry::Mask, 6},
                                         {TAclEntry::Other, 4}});
// A folder whose new files the team mate may write.
const std::string FolderDefaultAcl = AclValue({{TAclEntry::Owner, 7},
                                               {TAclEntry::User, 7, TeamMate},
                                               {TAclEntry::Group, 7},
                                               {TAclEntry::Mask, 7},
                                               {TAclEntry::Other, 5}});

struct OwnerCase {
    const char* what;
    // The mode of the folder, which is root's and the team's.
    mode_t folder;
    uid_t owner;
    gid_t group;
    mode_t mode;
    // The groups the ordinary user saving belongs to besides his own;
    // nothing when root saves.
    std::optional<std::vector<gid_t>> user;
    // Whether a new file takes the old one's place; otherwise the file
    // itself is written (or, when the save fails, left).
    bool replaced;
    // The file's second name, saved through when a symbolic link.
    Names names = OneName;
    int outcome = Saved;
    // The file's extended attributes, access list among them, and the
    // folder's.
    Attributes attributes = {};
    Attributes folderAttributes = {};
};

const OwnerCase Cases[] = {
    {"the user's file in the team's folder", 0775, User, Users, 0664, std::vector<gid_t>{Users}, true},
    {"a team mate's file", 0775, TeamMate, Users, 0664, std::vector<gid_t>{Users}, false},
    {"the user's file of a group he is not in", 0777, User, Users, 0644, std::vector<gid_t>{}, false},
    {"root saves a user's project", 0775, User, Users, 0640, std::nullopt, true},
    {"a file with two names", 0775, User, Users, 0664, std::nullopt, false, HardLink},
    {"a file saved through a symbolic link", 0775, User, Users, 0640, std::nullopt, true, SymLink},
    // A user may not give the file away nor write it: the save fails
    // rather than make the file his.
    {"another's file the user may not write", 0777, TeamMate, Users, 0644, std::vector<gid_t>{}, false, OneName,
     NotOpened},
    {"a project a team mate may write, the team only read", 0775, User, Users, 0664, std::vector<gid_t>{Users},
     true, OneName, Saved, {{AccessAcl, ProjectAcl}}},
    {"a project with the user's note", 0775, User, Users, 0640, std::vector<gid_t>{Users}, true, OneName, Saved,
     {{"user.note", "Kessel 2, geprüft"}}},
    {"root saves a project with an access list and a note", 0775, User, Users, 0664, std::nullopt, true, OneName,
     Saved, {{AccessAcl, ProjectAcl}, {"user.note", "Kessel 2"}}},
    // The new file would take the folder's default list, which the old one
    // does not have.
    {"a file without an access list in a folder with a default one", 0775, User, Users, 0644,
     std::vector<gid_t>{Users}, true, OneName, Saved, {}, {{DefaultAcl, FolderDefaultAcl}}},
    // Only root may give a security note: the user's save writes the file
    // in place rather than drop it.
    {"a note only root may give", 0775, User, Users, 0664, std::vector<gid_t>{Users}, false, OneName, Saved,
     {{"security.note", "geprüft"}}},
};

QByteArray Path(const QString& name)
{
    return QFile::encodeName(name);
}

struct stat Stat(const QString& name)
{
    struct stat st {};
    EXPECT_EQ(::stat(Path(name).constData(), &st), 0) << name.toStdString();
    return st;
}

int SaveAsRoot(const QString& name, const std::string& text)
{
    TSectionFile file;
    if (!file.OpenWrite(name.toStdString()))
        return NotOpened;
    WriteText(file, text);
    return file.CloseFile() ? Saved : Failed;
}

TEST(SaveOwnerTest, ASaveKeepsOwnerGroupModeAndEveryName)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making files of other users and saving as one needs root's rights";
    const std::string old = Text(3, 'o');
    const std::string text = Text(5, 'n');
    // A case whose attributes the test's disk cannot hold.
    std::string unsupported;
    for (const OwnerCase& c : Cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(::chmod(Path(dir.path()).constData(), 0755), 0);
        const QString folder = dir.filePath(QStringLiteral("team"));
        ASSERT_TRUE(QDir().mkdir(folder));
        ASSERT_EQ(::chown(Path(folder).constData(), 0, Users), 0);
        ASSERT_EQ(::chmod(Path(folder).constData(), c.folder), 0);
        const QString name = QDir(folder).filePath(QStringLiteral("anlage.brlo"));
        const QString second = QDir(folder).filePath(QStringLiteral("zweite.brlo"));
        {
            QFile file(name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(old.data(), qint64(old.size())), qint64(old.size()));
        }
        ASSERT_EQ(::chown(Path(name).constData(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(Path(name).constData(), c.mode), 0);
        if (c.names == HardLink) {
            ASSERT_EQ(::link(Path(name).constData(), Path(second).constData()), 0);
        }
        if (c.names == SymLink) {
            ASSERT_EQ(::symlink("anlage.brlo", Path(second).constData()), 0);
        }
        // After the mode, which would change an access list's mask; the
        // folder's default list after the file, which would take it.
        if (!SetAttributes(name, c.attributes) || !SetAttributes(folder, c.folderAttributes)) {
            ASSERT_EQ(errno, ENOTSUP) << qt_error_string(errno).toStdString();
            unsupported = c.what;
            continue;
        }
        const Attributes attributes = AttributesOf(name);
        for (const auto& [attribute, value] : c.attributes)
            ASSERT_TRUE(attributes.contains(attribute) && attributes.at(attribute) == value) << attribute;

        const ino_t before = Stat(name).st_ino;
        const QString saved = c.names == SymLink ? second : name;
        const int outcome = c.user ? SaveAsUser(saved, text, *c.user).Outcome : SaveAsRoot(saved, text);
        EXPECT_EQ(outcome, c.outcome);

        const std::string expected = c.outcome == Saved ? text : old;
        const struct stat st = Stat(name);
        EXPECT_EQ(st.st_uid, c.owner);
        EXPECT_EQ(st.st_gid, c.group);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(ReadAll(name), expected);
        EXPECT_EQ(st.st_nlink, c.names == HardLink ? 2U : 1U);
        EXPECT_EQ(st.st_ino != before, c.replaced);
        EXPECT_EQ(AttributesOf(name), attributes);
        if (c.names == HardLink) {
            EXPECT_EQ(Stat(second).st_ino, st.st_ino);
            EXPECT_EQ(ReadAll(second), expected);
        }
        if (c.names == SymLink) {
            EXPECT_EQ(QFile::symLinkTarget(second), name);
        }
        // No temporary file is left beside the file.
        QStringList names{QStringLiteral("anlage.brlo")};
        if (c.names != OneName)
            names << QStringLiteral("zweite.brlo");
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  names);
    }
    if (!unsupported.empty())
        GTEST_SKIP() << "the test's disk holds no such attributes as " << unsupported << " has";
}

} // namespace
