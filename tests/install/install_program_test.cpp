// edumac8-install's subcommands as a lab's set-up script uses them: exact output, exit codes,
// no display, files on a temporary tree with a fake Wine prefix.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>

#include "core/install/udev_rule.h"
#include "core/platform/file_io.h"
#include "core/platform/text_codec.h"
#include "support/temp_tree.h"

namespace edumac8 {
namespace {

// Exit code and both output streams of one run of the program.
struct Result {
  int status;
  std::string out;
  std::string err;
};

struct InstallProgram : ::testing::Test {
  test::TempTree t;

  // Runs the program without a display, in English unless `env` says otherwise.
  Result Run(const std::string& args, const std::string& env = "") const {
    // popen returns a single stream, so stderr is sent to a file in the tree and read back after
    // the process ends.
    const std::string errFile = t.Path("stderr.txt");
    // env -u removes every display variable so no window can open, and the locale overrides and
    // WINEPREFIX so LANG alone picks the language; HOME points into the tree, making home/.wine
    // the default prefix. `env` follows these settings, so a test can set LANG or WINEPREFIX
    // again.
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LC_ALL "
        "-u LC_MESSAGES -u WINEPREFIX LANG=C.UTF-8 HOME=" +
        t.Path("home") + " " + env + " " + EDUMAC8_INSTALL + " " + args + " 2>" + errFile;
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer;
    // Reads stdout to its end before pclose waits for the child.
    for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
      out.append(buffer.data(), n);
    const int status = pclose(pipe);
    // WEXITSTATUS takes the exit code out of the wait status from pclose; a missing stderr file
    // reads as empty.
    return {WEXITSTATUS(status), out, ReadWholeFile(errFile).value_or("")};
  }

  // Builds a minimal Keil inside a Wine prefix: drive_c, dosdevices/c: linked back to it, a
  // TOOLS.INI whose [C51] section has TDRV1, and C51.EXE in C51/BIN.
  void KeilTree(const std::string& prefix) {
    t.Mkdir(prefix + "/drive_c");
    t.Link("../drive_c", prefix + "/dosdevices/c:");
    t.Write(prefix + "/drive_c/Keil/TOOLS.INI", "[C51]\r\nTDRV1=BIN\\MON51.DLL(\"M\")\r\n");
    t.Write(prefix + "/drive_c/Keil/C51/BIN/C51.EXE", "");
  }
  // One program, one C51 driver present only as PVX51.DLL in upper case, and an ARM driver whose
  // file is missing.
  void Lab() {
    t.Write("lab/INSTALL.INI",
            Utf8ToGb2312("TITLE,\"\",\"实验室安装\",\"Lab Setup\"\r\n"
                         "QUOR,\"Tools\\Setup.sh\",\"安装工具\",\"Install Tools\"\r\n"
                         "KEIL_C51,\"pvx51.dll\",\"PVX 调试器\",\"PVX Debugger\"\r\n"
                         "KEIL_ARM,\"missing.dll\",\"无\",\"None\"\r\n"));
    t.Write("lab/tools/setup.sh", "");
    t.Write("lab/PVX51.DLL", "driver");
  }
};

TEST_F(InstallProgram, MenuListsButtonsAndDrivers) {
  Lab();
  const Result en = Run("menu --dir " + t.Path("lab"));
  EXPECT_EQ(en.status, 0);
  // Rows are tab-separated: TITLE, then CMDn with an action kind and caption, where OPEN rows add
  // the target as the INI writes it, then one DRIVER row per driver found; the missing ARM driver
  // gets no row.
  EXPECT_EQ(en.out,
            "TITLE\tLab Setup\n"
            "CMD1\tUSB\tInstall USB Driver\n"
            "CMD2\tKEIL\tInstall KEIL Driver\n"
            "CMD3\tOPEN\tInstall Tools\tTools\\Setup.sh\n"
            "DRIVER\tC51\tpvx51.dll\tPVX Debugger\n");
  // "--dir=X" works as well as "--dir X", and a zh_SG locale also selects the Chinese captions.
  const Result cn = Run("menu --dir=" + t.Path("lab"), "LANG=zh_SG.UTF-8");
  EXPECT_EQ(cn.out,
            "TITLE\t实验室安装\n"
            "CMD1\tUSB\t安装 USB 驱动\n"
            "CMD2\tKEIL\t安装 KEIL 驱动\n"
            "CMD3\tOPEN\t安装工具\tTools\\Setup.sh\n"
            "DRIVER\tC51\tpvx51.dll\tPVX 调试器\n");
}

TEST_F(InstallProgram, MenuShowsAtMostEightButtons) {
  std::string ini;
  for (int i = 1; i <= 9; ++i) {
    ini += "QUOR,\"p" + std::to_string(i) + "\",\"c\",\"P" + std::to_string(i) + "\"\n";
    t.Write("lab/p" + std::to_string(i), "");
  }
  t.Write("lab/INSTALL.INI", ini);
  const Result r = Run("menu --dir " + t.Path("lab"));
  // No KEIL entry exists here, so USB takes CMD1 and P1 to P7 take CMD2 to CMD8; P8 and P9 are
  // dropped.
  EXPECT_NE(r.out.find("CMD8\tOPEN\tP7\tp7\n"), std::string::npos);
  EXPECT_EQ(r.out.find("CMD9"), std::string::npos);
}

TEST_F(InstallProgram, MenuReportsABrokenIni) {
  // A broken INI exits 1, still prints the TITLE read before the error, and reports the line on
  // stderr.
  t.Write("lab/INSTALL.INI", "TITLE,\"\",\"c\",\"Lab\"\n; note\nQUOR,\"a\",\"b\"\n");
  const Result r = Run("menu --dir " + t.Path("lab"));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "TITLE\tLab\n");
  EXPECT_EQ(r.err, "INSTALL.INI Error (Line: 2)\n");
}

TEST_F(InstallProgram, UsageErrorsExitTwo) {
  // Each is a usage error: an unknown subcommand or option, an extra argument, --dir without a
  // value, --windows-path given alone, patch-inf with no file or with two, --rules-dir without
  // --install, and a stray argument to udev-rule.
  for (const char* args : {"frobnicate", "--bogus", "menu extra", "menu --dir",
                           "register-debugger --windows-path C:\\K", "patch-inf", "patch-inf a b",
                           "udev-rule --rules-dir /tmp", "udev-rule x"}) {
    const Result r = Run(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("usage:"), std::string::npos) << args;
  }
}

TEST_F(InstallProgram, RegisterDebuggerIntoTheDetectedKeil) {
  Lab();
  // Only the HOME prefix exists, so detection finds Keil there.
  KeilTree("home/.wine");
  const Result r = Run("register-debugger --dir " + t.Path("lab"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "C51: pvx51.dll(\"PVX Debugger\")  KEIL Driver installed\n"
            "Please select PVX driver in Keil/Option/Debug\n\n");
  // The new line takes the number after TDRV1, keeps the file's CRLF ends, and names the driver
  // under C:\Keil\C51\BIN with the INI's spelling pvx51.dll, although the lab file is PVX51.DLL.
  EXPECT_EQ(t.Read("home/.wine/drive_c/Keil/TOOLS.INI"),
            "[C51]\r\nTDRV1=BIN\\MON51.DLL(\"M\")\r\n"
            "TDRV2=C:\\Keil\\C51\\BIN\\pvx51.dll(\"PVX Debugger\")\r\n");
  // The driver file is copied into C51/BIN under the INI's name.
  EXPECT_EQ(t.Read("home/.wine/drive_c/Keil/C51/BIN/pvx51.dll"), "driver");
}

TEST_F(InstallProgram, RegisterDebuggerPrefersWinePrefix) {
  Lab();
  KeilTree("home/.wine");
  KeilTree("lab-prefix");
  const Result r = Run("register-debugger --dir " + t.Path("lab"),
                       "LANG=zh_CN.UTF-8 WINEPREFIX=" + t.Path("lab-prefix"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "C51: pvx51.dll(\"PVX 调试器\")  KEIL 驱动已安装成功\n"
            "请在KEIL软件中选择相应的 PVX 驱动程序\"\n\n");
  EXPECT_NE(t.Read("lab-prefix/drive_c/Keil/TOOLS.INI")->find("TDRV2"), std::string::npos);
  EXPECT_EQ(t.Read("home/.wine/drive_c/Keil/TOOLS.INI")->find("TDRV2"), std::string::npos);
}

TEST_F(InstallProgram, RegisterDebuggerIntoAGivenKeil) {
  Lab();
  t.Write("keil/TOOLS.INI", "[C51]\nTDRV3=X\n");
  t.Write("keil/c51/bin/c51.exe", "");
  // The trailing slash and blank after --keil are cut, and --windows-path replaces the Windows
  // name; the existing TDRV3 makes the new line TDRV4, LF ends are kept, and the lower-case
  // c51/bin directory is still found.
  const Result r = Run("register-debugger --dir " + t.Path("lab") + " --keil '" + t.Path("keil") +
                       "/ ' --windows-path 'D:\\Keil'");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(t.Read("keil/TOOLS.INI"),
            "[C51]\nTDRV3=X\nTDRV4=D:\\Keil\\C51\\BIN\\pvx51.dll(\"PVX "
            "Debugger\")\n");
  // Outside any Wine prefix the directory is reached through Z:.
  t.Write("keil/TOOLS.INI", "[C51]\nTDRV3=X\n");
  // Without --windows-path, a directory outside any prefix is named through Z: with each slash
  // turned into a backslash, so /tmp/x/keil becomes Z:\tmp\x\keil.
  EXPECT_EQ(Run("register-debugger --dir " + t.Path("lab") + " --keil " + t.Path("keil")).status,
            0);
  std::string unixPath = t.Path("keil");
  for (char& c : unixPath) c = c == '/' ? '\\' : c;
  EXPECT_EQ(t.Read("keil/TOOLS.INI"),
            "[C51]\nTDRV3=X\nTDRV4=Z:" + unixPath + "\\C51\\BIN\\pvx51.dll(\"PVX Debugger\")\n");
}

TEST_F(InstallProgram, RegisterDebuggerFailures) {
  Lab();
  // No Keil in any prefix: exit 1, the message on stderr, nothing on stdout.
  const Result noKeil = Run("register-debugger --dir " + t.Path("lab"));
  EXPECT_EQ(noKeil.status, 1);
  EXPECT_EQ(noKeil.out, "");
  EXPECT_EQ(noKeil.err, "Install Keil software first\n");

  KeilTree("home/.wine");
  // TOOLS.INI has no [C51] section, so the edit fails; this failure goes to stdout and names the
  // driver.
  t.Write("home/.wine/drive_c/Keil/TOOLS.INI", "[A51]\r\n");
  const Result noSection = Run("register-debugger --dir " + t.Path("lab"));
  EXPECT_EQ(noSection.status, 1);
  EXPECT_EQ(noSection.out,
            "Can not modify KEIL\\TOOLS.INI, Install Driver failed pvx51.dll(\"PVX Debugger\")\n");

  // A KEIL_C51 line with one field is an INI error, reported on stderr before TOOLS.INI is
  // touched, as the unchanged file shows.
  t.Write("lab/INSTALL.INI", "KEIL_C51,\"x\"\n");
  const Result broken = Run("register-debugger --dir " + t.Path("lab"));
  EXPECT_EQ(broken.status, 1);
  EXPECT_EQ(broken.err, "INSTALL.INI Error (Line: 1)\n");
  EXPECT_EQ(t.Read("home/.wine/drive_c/Keil/TOOLS.INI"), "[A51]\r\n");

  // Nothing to register (no driver entry with a Keil part) is no success.
  t.Write("lab/INSTALL.INI", "");
  EXPECT_EQ(Run("register-debugger --dir " + t.Path("lab")).status, 1);
}

TEST_F(InstallProgram, PatchInf) {
  std::string header;
  // Writes the header as UTF-16LE by following each ASCII byte with a zero byte.
  for (char c : std::string_view("[FakeModemCopyFileSection]\r\nx")) header += {c, '\0'};
  t.Write("mdmcpq.inf", header);
  const Result ok = Run("patch-inf " + t.Path("mdmcpq.inf"));
  EXPECT_EQ(ok.status, 0);
  EXPECT_EQ(ok.out, "mdmcpq.inf updated\n");
  // The patch adds exactly two bytes; a second run recognises it, reports so with exit 0, and
  // leaves the size as it is.
  EXPECT_EQ(t.Read("mdmcpq.inf")->size(), header.size() + 2);
  const Result again = Run("patch-inf " + t.Path("mdmcpq.inf"));
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.out, "mdmcpq.inf already updated\n");
  EXPECT_EQ(t.Read("mdmcpq.inf")->size(), header.size() + 2);
  // A missing file exits 1 and prints the failure on stdout, naming mdmcpq.inf whatever path was
  // given.
  const Result missing = Run("patch-inf " + t.Path("none.inf"));
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "mdmcpq.inf not updated\n");
}

TEST_F(InstallProgram, UdevRule) {
  // Without --install the rule text is printed unchanged.
  const Result shown = Run("udev-rule");
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(shown.out, install::kUdevRule);

  t.Mkdir("rules");
  const Result installed = Run("udev-rule --install --rules-dir " + t.Path("rules"));
  EXPECT_EQ(installed.status, 0);
  // On success stdout holds the path that was written.
  EXPECT_EQ(installed.out, t.Path("rules/70-edumac8-box.rules") + "\n");
  EXPECT_EQ(t.Read("rules/70-edumac8-box.rules"), install::kUdevRule);
  EXPECT_EQ(installed.err, "");  // udevadm runs only for the system's directory

  const Result refused = Run("udev-rule --install --rules-dir " + t.Path("no/such/dir"));
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  // stderr names the path that could not be written.
  EXPECT_NE(refused.err.find(t.Path("no/such/dir/70-edumac8-box.rules")), std::string::npos);

  // A rule name linked to /dev/null counts as masked: nothing is written and the command exits 1.
  t.Link("/dev/null", "masked/70-edumac8-box.rules");
  const Result masked = Run("udev-rule --install --rules-dir " + t.Path("masked"));
  EXPECT_EQ(masked.status, 1);
  EXPECT_EQ(masked.err, "The USB access rule is masked (a link to /dev/null), not written: " +
                            t.Path("masked/70-edumac8-box.rules") + "\n");

  // '' passes an empty argument, which is a usage error (exit 2), and no rule file may appear in
  // the working directory.
  const Result here = Run("udev-rule --install --rules-dir ''");
  EXPECT_EQ(here.status, 2) << "an empty name is no directory";
  EXPECT_FALSE(std::filesystem::exists("70-edumac8-box.rules")) << "written where the test runs";
}

}  // namespace
}  // namespace edumac8
