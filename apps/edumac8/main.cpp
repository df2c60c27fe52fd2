// The workbench: the main window with every view, in simulation until a box is connected.
// Its command line (a file to open, and the options that script pictures of the window) is
// read and carried out by scripted_run.
#include <QApplication>
#include <memory>

#include "core/link/box_link.h"
#include "core/link/firmware_image.h"
#include "core/platform/file_io.h"
#include "core/platform/paths.h"
#include "gui/ui/application.h"
#include "gui/ui/console_dialogs.h"
#include "gui/ui/tman_form.h"
#include "scripted_run.h"

int main(int argc, char* argv[]) {
  edumac8::IgnoreFileSizeSignal();
  QApplication app(argc, argv);
  edumac8::InitialiseApplication(app);
  const edumac8::Script script = edumac8::ParseScript(app, argc, argv);
  edumac8::LinkOptions link;
  link.firmwareDir = edumac8::HomeDirOf(edumac8::ProgramPath()) + edumac8::kFirmwareDirName;
  link.backgroundAttempts = true;  // a firmware update must not freeze the window
  auto console = script.Unattended() ? std::make_unique<edumac8::ConsoleDialogs>() : nullptr;
  const edumac8::ConsoleDialogs* messages = console.get();
  edumac8::TMANForm form(std::move(console), std::make_unique<edumac8::BoxLink>(link));
  if (script.size.isValid()) form.resize(script.size);
  form.show();
  return edumac8::RunScript(app, form, script, messages);
}
