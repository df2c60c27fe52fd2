// The workbench's scripting options, for pictures of the window without a person at the
// keyboard: open a source, assemble it, step and save a picture of the window.
//   edumac8 [--size WxH] [--open FILE] [--make] [--whole-bus] [--steps N] [--trace N]
//           [--page CAPTION]... [--click NAME]... [--guide WINDOW] [--screenshot FILE.PNG]
//   edumac8 FILE                       opens FILE, as the desktop's "open with" does
// With --screenshot nothing waits for a person: a message that would open a box is printed
// on standard error and the program exits with status 1.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

class QApplication;

namespace edumac8 {

class ConsoleDialogs;
class TMANForm;

struct Script {
  QString open;
  bool make = false;
  int steps = 0;
  QString screenshot;
  QStringList pages;
  QString guide;
  QStringList clicks;
  QSize size;
  bool wholeBus = false;
  int traces = 0;

  // Nobody answers a dialog: the window's messages go to standard error.
  bool Unattended() const { return !screenshot.isEmpty(); }
};

// The options of the command line; a malformed --size ends the program with status 2.
Script ParseScript(const QApplication& app, int argc, char** argv);

// Carries the script out on the shown window, then runs the event loop (with --screenshot
// until the picture is saved); returns the program's exit status. `messages` are the console
// dialogs of an unattended run, null otherwise.
int RunScript(QApplication& app, TMANForm& form, const Script& script,
              const ConsoleDialogs* messages);

}  // namespace edumac8
