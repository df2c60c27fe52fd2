// The board window's file commands: new, open and save a mode, and the question before a
// changed mode is dropped.
#include <filesystem>

#include "core/fpga/mode_file.h"
#include "core/platform/save_temporaries.h"
#include "gui/fpga/board_area.h"
#include "gui/fpga/tstruc_fpgaf.h"
#include "gui/ui/file_names.h"
#include "gui/ui/user_dialogs.h"

namespace edumac8 {
namespace {

constexpr const char* kModeChangedQuestion = "FPGA 模式已修改, 保存模式文件吗?";

// The question before a save replaces the file, its name as a person reads it.
QString OverwriteQuestion(const std::string& name) {
  return QString::fromStdString(ModeOverwriteText(DisplayPath(PathText(name)).toStdString()));
}

}  // namespace

// Returns true when the caller may drop the mode: it is unchanged, the user answered No, or the
// user answered Yes and the save succeeded. Any other answer returns false, and so does a save
// that was cancelled, refused or failed, so the mode is kept.
bool TStrucFPGAF::AskToSaveChanges() {
  if (!Mode().Modified) return true;
  switch (dialogs_().Question(this, kModeChangedQuestion)) {
    case Answer::Yes:
      return SaveMode();
    case Answer::No:
      return true;
    default:
      return false;
  }
}

bool TStrucFPGAF::AllowDropMode() { return AskToSaveChanges(); }

void TStrucFPGAF::NewMode() {
  if (!AskToSaveChanges()) return;
  // Both names are set, so the next open or save dialog proposes "New".
  openName_ = saveName_ = "New";
  DeleteAllComponents();
  Mode().ResetColumns();
  // Each column is applied after the reset, so the board shows the reset columns.
  for (int i = 0; i < kBoardColumns; ++i) ApplyColumn(i);
  area_->ClearBackground();
  FullRedraw();
  Mode().ModeFileName = "New";
  Mode().Modified = false;
  UpdateCaption();
}

void TStrucFPGAF::OpenMode() {
  if (!AskToSaveChanges()) return;
  // The open dialog starts from the last saved name.
  openName_ = saveName_;
  const QString chosen = dialogs_().OpenFileName(this, kOpenModeTitle, kModeFilter, openName_);
  if (!chosen.isEmpty()) {
    const std::string name = WithModeExtension(PathBytes(chosen));
    openName_ = PathText(name);
    RemoveStaleTemporaries(name);
    const ErrorOr<std::string> bytes = ReadModeFile(name);
    if (!bytes) {
      dialogs_().Error(this, ErrorMessage(bytes.error()));
      return;
    }
    const ModeReadResult read = ReadMode(*bytes, Mode());
    // The board is rebuilt for every status except NotModeFile; that status leaves the board's
    // controls as they were.
    if (read.status != ModeRead::NotModeFile) {
      // What was read is shown, even from a bad file; it is the file's, not the user's work.
      Mode().Modified = false;
      area_->ClearBackground();
      RebuildControls();
      for (int i = 0; i < kBoardColumns; ++i) ApplyColumn(i);
    }
    // Any status other than Ok returns here, so saveName_, ModeFileName and the caption keep their
    // old values even when the board was rebuilt from the file.
    if (read.status != ModeRead::Ok) {
      dialogs_().Error(this, ErrorMessage(ModeReadError(read.status, name)));
      return;
    }
  }
  // Reached after a good read or a cancelled dialog; on cancel openName_ is already the old
  // saveName_, so only the redraw and caption run.
  saveName_ = openName_;
  FullRedraw();
  Mode().ModeFileName = PathBytes(openName_);
  UpdateCaption();
}

bool TStrucFPGAF::SaveMode() {
  // Returns true only when the file was written. After any outcome but a refused overwrite,
  // openName_ takes the name last proposed or chosen.
  saveName_ = openName_;
  const QString chosen = dialogs_().SaveFileName(this, kSaveModeTitle, kModeFilter, saveName_);
  bool saved = false;
  if (!chosen.isEmpty()) {
    const std::string name = WithModeExtension(PathBytes(chosen));
    saveName_ = PathText(name);
    std::error_code error;
    // When the existence check itself fails, exists yields false, so no overwrite question is
    // asked.
    if (std::filesystem::exists(name, error) &&
        dialogs_().YesNo(this, OverwriteQuestion(name)) != Answer::Yes)
      return false;
    const std::optional<Error> failed = SaveModeFile(name, Mode());
    saved = !failed;
    // Modified is cleared only on success, so AskToSaveChanges keeps asking after a failed save.
    if (saved)
      Mode().Modified = false;
    else
      dialogs_().Error(this, ErrorMessage(*failed));
  }
  openName_ = saveName_;
  return saved;
}

}  // namespace edumac8
