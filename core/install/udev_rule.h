// The box's USB access rule. The box (1A86:FE0C) is a CDC ACM device that cdc_acm binds by its
// class; the rule gives its tty to the dialout group and the seat's user, keeps ModemManager
// from probing it, and hands a box with a vendor-class interface to the generic USB serial
// driver.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace edumac8::install {

extern const char kUdevRule[];
inline constexpr char kUdevRuleFileName[] = "70-edumac8-box.rules";
inline constexpr char kSystemRulesDir[] = "/etc/udev/rules.d";

// The directories udev reads rules from, the one that wins first.
std::vector<std::string> UdevRuleDirs();

enum class RuleInstall {
  Installed,
  Masked,        // a link to /dev/null stands at the rule's name: the administrator's choice
  SymbolicLink,  // another link stands there; a writer run by the superuser never follows one
  Failed,
};
struct RuleInstallResult {
  RuleInstall result;
  std::string path;  // dir/70-edumac8-box.rules
};

// Writes the rule as dir/70-edumac8-box.rules (mode 0644, atomically). An empty `dir` fails:
// it would stand for the current directory.
RuleInstallResult InstallUdevRule(const std::string& dir);

// What makes udev apply the rule to a box already plugged in: its rules reloaded, and the
// events of the USB devices of the box's vendor and of the terminals replayed (as the package's
// installation script does), not those of every device.
std::vector<std::vector<std::string>> UdevReloadCommands();

// The rule file udev uses, or nothing when none of `dirs` holds one.
std::optional<std::string> InstalledUdevRule(const std::vector<std::string>& dirs);

}  // namespace edumac8::install
