/*
 * Builds the installer's menu from INSTALL.INI, matched by name ignoring case, in the install
 * directory. ReadInstallIni starts from the built-in USB and debugger entries. KeilList is
 * collected first, because whether the debugger entry is offered depends on it. The entries kept
 * are copies marked Available, so Ini stays as read.
 */
#include "core/install/install_menu.h"

#include "core/install/case_paths.h"
#include "core/install/install_text.h"
#include "core/platform/file_io.h"
#include "core/platform/text_codec.h"

namespace edumac8::install {

std::string InstallMenu::Caption() const {
  // Titles are stored as GB2312 bytes from the file and are converted only when shown.
  if (Ini.HasTitle) return Gb2312ToUtf8(Chinese ? Ini.TitleCn : Ini.TitleEn);
  return Text(Msg::DefaultCaption, Chinese);
}

std::string InstallMenu::CaptionOf(const TInstallEntry& entry) const {
  return Gb2312ToUtf8(entry.Caption(Chinese));
}

std::optional<std::string> TargetPath(const std::string& installDir, std::string_view target) {
  // Targets are written in the file's GB2312; Linux names are UTF-8.
  return FindFileIgnoringCase(installDir, Gb2312ToUtf8(target));
}

std::string InstallDirOf(std::string_view dir) {
  // An empty directory becomes "./", so later joins of InstallDir and a name give a relative path.
  std::string d = dir.empty() ? std::string("./") : std::string(dir);
  if (d.back() != '/') d += '/';
  return d;
}

InstallMenu LoadInstallMenu(std::string_view installDir, bool chinese) {
  InstallMenu menu;
  menu.InstallDir = InstallDirOf(installDir);
  menu.Chinese = chinese;
  const std::optional<std::string> iniPath = FindFileIgnoringCase(menu.InstallDir, "INSTALL.INI");
  const ErrorOr<std::string> bytes =
      iniPath ? ReadWholeFile(*iniPath)
              : ErrorOr<std::string>(Error{ErrorKind::NotFound, "INSTALL.INI"});
  // When INSTALL.INI has an error line, ReadInstallIni leaves no entries at all, not even the
  // built-in ones, so the menu then offers nothing.
  menu.Ini = bytes ? ReadInstallIni(*bytes) : BuiltInInstallIni();

  for (const TInstallEntry& e : menu.Ini.Entries)
    if ((e.Kind == EntryKind::KeilC51Driver || e.Kind == EntryKind::KeilArmDriver) &&
        TargetPath(menu.InstallDir, e.Target))
      menu.KeilList.push_back(e);
  // `e` is a copy, so setting Available never alters Ini.Entries.
  for (TInstallEntry e : menu.Ini.Entries) {
    switch (e.Kind) {
      case EntryKind::UsbDriver:
        e.Available = true;  // the box's USB access rule is always worth offering
        break;
      case EntryKind::DebuggerDrivers:
        e.Available = !menu.KeilList.empty();
        break;
      case EntryKind::MakerProgram:
        e.Available = TargetPath(menu.InstallDir, e.Target).has_value();
        break;
      case EntryKind::KeilC51Driver:
      case EntryKind::KeilArmDriver:
        // Single Keil driver entries are never offered themselves; they are reached through the
        // debugger entry and KeilList.
        e.Available = false;
        break;
    }
    if (e.Available) menu.Entries.push_back(std::move(e));
  }
  return menu;
}

}  // namespace edumac8::install
