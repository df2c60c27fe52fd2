/*
 * Covers both ways serial ports are found. One reads a sysfs tree, where each tty's device link
 * leads to a USB interface whose parent directory holds the vendor, product and revision. The
 * other reads record files from a published directory. Both yield DeviceRecords, and FirstBoxPort
 * picks the first one whose hardware IDs match the box, reporting its port number and device path.
 */
#include "core/link/device_discovery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "link_test_support.h"

namespace edumac8 {
namespace {
namespace fs = std::filesystem;

// Creates any missing parent directories first, so files can be placed anywhere in the temporary
// tree.
void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// A sysfs tree with USB serial ports below their USB devices.
void AddUsbTty(const fs::path& sys, const std::string& tty, const std::string& vendor,
               const std::string& product, const std::string& revision) {
  const fs::path usb = sys / "devices" / ("usb-" + tty);
  WriteText(usb / "idVendor", vendor + "\n");
  WriteText(usb / "idProduct", product + "\n");
  WriteText(usb / "bcdDevice", revision + "\n");
  // The tty's device link points at the interface directory, and the ID files sit one level up in
  // the USB device directory.
  fs::create_directories(usb / "1-1:1.0" / tty);
  fs::create_directories(sys / "class" / "tty" / tty);
  fs::create_directory_symlink(usb / "1-1:1.0", sys / "class" / "tty" / tty / "device");
}

TEST(DeviceDiscovery, SysfsGivesIdentifierFriendlyNameAndPath) {
  TempDir dir;
  const fs::path sys = dir.path / "sys";
  AddUsbTty(sys, "ttyUSB0", "1a86", "7523", "0264");
  AddUsbTty(sys, "ttyUSB2", "1a86", "fe0c", "6611");
  AddUsbTty(sys, "ttyACM1", "1a86", "fe0c", "6611");
  fs::create_directories(sys / "class" / "tty" / "tty1");  // no USB device behind it

  const std::vector<DeviceRecord> devices = SysfsDevices(sys.string(), "/dev");
  // tty1 is dropped. The other three come back in name order, with ttyACM1 first.
  ASSERT_EQ(devices.size(), 3u);
  EXPECT_EQ(devices[0].devicePath, "/dev/ttyACM1");
  EXPECT_EQ(devices[0].friendlyName, "USB-SERIAL (COM66)");
  // hardwareIds is a NUL-separated list. Its first entry is built from the sysfs values in upper
  // case.
  EXPECT_EQ(devices[2].hardwareIds.substr(0, devices[2].hardwareIds.find('\0')),
            "USB\\VID_1A86&PID_FE0C&REV_6611");
  EXPECT_EQ(devices[2].friendlyName, "USB-SERIAL (COM3)");

  // The first matching device in enumeration order wins.
  const BoxPort port = FirstBoxPort(devices);
  // The port number is the n of "COMn" in the chosen record's friendly name.
  EXPECT_EQ(port.number, 66);
  EXPECT_EQ(port.devicePath, "/dev/ttyACM1");
}

TEST(DeviceDiscovery, PublishedRecordsRoundTripAndSkipOthers) {
  TempDir dir;
  Terminal boxTerminal, otherTerminal;
  // The hardware IDs contain embedded NULs, so the round trip also checks that the format carries
  // them.
  DeviceRecord box{std::string("USB\\VID_1A86&PID_FE0C&REV_6611") + '\0' + "USB\\VID_1A86" + '\0',
                   "USB-SERIAL CH340 (COM12)", boxTerminal.Path(), getpid()};
  DeviceRecord parsed;
  ASSERT_TRUE(ParseDeviceRecord(FormatDeviceRecord(box), parsed));
  EXPECT_EQ(parsed.hardwareIds, box.hardwareIds);
  EXPECT_EQ(parsed.friendlyName, box.friendlyName);
  EXPECT_EQ(parsed.devicePath, box.devicePath);

  const std::string devices = DevicesDir(dir / "devices");
  WriteText(devices + "/b.dev", FormatDeviceRecord(box));
  WriteText(devices + "/a.dev",
            FormatDeviceRecord({std::string("USB\\VID_1A86&PID_FE0C&REV_6612") + '\0',
                                "Other (COM4)", otherTerminal.Path(), getpid()}));
  WriteText(devices + "/c.dev.tmp", FormatDeviceRecord(box));  // not a record
  WriteText(devices + "/d.dev", "garbage");
  // Of the four files, only the two .dev records that parse are returned.
  const std::vector<DeviceRecord> devicesFound = PublishedDevices(devices, TestTrust());
  ASSERT_EQ(devicesFound.size(), 2u);
  // a.dev differs from the box's record in its revision and lacks the second ID, and it is not
  // chosen. COM12 comes from b.dev.
  const BoxPort port = FirstBoxPort(devicesFound);
  EXPECT_EQ(port.number, 12);
  EXPECT_EQ(port.devicePath, boxTerminal.Path());
  // An empty list gives port number -1.
  EXPECT_EQ(FirstBoxPort({}).number, -1);
}

}  // namespace
}  // namespace edumac8
