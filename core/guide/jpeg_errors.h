// libjpeg's error handling for the decoder and the writer. libjpeg reports a fatal error by
// calling error_exit, whose default ends the process; ours jumps back to the setjmp of the
// coding function, which then destroys its object and refuses the picture. Warnings (a
// truncated file, for one) go nowhere. The jump crosses only libjpeg's C frames: everything with
// a destructor lives in the callers of the coding functions.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdio>

// clang-format off: jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
// clang-format on

namespace edumac8 {

struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// Sets `errors` up; the result goes into the coding object's `err` before it is created.
jpeg_error_mgr* UseJpegErrors(JpegErrors& errors);

// Ends the coding in progress as a fatal error of libjpeg would.
[[noreturn]] void JpegFail(j_common_ptr cinfo);

}  // namespace edumac8
