/*
 * Carries out the windowless subcommands of edumac8-install: printing the install menu as
 * tab-separated lines, registering debugger drivers, patching an INF file, and printing or
 * installing the udev rule. Each command parses its own words with ParseOptions, names the options
 * it accepts, and throws UsageError for anything else. Commands that need the install menu load it
 * from the directory given by --dir, or else from the program's own directory. Standard output is
 * flushed before text goes to standard error or a child program runs, so the two streams come out
 * in order.
 */
#include "install_commands.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "core/install/case_paths.h"
#include "core/install/driver_registration.h"
#include "core/install/inf_patch.h"
#include "core/install/install_menu.h"
#include "core/install/install_text.h"
#include "core/install/keil_location.h"
#include "core/install/udev_rule.h"
#include "core/platform/paths.h"
#include "core/platform/text_codec.h"

namespace edumac8::installer {
namespace {

using install::Msg;

// Maps an entry's kind to the word on its CMD line. Every kind other than the USB driver and
// debugger-driver entries is reported as OPEN.
const char* KindWord(install::EntryKind kind) {
  switch (kind) {
    case install::EntryKind::UsbDriver:
      return "USB";
    case install::EntryKind::DebuggerDrivers:
      return "KEIL";
    default:
      return "OPEN";
  }
}

// Runs a program and waits; true when it ran and exited 0.
bool RunProgram(const std::vector<std::string>& argv) {
  // The child builds a null-terminated argument array whose first element is also the program
  // execvp looks up on PATH. If exec fails, the child leaves with status 127 through _exit, which
  // does not flush the stdio buffers copied from the parent.
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
  }
  // A child ended by a signal, or one exiting with any nonzero status such as the 127 above, gives
  // false.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void ReportIniError(const install::InstallMenu& menu) {
  std::cerr << install::InstallIniErrorText(menu.Ini.ErrorLine) << "\n";
}

}  // namespace

// Printed by the callers of these commands; the form without a command word opens the menu window.
const char kUsage[] =
    "usage:\n"
    "  edumac8-install [--dir DIR]                      the menu window\n"
    "  edumac8-install menu [--dir DIR]\n"
    "  edumac8-install register-debugger [--dir DIR] [--keil KEILDIR [--windows-path WINPATH]]\n"
    "  edumac8-install patch-inf FILE\n"
    "  edumac8-install udev-rule [--install [--rules-dir DIR]]\n";

// When a named option is given more than once, the last value wins: "--dir a --dir b" gives "b".
// The result is null when the option was never given.
const std::string* Options::Value(const std::string& name) const {
  const std::string* value = nullptr;
  for (const auto& [n, v] : named)
    if (n == name) value = &v;
  return value;
}

bool Options::Has(const std::string& flag) const {
  for (const std::string& f : flags)
    if (f == flag) return true;
  return false;
}

// Only words starting with "--" are options; any other word, including "-x", is positional. A
// valued option takes either "--dir=/opt" or "--dir /opt". The second form consumes the next word
// whatever it is, even one starting with "--".
Options ParseOptions(const std::vector<std::string>& words, const std::vector<std::string>& valued,
                     const std::vector<std::string>& flags) {
  auto among = [](const std::vector<std::string>& names, const std::string& name) {
    for (const std::string& n : names)
      if (n == name) return true;
    return false;
  };
  Options options;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (!word.starts_with("--")) {
      options.positional.push_back(word);
      continue;
    }
    const std::size_t equals = word.find('=');
    const std::string name = word.substr(0, equals);
    // A flag written with "=" is accepted only if the same name is also valued; otherwise it is an
    // unknown option.
    if (among(flags, name) && equals == std::string::npos) {
      options.flags.push_back(name);
    } else if (among(valued, name)) {
      if (equals != std::string::npos) {
        options.named.emplace_back(name, word.substr(equals + 1));
      } else if (i + 1 < words.size()) {
        options.named.emplace_back(name, words[++i]);
      } else {
        throw UsageError(name + " needs a value");
      }
    } else {
      throw UsageError("unknown option '" + word + "'");
    }
  }
  return options;
}

std::string InstallDirFromOptions(const Options& options) {
  const std::string* dir = options.Value("--dir");
  if (dir) return install::InstallDirOf(*dir);
  const std::string program = ProgramPath();
  // Without --dir, the directory is the program's own, kept with its trailing slash:
  // "/opt/edumac8/edumac8-install" gives "/opt/edumac8/". A path with no slash gives an empty
  // string, since npos + 1 wraps to 0.
  return install::InstallDirOf(program.substr(0, program.find_last_of('/') + 1));
}

int MenuCommand(const std::vector<std::string>& args) {
  const Options options = ParseOptions(args, {"--dir"}, {});
  if (!options.positional.empty()) throw UsageError("menu takes no file");
  const install::InstallMenu menu =
      install::LoadInstallMenu(InstallDirFromOptions(options), install::ChineseFromEnvironment());
  // The TITLE line is printed even when the menu's INI file has an error. It is flushed first so
  // that it appears before the error text on standard error.
  std::cout << "TITLE\t" << menu.Caption() << "\n";
  if (menu.Ini.ErrorLine) {
    std::cout.flush();
    ReportIniError(menu);
    return 1;
  }
  // At most eight entries are listed, numbered CMD1 to CMD8 in menu order. Only program entries
  // carry a fourth column, their target converted from GB2312 to UTF-8.
  for (std::size_t i = 0; i < menu.Entries.size() && i < 8; ++i) {
    const install::TInstallEntry& e = menu.Entries[i];
    std::cout << "CMD" << i + 1 << "\t" << KindWord(e.Kind) << "\t" << menu.CaptionOf(e);
    if (e.Kind == install::EntryKind::MakerProgram) std::cout << "\t" << Gb2312ToUtf8(e.Target);
    std::cout << "\n";
  }
  // Every driver entry of the list is printed. Any kind other than KeilC51Driver is labelled ARM.
  for (const install::TInstallEntry& e : menu.KeilList)
    std::cout << "DRIVER\t" << (e.Kind == install::EntryKind::KeilC51Driver ? "C51" : "ARM") << "\t"
              << Gb2312ToUtf8(e.Target) << "\t" << menu.CaptionOf(e) << "\n";
  return 0;
}

int RegisterDebuggerCommand(const std::vector<std::string>& args) {
  const Options options = ParseOptions(args, {"--dir", "--keil", "--windows-path"}, {});
  if (!options.positional.empty()) throw UsageError("register-debugger takes no file");
  const std::string* keilDir = options.Value("--keil");
  const std::string* windowsPath = options.Value("--windows-path");
  // A Windows path only makes sense for a directory given by hand; when the directory is detected,
  // its path comes with it.
  if (windowsPath && !keilDir) throw UsageError("--windows-path needs --keil");

  const bool chinese = install::ChineseFromEnvironment();
  const install::InstallMenu menu =
      install::LoadInstallMenu(InstallDirFromOptions(options), chinese);
  if (menu.Ini.ErrorLine) {
    ReportIniError(menu);
    return 1;
  }
  const std::vector<std::string> prefixes = install::WinePrefixesFromEnvironment();
  std::optional<install::KeilLocation> keil;
  // A --keil directory that does not exist leaves keil empty, which gives the same message and
  // status 1 as a failed detection. Without --windows-path, the path is derived from the directory
  // and the prefixes found in the environment.
  if (keilDir) {
    const std::string path = install::TrimKeilDir(*keilDir);
    if (install::IsDirectory(path))
      keil = install::KeilLocation{
          path, windowsPath ? *windowsPath : install::WindowsPathOf(path, prefixes)};
  } else {
    keil = install::DetectKeil(prefixes);
  }
  if (!keil) {
    std::cerr << install::Text(Msg::InstallKeilFirst, chinese) << "\n";
    return 1;
  }
  const install::DriverInstallReport report = install::InstallKeilDrivers(menu, *keil);
  // Each CR that is directly followed by LF is dropped. So "a\r\nb" prints as "a", a line break
  // and "b", while a lone CR is kept.
  for (const std::string& line : report.memo) {
    // A memo line shows its CR LF as line breaks.
    for (std::size_t i = 0; i < line.size(); ++i)
      if (!(line[i] == '\r' && i + 1 < line.size() && line[i + 1] == '\n')) std::cout << line[i];
    std::cout << "\n";
  }
  // Succeeds only when at least one driver was handled and none failed. Handled 2 and failed 0
  // gives 0; handled 0 gives 1.
  return report.handled > 0 && report.failed == 0 ? 0 : 1;
}

int PatchInfCommand(const std::vector<std::string>& args) {
  const Options options = ParseOptions(args, {}, {});
  if (options.positional.size() != 1) throw UsageError("patch-inf needs one FILE");
  // Both Updated and AlreadyUpdated succeed. NotUpdated falls through to the "not updated" line
  // and status 1.
  switch (install::PatchInfFile(options.positional[0])) {
    case install::InfUpdate::Updated:
      std::cout << "mdmcpq.inf updated\n";
      return 0;
    case install::InfUpdate::AlreadyUpdated:
      std::cout << "mdmcpq.inf already updated\n";
      return 0;
    case install::InfUpdate::NotUpdated:
      break;
  }
  std::cout << "mdmcpq.inf not updated\n";
  return 1;
}

int UdevRuleCommand(const std::vector<std::string>& args) {
  const Options options = ParseOptions(args, {"--rules-dir"}, {"--install"});
  if (!options.positional.empty()) throw UsageError("udev-rule takes no file");
  const std::string* rulesDir = options.Value("--rules-dir");
  // Without --install the rule text is only printed, so a --rules-dir given with it is a usage
  // mistake.
  if (!options.Has("--install")) {
    if (rulesDir) throw UsageError("--rules-dir needs --install");
    std::cout << install::kUdevRule;
    return 0;
  }
  // An empty name would stand for the current directory.
  if (rulesDir && rulesDir->empty()) throw UsageError("--rules-dir needs a directory");
  const std::string dir = rulesDir ? *rulesDir : install::kSystemRulesDir;
  const install::RuleInstallResult installed = install::InstallUdevRule(dir);
  // Each failure kind has its own message, followed by the path that was tried. The command then
  // exits with 1.
  if (installed.result != install::RuleInstall::Installed) {
    const Msg message = installed.result == install::RuleInstall::Masked ? Msg::RuleMasked
                        : installed.result == install::RuleInstall::SymbolicLink
                            ? Msg::RuleNameIsALink
                            : Msg::CannotWrite;
    std::cerr << install::Text(message, install::ChineseFromEnvironment()) << installed.path
              << "\n";
    return 1;
  }
  std::cout << installed.path << "\n";
  // The reload programs run only for the default system directory. Their failures are reported,
  // but the status stays 0. Standard output is flushed before each child, so the installed path
  // appears ahead of anything the child prints.
  if (!rulesDir) {
    // The rule is in place either way; udev also rereads its rules on the next event.
    for (const std::vector<std::string>& command : install::UdevReloadCommands()) {
      std::cout.flush();
      if (!RunProgram(command))
        std::cerr << "edumac8-install: " << command[0] << " " << command[1] << " failed\n";
    }
  }
  return 0;
}

}  // namespace edumac8::installer
