// Dialog answers prepared by a test, and a record of every message the window showed.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <deque>

#include "gui/ui/user_dialogs.h"

namespace edumac8::test {

// Shared by a test and ScriptedDialogs. The test queues paths and answers before an action, and
// the dialogs take them front first and append every text, title, filter and proposal they were
// given.
struct DialogLog {
  std::deque<QString> paths;   // the next file dialog answers, "" for cancel
  std::deque<Answer> answers;  // the next questions' answers
  QStringList questions, errors, informations, titles, filters, proposals;
  QList<bool> askedWhileShown;  // per question: its window was on the screen
};

// Answers each dialog from the log without opening a window. It keeps only a reference, so the log
// must outlive it.
class ScriptedDialogs : public UserDialogs {
 public:
  explicit ScriptedDialogs(DialogLog& log) : log_(log) {}

  QString OpenFileName(QWidget*, const QString& title, const QString& filter,
                       const QString& proposed) override {
    return Next(title, filter, proposed);
  }
  QString SaveFileName(QWidget*, const QString& title, const QString& filter,
                       const QString& proposed) override {
    return Next(title, filter, proposed);
  }
  Answer Question(QWidget* parent, const QString& text) override {
    log_.questions << text;
    // Records whether the parent's window was visible when the question came. A null parent counts
    // as not visible.
    log_.askedWhileShown << (parent && parent->window()->isVisible());
    // Without a scripted answer, a question is cancelled.
    if (log_.answers.empty()) return Answer::Cancel;
    const Answer a = log_.answers.front();
    log_.answers.pop_front();
    return a;
  }
  Answer YesNo(QWidget*, const QString& text) override {
    log_.questions << text;
    // Without a scripted answer the result is No, and any scripted answer other than Yes, such as
    // Cancel, also becomes No.
    if (log_.answers.empty()) return Answer::No;
    const Answer a = log_.answers.front();
    log_.answers.pop_front();
    return a == Answer::Yes ? Answer::Yes : Answer::No;
  }
  void Error(QWidget*, const QString& text) override { log_.errors << text; }
  void Information(QWidget*, const QString& text) override { log_.informations << text; }

 private:
  // Both file dialogs end here. When no path is queued, the empty result stands for a cancelled
  // dialog.
  QString Next(const QString& title, const QString& filter, const QString& proposed) {
    log_.titles << title;
    log_.filters << filter;
    log_.proposals << proposed;
    if (log_.paths.empty()) return {};
    const QString p = log_.paths.front();
    log_.paths.pop_front();
    return p;
  }
  DialogLog& log_;
};

}  // namespace edumac8::test
