/*
 * Installs libjpeg error handling that drops messages and turns a fatal error into a longjmp back
 * to the caller's setjmp.
 */
#include "core/guide/jpeg_errors.h"

namespace edumac8 {
namespace {

void Quiet(j_common_ptr) {}

}  // namespace

void JpegFail(j_common_ptr cinfo) {
  // The cast holds because UseJpegErrors sets `err` to the manager, which is JpegErrors' first
  // member.
  std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1);
}

jpeg_error_mgr* UseJpegErrors(JpegErrors& errors) {
  jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JpegFail;
  errors.manager.output_message = Quiet;
  return &errors.manager;
}

}  // namespace edumac8
