#pragma once
// A file's extended attributes as tests give and compare them. A POSIX
// access list is one of them on Linux (system.posix_acl_access, the default
// one of a folder system.posix_acl_default), made here in the system's own
// form so that no ACL tool is needed.
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <sys/xattr.h>

inline constexpr const char* AccessAcl = "system.posix_acl_access";
inline constexpr const char* DefaultAcl = "system.posix_acl_default";

// One entry of an access list: whom it names and what it lets them do.
struct TAclEntry {
    enum Tag : std::uint16_t { Owner = 0x01, User = 0x02, Group = 0x04, NamedGroup = 0x08, Mask = 0x10, Other = 0x20 };
    Tag tag;
    // Read 4, write 2, run 1.
    std::uint16_t perm;
    // The user or group a User or NamedGroup entry names.
    std::uint32_t id = static_cast<std::uint32_t>(-1);
};

// The attribute's value for an access list of these entries, which must
// come in the system's order (by tag, then by id).
inline std::string AclValue(const std::vector<TAclEntry>& entries)
{
    std::string value;
    const auto put = [&value](std::uint32_t number, int bytes) {
        for (int i = 0; i < bytes; ++i)
            value.push_back(static_cast<char>((number >> (8 * i)) & 0xff));
    };
    put(2, 4); // the form's version
    for (const TAclEntry& e : entries) {
        put(e.tag, 2);
        put(e.perm, 2);
        put(e.id, 4);
    }
    return value;
}

// The file's extended attributes as its own (not a symbolic link's) as the
// calling user sees them, by name; empty where the file system has none.
inline std::map<std::string, std::string> AttributesOf(const QString& name)
{
    const QByteArray path = QFile::encodeName(name);
    std::map<std::string, std::string> attributes;
    std::string names(65536, '\0');
    const ssize_t size = ::listxattr(path.constData(), names.data(), names.size());
    for (std::size_t at = 0; size > 0 && at < static_cast<std::size_t>(size);) {
        const std::string attribute(names.data() + at);
        std::string value(65536, '\0');
        const ssize_t length = ::getxattr(path.constData(), attribute.c_str(), value.data(), value.size());
        value.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
        attributes[attribute] = value;
        at += attribute.size() + 1;
    }
    return attributes;
}

// Gives the file (or folder) the attributes; false, errno telling why, when
// one cannot be given.
inline bool SetAttributes(const QString& name, const std::map<std::string, std::string>& attributes)
{
    const QByteArray path = QFile::encodeName(name);
    for (const auto& [attribute, value] : attributes)
        if (::setxattr(path.constData(), attribute.c_str(), value.data(), value.size(), 0) != 0)
            return false;
    return true;
}
