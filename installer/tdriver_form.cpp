/*
 * Builds the Keil driver installation window. OpenDriverWindow sets the texts in the menu's
 * language and fills the path from Keil detection. The browse button runs the shared TDirForm
 * through the injected dialogs. Install trims the path and writes the report of InstallKeilDrivers
 * into the memo, and Location turns the edited path into a KeilLocation.
 */
#include "tdriver_form.h"

#include <QResizeEvent>
#include <QScreen>

#include "core/install/case_paths.h"
#include "core/install/driver_registration.h"
#include "core/install/install_text.h"
#include "installer_services.h"
#include "song_font.h"
#include "tdir_form.h"

namespace edumac8 {
namespace {

constexpr QSize kDesignedSize(567, 466);

QString Tr(install::Msg message, bool chinese) {
  return QString::fromUtf8(install::Text(message, chinese));
}

}  // namespace

TDriverForm::TDriverForm(const install::InstallMenu& menu, InstallerServices& services,
                         TDirForm& dirForm, QWidget* parent)
    : QWidget(parent, Qt::Window), menu_(menu), services_(services), dirForm_(dirForm) {
  setObjectName("TDriverForm");
  // The child geometries below are laid out for kDesignedSize, and resizeEvent shifts them by the
  // difference.
  resize(kDesignedSize);
  setMinimumSize(420, 300);
  setFont(SongFont());

  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName("Memo1");
  memo_->setGeometry(16, 16, 529, 273);
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  boxKeil_ = new QGroupBox(this);
  boxKeil_->setObjectName("BoxKeil");
  boxKeil_->setGeometry(16, 312, 529, 49);
  // The caption sits on the frame's top line, clear of the controls placed below it.
  boxKeil_->setStyleSheet(
      "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 6px; }"
      "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 2px; }");
  pathKeil_ = new QLineEdit(boxKeil_);
  pathKeil_->setObjectName("PathKeil");
  pathKeil_->setGeometry(8, 16, 409, 20);
  dirBtnKeil_ = new QPushButton(boxKeil_);
  dirBtnKeil_->setObjectName("DirBtnKeil");
  dirBtnKeil_->setGeometry(432, 16, 75, 25);

  install_ = new QPushButton(this);
  install_->setObjectName("Install");
  install_->setGeometry(360, 384, 185, 25);
  install_->setDefault(true);

  connect(dirBtnKeil_, &QPushButton::clicked, this, &TDriverForm::DirBtnKeilClick);
  connect(install_, &QPushButton::clicked, this, &TDriverForm::InstallClick);
  // Every edit refreshes the tooltip that shows the Windows path.
  connect(pathKeil_, &QLineEdit::textChanged, this, &TDriverForm::ShowWindowsPath);
  connect(pathKeil_, &QLineEdit::returnPressed, this, &TDriverForm::InstallClick);
}

void TDriverForm::OpenDriverWindow() {
  const bool cn = menu_.Chinese;
  using install::Msg;
  setWindowTitle(Tr(Msg::InstallKeilDriver, cn));
  boxKeil_->setTitle("Keil " + Tr(Msg::Destination, cn));
  dirBtnKeil_->setText(Tr(Msg::Browse, cn));
  install_->setText(Tr(Msg::Install, cn));
  // Texts and detection are redone on each call, so a change of language or a newly installed Keil
  // shows when the window is opened again.
  detected_ = install::DetectKeil(services_.winePrefixes);
  pathKeil_->setText(detected_ ? QString::fromStdString(detected_->path)
                               : Tr(Msg::InstallKeilFirst, cn));
  // Only a window that is not already shown is reset to its size and centred. An open one keeps
  // the size and place the user gave it.
  if (!isVisible()) {
    resize(kDesignedSize);
    if (const QScreen* screen = this->screen())
      move(screen->availableGeometry().center() - rect().center());
  }
  show();
  raise();
  activateWindow();
  install_->setFocus();
}

void TDriverForm::DirBtnKeilClick() {
  const bool cn = menu_.Chinese;
  using install::Msg;
  dirForm_.setWindowTitle("Keil " + Tr(Msg::Destination, cn));
  dirForm_.Okbtn()->setText(Tr(Msg::Ok, cn));
  dirForm_.Cancel()->setText(Tr(Msg::Cancel, cn));
  dirForm_.Help()->setText(Tr(Msg::Help, cn));
  // When the path field holds the install-Keil-first message rather than a directory, SetDirectory
  // shows the first drive.
  dirForm_.SetDirectory(pathKeil_->text());
  dirForm_.Okbtn()->setFocus();
  if (const QScreen* screen = dirForm_.screen())
    dirForm_.move(screen->availableGeometry().center() - dirForm_.rect().center());
  // Exec goes through the services so that tests can answer the dialog without blocking.
  if (services_.dialogs->Exec(dirForm_)) pathKeil_->setText(dirForm_.Directory());
}

void TDriverForm::InstallClick() {
  QString path = pathKeil_->text();
  while (!path.isEmpty() && install::IsBlank(path.back().toLatin1())) path.chop(1);
  // Writing the trimmed text back fires textChanged, which refreshes the tooltip.
  pathKeil_->setText(path);
  memo_->clear();
  const install::DriverInstallReport report = install::InstallKeilDrivers(menu_, Location());
  for (const std::string& line : report.memo) {
    QString text = QString::fromStdString(line);
    text.replace("\r\n", "\n");
    memo_->appendPlainText(text);
  }
}

install::KeilLocation TDriverForm::Location() const {
  const std::string path = install::TrimKeilDir(pathKeil_->text().toStdString());
  // Keeps the detected location, with its Windows path, while the trimmed text still names it.
  if (detected_ && detected_->path == path) return *detected_;
  return {path, install::WindowsPathOf(path, services_.winePrefixes)};
}

void TDriverForm::ShowWindowsPath() {
  // Keil sees the directory under its drive letter; the tip tells which.
  const bool isDirectory =
      install::IsDirectory(install::TrimKeilDir(pathKeil_->text().toStdString()));
  pathKeil_->setToolTip(isDirectory ? QString::fromStdString(Location().windowsPath) : QString());
}

void TDriverForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The memo takes the room a larger window gives; the controls below keep their distances
  // to the bottom and right edges.
  const QSize grow = event->size() - kDesignedSize;
  // At 667 x 566 the growth is 100 x 100: the memo becomes 629 x 373, the group box moves to y
  // 412, and Install moves to (460, 484). At the 420 x 300 minimum the growth is negative, and the
  // memo shrinks to 382 x 107.
  memo_->setGeometry(16, 16, 529 + grow.width(), 273 + grow.height());
  boxKeil_->setGeometry(16, 312 + grow.height(), 529 + grow.width(), 49);
  pathKeil_->setGeometry(8, 16, 409 + grow.width(), 20);
  dirBtnKeil_->move(432 + grow.width(), 16);
  install_->move(360 + grow.width(), 384 + grow.height());
}

}  // namespace edumac8
