// The workbench's message table: a number gives its Chinese text (UTF-8). The assembler's
// errors, the catalogue reader's errors and the windows' captions and questions share it; the
// numbers that code names are the constants below.
#pragma once

#include <string>

namespace edumac8 {

namespace msg {
inline constexpr int kReadFileError = 102;  // "读文件错: ", a path follows
inline constexpr int kOpenFile = 125;
inline constexpr int kSaveFile = 126;
inline constexpr int kAs = 146;  // "为", in "保存文件 NAME 为"
inline constexpr int kIllegalCharacter = 308;
inline constexpr int kBadNumber = 332;  // "常数错"
inline constexpr int kBadCharacter = 336;
inline constexpr int kExtraText = 341;
inline constexpr int kMissingComma = 342;
inline constexpr int kUndefinedSymbol = 353;
inline constexpr int kModify = 614;
inline constexpr int kSaveInstructionSetCsv = 680;
inline constexpr int kSaveMicroProgramCsv = 681;
inline constexpr int kSaveTraceCsv = 682;
inline constexpr int kNewFileMenu = 701;
inline constexpr int kOpenFileMenu = 702;
inline constexpr int kSaveFileMenu = 703;
inline constexpr int kSaveAsMenu = 704;
inline constexpr int kSaveInstructionSystemMenu = 705;
inline constexpr int kLoadInstructionSystemMenu = 706;
inline constexpr int kExitMenu = 708;
inline constexpr int kUndoMenu = 709;
inline constexpr int kRedoMenu = 710;
inline constexpr int kCutMenu = 711;
inline constexpr int kCopyMenu = 712;
inline constexpr int kPasteMenu = 713;
inline constexpr int kAssembleMenu = 739;
inline constexpr int kStepInstructionMenu = 742;
inline constexpr int kStepMicroInstructionMenu = 743;
inline constexpr int kPauseMenu = 746;
inline constexpr int kResetMenu = 747;
inline constexpr int kSelectAllMenu = 754;
inline constexpr int kRunMenu = 756;
inline constexpr int kReassembleQuestion = 784;    // "源程序已被修改, 重新编译?"
inline constexpr int kSaveModifiedQuestion = 798;  // "%s 文件已修改, 保存?"
inline constexpr int kDisassembly = 861;
inline constexpr int kShowAs = 864;
}  // namespace msg

// The text of message `number`; "内部错误: 未定义错误" for a number without a text.
std::string MessageText(int number);

}  // namespace edumac8
