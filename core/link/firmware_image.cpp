/*
 * Checks and loads the two images of a firmware update and derives the data written around them.
 * CheckFirmwareImages accepts a controller image only of exactly kControllerImageBytes, and a
 * configuration image that starts with "QUOR" and whose page count (byte 8) and sector count (byte
 * 10) agree with its size. LoadFirmwareImages reads both files from one directory and passes them
 * through that check. ApplicationSum, ComposeHeaderBlock and PatchVersion index the controller
 * image directly, so they rely on that size check having passed.
 */
#include "core/link/firmware_image.h"

#include <cstring>

#include "core/link/box_frame.h"
#include "core/platform/file_io.h"

namespace edumac8 {
namespace {

constexpr std::uint32_t kVersionAddress = 0x8104;
constexpr int kMaxConfigSectors = 256;

// Low byte first. The caller keeps at + 1 inside the view: offsets 8 and 10 are covered by the
// size >= 16 test.
int Get16(std::string_view s, std::size_t at) {
  return static_cast<std::uint8_t>(s[at]) | static_cast<std::uint8_t>(s[at + 1]) << 8;
}

}  // namespace

std::optional<FirmwareImages> CheckFirmwareImages(std::string_view controller,
                                                  std::string_view config) {
  if (controller.size() != kControllerImageBytes) return std::nullopt;
  if (config.size() < 16 || config.substr(0, 4) != "QUOR") return std::nullopt;
  FirmwareImages images;
  images.configPages = Get16(config, 8);
  images.configSectors = Get16(config, 10);
  // Computed in long long so that a page count up to 65535 times kConfigPage cannot overflow.
  const long long pagesBytes = static_cast<long long>(images.configPages) * kConfigPage;
  if (images.configPages < 1 || images.configSectors < 1) return std::nullopt;
  if (images.configSectors > kMaxConfigSectors) return std::nullopt;
  // For example, 3 pages pass only when the image is exactly 3 * kConfigPage bytes and those bytes
  // fit in configSectors sectors.
  if (pagesBytes != static_cast<long long>(config.size())) return std::nullopt;
  if (pagesBytes > static_cast<long long>(images.configSectors) * kConfigSector)
    return std::nullopt;
  images.controller.assign(controller.begin(), controller.end());
  images.config.assign(config.begin(), config.end());
  return images;
}

std::optional<FirmwareImages> LoadFirmwareImages(const std::string& directory) {
  const ErrorOr<std::string> controller = ReadWholeFile(directory + kControllerImageName);
  const ErrorOr<std::string> config = ReadWholeFile(directory + kConfigImageName);
  // If either file cannot be read, nothing is returned, never one image alone.
  if (!controller || !config) return std::nullopt;
  return CheckFirmwareImages(*controller, *config);
}

// The byte sum wraps modulo 256: bytes 0xFF and 0x02 sum to 0x01.
std::uint8_t ApplicationSum(const FirmwareImages& images) {
  std::uint8_t sum = 0;
  for (std::uint32_t a = kControllerImageBase; a < kApplicationEnd; ++a)
    sum = static_cast<std::uint8_t>(sum + images.controller[a - kControllerImageBase]);
  return sum;
}

// The block must hold at least 28 bytes. Fields: image base at 0, application length at 4, sum at
// 8, version at 24. Bytes 9 to 15 stay zero from the memset.
void ComposeHeaderBlock(const FirmwareImages& images, std::uint8_t* block) {
  std::memset(block, 0, 28);
  PutWord(block + 0, kControllerImageBase);
  PutWord(block + 4, kApplicationEnd - kControllerImageBase);
  block[8] = ApplicationSum(images);
  PutWord(block + 16, 0x12345678);
  PutWord(block + 20, 0x00000100);
  PutWord(block + 24, kCurrentFirmwareVersion);
}

// Stored low byte first. The upper pages are written after this patch, so they carry the current
// version.
void PatchVersion(FirmwareImages& images) {
  images.controller[kVersionAddress - kControllerImageBase] =
      static_cast<std::uint8_t>(kCurrentFirmwareVersion);
  images.controller[kVersionAddress + 1 - kControllerImageBase] =
      static_cast<std::uint8_t>(kCurrentFirmwareVersion >> 8);
}

}  // namespace edumac8
