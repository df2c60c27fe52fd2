/*
 * Builds the FPGA window's caption from the link state and the mode file's name.
 */
#include "core/fpga/board_caption.h"

#include "core/link/link_status.h"

namespace edumac8 {

std::string BoardStatusText(const BoardLinkState& link) {
  // Disconnected boards show a fixed text and skip the box status decoding entirely.
  if (!link.connected) return kNotConnectedText;
  return ConnectedStatus(link.boxConfig, link.boxFpgaMode, link.boxController).boardText;
}

std::string BoardCaption(const BoardLinkState& link, const std::string& modeFileName) {
  return "FPGA 实验 ===> " + BoardStatusText(link) + "     模式文件: " + modeFileName;
}

}  // namespace edumac8
