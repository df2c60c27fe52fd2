/*
 * Picks the decoder from the first two bytes of the content: the JPEG start-of-image marker FF D8
 * or the bitmap signature "BM", and refuses any other content.
 */
#include "core/guide/picture_decoder.h"

#include "core/platform/file_io.h"

namespace edumac8 {

std::optional<Picture> DecodePicture(std::string_view bytes) {
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xD8)
    return DecodeJpeg(bytes);
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return DecodeBmp(bytes);
  return std::nullopt;
}

// An unreadable file and an undecodable one both come back as nothing, so callers cannot tell the
// two apart.
std::optional<Picture> LoadPicture(const std::string& path) {
  const ErrorOr<std::string> bytes = ReadWholeFile(path);
  if (!bytes) return std::nullopt;
  return DecodePicture(*bytes);
}

}  // namespace edumac8
