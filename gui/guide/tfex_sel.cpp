/*
 * Lists the catalogue's experiment names in a combo box with OK and Cancel. The chosen entry
 * number is kept in expNo_, one more than the combo index. FormShow fills and presets the list
 * with signals blocked, so expNo_ holds the preset until the user picks an item.
 */
#include "gui/guide/tfex_sel.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/platform/text_codec.h"

namespace edumac8 {

TFEx_Sel::TFEx_Sel(QWidget* parent)
    : QDialog(parent),
      comboBox1_(new QComboBox(this)),
      okBtn_(new QPushButton("确定", this)),
      cancelBtn_(new QPushButton("取消", this)) {
  setObjectName("FEx_Sel");
  setWindowTitle("实验选择");
  comboBox1_->setObjectName("ComboBox1");
  comboBox1_->setMinimumWidth(360);
  comboBox1_->setMaxVisibleItems(20);
  okBtn_->setObjectName("OKBtn");
  okBtn_->setDefault(true);
  cancelBtn_->setObjectName("CancelBtn");
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(okBtn_, QDialogButtonBox::AcceptRole);
  buttons->addButton(cancelBtn_, QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(comboBox1_, &QComboBox::currentIndexChanged, this, [this](int item) {
    // Index -1 (an empty list or no item) leaves expNo_ alone; index 0 is entry 1.
    if (item >= 0) expNo_ = item + 1;
  });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("请选择实验:", this));
  layout->addWidget(comboBox1_);
  layout->addStretch();
  layout->addWidget(buttons);
}

void TFEx_Sel::FormShow(const ExperimentCatalogue& catalogue, int preset) {
  // Without the blocker, clear, addItem and setCurrentIndex would fire the handler; the first
  // addItem on an empty list makes index 0 current and would set expNo_ to 1.
  const QSignalBlocker quiet(comboBox1_);
  comboBox1_->clear();
  for (const TExperiment& e : catalogue.Entries)
    comboBox1_->addItem(QString::fromStdString(Gb2312ToUtf8(e.Name)));
  expNo_ = preset;
  // A preset of 3 selects index 2; 0 or a number above ExpCount selects no item, while expNo_
  // still holds the preset.
  comboBox1_->setCurrentIndex(preset >= 1 && preset <= catalogue.ExpCount() ? preset - 1 : -1);
}

}  // namespace edumac8
