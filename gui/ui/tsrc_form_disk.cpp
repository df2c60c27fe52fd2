// A source window and its file on disk: another program may change the file while the window
// shows it. Before the text is saved over the file or the file is assembled the window asks
// what becomes of the change; when the workbench comes back to the front it offers to reload.
#include <Qsci/qsciscintilla.h>

#include "gui/ui/file_names.h"
#include "gui/ui/tsrc_form.h"
#include "gui/ui/user_dialogs.h"

namespace edumac8 {
namespace {

// %1: the window's caption, as in the question before a modified text is dropped.
constexpr const char* kChangedConflict =
    "%1 文件已被其他程序修改, 重新读入?\n"
    "是: 重新读入%2\n否: 用编辑器中的文本覆盖它\n取消: 都不做";
constexpr const char* kChangedOffer = "%1 文件已被其他程序修改, 重新读入%2?";
constexpr const char* kDropsEdits = "并放弃编辑器中的修改";

QString ChangedQuestion(const char* text, const QString& caption, bool modified) {
  return QString(text).arg(caption, modified ? kDropsEdits : "");
}

}  // namespace

TSRCForm::DiskChoice TSRCForm::SettleDiskChange() {
  if (!disk_.Changed(PathBytes(fileName_))) return DiskChoice::Unchanged;
  switch (dialogs_().Question(this, ChangedQuestion(kChangedConflict, windowTitle(), Modified()))) {
    case Answer::Yes:
      return Reload() ? DiskChoice::Reloaded : DiskChoice::Cancelled;
    case Answer::No:
      return DiskChoice::Overwrite;
    case Answer::Cancel:
      break;
  }
  return DiskChoice::Cancelled;
}

void TSRCForm::OfferReload() {
  if (!disk_.TakeOffer(PathBytes(fileName_))) return;
  if (dialogs_().YesNo(this, ChangedQuestion(kChangedOffer, windowTitle(), Modified())) ==
      Answer::Yes)
    Reload();
}

bool TSRCForm::Reload() {
  const TextFile file = ReadTextFile(fileName_);
  if (!file) {
    dialogs_().Error(this, ErrorMessage(file.error()));
    return false;
  }
  ShowFile(fileName_, *file);
  Memo1Change();  // a new text: the docked editor's source is assembled again
  return true;
}

}  // namespace edumac8
