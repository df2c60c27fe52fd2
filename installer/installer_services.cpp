/*
 * Implements the desktop services with Qt: message boxes and modal exec for dialogs, and
 * asynchronous processes for opening files and installing the udev rule. Each process reports
 * through a callback once it is done.
 */
#include "installer_services.h"

#include <unistd.h>

#include <QDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>

#include "core/install/keil_location.h"
#include "core/platform/paths.h"

namespace edumac8 {
namespace {

// Runs `program` and reports its exit once it has finished, without blocking the window.
void RunAndReport(const QString& program, const QStringList& arguments,
                  std::function<void(bool, const QString&)> done) {
  // The process has no parent. It deletes itself with deleteLater after reporting, either when it
  // finishes or when it fails to start.
  auto* process = new QProcess;
  // Merged channels put stderr into the text that readAll returns, so error messages reach `done`
  // too.
  process->setProcessChannelMode(QProcess::MergedChannels);
  QObject::connect(process, &QProcess::finished, process,
                   [process, done](int code, QProcess::ExitStatus status) {
                     done(status == QProcess::NormalExit && code == 0,
                          QString::fromUtf8(process->readAll()).trimmed());
                     process->deleteLater();
                   });
  QObject::connect(process, &QProcess::errorOccurred, process,
                   [process, program, done](QProcess::ProcessError error) {
                     // Other errors, such as a crash, are followed by finished, which reports
                     // them. Only a failed start never finishes, so it is reported here.
                     if (error != QProcess::FailedToStart) return;
                     done(false, program + ": " + process->errorString());
                     process->deleteLater();
                   });
  process->start(program, arguments);
}

}  // namespace

void InstallerDialogs::Error(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, QString(), text);
}

void InstallerDialogs::Information(QWidget* parent, const QString& text) {
  QMessageBox::information(parent, QString(), text);
}

bool InstallerDialogs::Exec(QDialog& dialog) { return dialog.exec() == QDialog::Accepted; }

void ShellLauncher::Open(const QString& pathOrUrl, std::function<void(bool)> done) {
  const QFileInfo file(pathOrUrl);
  if (file.isFile() && file.isExecutable()) {
    // ok tells whether the detached start succeeded, not how the program ends.
    done(QProcess::startDetached(file.absoluteFilePath(), {}, file.absolutePath()));
    return;
  }
  RunAndReport("xdg-open", {pathOrUrl}, [done](bool ok, const QString&) { done(ok); });
}

void RuleInstaller::Install(std::function<void(bool, const QString&)> done) {
  const QString self = QString::fromStdString(ProgramPath());
  // Runs this same program again as root, located by ProgramPath, with the udev-rule --install
  // arguments.
  RunAndReport("pkexec", {self, "udev-rule", "--install"},
               [done, self](bool ok, const QString& out) {
                 // Without pkexec (or when it is refused) the command still works from a root
                 // shell.
                 done(ok, ok ? out : out + "\n\nsudo " + self + " udev-rule --install");
               });
}

InstallerServices DesktopServices() {
  InstallerServices services;
  services.winePrefixes = install::WinePrefixesFromEnvironment();
  return services;
}

}  // namespace edumac8
