/*
 * Gathers facts about USB support: the kernel release and word size from uname, whether cdc_acm is
 * loaded, available or missing, and where the rule is installed. SystemRoots supplies the sys,
 * modules and rule directories, so these can point somewhere other than the live system.
 */
#include "core/install/usb_system_facts.h"

#include <sys/utsname.h>

#include "core/install/case_paths.h"
#include "core/install/udev_rule.h"
#include "core/platform/file_io.h"

namespace edumac8::install {
namespace {

bool TableNames(const std::string& path, std::string_view module) {
  const ErrorOr<std::string> table = ReadWholeFile(path);
  // Plain substring search of the whole file; an unreadable file counts as not naming the module.
  return table && table->find(module) != std::string::npos;
}

}  // namespace

CdcAcmState CdcAcmStateOf(const SystemRoots& roots, const std::string& release) {
  if (IsDirectory(JoinPath(roots.sys, "module/cdc_acm"))) return CdcAcmState::Loaded;
  const std::string dir = JoinPath(roots.modules, release);
  for (const char* table : {"modules.dep", "modules.builtin"})
    if (TableNames(JoinPath(dir, table), "/cdc-acm.ko")) return CdcAcmState::Available;
  return CdcAcmState::Missing;
}

UsbSystemFacts ReadUsbSystemFacts(const SystemRoots& roots) {
  UsbSystemFacts facts;
  struct utsname name {};
  // If uname fails, the release stays empty and the word size keeps its default, so the release
  // directory is the modules root itself.
  if (uname(&name) == 0) {
    facts.kernelRelease = name.release;
    // Any "64" in the machine name counts: x86_64 and aarch64 give 64, while i686 and armv7l give
    // 32.
    facts.wordBits = std::string_view(name.machine).find("64") != std::string_view::npos ? 64 : 32;
  }
  facts.cdcAcm = CdcAcmStateOf(roots, facts.kernelRelease);
  facts.rulePath = InstalledUdevRule(roots.ruleDirs.empty() ? UdevRuleDirs() : roots.ruleDirs);
  return facts;
}

std::string SystemLine(const UsbSystemFacts& facts) {
  // For example, "6.8.0  Linux 64 bits".
  return facts.kernelRelease + "  Linux " + std::to_string(facts.wordBits) + " bits";
}

}  // namespace edumac8::install
