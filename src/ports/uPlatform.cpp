/*
 * Lists the entries of a tty class directory, passes each through sysfs checks and joins the
 * device paths of those that stay. The checks only read file metadata and links until the driver
 * proves to be serial8250; just then the device itself is opened. The result follows readdir's
 * order, which is not sorted.
 */
#include "ports/uPlatform.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace uPlatform {

namespace {

std::vector<std::string> ListEntries(const std::string& dir)
{
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    // An unreadable directory gives an empty list, so the scan then reports no lines rather than
    // an error.
    if (!d)
        return names;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    ::closedir(d);
    return names;
}

bool IsDirectory(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsSymlink(const std::string& path)
{
    struct stat st {};
    // lstat looks at the link itself; stat would follow it and never report a link.
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Last path component of a link: "../../drivers/serial8250" gives "serial8250". readlink adds no
// terminating zero, so n bounds the view.
std::string LinkTargetName(const std::string& path)
{
    char target[4096];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
    if (n <= 0)
        return {};
    const std::string_view t(target, static_cast<std::size_t>(n));
    const auto slash = t.rfind('/');
    return std::string(slash == std::string_view::npos ? t : t.substr(slash + 1));
}

// A line of the PC UART driver is real when its device opens and the driver
// does not report "no UART" for it; a failing ioctl keeps the line.
bool UartPresent(const std::string& device)
{
    // O_NONBLOCK keeps the open from waiting for a carrier, O_NOCTTY keeps the line from becoming
    // the controlling terminal.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    serial_struct info{};
    const bool noUart = ::ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type == PORT_UNKNOWN;
    ::close(fd);
    return !noUart;
}

bool KeepLine(const std::string& classDir, const std::string& devDir, const std::string& name)
{
    const std::string base = classDir + "/" + name + "/device";
    if (!IsDirectory(base + "/driver"))
        return false;
    // A device entry that is a plain directory is kept without looking at its driver's name or
    // opening the device file.
    if (!IsSymlink(base))
        return true;
    if (LinkTargetName(base + "/driver") != "serial8250")
        return true;
    return UartPresent(devDir + "/" + name);
}

} // namespace

std::string ScanSerialPorts(std::string_view ttyClassDir, std::string_view devDir)
{
    const std::string classDir(ttyClassDir);
    const std::string dev(devDir);
    std::string result;
    for (const auto& name : ListEntries(classDir)) {
        if (!KeepLine(classDir, dev, name))
            continue;
        if (!result.empty())
            result += ',';
        result += dev + "/" + name;
    }
    return result;
}

std::string ScanSerialPorts()
{
    return ScanSerialPorts("/sys/class/tty", "/dev");
}

} // namespace uPlatform
