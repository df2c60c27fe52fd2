// JPEG through libjpeg (errors: see jpeg_errors.h).
#include "core/guide/jpeg_writer.h"

#include <cstdlib>

#include "core/guide/jpeg_errors.h"

namespace edumac8 {
namespace {

// One scan line in the colour form the options ask for. CMYK is written as Adobe's programs
// write it: inverted, with the Adobe marker (libjpeg writes the marker for CMYK).
void ConvertRow(const Picture& picture, int y, JpegOptions::Colour colour, JSAMPLE* out) {
  // Every input pixel is three bytes, R, G, B, so `in` steps by 3. `out` steps by the component
  // count of the chosen colour.
  const std::uint8_t* in = picture.Row(y);
  for (int x = 0; x < picture.width; ++x, in += 3) {
    switch (colour) {
      case JpegOptions::Colour::Grayscale:
        // The weights 77, 150 and 29 sum to 256, so the shift divides by their total. White gives
        // 255*256 >> 8 = 255, and the result never overflows a byte.
        out[x] = static_cast<JSAMPLE>((in[0] * 77 + in[1] * 150 + in[2] * 29) >> 8);
        break;
      case JpegOptions::Colour::AdobeCmyk:
        // Inverted CMYK stores 255 minus the ink amount. Cyan is 255 - R, so the stored cyan is R
        // itself, and magenta and yellow follow the same way.
        out[4 * x] = in[0];
        out[4 * x + 1] = in[1];
        out[4 * x + 2] = in[2];
        // A stored 255 means no black ink.
        out[4 * x + 3] = 255;
        break;
      case JpegOptions::Colour::Rgb:
        out[3 * x] = in[0];
        out[3 * x + 1] = in[1];
        out[3 * x + 2] = in[2];
        break;
    }
  }
}

bool Encode(const Picture& picture, const JpegOptions& options, unsigned char** data,
            unsigned long* size) {
  jpeg_compress_struct cinfo;
  JpegErrors errors;
  cinfo.err = UseJpegErrors(errors);
  // libjpeg errors long-jump back here through the handler from UseJpegErrors. Destroying releases
  // libjpeg's own memory, while the output buffer is left for EncodeJpeg to free.
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, data, size);
  cinfo.image_width = static_cast<JDIMENSION>(picture.width);
  cinfo.image_height = static_cast<JDIMENSION>(picture.height);
  switch (options.colour) {
    case JpegOptions::Colour::Grayscale:
      cinfo.input_components = 1;
      cinfo.in_color_space = JCS_GRAYSCALE;
      break;
    case JpegOptions::Colour::AdobeCmyk:
      cinfo.input_components = 4;
      cinfo.in_color_space = JCS_CMYK;
      break;
    case JpegOptions::Colour::Rgb:
      cinfo.input_components = 3;
      cinfo.in_color_space = JCS_RGB;
      break;
  }
  // jpeg_set_defaults reads in_color_space and input_components, so both must be set before it.
  // Passing TRUE keeps the quantisation tables within baseline limits.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, options.quality, TRUE);
  if (options.progressive) jpeg_simple_progression(&cinfo);
  // Sharp lines and small text in drawings lose less without chroma subsampling.
  for (int c = 0; c < cinfo.num_components; ++c)
    cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
  // The sampling factors above take effect only because they are set before compression starts.
  jpeg_start_compress(&cinfo, TRUE);
  // A single row of width times components samples, from the image pool that finish and destroy
  // release.
  JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(
      reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
      static_cast<JDIMENSION>(picture.width * cinfo.input_components), 1);
  while (cinfo.next_scanline < cinfo.image_height) {
    ConvertRow(picture, static_cast<int>(cinfo.next_scanline), options.colour, row[0]);
    jpeg_write_scanlines(&cinfo, row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

}  // namespace

std::optional<std::string> EncodeJpeg(const Picture& picture, const JpegOptions& options) {
  // The size check makes every row that ConvertRow reads hold width RGB pixels.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgb.size() != static_cast<std::size_t>(picture.width) * picture.height * 3)
    return std::nullopt;
  unsigned char* data = nullptr;
  unsigned long size = 0;
  const bool ok = Encode(picture, options, &data, &size);
  std::optional<std::string> file;
  if (ok) file.emplace(reinterpret_cast<const char*>(data), size);
  // The buffer is freed on both paths, because jpeg_mem_dest may have allocated it before a
  // failure.
  std::free(data);
  return file;
}

}  // namespace edumac8
