// The box's USB access rule and the facts the USB entry shows about the machine.
#include <gtest/gtest.h>

#include "core/install/udev_rule.h"
#include "core/install/usb_system_facts.h"
#include "support/temp_tree.h"

namespace edumac8::install {
namespace {

using test::TempTree;

TEST(UdevRule, MatchesTheBoxAndEndsEveryLine) {
  // The rule is one fixed string: it jumps to its closing label on remove events, ends with that
  // label, has five newline-ended lines, and gives the box's tty devices group dialout, mode 0660
  // and the uaccess tag.
  const std::string rule = kUdevRule;
  EXPECT_TRUE(rule.ends_with("LABEL=\"edumac8_box_end\"\n"));
  EXPECT_TRUE(rule.starts_with("ACTION==\"remove\", GOTO=\"edumac8_box_end\"\n"));
  EXPECT_EQ(std::count(rule.begin(), rule.end(), '\n'), 5);
  EXPECT_NE(rule.find("SUBSYSTEM==\"tty\", ATTRS{idVendor}==\"1a86\", ATTRS{idProduct}==\"fe0c\", "
                      "GROUP=\"dialout\", MODE=\"0660\", TAG+=\"uaccess\""),
            std::string::npos);
}

TEST(UdevRule, InstallWritesAReadableFileAtomically) {
  TempTree t;
  // An old file at the rule's name is replaced; afterwards the directory holds only the rule, with
  // no temporary file left, at mode 0644.
  t.Write("70-edumac8-box.rules", "old rule");
  const RuleInstallResult installed = InstallUdevRule(t.Root());
  ASSERT_EQ(installed.result, RuleInstall::Installed);
  EXPECT_EQ(installed.path, t.Path("70-edumac8-box.rules"));
  EXPECT_EQ(t.Read("70-edumac8-box.rules"), kUdevRule);
  EXPECT_EQ(t.Mode("70-edumac8-box.rules"), 0644u);
  EXPECT_EQ(t.Names(""), std::vector<std::string>{"70-edumac8-box.rules"});
  // A missing directory or an empty name fails instead of writing elsewhere.
  EXPECT_EQ(InstallUdevRule(t.Path("missing/dir")).result, RuleInstall::Failed);
  EXPECT_EQ(InstallUdevRule("").result, RuleInstall::Failed);
}

// The writer runs as the superuser: a link at the rule's name is never followed, and the
// administrator's mask stays.
TEST(UdevRule, ALinkAtTheRulesNameIsLeftAlone) {
  TempTree t;
  t.Write("target", "precious");
  // The target is given mode 0600, so a chmod made through the link would show.
  chmod(t.Path("target").c_str(), 0600);
  t.Link(t.Path("target"), "links/70-edumac8-box.rules");
  t.Link("/dev/null", "masked/70-edumac8-box.rules");
  // A link to any other file yields SymbolicLink and leaves the target's content and mode alone; a
  // link to /dev/null yields Masked, and the link itself stays.
  EXPECT_EQ(InstallUdevRule(t.Path("links")).result, RuleInstall::SymbolicLink);
  EXPECT_EQ(t.Read("target"), "precious");
  EXPECT_EQ(t.Mode("target"), 0600u);
  EXPECT_EQ(InstallUdevRule(t.Path("masked")).result, RuleInstall::Masked);
  EXPECT_EQ(std::filesystem::read_symlink(t.Path("masked/70-edumac8-box.rules")), "/dev/null");
}

TEST(UdevRule, ReloadReplaysOnlyTheBoxsDevicesAndTerminals) {
  // Each reload command has at least a program and a subcommand, and every "trigger" command
  // limits itself with --subsystem-match.
  for (const std::vector<std::string>& command : UdevReloadCommands()) {
    ASSERT_GE(command.size(), 2u);
    if (command[1] != "trigger") continue;
    EXPECT_TRUE(std::any_of(command.begin(), command.end(), [](const std::string& a) {
      return a.starts_with("--subsystem-match=");
    })) << "a trigger of every device";
  }
}

TEST(UdevRule, InstalledRuleIsTheFirstInUdevOrder) {
  TempTree t;
  // Directories are searched in the given order: with no rule the result is empty, with lib only
  // it is lib's file, and once etc also holds the rule etc wins because it comes first.
  EXPECT_FALSE(InstalledUdevRule({t.Path("etc"), t.Path("lib")}));
  t.Write("lib/70-edumac8-box.rules", kUdevRule);
  EXPECT_EQ(InstalledUdevRule({t.Path("etc"), t.Path("lib")}), t.Path("lib/70-edumac8-box.rules"));
  t.Write("etc/70-edumac8-box.rules", kUdevRule);
  EXPECT_EQ(InstalledUdevRule({t.Path("etc"), t.Path("lib")}), t.Path("etc/70-edumac8-box.rules"));
}

TEST(UsbSystemFacts, CdcAcmLoadedAvailableOrMissing) {
  TempTree t;
  // The sysfs root, the modules root and the rules directories, all inside the tree.
  const SystemRoots roots{t.Path("sys"), t.Path("modules"), {t.Path("rules")}};
  // Missing while neither modules.dep nor modules.builtin of that release lists cdc-acm; Available
  // once either does (a .ko.xz counts, cdc-wdm does not); Loaded once sys/module/cdc_acm exists.
  EXPECT_EQ(CdcAcmStateOf(roots, "6.1.0-9-amd64"), CdcAcmState::Missing);
  t.Write("modules/6.1.0-9-amd64/modules.dep",
          "kernel/drivers/usb/class/cdc-wdm.ko:\nkernel/drivers/usb/class/cdc-acm.ko.xz:\n");
  EXPECT_EQ(CdcAcmStateOf(roots, "6.1.0-9-amd64"), CdcAcmState::Available);
  EXPECT_EQ(CdcAcmStateOf(roots, "5.10.0"), CdcAcmState::Missing);
  t.Write("modules/5.10.0/modules.builtin", "kernel/drivers/usb/class/cdc-acm.ko\n");
  EXPECT_EQ(CdcAcmStateOf(roots, "5.10.0"), CdcAcmState::Available);
  t.Mkdir("sys/module/cdc_acm");
  EXPECT_EQ(CdcAcmStateOf(roots, "6.1.0-9-amd64"), CdcAcmState::Loaded);
}

TEST(UsbSystemFacts, SystemLineNamesReleaseAndWordSize) {
  TempTree t;
  t.Write("rules/70-edumac8-box.rules", kUdevRule);
  const UsbSystemFacts facts =
      ReadUsbSystemFacts({t.Path("sys"), t.Path("modules"), {t.Path("rules")}});
  // The tree supplies no kernel release, yet the field is filled, so only that it is non-empty is
  // checked.
  EXPECT_FALSE(facts.kernelRelease.empty());
  EXPECT_EQ(facts.rulePath, t.Path("rules/70-edumac8-box.rules"));
  // SystemLine joins the release and word size with two spaces: 5.4 and 32 give "5.4  Linux 32
  // bits", and neither the cdc-acm state nor the rule path appears.
  EXPECT_EQ(SystemLine({"6.1.0-9-amd64", 64, CdcAcmState::Loaded, {}}),
            "6.1.0-9-amd64  Linux 64 bits");
  EXPECT_EQ(SystemLine({"5.4", 32, CdcAcmState::Loaded, {}}), "5.4  Linux 32 bits");
}

}  // namespace
}  // namespace edumac8::install
