/*
 * Writes the box's udev rule and finds an installed copy. InstallUdevRule will not replace a
 * symbolic link at the rule's name and writes the file atomically. UdevReloadCommands gives
 * argument lists for the caller to run afterwards. InstalledUdevRule checks the directories in the
 * order given.
 */
#include "core/install/udev_rule.h"

#include <filesystem>

#include "core/install/case_paths.h"
#include "core/platform/file_io.h"

namespace edumac8::install {

// The first line jumps to the end label on removal, so the matches below apply to every other
// event.
const char kUdevRule[] =
    "ACTION==\"remove\", GOTO=\"edumac8_box_end\"\n"
    "SUBSYSTEM==\"usb\", ENV{DEVTYPE}==\"usb_device\", ATTR{idVendor}==\"1a86\", "
    "ATTR{idProduct}==\"fe0c\", ENV{ID_MM_DEVICE_IGNORE}=\"1\"\n"
    "SUBSYSTEM==\"usb\", ENV{DEVTYPE}==\"usb_interface\", ATTRS{idVendor}==\"1a86\", "
    "ATTRS{idProduct}==\"fe0c\", ATTR{bInterfaceClass}==\"ff\", "
    "RUN+=\"/sbin/modprobe usbserial\", "
    "RUN+=\"/bin/sh -c 'echo 1a86 fe0c > /sys/bus/usb-serial/drivers/generic/new_id'\"\n"
    "SUBSYSTEM==\"tty\", ATTRS{idVendor}==\"1a86\", ATTRS{idProduct}==\"fe0c\", "
    "GROUP=\"dialout\", MODE=\"0660\", TAG+=\"uaccess\", ENV{ID_MM_DEVICE_IGNORE}=\"1\"\n"
    "LABEL=\"edumac8_box_end\"\n";

std::vector<std::string> UdevRuleDirs() {
  return {"/etc/udev/rules.d", "/run/udev/rules.d", "/usr/local/lib/udev/rules.d",
          "/lib/udev/rules.d", "/usr/lib/udev/rules.d"};
}

RuleInstallResult InstallUdevRule(const std::string& dir) {
  const std::string path = JoinPath(dir, kUdevRuleFileName);
  // The path is built before the check so that even a failure reports it.
  if (dir.empty()) return {RuleInstall::Failed, path};
  std::error_code error;
  // With the error_code form, a missing name yields false and the write goes ahead. Only a link
  // whose text is exactly "/dev/null" counts as masked; any other link is reported as
  // SymbolicLink.
  if (std::filesystem::is_symlink(path, error)) {
    const bool masked = std::filesystem::read_symlink(path, error) == "/dev/null";
    return {masked ? RuleInstall::Masked : RuleInstall::SymbolicLink, path};
  }
  if (!WriteFileAtomicWithMode(path, kUdevRule, 0644, Links::Refuse))
    return {RuleInstall::Failed, path};
  return {RuleInstall::Installed, path};
}

std::vector<std::vector<std::string>> UdevReloadCommands() {
  return {{"udevadm", "control", "--reload"},
          {"udevadm", "trigger", "--subsystem-match=usb", "--attr-match=idVendor=1a86"},
          {"udevadm", "trigger", "--subsystem-match=tty"}};
}

std::optional<std::string> InstalledUdevRule(const std::vector<std::string>& dirs) {
  for (const std::string& dir : dirs) {
    const std::string path = JoinPath(dir, kUdevRuleFileName);
    // The first directory in the list that holds the file wins.
    if (IsRegularFile(path)) return path;
  }
  return std::nullopt;
}

}  // namespace edumac8::install
