// TSRCForm, a source editor window: the assembly source in a programmer's editor with the
// margin marks that tie it to the running program (breakpoints in the left half; bookmarks,
// the program-counter arrow and error marks in the right half), the status line and the close
// query. Files are GB2312 with CR LF on disk.
//
// Marks are editor markers, so they move with the text when lines are inserted or removed;
// lines in this interface are 1-based as the assembler counts them.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "core/platform/error.h"
#include "core/platform/text_codec.h"
#include "core/workbench/workbench.h"
#include "gui/ui/disk_watch.h"
#include "gui/ui/user_dialogs.h"

class QLabel;
class QMenu;
class QStatusBar;
class QsciScintilla;

namespace edumac8 {

class AsmLexer;
class FindReplaceDialog;

class TSRCForm : public QWidget {
  Q_OBJECT

 public:
  enum class Kind { Docked, Further, FloatingCopy };

  // Markers; the numbers are the editor's marker numbers.
  enum Marker {
    kBookmark0 = 0,  // 0-9
    kProgramCounter = 10,
    kProgramCounterBookmark0 = 11,  // 11-20: the arrow combined with bookmark n
    kError = 21,
    kBreakpoint = 22,         // before any debugging since the last assembly
    kBreakpointStepped = 23,  // once a step, trace, run or reset was done
    kBreakpointOnCode = 24,   // on a line that holds code
    kCodeLine = 25,
    kProgramCounterLine = 26,  // the line's background
  };

  TSRCForm(Workbench& workbench, DialogsSource dialogs, Kind kind, QWidget* parent = nullptr);
  ~TSRCForm() override;

  // How the main window saves, each false when it failed or was cancelled: `source` is its
  // Save (F2) of the docked source, which the popup's Save and the docked editor's close query
  // run and which also keeps the source's path; `ownFile` writes a further window's text over
  // its own file, after settling a change another program made to it (its close query).
  struct SaveCommands {
    std::function<bool()> source;
    std::function<bool()> ownFile;
  };
  void SetSaveCommands(SaveCommands save) { save_ = std::move(save); }
  // The main window's keys, which the editor's floating copies take along.
  void SetWindowShortcuts(const QList<QAction*>& shortcuts) { shortcuts_ = shortcuts; }

  QsciScintilla* Memo1() const { return memo_; }
  Kind WindowKind() const { return kind_; }

  // A file read for an editor: its text, or the error to report (a read error when it cannot
  // be read, a format error when it is neither GB2312 nor UTF-8 text).
  // What a save of the file killed in the middle left beside it goes first.
  using TextFile = ErrorOr<DecodedText>;
  static TextFile ReadTextFile(const QString& path);
  // Shows a text read from `path` as that file's unmodified text.
  void ShowFile(const QString& path, const DecodedText& file);
  // Writes the text as GB2312 with CR LF, after the .BAK of an existing file. Returns false,
  // and writes nothing, when a character has no GB2312 form or writing fails.
  bool SaveToFile(const QString& path);
  void NewText(const QString& name);
  QString FileName() const { return fileName_; }
  void SetFileName(const QString& name) { fileName_ = name; }
  bool Modified() const;
  bool Empty() const;
  // .ASM files are coloured with the current instruction set's keywords, others not at all.
  void HighlightFor(const QString& path);
  bool Highlighted() const { return lexer_ != nullptr; }
  AsmLexer* Lexer() const { return lexer_; }

  // Caret to (line, column), 1-based; nothing when the line is outside the text.
  void GotoLine(int line, int column);

  // Marks.
  void SetProgramCounterMark(int line);
  void ClearProgramCounterMark();
  int ProgramCounterLine() const;  // 0 when none
  void AddErrorMark(int line);
  void ClearErrorMarks();
  bool HasErrorMark(int line) const;
  // In a floating copy the docked editor's mark on that line is toggled.
  void ToggleBreakpoint(int line);
  bool HasBreakpoint(int line) const;
  std::vector<int> BreakpointLines() const;
  // The docked editor: its marks become execution control's breakpoints (through the line map
  // of the last assembly) and the floating copies' marks. After every toggle and assembly.
  void PublishBreakpoints();
  // A floating copy of the docked editor shows its marks and changes them.
  void ShareDockedMarks(TSRCForm& docked);
  bool SharesDockedMarks() const { return kind_ == Kind::Docked || docked_; }
  void ShowBreakpointLines(const std::vector<int>& lines);
  void ToggleBookmark(int line);
  int BookmarkAt(int line) const;  // -1 when none
  // The breakpoint glyphs and the code-line indicator follow AssembledOK and Stepped; the
  // indicator needs the assembler's line map.
  void RefreshLineGlyphs();
  // The marker shown on a line among `markers`, for tests and the glyph refresh.
  bool LineHasMarker(int line, int marker) const;

  // Status panels 2, 3, 4 and 6 as shown.
  QString PositionText() const;
  QString ModifiedText() const;
  QString InsertModeText() const;

  void CopyTextFrom(const TSRCForm& other);
  FindReplaceDialog& FindDialog();

  // Popup menu handlers.
  void Cut1Click();
  void Copy1Click();
  void Paste1Click();
  void Search1Click();
  void Replace1Click();
  void FindNext1Click();
  void RunToCursor1Click();
  TSRCForm* Open1Click();
  void Save1Click();
  QMenu* PopupMenu() const { return popup_; }

  // The file on disk, which another program may change meanwhile (tsrc_form_disk.cpp).
  enum class DiskChoice { Unchanged, Overwrite, Reloaded, Cancelled };
  // Before the text is written over its file or the file is assembled: when another program
  // changed the file since this window read or wrote it, asks whether to reload it (Yes),
  // overwrite it with the text (No) or do neither (Cancel). A failed reload is Cancelled.
  DiskChoice SettleDiskChange();
  // The workbench came back to the front: offers once to reload a file another program
  // changed (DiskWatch says when it asks).
  void OfferReload();
  // Reads the file again as an unmodified text; false, after an error box, when it cannot.
  bool Reload();

  // Whether the text may be dropped: asks with message 798 when it is modified. Yes saves
  // (false when the save fails or is cancelled), No drops the text, Cancel keeps it.
  bool QuerySave();
  // Whether the window may close: QuerySave, and the docked editor's SourcePath is emptied.
  bool FormCloseQuery();

 signals:
  // The selection or the caret moved: the main window's commands may change their state.
  void commandStateChanged();
  // Run to the code of this line (1-based) of the main source.
  void runToLineRequested(int line);
  // The docked editor's breakpoints changed: the disassembly shows them.
  void breakpointsChanged();
  // After a margin click: mode 0 when a mark was set, -1 when removed; mark 10 when bookmark
  // 0 moved because all ten were in use. Nothing is connected by the workbench.
  void OnFixBreak(int line, int mode);
  void OnFixBook(int line, int mark, int mode);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void FitLineNumbers();
  void Memo1Change();
  void Memo1ShowStatus();
  void MarginClicked(int margin, int line);
  void DefineMarkers();
  void ShowProgramCounterGlyph();
  bool SaveCopyAs();

  Workbench& workbench_;
  DialogsSource dialogs_;
  Kind kind_;
  SaveCommands save_;
  QList<QAction*> shortcuts_;
  // A floating copy: the docked editor whose marks it shares. The docked editor: those copies.
  QPointer<TSRCForm> docked_;
  QList<QPointer<TSRCForm>> copies_;
  QsciScintilla* memo_ = nullptr;
  AsmLexer* lexer_ = nullptr;
  QStatusBar* status_ = nullptr;
  QLabel* panel2_ = nullptr;
  QLabel* panel3_ = nullptr;
  QLabel* panel4_ = nullptr;
  QLabel* panel6_ = nullptr;
  QMenu* popup_ = nullptr;
  FindReplaceDialog* find_ = nullptr;
  QString fileName_;
  DiskWatch disk_;
  int copyCounter_ = 1;
  int programCounterHandle_ = -1;
  bool loading_ = false;
  // What RefreshLineGlyphs last showed, so a step does not redo the whole margin.
  int glyphState_ = -1;
  int lineNumberDigits_ = 0;
};

}  // namespace edumac8
