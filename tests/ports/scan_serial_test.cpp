/*
 * Checks which serial lines ScanSerialPorts reports, using a temporary directory tree in place of
 * the system's own. Each test builds class entries, driver links and device files with FakeTtyTree
 * and passes its two directories to the scan. The result is one comma-separated text, which Split
 * turns into a sorted list so that directory order does not matter.
 */
#include "ports/uPlatform.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fake /sys/class/tty and /dev: each line is a directory whose "device" is
// a link into a devices tree, whose "driver" links to a driver directory.
class FakeTtyTree {
public:
    FakeTtyTree()
        : Root(Dir.path().toStdString())
    {
        fs::create_directories(ClassDir());
        fs::create_directories(DevDir());
        fs::create_directories(Root / "drivers/serial8250");
        fs::create_directories(Root / "drivers/ftdi_sio");
    }
    std::string ClassDir() const { return (Root / "class/tty").string(); }
    std::string DevDir() const { return (Root / "dev").string(); }

    // With deviceIsLink false, "device" becomes a real directory that holds the driver link
    // itself, so a driver can still be found but the entry does not lead into the devices tree.
    void LineWithDriver(const std::string& name, const std::string& driver, bool deviceIsLink = true)
    {
        const fs::path device = Root / "devices" / name;
        fs::create_directories(device);
        fs::create_directory_symlink(Root / "drivers" / driver, device / "driver");
        fs::create_directories(fs::path(ClassDir()) / name);
        if (deviceIsLink)
            fs::create_directory_symlink(device, fs::path(ClassDir()) / name / "device");
        else {
            fs::create_directories(fs::path(ClassDir()) / name / "device");
            fs::create_directory_symlink(Root / "drivers" / driver, fs::path(ClassDir()) / name / "device" / "driver");
        }
    }
    void LineWithoutDriver(const std::string& name) { fs::create_directories(fs::path(ClassDir()) / name); }
    // Creates an ordinary empty file, which can be opened but does not answer terminal requests.
    void DeviceFile(const std::string& name) { std::ofstream(fs::path(DevDir()) / name) << ""; }

private:
    // Has to come before Root, which the constructor initialises from its path. It also removes
    // the tree when the object is destroyed.
    QTemporaryDir Dir;
    fs::path Root;
};

std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    // An empty text yields no part at all, not one empty part.
    for (std::string p; std::getline(in, p, ',');)
        parts.push_back(p);
    std::sort(parts.begin(), parts.end());
    return parts;
}

TEST(ScanSerialPorts, KeepsLinesWithDriversAndDropsMissingUarts)
{
    FakeTtyTree tree;
    tree.LineWithoutDriver("tty1");                 // virtual console: no driver
    tree.LineWithDriver("ttyUSB0", "ftdi_sio");     // other driver: kept as it is
    tree.LineWithDriver("ttyS0", "serial8250");     // no device file: left out
    tree.LineWithDriver("ttyS1", "serial8250");     // not a tty: the query fails, kept
    tree.DeviceFile("ttyS1");
    tree.LineWithDriver("ttyAMA0", "serial8250", false); // device not a link: kept
    const auto dev = tree.DevDir();
    // ttyUSB0 and ttyAMA0 are listed without a file in dev, so a missing file counts only against
    // ttyS0, the linked serial8250 line.
    EXPECT_EQ(Split(uPlatform::ScanSerialPorts(tree.ClassDir(), dev)),
              (std::vector<std::string>{dev + "/ttyAMA0", dev + "/ttyS1", dev + "/ttyUSB0"}));
}

TEST(ScanSerialPorts, EmptyOrMissingTreeGivesEmptyText)
{
    FakeTtyTree tree;
    EXPECT_EQ(uPlatform::ScanSerialPorts(tree.ClassDir(), tree.DevDir()), "");
    tree.LineWithoutDriver("ptmx");
    EXPECT_EQ(uPlatform::ScanSerialPorts(tree.ClassDir(), tree.DevDir()), "");
    // A class directory that does not exist gives the same empty text as an empty one, not an
    // exception.
    EXPECT_EQ(uPlatform::ScanSerialPorts(tree.ClassDir() + "/nothing", tree.DevDir()), "");
}

} // namespace
