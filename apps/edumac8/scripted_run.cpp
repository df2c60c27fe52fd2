/*
 * Turns the workbench's command line into a Script and then replays that script on the main
 * window, which is already shown. RunScript works in a fixed order: open the file, assemble, set
 * the whole-bus button, run instruction steps and then micro-steps, pick tab pages, click buttons,
 * and choose which widget to picture. In an unattended run, assembling and stepping stop once the
 * console dialogs have recorded a failure, and the run then ends with status 1. Otherwise the
 * event loop runs; with --screenshot, a timer saves the picture and ends the loop.
 */
#include "scripted_run.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "gui/diagram/structure_diagram.h"
#include "gui/guide/experiment_guide_windows.h"
#include "gui/ui/console_dialogs.h"
#include "gui/ui/file_names.h"
#include "gui/ui/tman_form.h"

namespace edumac8 {
namespace {

// "1920x1080"; an invalid size when the text is not of that form.
QSize ParseSize(const QString& text) {
  // Both numbers are required and nothing may surround them. "1920x1080" gives 1920 by 1080, while
  // "1920 x 1080" or "1920x" give an invalid size.
  const QRegularExpressionMatch m = QRegularExpression("^(\\d+)[xX](\\d+)$").match(text);
  return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
}

}  // namespace

Script ParseScript(const QApplication& app, int argc, char** argv) {
  QCommandLineParser parser;
  parser.setApplicationDescription("EDUMAC8 workbench");
  parser.addHelpOption();
  const QCommandLineOption open("open", "Open an assembly source.", "FILE");
  const QCommandLineOption make("make", "Assemble the open source.");
  const QCommandLineOption steps("steps", "Execute N instructions (F8).", "N");
  const QCommandLineOption screenshot("screenshot", "Save a picture of the window and quit.",
                                      "FILE.PNG");
  const QCommandLineOption page("page", "Bring the page with this caption to the front.",
                                "CAPTION");
  const QCommandLineOption guide(
      "guide", "Show a window of the experiment guide: select, text or a picture's name.",
      "WINDOW");
  const QCommandLineOption click("click", "Click the button with this object name.", "NAME");
  const QCommandLineOption size("size", "Give the window this size, whatever the screen.", "WxH");
  const QCommandLineOption wholeBus("whole-bus", "Show the whole data bus (sbDrawBus down).");
  const QCommandLineOption trace("trace", "Execute N micro-steps (F7) after the instructions.",
                                 "N");
  parser.addOptions({open, make, steps, screenshot, page, guide, click, size, wholeBus, trace});
  // The desktop hands over a file the user opened with the workbench.
  parser.addPositionalArgument("file", "An assembly source to open.", "[FILE]");
  // process() handles --help itself and ends the program on an unknown option or a missing value,
  // so every value read below belongs to a well-formed option.
  parser.process(app);
  const QStringList files = parser.positionalArguments();
  Script script;
  // File names keep the bytes they were given, also when those are not UTF-8.
  const QString file = parser.isSet(open) || files.isEmpty() ? parser.value(open) : files.first();
  script.open = ArgumentPath(file, argc, argv);
  script.make = parser.isSet(make);
  // toInt gives 0 for text that is not a number. A bad --steps or --trace therefore runs no steps,
  // and a negative count does the same because the loops need i < count.
  script.steps = parser.value(steps).toInt();
  script.screenshot = ArgumentPath(parser.value(screenshot), argc, argv);
  script.pages = parser.values(page);
  script.guide = parser.value(guide);
  script.clicks = parser.values(click);
  if (parser.isSet(size)) {
    script.size = ParseSize(parser.value(size));
    // isEmpty is true for an invalid size and for a zero width or height, so "0x600" is refused
    // too. A number too large for int converts to 0 and is refused the same way.
    if (script.size.isEmpty()) {
      std::fprintf(stderr, "--size wants WIDTHxHEIGHT, for example 1920x1080\n");
      std::exit(2);
    }
  }
  script.wholeBus = parser.isSet(wholeBus);
  script.traces = parser.value(trace).toInt();
  return script;
}

int RunScript(QApplication& app, TMANForm& form, const Script& script,
              const ConsoleDialogs* messages) {
  // With no console dialogs (a person at the keyboard), nothing counts as failed, so the steps are
  // never cut short.
  const auto failed = [messages] { return messages && messages->Failed(); };
  if (!script.open.isEmpty()) form.OpenFile(script.open);
  if (script.make && !failed()) form.Make1Click();
  if (script.wholeBus) form.Commands().wholeBus.button->setChecked(true);
  // failed() is checked before every step. The first step that records a failure stops the
  // remaining steps and all micro-steps.
  for (int i = 0; i < script.steps && !failed(); ++i) form.StepBtnClick();
  for (int i = 0; i < script.traces && !failed(); ++i) form.TraceBtnClick();
  if (failed()) return 1;
  // Each caption is looked for in all three tab areas, and every tab that matches is brought to
  // the front. One caption can therefore select tabs in more than one area.
  for (const QString& caption : script.pages)
    for (QTabWidget* area : {form.pgLeft(), form.pgHost(), form.pgBottom()})
      for (int i = 0; i < area->count(); ++i)
        if (area->tabText(i) == caption) area->setCurrentIndex(i);
  for (const QString& name : script.clicks)
    if (auto* button = form.findChild<QAbstractButton*>(name)) button->click();
  QWidget* pictured = &form;
  // The guide window is pictured instead of the form only when the guide windows are of this
  // concrete type and --guide names a window. ShowWithoutWaiting returns the widget to grab.
  auto* guide = dynamic_cast<ExperimentGuideWindows*>(&form.GuideWindows());
  if (guide && !script.guide.isEmpty()) pictured = guide->ShowWithoutWaiting(script.guide);
  if (!script.screenshot.isEmpty()) {
    // Let the window lay itself out and paint, and the diagram's animation come to rest
    // (or give up waiting after 10 s), before taking the picture.
    QElapsedTimer sinceLastCommand;
    sinceLastCommand.start();
    QTimer poll;
    poll.setInterval(50);
    // The timer fires every 50 ms, counting from when the commands finished. The picture is taken
    // no earlier than 300 ms, and while the diagram animates it waits up to 10000 ms. If the
    // animation ends at 1.2 s, the picture is taken at the next tick, about 1.25 s.
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
      const qint64 waited = sinceLastCommand.elapsed();
      if (waited < 300 || (form.Flow()->Animating() && waited < 10000)) return;
      poll.stop();
      const bool saved = pictured->grab().save(script.screenshot);
      std::fprintf(saved ? stdout : stderr, "%s %s\n",
                   saved ? "Screenshot saved to" : "Could not write",
                   qPrintable(script.screenshot));
      // Makes the app.exec() below return 0 when the picture was written and 1 otherwise.
      app.exit(saved ? 0 : 1);
    });
    poll.start();
    return app.exec();
  }
  return app.exec();
}

}  // namespace edumac8
