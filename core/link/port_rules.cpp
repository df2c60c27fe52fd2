/*
 * Reads device properties: the first entry of a NUL-separated list, the box's hardware-identifier
 * test, the COM number in a friendly name, and the name under which a port number is opened.
 */
#include "core/link/port_rules.h"

#include <algorithm>
#include <cctype>

namespace edumac8 {
namespace {

constexpr std::size_t kMaxPropertyChars = 255;
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string FirstPropertyString(std::string_view list) {
  // The entry ends at the first NUL, at the end of the list, or after 255 characters, whichever
  // comes first.
  const std::size_t end = std::min({list.find('\0'), list.size(), kMaxPropertyChars});
  return std::string(list.substr(0, end));
}

bool IsBoxHardwareId(std::string_view hardwareIdList) {
  // Uppercased, so "vid_1a86" matches too. The three parts may appear anywhere and in any order.
  std::string id = FirstPropertyString(hardwareIdList);
  std::transform(id.begin(), id.end(), id.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  for (std::string_view part : {"VID_1A86", "PID_FE0C", "REV_6611"})
    if (id.find(part) == std::string::npos) return false;
  return true;
}

std::optional<int> ComNumberOf(std::string_view friendlyName) {
  const std::string name = FirstPropertyString(friendlyName);
  const std::size_t com = name.find("COM");
  if (com == std::string::npos) return std::nullopt;
  std::size_t i = com + 3;
  // Up to 10 non-digits after "COM" are skipped: "COM 7" gives 7, while "COMx)" gives nothing.
  for (int skipped = 0; skipped < 10 && i < name.size() && !IsDigit(name[i]); ++skipped) ++i;
  if (i >= name.size() || !IsDigit(name[i])) return std::nullopt;
  long number = 0;
  for (; i < name.size() && name[i] != ')'; ++i) {
    if (!IsDigit(name[i])) break;  // anything else ends the number as well
    number = number * 10 + (name[i] - '0');
    // For example, "(COM40000)" gives nothing once the value passes 32767.
    if (number > 0x7FFF) return std::nullopt;  // port numbers are 16-bit signed
  }
  return static_cast<int>(number);
}

std::string PortNameOf(int number) {
  const std::string com = "COM" + std::to_string(number);
  // Port 3 gives "COM3", and port 12 gives "\\.\COM12".
  return number < 10 ? com : "\\\\.\\" + com;
}

}  // namespace edumac8
