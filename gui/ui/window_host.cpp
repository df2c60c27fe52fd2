#include "gui/ui/window_host.h"

#include <QMetaObject>

#include "core/text/messages.h"
#include "gui/diagram/structure_diagram.h"
#include "gui/la/tla_form.h"
#include "gui/ui/file_names.h"
#include "gui/ui/tcpu_form.h"
#include "gui/ui/tman_form.h"
#include "gui/views/memory_window.h"
#include "gui/views/micro_program_window.h"

namespace edumac8 {

void WindowHost::StepAhead() {
  if (TMANForm* form = form_.load(); form && form->Flow()) form->Flow()->DecodeTransfer();
}

// The order every stepping command refreshes in: the micro-program and trace windows (which
// also bring the newest record back into the live state), the analyser's capture, the diagram.
void WindowHost::StepShown(bool animate) {
  TMANForm* form = form_.load();
  if (!form) return;
  if (form->uMF()) form->uMF()->RefreshMicroViews(animate);
  if (form->LAForm()) form->LAForm()->BuildLAChannels();
  if (form->Flow()) form->Flow()->RefreshDiagram();
}

void WindowHost::MemoryChanged() {
  if (TMANForm* form = form_.load(); form && form->DataF()) form->DataF()->RepaintMemory();
}

void WindowHost::MachineReset() {
  TMANForm* form = form_.load();
  if (!form) return;
  if (form->CPUForm()) form->CPUForm()->ResetAddressCache();
  if (form->Flow()) form->Flow()->DecodeTransfer();
  if (form->uMF()) form->uMF()->RefreshMicroViews(true);
  if (form->DataF()) form->DataF()->RepaintMemory();  // an assembly changes EM without a step
  if (form->LAForm()) {
    form->LAForm()->ResetLAView();
    form->LAForm()->BuildLAChannels();
  }
  if (form->Flow()) form->Flow()->RefreshDiagram();
}

void WindowHost::InterruptRaised() {
  if (TMANForm* form = form_.load(); form && form->Flow()) form->Flow()->RefreshDiagram();
}

void WindowHost::CommandsChanged() {
  if (TMANForm* form = form_.load()) form->UpdateButtons();
}

void WindowHost::ShowAddress(std::uint32_t address) {
  TMANForm* form = form_.load();
  if (form && form->CPUForm() && form->CPUForm()->IsOpen())
    form->CPUForm()->ShowAddress(static_cast<std::uint8_t>(address), true);
}

void WindowHost::ShowSourceLine(const std::string& path, int line, SourceMark mark) {
  if (TMANForm* form = form_.load()) form->OpenSource(PathText(path), line, mark, 1);
}

Answer WindowHost::AskReassemble() {
  TMANForm* form = form_.load();
  if (!form) return Answer::Cancel;
  return form->Dialogs().Question(form,
                                  QString::fromStdString(MessageText(msg::kReassembleQuestion)));
}

void WindowHost::Make() {
  if (TMANForm* form = form_.load()) form->Make1Click();
}

// The worker's reports are invoked by name: the hand-over between the threads stays within
// Qt's event queue.
void WindowHost::RunEnded() {
  // On the worker's thread: the epilogue runs on the user-interface thread, after the worker
  // has let go of the machine.
  if (TMANForm* form = form_.load())
    QMetaObject::invokeMethod(form, "RunFinished", Qt::QueuedConnection);
}

bool WindowHost::RunStepDone() {
  // On the worker's thread, which waits until the step has been shown.
  TMANForm* form = form_.load();
  if (!form) return false;
  QMetaObject::invokeMethod(form, "ShowRunStep", Qt::QueuedConnection);
  return true;
}

}  // namespace edumac8
