/*
 * Implements the assembler source editor: a QScintilla text area with a status bar, margins for
 * breakpoints, bookmarks, error marks and the program-counter arrow, plus load, save and close
 * handling. The same class serves the docked editor, further files and floating copies; the Kind
 * chosen at construction decides who may mark the workbench source modified, how saving works and
 * whether code-line glyphs appear. Public methods take 1-based line numbers and convert them to
 * Scintilla's 0-based lines. The program-counter line is tracked through a marker handle, and
 * glyphState_ caches the assembled/stepped state so that RefreshLineGlyphs repaints the margins
 * only when that state changes. A floating copy that shares the docked editor's marks forwards
 * breakpoint toggles and its signals to that editor.
 */
#include "gui/ui/tsrc_form.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "core/platform/file_io.h"
#include "core/platform/paths.h"
#include "core/platform/save_temporaries.h"
#include "core/platform/text_codec.h"
#include "core/text/messages.h"
#include "gui/ui/asm_lexer.h"
#include "gui/ui/code_font.h"
#include "gui/ui/file_names.h"
#include "gui/ui/find_replace_dialog.h"
#include "gui/ui/user_dialogs.h"

namespace edumac8 {
namespace {

// Margin numbers as QScintilla counts them; the two symbol margins are each kHalfMargin pixels
// wide.
constexpr int kBreakMargin = 0;  // left half of the 30-pixel margin
constexpr int kMarkMargin = 1;   // right half
constexpr int kLineNumberMargin = 2;
constexpr int kHalfMargin = 15;
// Indicator number for the white program-counter text that is drawn over the blue background
// marker.
constexpr int kPcIndicator = 8;  // white program-counter text

// Scintilla reports a line's markers as a bit set, with bit n standing for marker number n; these
// masks select which markers each margin may show.
constexpr unsigned Bit(int marker) { return 1u << marker; }
constexpr unsigned kBookmarkMask = 0x3FF;
constexpr unsigned kBreakpointMask = Bit(TSRCForm::kBreakpoint) |
                                     Bit(TSRCForm::kBreakpointStepped) |
                                     Bit(TSRCForm::kBreakpointOnCode);
constexpr unsigned kProgramCounterMask = Bit(TSRCForm::kProgramCounter) | (kBookmarkMask << 11);

const QColor kProgramCounterBackground(0x1E, 0x50, 0xA0);
const QColor kBookmarkColour(0x1E, 0x6F, 0xC8);
const QColor kArrowColour(0xE0, 0x40, 0x20);
const QColor kBreakColour(0xD0, 0x20, 0x20);

// Every margin glyph starts from a transparent 14×14 pixmap.
QPixmap Canvas() {
  QPixmap pm(14, 14);
  pm.fill(Qt::transparent);
  return pm;
}

// Fills a right-pointing arrow inside r: a shaft 40% of r's height ending at the centre, then a
// head spanning 90% of the height that reaches r's right edge.
void PaintArrow(QPainter& p, QRectF r) {
  QPainterPath path;
  const qreal yc = r.center().y();
  path.moveTo(r.left(), yc - r.height() * 0.2);
  path.lineTo(r.center().x(), yc - r.height() * 0.2);
  path.lineTo(r.center().x(), yc - r.height() * 0.45);
  path.lineTo(r.right(), yc);
  path.lineTo(r.center().x(), yc + r.height() * 0.45);
  path.lineTo(r.center().x(), yc + r.height() * 0.2);
  path.lineTo(r.left(), yc + r.height() * 0.2);
  path.closeSubpath();
  p.fillPath(path, kArrowColour);
}

// The digit's pixel size is two less than the box height, so a 12-pixel box gets a 10-pixel bold
// digit.
void PaintDigit(QPainter& p, QRectF r, int digit) {
  p.setBrush(kBookmarkColour);
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(r, 2, 2);
  QFont f = p.font();
  f.setPixelSize(int(r.height()) - 2);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(r, Qt::AlignCenter, QString::number(digit));
}

QPixmap BookmarkGlyph(int digit) {
  QPixmap pm = Canvas();
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  PaintDigit(p, QRectF(1, 1, 12, 12), digit);
  return pm;
}

QPixmap ArrowGlyph() {
  QPixmap pm = Canvas();
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  PaintArrow(p, QRectF(1, 1, 12, 12));
  return pm;
}

// A smaller digit box in the upper left with the arrow over it toward the lower right, so both
// marks fit in one margin cell.
QPixmap ArrowWithBookmarkGlyph(int digit) {
  QPixmap pm = Canvas();
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  PaintDigit(p, QRectF(0, 0, 8, 9), digit);
  PaintArrow(p, QRectF(4, 4, 10, 10));
  return pm;
}

QPixmap ErrorGlyph() {
  QPixmap pm = Canvas();
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0xC0, 0x00, 0x00), 2.2));
  p.drawLine(QPointF(3, 3), QPointF(11, 11));
  p.drawLine(QPointF(11, 3), QPointF(3, 11));
  return pm;
}

// Breakpoints: a full red dot before debugging, a ring once debugging has begun (the line is
// not known to hold code), a dot with a check once it sits on code.
QPixmap BreakpointGlyph(int variant) {
  // Variant 0 is the full dot, 1 the ring, 2 the dot with a check; the ring returns early because
  // it needs no fill or check.
  QPixmap pm = Canvas();
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF dot(2, 2, 10, 10);
  if (variant == 1) {
    p.setPen(QPen(kBreakColour, 2));
    p.setBrush(Qt::white);
    // The half-pixel inset keeps the 2-pixel ring pen inside the same 10-pixel outline as the
    // filled dot.
    p.drawEllipse(dot.adjusted(0.5, 0.5, -0.5, -0.5));
    return pm;
  }
  p.setPen(Qt::NoPen);
  p.setBrush(kBreakColour);
  p.drawEllipse(dot);
  if (variant == 2) {
    p.setPen(QPen(Qt::white, 1.6));
    p.drawLine(QPointF(4.5, 7), QPointF(6.5, 9.2));
    p.drawLine(QPointF(6.5, 9.2), QPointF(9.8, 4.8));
  }
  return pm;
}

QPixmap CodeLineGlyph() {
  QPixmap pm = Canvas();
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x30, 0x90, 0x30));
  p.drawEllipse(QRectF(5, 5, 4, 4));
  return pm;
}

// Every line break of the editor (CR LF, LF or CR) becomes CR LF.
QString WithCrLf(const QString& text) {
  // CR LF is turned into LF before any lone CR is, otherwise "\r\n" would become two breaks.
  // Example: "a\rb\r\nc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
  QString normal = text;
  normal.replace("\r\n", "\n").replace('\r', '\n');
  return normal.replace("\n", "\r\n");
}

}  // namespace

TSRCForm::TSRCForm(Workbench& workbench, DialogsSource dialogs, Kind kind, QWidget* parent)
    : QWidget(parent), workbench_(workbench), dialogs_(std::move(dialogs)), kind_(kind) {
  setObjectName("TSRCForm");
  memo_ = new QsciScintilla(this);
  memo_->setObjectName("Memo1");
  status_ = new QStatusBar(this);
  // Only a floating copy is its own top-level window, so only it gets a size grip.
  status_->setSizeGripEnabled(kind == Kind::FloatingCopy);
  panel2_ = new QLabel(this);
  panel3_ = new QLabel(this);
  panel4_ = new QLabel(this);
  panel6_ = new QLabel(this);
  // Fixed sizes: a panel's new text must not re-lay-out the window on every caret move.
  const int panelHeight = fontMetrics().height() + 4;
  for (QLabel* panel : {panel2_, panel3_, panel4_}) {
    // "Overwrite" is the longest text the three panels show, so its width plus padding fits every
    // state.
    panel->setFixedSize(fontMetrics().horizontalAdvance("Overwrite") + 24, panelHeight);
    status_->addWidget(panel);
  }
  panel6_->setFixedHeight(panelHeight);
  status_->addWidget(panel6_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(memo_, 1);
  layout->addWidget(status_);

  memo_->setUtf8(true);
  memo_->setFont(CodeFont());
  memo_->setEolMode(QsciScintilla::EolWindows);
  memo_->setIndentationsUseTabs(true);
  memo_->setTabWidth(8);
  memo_->setAutoIndent(true);
  memo_->setTabIndents(true);
  memo_->setSelectionForegroundColor(Qt::blue);
  memo_->setSelectionBackgroundColor(palette().color(QPalette::Button));
  memo_->setCaretLineVisible(true);
  memo_->setCaretLineBackgroundColor(QColor(0x90, 0xB0, 0xE0));
  // Translucent, so the program-counter line keeps its colour under the caret.
  memo_->SendScintilla(QsciScintilla::SCI_SETCARETLINEBACKALPHA, 40);
  memo_->setMarginsBackgroundColor(QColor(0xEC, 0xEC, 0xE8));
  memo_->setMarginType(kBreakMargin, QsciScintilla::SymbolMargin);
  memo_->setMarginType(kMarkMargin, QsciScintilla::SymbolMargin);
  memo_->setMarginWidth(kBreakMargin, kHalfMargin);
  memo_->setMarginWidth(kMarkMargin, kHalfMargin);
  // Line numbers beside the marks: the assembler's messages cite lines.
  memo_->setMarginType(kLineNumberMargin, QsciScintilla::NumberMargin);
  memo_->setMarginLineNumbers(kLineNumberMargin, true);
  memo_->setMarginSensitivity(kBreakMargin, true);
  memo_->setMarginSensitivity(kMarkMargin, true);
  // Breakpoint and code-line glyphs go in the left margin, and bookmarks, the arrow and error
  // marks in the right. The background program-counter line marker is left out of both masks, so
  // Scintilla draws it as the line's background colour.
  memo_->setMarginMarkerMask(kBreakMargin, int(kBreakpointMask | Bit(kCodeLine)));
  memo_->setMarginMarkerMask(kMarkMargin, int(kBookmarkMask | kProgramCounterMask | Bit(kError)));
  memo_->indicatorDefine(QsciScintilla::TextColorIndicator, kPcIndicator);
  memo_->setIndicatorForegroundColor(Qt::white, kPcIndicator);
  memo_->setIndicatorDrawUnder(false, kPcIndicator);
  DefineMarkers();
  memo_->installEventFilter(this);
  memo_->setContextMenuPolicy(Qt::CustomContextMenu);

  popup_ = new QMenu(this);
  popup_->addAction("剪切(&T)", this, &TSRCForm::Cut1Click);
  popup_->addAction("复制(&C)", this, &TSRCForm::Copy1Click);
  popup_->addAction("粘帖(&P)", this, &TSRCForm::Paste1Click);
  popup_->addSeparator();
  popup_->addAction("查找(&F)...", this, &TSRCForm::Search1Click);
  popup_->addAction("替换(&R)...", this, &TSRCForm::Replace1Click);
  popup_->addAction("查找下一个(&N)", this, &TSRCForm::FindNext1Click)
      ->setShortcut(QKeySequence("Ctrl+L"));
  popup_->addSeparator();
  QAction* runTo = popup_->addAction("运行到光标处(&G)", this, &TSRCForm::RunToCursor1Click);
  // Run to cursor is enabled only while the menu opens in an editor that shares the docked
  // editor's marks, because only those lines map to assembled code.
  connect(popup_, &QMenu::aboutToShow, runTo,
          [this, runTo] { runTo->setEnabled(SharesDockedMarks()); });
  popup_->addAction("打开副本(&O)", this, [this] { Open1Click(); });
  popup_->addAction("保存(&S)", this, &TSRCForm::Save1Click)->setShortcut(QKeySequence("F2"));
  connect(memo_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popup_->popup(memo_->mapToGlobal(at)); });

  // Search keys work inside the editor; F2 and the debugger keys are the main window's.
  const auto shortcut = [this](const char* keys, void (TSRCForm::*handler)()) {
    auto* action = new QAction(this);
    action->setShortcut(QKeySequence(keys));
    // With this context the keys fire only while focus is inside this form, so a floating copy and
    // the docked editor each handle their own searches.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this, handler);
    addAction(action);
  };
  shortcut("Ctrl+F", &TSRCForm::Search1Click);
  shortcut("Ctrl+H", &TSRCForm::Replace1Click);
  shortcut("Ctrl+L", &TSRCForm::FindNext1Click);

  connect(memo_, &QsciScintilla::textChanged, this, &TSRCForm::Memo1Change);
  connect(memo_, &QsciScintilla::cursorPositionChanged, this, &TSRCForm::Memo1ShowStatus);
  connect(memo_, &QsciScintilla::modificationChanged, this, &TSRCForm::Memo1ShowStatus);
  connect(memo_, &QsciScintilla::selectionChanged, this, &TSRCForm::commandStateChanged);
  connect(memo_, &QsciScintilla::marginClicked, this,
          [this](int margin, int line, Qt::KeyboardModifiers) { MarginClicked(margin, line + 1); });
  connect(memo_, &QsciScintilla::linesChanged, this, &TSRCForm::FitLineNumbers);
  FormCreate();
}

TSRCForm::~TSRCForm() = default;

// Each bookmark digit 0–9 gets two markers: the plain digit, and the digit combined with the arrow
// for when the program counter sits on that line.
void TSRCForm::DefineMarkers() {
  for (int n = 0; n < 10; ++n) {
    memo_->markerDefine(BookmarkGlyph(n), kBookmark0 + n);
    memo_->markerDefine(ArrowWithBookmarkGlyph(n), kProgramCounterBookmark0 + n);
  }
  memo_->markerDefine(ArrowGlyph(), kProgramCounter);
  memo_->markerDefine(ErrorGlyph(), kError);
  memo_->markerDefine(BreakpointGlyph(0), kBreakpoint);
  memo_->markerDefine(BreakpointGlyph(1), kBreakpointStepped);
  memo_->markerDefine(BreakpointGlyph(2), kBreakpointOnCode);
  memo_->markerDefine(CodeLineGlyph(), kCodeLine);
  memo_->markerDefine(QsciScintilla::Background, kProgramCounterLine);
  memo_->setMarkerBackgroundColor(kProgramCounterBackground, kProgramCounterLine);
}

void TSRCForm::FormCreate() {
  // An empty path removes any lexer, so a fresh editor starts without highlighting until a .ASM
  // name is given.
  HighlightFor(QString());
  FitLineNumbers();
  Memo1ShowStatus();
}

// Wide enough for the highest line number and one digit more, so typing on never jostles
// the text sideways.
void TSRCForm::FitLineNumbers() {
  // Example: 120 lines gives "120" (three digits) plus one, so the margin is sized for "9999".
  // Five lines give two digits, which the minimum raises to three.
  const int digits = std::max(3, int(QString::number(memo_->lines()).size()) + 1);
  if (digits != lineNumberDigits_) {
    lineNumberDigits_ = digits;
    memo_->setMarginWidth(kLineNumberMargin, QString(digits, QLatin1Char('9')));
  }
}

// Old temporaries left beside the file are removed first. An unreadable file yields an Error of
// kind Read, and bytes that DecodeTextFile cannot decode yield kind Format.
TSRCForm::TextFile TSRCForm::ReadTextFile(const QString& path) {
  const std::string name = PathBytes(path);
  RemoveStaleTemporaries(name);
  const ErrorOr<std::string> bytes = ReadWholeFile(name);
  if (!bytes) return Error{ErrorKind::Read, name};
  std::optional<DecodedText> text = DecodeTextFile(*bytes);
  if (!text) return Error{ErrorKind::Format, name};
  return std::move(*text);
}

void TSRCForm::ShowFile(const QString& path, const DecodedText& file) {
  // loading_ keeps Memo1Change from treating the replaced text as a user edit.
  loading_ = true;
  memo_->markerDeleteAll();  // a new text starts without marks
  memo_->setText(QString::fromStdString(file.utf8));
  // Lines are normalised to CR LF to match the editor's EOL mode, so later edits and saves use one
  // style.
  memo_->convertEols(QsciScintilla::EolWindows);
  memo_->setModified(false);
  loading_ = false;
  fileName_ = path;
  disk_.Remember(PathBytes(path));
  // markerDeleteAll removed the arrow marker, so the old handle is dropped. Setting glyphState_ to
  // -1 makes the next RefreshLineGlyphs redraw even if the assembled/stepped state is unchanged.
  programCounterHandle_ = -1;
  glyphState_ = -1;
  Memo1ShowStatus();
}

bool TSRCForm::SaveToFile(const QString& path) {
  // If the text cannot be encoded, the method returns false before touching the disk, and the file
  // name and modified flag stay as they were.
  const std::optional<std::string> text = EncodeGb2312(WithCrLf(memo_->text()).toStdString());
  if (!text) return false;
  const std::string target = PathBytes(path);
  // The current file is copied to a .BAK beside it before the atomic write replaces the target.
  WriteBackup(target, DerivedPath(target, ".BAK"));
  if (!WriteFileAtomic(target, *text)) return false;
  fileName_ = path;
  disk_.Remember(target);
  memo_->setModified(false);
  Memo1ShowStatus();
  return true;
}

void TSRCForm::NewText(const QString& name) {
  loading_ = true;
  memo_->markerDeleteAll();
  memo_->clear();
  memo_->setModified(false);
  loading_ = false;
  fileName_ = name;
  disk_.Forget();
  programCounterHandle_ = -1;
  glyphState_ = -1;
  Memo1ShowStatus();
}

bool TSRCForm::Modified() const { return memo_->isModified(); }
bool TSRCForm::Empty() const { return memo_->length() == 0; }

void TSRCForm::HighlightFor(const QString& path) {
  // Only a path ending in .ASM gets highlighting; for any other name the lexer is deleted and the
  // plain code font is restored, because removing a lexer leaves its styling fonts.
  if (!HasExtension(PathBytes(path), ".ASM")) {
    memo_->setLexer(nullptr);
    delete lexer_;
    lexer_ = nullptr;
    memo_->setFont(CodeFont());
    return;
  }
  if (!lexer_) lexer_ = new AsmLexer(this);
  lexer_->SetKeywords(workbench_.isa.EditorKeywordList);
  memo_->setLexer(lexer_);
  // setLexer resets the margins' look; the program-counter text stays white on top.
  memo_->setMarginsBackgroundColor(QColor(0xEC, 0xEC, 0xE8));
  memo_->recolor();
}

void TSRCForm::GotoLine(int line, int column) {
  if (line < 1 || line > memo_->lines()) return;
  // column is 1-based too; values below 1 put the caret at the line start. Out-of-range lines are
  // ignored.
  memo_->setCursorPosition(line - 1, std::max(0, column - 1));
  memo_->ensureLineVisible(line - 1);
}

bool TSRCForm::LineHasMarker(int line, int marker) const {
  // Lines below 1 report no marker instead of querying line -1.
  return line >= 1 && (unsigned(memo_->markersAtLine(line - 1)) & Bit(marker));
}

int TSRCForm::BookmarkAt(int line) const {
  if (line < 1) return -1;
  const unsigned mask = unsigned(memo_->markersAtLine(line - 1));
  // The lowest digit wins if a line somehow holds more than one bookmark; -1 means none.
  for (int n = 0; n < 10; ++n)
    if (mask & Bit(kBookmark0 + n)) return n;
  return -1;
}

int TSRCForm::ProgramCounterLine() const {
  // 0 means no arrow: either none was placed, or Scintilla reports -1 because the marked line was
  // deleted.
  if (programCounterHandle_ < 0) return 0;
  const int line = memo_->markerLine(programCounterHandle_);
  return line < 0 ? 0 : line + 1;
}

void TSRCForm::ClearProgramCounterMark() {
  // Only the marked line is touched, so a step repaints two lines, not the whole text.
  const int line = ProgramCounterLine();
  programCounterHandle_ = -1;
  if (line == 0) return;
  // Line n-1 is read before the handle is cleared, and only its arrow markers and the indicator
  // from its start to the next line's start are removed.
  memo_->markerDelete(line - 1, kProgramCounterLine);
  memo_->markerDelete(line - 1, kProgramCounter);
  for (int n = 0; n < 10; ++n) memo_->markerDelete(line - 1, kProgramCounterBookmark0 + n);
  memo_->clearIndicatorRange(line - 1, 0, line, 0, kPcIndicator);
}

void TSRCForm::SetProgramCounterMark(int line) {
  // A request for the line already marked returns early, so repeated steps on one line cause no
  // repaint.
  if (line < 1 || line > memo_->lines() || line == ProgramCounterLine()) return;
  ClearProgramCounterMark();
  // The background marker's handle follows its line through edits, which lets ProgramCounterLine
  // find the arrow later.
  programCounterHandle_ = memo_->markerAdd(line - 1, kProgramCounterLine);
  memo_->fillIndicatorRange(line - 1, 0, line, 0, kPcIndicator);
  ShowProgramCounterGlyph();
}

// The arrow alone, or combined with the bookmark that shares its line.
void TSRCForm::ShowProgramCounterGlyph() {
  const int line = ProgramCounterLine();
  if (line == 0) return;
  memo_->markerDelete(line - 1, kProgramCounter);
  for (int n = 0; n < 10; ++n) memo_->markerDelete(line - 1, kProgramCounterBookmark0 + n);
  const int bookmark = BookmarkAt(line);
  // Example: the arrow on a line carrying bookmark 3 is shown as kProgramCounterBookmark0 + 3, the
  // combined glyph.
  memo_->markerAdd(line - 1, bookmark < 0 ? kProgramCounter : kProgramCounterBookmark0 + bookmark);
}

void TSRCForm::AddErrorMark(int line) {
  if (line >= 1 && line <= memo_->lines()) memo_->markerAdd(line - 1, kError);
}

void TSRCForm::ClearErrorMarks() { memo_->markerDeleteAll(kError); }

bool TSRCForm::HasErrorMark(int line) const { return LineHasMarker(line, kError); }

bool TSRCForm::HasBreakpoint(int line) const {
  return line >= 1 && (unsigned(memo_->markersAtLine(line - 1)) & kBreakpointMask);
}

void TSRCForm::ToggleBreakpoint(int line) {
  // A copy that shares the docked editor's marks toggles the breakpoint there, so the debugger
  // sees a single set of breakpoints.
  if (kind_ == Kind::FloatingCopy && docked_) {
    docked_->ToggleBreakpoint(line);
    emit OnFixBreak(line, HasBreakpoint(line) ? 0 : -1);
    return;
  }
  if (line < 1 || line > memo_->lines()) return;
  const bool had = HasBreakpoint(line);
  // Whatever variant is present is removed first. A new breakpoint always starts as plain
  // kBreakpoint, and RefreshLineGlyphs then swaps in the right variant after glyphState_ is reset.
  for (int m : {kBreakpoint, kBreakpointStepped, kBreakpointOnCode})
    memo_->markerDelete(line - 1, m);
  if (!had) memo_->markerAdd(line - 1, kBreakpoint);
  glyphState_ = -1;
  RefreshLineGlyphs();
  PublishBreakpoints();
  // The second argument is -1 when a breakpoint was removed and 0 when one was added.
  emit OnFixBreak(line, had ? -1 : 0);
}

void TSRCForm::ToggleBookmark(int line) {
  if (line < 1 || line > memo_->lines()) return;
  const int present = BookmarkAt(line);
  int mark = -1;
  int mode = 0;
  if (present >= 0) {
    memo_->markerDelete(line - 1, kBookmark0 + present);
    mark = present;
    mode = -1;
  } else {
    for (int n = 0; n < 10 && mark < 0; ++n)
      if (memo_->markerFindNext(0, int(Bit(kBookmark0 + n))) < 0) mark = n;
    if (mark < 0) {
      memo_->markerDeleteAll(kBookmark0);
      memo_->markerAdd(line - 1, kBookmark0);
      mark = 10;
    } else {
      memo_->markerAdd(line - 1, kBookmark0 + mark);
    }
  }
  ShowProgramCounterGlyph();
  // mode is -1 for a removed bookmark and 0 for an added one; mark carries the digit.
  emit OnFixBook(line, mark, mode);
}

void TSRCForm::RefreshLineGlyphs() {
  const bool assembled = workbench_.source.AssembledOK();
  const bool stepped = workbench_.source.Stepped();
  // Example: assembled but not yet stepped gives state 2, and both give 3. The state is compared
  // with the cached glyphState_ to skip the full-text pass.
  const int state = (assembled ? 2 : 0) | (stepped ? 1 : 0);
  if (state == glyphState_) return;
  glyphState_ = state;
  // Code-line dots and the checked breakpoint need the assembler's line-to-address map, which only
  // the docked editor's text matches.
  const bool showCode = assembled && stepped && kind_ == Kind::Docked;
  memo_->markerDeleteAll(kCodeLine);
  for (int line = 1; line <= memo_->lines(); ++line) {
    const bool code = showCode && workbench_.source.LineToAddress(line).has_value();
    if (HasBreakpoint(line)) {
      for (int m : {kBreakpoint, kBreakpointStepped, kBreakpointOnCode})
        memo_->markerDelete(line - 1, m);
      // Checked dot on a line with code, ring once stepping has begun, full dot before.
      memo_->markerAdd(line - 1, code      ? kBreakpointOnCode
                                 : stepped ? kBreakpointStepped
                                           : kBreakpoint);
    } else if (code) {
      memo_->markerAdd(line - 1, kCodeLine);
    }
  }
}

void TSRCForm::MarginClicked(int margin, int line) {
  if (margin == kBreakMargin)
    ToggleBreakpoint(line);
  else if (margin == kMarkMargin)
    ToggleBookmark(line);
}

QString TSRCForm::PositionText() const { return panel2_->text(); }
QString TSRCForm::ModifiedText() const { return panel3_->text(); }
QString TSRCForm::InsertModeText() const { return panel4_->text(); }

void TSRCForm::Memo1ShowStatus() {
  int line = 0, index = 0;
  memo_->getCursorPosition(&line, &index);
  // A label is set only when its text differs, which avoids repainting the status bar on every
  // caret move.
  const auto show = [](QLabel* panel, const QString& text) {
    if (panel->text() != text) panel->setText(text);
  };
  // Scintilla's caret position is 0-based; the panel shows it 1-based, so a caret at the very
  // start reads "1:1".
  show(panel2_, QString("%1:%2").arg(line + 1).arg(index + 1));
  show(panel3_, memo_->isModified() ? "Modified" : "");
  const bool overwrite = memo_->overwriteMode();
  // A new caret style redraws the whole editor, so it is set only when the mode changes.
  if (panel4_->text() != (overwrite ? "Overwrite" : "Insert"))
    memo_->SendScintilla(QsciScintilla::SCI_SETCARETSTYLE, overwrite
                                                               ? QsciScintilla::CARETSTYLE_BLOCK
                                                               : QsciScintilla::CARETSTYLE_LINE);
  show(panel4_, overwrite ? "Overwrite" : "Insert");
  emit commandStateChanged();
}

void TSRCForm::Memo1Change() {
  // Any edit outside loading marks the disk copy touched, whatever the editor's kind.
  if (!loading_) disk_.Touched();
  // Only the docked editor holds the source that Make assembles; an edit in a copy or in
  // another file must not make the debugger reset the machine to assemble it again.
  if (loading_ || kind_ != Kind::Docked) return;
  workbench_.source.MarkModified();
}

bool TSRCForm::eventFilter(QObject* watched, QEvent* event) {
  // The Insert key toggles overwrite inside the editor; the status follows once it has.
  if (watched == memo_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Insert)
    QTimer::singleShot(0, this, &TSRCForm::Memo1ShowStatus);
  // The key is not consumed; the single-shot timer runs after QScintilla has toggled overwrite, so
  // Memo1ShowStatus reads the new mode.
  return QWidget::eventFilter(watched, event);
}

void TSRCForm::CopyTextFrom(const TSRCForm& other) { memo_->setText(other.memo_->text()); }

FindReplaceDialog& TSRCForm::FindDialog() {
  // The dialog is created on first use and then kept, so it remembers the last search.
  if (!find_) find_ = new FindReplaceDialog(*memo_, this);
  return *find_;
}

void TSRCForm::Cut1Click() { memo_->cut(); }
void TSRCForm::Copy1Click() { memo_->copy(); }
void TSRCForm::Paste1Click() { memo_->paste(); }
void TSRCForm::Search1Click() { FindDialog().Open(false); }
void TSRCForm::Replace1Click() { FindDialog().Open(true); }
void TSRCForm::FindNext1Click() { FindDialog().FindNext(); }

TSRCForm* TSRCForm::Open1Click() {
  // A copy belongs to the main window, beside the editor it was made from.
  QWidget* owner = kind_ == Kind::FloatingCopy ? parentWidget() : window();
  auto* copy = new TSRCForm(workbench_, dialogs_, Kind::FloatingCopy, owner);
  copy->setWindowFlag(Qt::Window);
  // A copy deletes itself when closed; nothing else holds on to it.
  copy->setAttribute(Qt::WA_DeleteOnClose);
  copy->SetWindowShortcuts(shortcuts_);
  copy->addActions(shortcuts_);
  // The second save slot is empty: a copy has no file of its own to save to.
  copy->SetSaveCommands({save_.source, {}});  // a copy saves its text where the user says
  copy->CopyTextFrom(*this);
  // What the copy asks for reaches the main window through the editor it reports to.
  TSRCForm* reportsTo = this;
  if (SharesDockedMarks()) {
    // A copy made from another copy reports to the docked editor that the source copy reports to,
    // so chains of copies still reach the main window.
    reportsTo = kind_ == Kind::Docked ? this : docked_.data();
    copy->ShareDockedMarks(*reportsTo);
  }
  connect(copy, &TSRCForm::commandStateChanged, reportsTo, &TSRCForm::commandStateChanged);
  connect(copy, &TSRCForm::runToLineRequested, reportsTo, &TSRCForm::runToLineRequested);
  copy->HighlightFor(fileName_);
  // copyCounter_ increases with each copy, so every copy of this editor gets a distinct title
  // suffix.
  copy->setWindowTitle(windowTitle() + ':' + QString::number(copyCounter_++));
  copy->resize(640, 480);
  copy->show();
  return copy;
}

void TSRCForm::Save1Click() {
  if (save_.source) save_.source();
}

// A copy has no file of its own: saving it asks where, so its text is never lost.
bool TSRCForm::SaveCopyAs() {
  const QString path = dialogs_().SaveFileName(
      this, QString::fromStdString(MessageText(msg::kSaveFile)) + ' ' + windowTitle(), ".ASM|*.ASM",
      fileName_);
  // An empty path means the dialog was cancelled, and nothing is written.
  if (path.isEmpty()) return false;
  if (SaveToFile(path)) return true;
  dialogs_().Error(this, ErrorMessage({ErrorKind::Write, PathBytes(path)}));
  return false;
}

bool TSRCForm::QuerySave() {
  if (!Modified()) return true;
  QString question = QString::fromStdString(MessageText(msg::kSaveModifiedQuestion));
  question.replace("%s", windowTitle());
  // Cancel stops the close, No closes without saving, and Yes falls through to a save that depends
  // on the editor's kind.
  switch (dialogs_().Question(this, question)) {
    case Answer::Cancel:
      return false;
    case Answer::No:
      return true;
    case Answer::Yes:
      break;
  }
  switch (kind_) {
    case Kind::Docked:
      // Without a save callback the method returns false, and the window stays open.
      return save_.source && save_.source();
    case Kind::Further:
      return save_.ownFile && save_.ownFile();
    case Kind::FloatingCopy:
      return SaveCopyAs();
  }
  return true;
}

bool TSRCForm::FormCloseQuery() {
  if (!QuerySave()) return false;
  // Closing the docked editor clears the workbench source path, so no stale file name stays behind
  // it.
  if (kind_ == Kind::Docked) workbench_.source.SetPath("");
  return true;
}

void TSRCForm::closeEvent(QCloseEvent* event) {
  // The close goes ahead only if the user did not cancel and any save they chose succeeded.
  if (FormCloseQuery())
    event->accept();
  else
    event->ignore();
}

}  // namespace edumac8
