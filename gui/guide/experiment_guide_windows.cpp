/*
 * Implements the guide interface with three dialogs built once and reused by every call; each call
 * refills its dialog from the workbench's experiment catalogue or picture directory and then shows
 * it. The parent arguments are ignored, so the dialogs stay children of the owner given at
 * construction. ShowWithoutWaiting shows a dialog without exec and hands it back.
 */
#include "gui/guide/experiment_guide_windows.h"

#include <QDialog>

#include "core/platform/text_codec.h"
#include "core/workbench/workbench.h"
#include "gui/guide/tfex_jpg.h"
#include "gui/guide/tfex_sel.h"
#include "gui/guide/tfex_txt.h"

namespace edumac8 {

ExperimentGuideWindows::ExperimentGuideWindows(Workbench& workbench, QWidget* owner)
    : workbench_(workbench),
      sel_(new TFEx_Sel(owner)),
      txt_(new TFEx_TXT(owner)),
      jpg_(new TFEx_JPG(owner)) {}

std::optional<int> ExperimentGuideWindows::SelectExperiment(QWidget*, int preset) {
  sel_->FormShow(workbench_.experiments, preset);
  // Cancel gives nothing; OK gives the dialog's entry number, which is the preset when nothing was
  // picked.
  if (sel_->exec() != QDialog::Accepted) return std::nullopt;
  return sel_->ExpNo();
}

void ExperimentGuideWindows::ShowText(QWidget*, TextBlock block) {
  txt_->FormShow(workbench_.experiments, block);
  txt_->exec();
}

void ExperimentGuideWindows::ShowPicture(QWidget*, const QString& caption,
                                         const std::string& name) {
  // Catalogue names are converted from GB2312 here; ShowWithoutWaiting passes its name on without
  // conversion.
  jpg_->FormShow(workbench_.JpgDir(), caption, Gb2312ToUtf8(name));
  jpg_->exec();
}

QDialog* ExperimentGuideWindows::ShowWithoutWaiting(const QString& window) {
  // Any string other than "select" or "text" is treated as a picture file name.
  QDialog* shown = jpg_;
  if (window == "select") {
    sel_->FormShow(workbench_.experiments, workbench_.experiments.CurrentExp);
    shown = sel_;
  } else if (window == "text") {
    txt_->FormShow(workbench_.experiments, TextBlock::Requirement);
    shown = txt_;
  } else {
    jpg_->FormShow(workbench_.JpgDir(), "原理图", window.toStdString());
  }
  shown->show();
  return shown;
}

}  // namespace edumac8
