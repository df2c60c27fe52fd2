/*
 * Maps the box's reported configuration to its two caption texts and decides whether the workbench
 * keeps its own engine.
 */
#include "core/link/link_status.h"

namespace edumac8 {

LinkStatus ConnectedStatus(std::uint8_t boxConfig, std::uint8_t boxFpgaMode,
                           std::uint8_t boxController) {
  // FPGA mode wins over any configuration value.
  if (boxFpgaMode != 0) return {"FPGA 实验", "XO2 FPGA XO2-2000 实验", true};
  // Configuration 1 is the only case that returns simulate false. A controller byte of 0 picks one
  // text; any other value picks the other.
  if (boxConfig == 1) {
    if (boxController == 0)
      return {"已连接 EDUMAC8 实验仪(微程序控制器实验)", "已连接 EDUMAC8 实验仪, 微程序控制器实验",
              false};
    return {"已连接 EDUMAC8 实验仪(组合逻辑控制器实验)",
            "已连接 EDUMAC8 实验仪, 组合逻辑控制器实验", false};
  }
  std::string partial = "已连接 EDUMAC8 实验仪, 分部实验";
  switch (boxConfig) {
    case 0:
      partial += ": J 未连接";
      break;
    case 2:
      partial += ": J1 <> J3";
      break;
    case 3:
      partial += ": J2 <> J3";
      break;
    // Other values keep the bare text with no suffix.
    default:
      break;
  }
  return {partial, partial, true};
}

std::string FirmwareProgressText(int pagesWritten, int pagesToWrite) {
  return "正在更新 EDUMAC8 实验仪固件 " + std::to_string(pagesWritten) + "/" +
         std::to_string(pagesToWrite);
}

}  // namespace edumac8
