#include "gui/ui/tman_form.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/guide/experiment_reader.h"
#include "core/link/box_link.h"
#include "core/link/link_status.h"
#include "core/text/messages.h"
#include "gui/diagram/graphic_help_window.h"
#include "gui/diagram/structure_diagram.h"
#include "gui/fpga/tstruc_fpgaf.h"
#include "gui/guide/experiment_guide_windows.h"
#include "gui/isa/instruction_set_window.h"
#include "gui/la/tla_form.h"
#include "gui/ui/file_names.h"
#include "gui/ui/status_line.h"
#include "gui/ui/tcpu_form.h"
#include "gui/ui/toolbar_icons.h"
#include "gui/ui/tsrc_form.h"
#include "gui/views/memory_window.h"
#include "gui/views/micro_program_window.h"
#include "gui/views/trace_window.h"

namespace edumac8 {
namespace {

QString Msg(int number) { return QString::fromStdString(MessageText(number)); }

// Hints appear at once and stay long enough to be read.
constexpr int kHintDuration = 18888;

// The size the areas' widths and heights are designed for; a smaller window shrinks only the
// middle, a larger one gives the extra to every area in proportion.
constexpr QSize kDesignSize(1280, 800);

// A menu caption with its underlined letter, "(&L)" before a closing "...", unless the text
// has one already.
QString WithMnemonic(QString text, char letter) {
  if (letter == 0 || text.contains('&')) return text;
  const QString mark = QStringLiteral("(&") + QLatin1Char(letter) + ')';
  if (text.endsWith("...")) return text.insert(text.size() - 3, mark);
  return text + mark;
}

}  // namespace

TMANForm::TMANForm(std::unique_ptr<UserDialogs> dialogs, std::unique_ptr<BoxOperations> box,
                   QWidget* parent)
    : QMainWindow(parent),
      workbench_(host_, std::move(box)),
      dialogs_(dialogs ? std::move(dialogs) : std::make_unique<QtUserDialogs>()) {
  setObjectName("TMANForm");
  host_.Attach(this);
  LoadExperimentCatalogue();
  FormCreate();
  SetGuideWindows(std::make_unique<ExperimentGuideWindows>(workbench_, this));
  CreateBoardWindow();

  // Start in simulation with no source; the views show the reset machine at address 0.
  workbench_.machine.InstrAddr = 0;
  workbench_.control.ShowResetViews();

  asmDef_->Refresh();
  pgBottom_->setCurrentWidget(asmDef_);
  SetCaptions();
  ShowLinkStatus(LinkStatusText());
  AttachLink();
}

TMANForm::~TMANForm() {
  // The windows hold the Workbench by reference and go first; a run still in progress stops
  // and reports to no window (the Workbench joins its worker).
  host_.Attach(nullptr);
  workbench_.control.Pause();
  if (link_) {
    // After the attempt in progress no other thread calls back into this window.
    link_->WaitForAttempt();
    link_->onStatus = nullptr;
    link_->onAttemptFinished = nullptr;
    link_->onFirmwareProgress = nullptr;
  }
  disconnect(qApp, nullptr, this, nullptr);
  source_ = nullptr;  // UpdateButtons has nothing left to update
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void TMANForm::LoadExperimentCatalogue() {
  if (const auto error = LoadExperiments(workbench_.HelpDir(), workbench_.experiments))
    dialogs_->Error(this, ErrorMessage(*error));
}

void TMANForm::SetDialogs(std::unique_ptr<UserDialogs> dialogs) {
  dialogs_ = std::move(dialogs);
  InstallErrorBoxes();
}

// The windows' own refusals go through the same dialogs as the main window's messages.
void TMANForm::InstallErrorBoxes() {
  const ErrorBox box = [this](const QString& text) { dialogs_->Error(this, text); };
  memory_->SetErrorBox(box);
  asmDef_->SetErrorBox(box);
}

QString TMANForm::ProductTitle() {
  return "EDUMAC8 计算机组成原理实验系统  开源教学实验室 www.edumac8.example";
}

QString TMANForm::LinkStatusText() const {
  if (link_ && !link_->StatusText().empty()) return QString::fromStdString(link_->StatusText());
  return QString::fromUtf8(kNotConnectedText);
}

void TMANForm::ShowLinkStatus(const QString& status) {
  setWindowTitle(ProductTitle() + "   " + status);
  ShowBoardLinkStatus();
}

void TMANForm::AttachLink() {
  link_ = dynamic_cast<BoxLink*>(workbench_.box.get());
  if (!link_) return;
  link_->Attach(workbench_.control);
  link_->onStatus = [this](const std::string& status) {
    ShowLinkStatus(QString::fromStdString(status));
  };
  // The attempt and the firmware update run on the link's helper thread; what they report
  // is shown on this one. Invoked by name, so that the hand-over between the threads stays
  // within Qt's event queue.
  link_->onAttemptFinished = [this] {
    QMetaObject::invokeMethod(this, "Timer1Timer", Qt::QueuedConnection);
  };
  link_->onFirmwareProgress = [this](int written, int total) {
    const QString text = QString::fromStdString(FirmwareProgressText(written, total));
    QMetaObject::invokeMethod(this, "ShowLinkStatus", Qt::QueuedConnection, Q_ARG(QString, text));
  };
}

void TMANForm::WaitForLink() {
  if (!link_) return;
  // A command that needs the box waits for a connection attempt in progress (a firmware
  // update takes seconds). The window goes on painting and showing the update's progress
  // meanwhile; the user's input waits. The attempt's end arrives as a queued Timer1Timer,
  // whose tick applies the outcome.
  while (link_->AttemptInProgress())
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
}

void TMANForm::FormCreate() {
  resize(kDesignSize);
  Panel1_ = new QToolBar("Panel1", this);
  CreateToolbar();
  CreateMenus();
  status_ = new StatusLine(this);
  setStatusBar(status_);

  pgLeft_ = new QTabWidget;
  pgHost_ = new QTabWidget;
  pgBottom_ = new QTabWidget;
  pgLeft_->setObjectName("pgLeft");
  pgHost_->setObjectName("pgHost");
  pgBottom_->setObjectName("pgBottom");
  for (QTabWidget* area : {pgLeft_, pgHost_, pgBottom_}) {
    area->setDocumentMode(true);
    area->setTabPosition(QTabWidget::South);
  }
  middle_ = new QSplitter(Qt::Horizontal);
  middle_->addWidget(pgLeft_);
  middle_->addWidget(pgHost_);
  // Equal stretch factors share a change of size in proportion to the areas' sizes.
  middle_->setStretchFactor(0, 1);
  middle_->setStretchFactor(1, 1);
  middle_->setSizes({kLeftWidth, width() - kLeftWidth});
  frame_ = new QSplitter(Qt::Vertical);
  frame_->addWidget(middle_);
  frame_->addWidget(pgBottom_);
  frame_->setStretchFactor(0, 1);
  frame_->setStretchFactor(1, 1);
  frame_->setSizes({height() - kBottomHeight, kBottomHeight});
  for (QSplitter* s : {middle_, frame_}) {
    s->setChildrenCollapsible(false);
    s->setHandleWidth(4);
  }
  setCentralWidget(frame_);

  pgHost_->setTabsClosable(true);
  connect(pgHost_, &QTabWidget::tabCloseRequested, this, [this](int index) {
    if (auto* further = qobject_cast<TSRCForm*>(pgHost_->widget(index))) further->close();
  });
  const GuideWindowsSource guide = [this]() -> ExperimentWindows& { return GuideWindows(); };
  flow_ = new TFlow(workbench_, guide);
  struc_ = new TStruc(workbench_, guide);
  DockPage(pgHost_, flow_);
  DockPage(pgHost_, struc_);
  connect(commands_.wholeBus.button, &QAction::toggled, flow_, &TFlow::SetShowWholeBus);

  asmDef_ = new TFASMDef(workbench_);
  trace_ = new TuTRCF(workbench_);
  micro_ = new TuMF(workbench_, *trace_);
  DockPage(pgBottom_, asmDef_);
  DockPage(pgBottom_, micro_);
  DockPage(pgBottom_, trace_);
  // A row selected there is decoded on the diagram: the word the row shows.
  const auto decodeShownWord = [this] {
    flow_->DecodeCurrentMicroWord();
    flow_->RefreshDiagram();
  };
  micro_->SetDiagramHook(decodeShownWord);
  trace_->SetDiagramHook(decodeShownWord);
  connect(asmDef_, &TFASMDef::instructionSetChanged, this, &TMANForm::InstructionSystemChanged);

  cpu_ = new TCPUForm(workbench_);
  DockPage(pgLeft_, cpu_);
  source_ = new TSRCForm(workbench_, OwnDialogs(), TSRCForm::Kind::Docked);
  AdoptEditor(source_);
  connect(source_, &TSRCForm::breakpointsChanged, cpu_, [this] { cpu_->viewport()->update(); });
  source_->NewText("NONAME1");
  source_->setWindowTitle("*.ASM");
  DockPage(pgLeft_, source_);
  memory_ = new TDataF(workbench_);
  DockPage(pgLeft_, memory_);
  la_ = new TLAForm(workbench_, OwnDialogs());
  connect(la_, &TLAForm::recordChosen, this, &TMANForm::ShowTraceRecord);
  DockPage(pgHost_, la_);
  pgHost_->setCurrentIndex(0);
  pgLeft_->setCurrentWidget(source_);
  source_->Memo1()->setFocus();
  InstallErrorBoxes();

  timer1_ = new QTimer(this);
  timer1_->setObjectName("Timer1");
  timer1_->setInterval(1000);
  connect(timer1_, &QTimer::timeout, this, &TMANForm::Timer1Timer);
  timer1_->start();

  QClipboard* clipboard = QApplication::clipboard();
  const auto followClipboard = [this, clipboard] {
    const QMimeData* data = clipboard->mimeData();
    clipboardHasText_ = data && data->hasText() && !data->text().isEmpty();
    UpdateButtons();
  };
  connect(clipboard, &QClipboard::dataChanged, this, followClipboard);
  followClipboard();
  connect(qApp, &QApplication::focusChanged, this, [this] { UpdateButtons(); });
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
    if (s == Qt::ApplicationActive) OfferReloads();
  });
  FitToScreen();
}

// The first size is the screen's available area, so that a small screen (1366 x 768) shows
// every control and a large one is used whole.
void TMANForm::FitToScreen() {
  QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!where) return;
  const QRect area = where->availableGeometry();
  resize(area.size().expandedTo(minimumSizeHint()));
  move(area.topLeft());
}

// Widths and heights beyond the design size go to the areas in proportion; below it the
// middle gives way and the left and bottom areas keep their designed size. Later changes of
// size are shared in proportion by the splitters.
void TMANForm::ShareAreas() {
  const int left = kLeftWidth * std::max(width(), kDesignSize.width()) / kDesignSize.width();
  const int bottom =
      kBottomHeight * std::max(height(), kDesignSize.height()) / kDesignSize.height();
  middle_->setSizes({left, std::max(1, middle_->width() - left - middle_->handleWidth())});
  frame_->setSizes({std::max(1, frame_->height() - bottom - frame_->handleWidth()), bottom});
}

void TMANForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (sharedAreas_) return;
  sharedAreas_ = true;
  // A window manager's frame is known only once the window is shown; with it the window
  // keeps within the available area.
  if (screen()) {
    const QRect area = screen()->availableGeometry();
    const QSize frame = frameGeometry().size() - size();
    if (frameGeometry().width() > area.width() || frameGeometry().height() > area.height())
      resize((area.size() - frame).expandedTo(minimumSizeHint()));
  }
  // Once the resize has laid the window out at its first size.
  QTimer::singleShot(0, this, &TMANForm::ShareAreas);
}

DialogsSource TMANForm::OwnDialogs() {
  return [this]() -> UserDialogs& { return *dialogs_; };
}

void TMANForm::AdoptEditor(TSRCForm* editor) {
  editor->SetSaveCommands(
      {[this] { return SaveSource(); }, [this, editor] { return SaveOverOwnFile(*editor); }});
  editor->SetWindowShortcuts(ShortcutActions());
  connect(editor, &TSRCForm::commandStateChanged, this, &TMANForm::UpdateButtons);
  connect(editor, &TSRCForm::runToLineRequested, this, &TMANForm::RunToLine);
}

void TMANForm::ShowTraceRecord(int record) {
  RunGuard guard(workbench_.control);
  Machine& m = workbench_.machine;
  trace_->SelectGridRow(record + 1);
  m.RestoreFrom(m.history[record]);
  const std::uint8_t upc = m.state[Field::uPC];
  // Grid row u + 1 shows micro-address u: its bit boxes then edit that word.
  micro_->SelectGridRow(upc + 1);
  micro_->ShowMicroWord(upc);
  m.LoadMicroWord(m.uM[upc]);
  trace_->ShowTraceWord();
  trace_->update();
  micro_->update();
}

void TMANForm::DockPage(QTabWidget* area, QWidget* page) {
  const int index = area->addTab(page, page->windowTitle());
  // Only further source windows can be closed; the other pages live as long as the window.
  auto* source = qobject_cast<TSRCForm*>(page);
  if (area->tabsClosable() && !(source && source->WindowKind() == TSRCForm::Kind::Further))
    area->tabBar()->setTabButton(index, QTabBar::RightSide, nullptr);
  connect(page, &QWidget::windowTitleChanged, area, [area, page](const QString& title) {
    const int index = area->indexOf(page);
    if (index >= 0) area->setTabText(index, title);
  });
}

QAction* TMANForm::AddButton(QToolBar* bar, const char* name, const QString& hint, int icon,
                             void (TMANForm::*handler)()) {
  QAction* action = bar->addAction(ToolbarIcon(static_cast<ToolIcon>(icon)), hint);
  action->setObjectName(name);
  action->setToolTip(hint);
  if (handler) connect(action, &QAction::triggered, this, handler);
  if (QWidget* button = bar->widgetForAction(action)) {
    button->setObjectName(name);
    button->setToolTipDuration(kHintDuration);
  }
  return action;
}

void TMANForm::CreateToolbar() {
  Panel1_->setObjectName("Panel1");
  Panel1_->setMovable(false);
  Panel1_->setIconSize(QSize(24, 24));
  addToolBar(Qt::TopToolBarArea, Panel1_);
  using I = ToolIcon;
  QToolBar* b = Panel1_;
  WindowCommands& c = commands_;
  c.refresh.button =
      AddButton(b, "RefreshBtn", "刷新", int(I::Refresh), &TMANForm::RefreshBtnClick);
  c.open.button = AddButton(b, "OpenFileBtn", "打开文件", int(I::Open), &TMANForm::OpenFile1Click);
  c.saveAll.button =
      AddButton(b, "SaveAllBtn", "保存文件", int(I::Save), &TMANForm::SaveAllFileClick);
  c.make.button = AddButton(b, "MakeBtn", "汇编", int(I::Make), &TMANForm::Make1Click);
  b->addSeparator();
  c.cut.button = AddButton(b, "CutBtn", "剪切", int(I::Cut), &TMANForm::CutBtnClick);
  c.copy.button = AddButton(b, "CopyBtn", "复制", int(I::Copy), &TMANForm::CopyBtnClick);
  c.paste.button = AddButton(b, "PasteBtn", "粘帖", int(I::Paste), &TMANForm::PasteBtnClick);
  b->addSeparator();
  c.reset.button = AddButton(b, "ResetBtn", "复位", int(I::Reset), &TMANForm::ResetBtnClick);
  c.pause.button = AddButton(b, "PauseBtn", "暂停", int(I::Pause), &TMANForm::PauseBtnClick);
  c.run.button = AddButton(b, "RunBtn", "运行", int(I::Run), &TMANForm::RunBtnClick);
  c.trace.button =
      AddButton(b, "TraceBtn", "单微指令运行", int(I::Trace), &TMANForm::TraceBtnClick);
  c.step.button = AddButton(b, "StepBtn", "单指令运行", int(I::Step), &TMANForm::StepBtnClick);
  CreateRunSpeedBox(b);
  b->addSeparator();
  c.vhdl.button = AddButton(b, "ABELBtn",
                            "生成组合逻辑控制器VHDL程序\n"
                            "EDUMAC8_U.VHD: EDUMAC8 微程序控制器\n"
                            "EDUMAC8_C.VHD: EDUMAC8 组合逻辑控制器\n"
                            "EDUMAC8.mem  : EDUMAC8 EM程序",
                            int(I::Vhdl), &TMANForm::ABELBtnClick);
  c.interrupt.button =
      AddButton(b, "IntBtn", "中断输入", int(I::Interrupt), &TMANForm::IntBtnClick);
  c.wholeBus.button =
      AddButton(b, "sbDrawBus", " 显示全部数据总线\n/只显示数据总线流向", int(I::Buses), nullptr);
  c.wholeBus.button->setCheckable(true);
  c.wholeBus.button->setChecked(false);
  c.animate.button = AddButton(b, "sbAnimate", "动画显示流程", int(I::Animate), nullptr);
  c.animate.button->setCheckable(true);
  c.animate.button->setChecked(true);
  c.animate.button->setVisible(false);
  c.boardWindow.button =
      AddButton(b, "sbFPGAOpen", "打开FPGA窗口", int(I::Fpga), &TMANForm::sbFPGAOpenClick);
}

QAction* TMANForm::AddMenuItem(QMenu* menu, const char* name, int message, const char* shortcut,
                               void (TMANForm::*handler)(), char mnemonic) {
  QAction* action = menu->addAction(message > 0 ? WithMnemonic(Msg(message), mnemonic) : QString());
  action->setObjectName(name);
  action->setData(message);
  action->setProperty("mnemonic", int(mnemonic));
  if (shortcut) {
    action->setShortcut(QKeySequence(shortcut));
    // The window takes these keys before any page does.
    action->setShortcutContext(Qt::WindowShortcut);
  }
  if (handler) connect(action, &QAction::triggered, this, handler);
  return action;
}

void TMANForm::CreateMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenu1");
  WindowCommands& c = commands_;
  File1_ = bar->addMenu("文件(&F)");
  File1_->setObjectName("File1");
  c.open.item =
      AddMenuItem(File1_, "OpenFile1", msg::kOpenFileMenu, "F3", &TMANForm::OpenFile1Click);
  c.save.item =
      AddMenuItem(File1_, "SaveFile1", msg::kSaveFileMenu, "F2", &TMANForm::SaveFile1Click);
  c.newSource.item = AddMenuItem(File1_, "New1", msg::kNewFileMenu, nullptr, &TMANForm::New1Click);
  c.saveAs.item =
      AddMenuItem(File1_, "SaveFileas1", msg::kSaveAsMenu, nullptr, &TMANForm::SaveFileas1Click);
  File1_->addSeparator();
  c.newSystem.item = AddMenuItem(File1_, "NewuM", 0, nullptr, &TMANForm::NewuMClick);
  c.newSystem.item->setText("新建指令系统/微程序(&W)");
  c.loadSystem.item = AddMenuItem(File1_, "LoaduM", msg::kLoadInstructionSystemMenu, nullptr,
                                  &TMANForm::LoaduMClick, 'L');
  c.saveSystem.item = AddMenuItem(File1_, "SaveuM", msg::kSaveInstructionSystemMenu, nullptr,
                                  &TMANForm::SaveuMClick, 'M');
  c.defaultSystem.item = AddMenuItem(File1_, "DefaultuM", 0, nullptr, &TMANForm::DefaultuMClick);
  c.defaultSystem.item->setText("恢复默认指令系统(&D)");
  File1_->addSeparator();
  c.exportInstructions.item = AddMenuItem(File1_, "SaveINSTCSV", msg::kSaveInstructionSetCsv,
                                          nullptr, &TMANForm::SaveINSTCSVClick, 'I');
  c.exportMicroProgram.item = AddMenuItem(File1_, "SaveuMCSV", msg::kSaveMicroProgramCsv, nullptr,
                                          &TMANForm::SaveuMCSVClick, 'C');
  c.exportTrace.item = AddMenuItem(File1_, "SaveTraceCSV", msg::kSaveTraceCsv, nullptr,
                                   &TMANForm::SaveTraceCSVClick, 'T');
  File1_->addSeparator();
  c.exit.item = AddMenuItem(File1_, "Exit2", msg::kExitMenu, nullptr, nullptr);
  connect(c.exit.item, &QAction::triggered, this, &QWidget::close);
  connect(File1_, &QMenu::aboutToShow, this, &TMANForm::File1Popup);

  Edit1_ = bar->addMenu("编辑(&E)");
  Edit1_->setObjectName("Edit1");
  c.undo.item = AddMenuItem(Edit1_, "Undo1", msg::kUndoMenu, nullptr, nullptr);
  connect(c.undo.item, &QAction::triggered, this, [this] { source_->Memo1()->undo(); });
  c.redo.item = AddMenuItem(Edit1_, "Redo1", msg::kRedoMenu, nullptr, nullptr);
  connect(c.redo.item, &QAction::triggered, this, [this] { source_->Memo1()->redo(); });
  Edit1_->addSeparator();
  c.cut.item = AddMenuItem(Edit1_, "Cut1", msg::kCutMenu, nullptr, &TMANForm::CutBtnClick);
  c.copy.item = AddMenuItem(Edit1_, "Copy1", msg::kCopyMenu, nullptr, &TMANForm::CopyBtnClick);
  c.paste.item = AddMenuItem(Edit1_, "Paste1", msg::kPasteMenu, nullptr, &TMANForm::PasteBtnClick);
  Edit1_->addSeparator();
  c.selectAll.item = AddMenuItem(Edit1_, "Selectall1", msg::kSelectAllMenu, nullptr, nullptr);
  connect(c.selectAll.item, &QAction::triggered, this, [this] { source_->Memo1()->selectAll(); });
  // The source editor's own search; its keys (Ctrl+F, Ctrl+H, Ctrl+L) belong to the editor,
  // so the items only name them.
  Edit1_->addSeparator();
  c.find.item = AddMenuItem(Edit1_, "Find1", 0, nullptr, nullptr);
  c.find.item->setText("查找(&F)...\tCtrl+F");
  connect(c.find.item, &QAction::triggered, this, [this] { source_->Search1Click(); });
  c.replace.item = AddMenuItem(Edit1_, "Replace1", 0, nullptr, nullptr);
  c.replace.item->setText("替换(&H)...\tCtrl+H");
  connect(c.replace.item, &QAction::triggered, this, [this] { source_->Replace1Click(); });
  c.findNext.item = AddMenuItem(Edit1_, "FindNext1", 0, nullptr, nullptr);
  c.findNext.item->setText("查找下一个(&N)\tCtrl+L");
  connect(c.findNext.item, &QAction::triggered, this, [this] { source_->FindNext1Click(); });
  connect(Edit1_, &QMenu::aboutToShow, this, &TMANForm::Edit1Popup);

  Assemble1_ = bar->addMenu("汇编(&A)");
  Assemble1_->setObjectName("Assemble1");
  c.make.item = AddMenuItem(Assemble1_, "Make1", msg::kAssembleMenu, "F9", &TMANForm::Make1Click);
  connect(Assemble1_, &QMenu::aboutToShow, this, &TMANForm::Assemble1Popup);

  Run1_ = bar->addMenu("运行(&R)");
  Run1_->setObjectName("Run1");
  c.run.item = AddMenuItem(Run1_, "Run2", msg::kRunMenu, "Ctrl+F9", &TMANForm::RunBtnClick);
  c.trace.item = AddMenuItem(Run1_, "Traceinto1", msg::kStepMicroInstructionMenu, "F7",
                             &TMANForm::TraceBtnClick);
  c.step.item =
      AddMenuItem(Run1_, "StepOver1", msg::kStepInstructionMenu, "F8", &TMANForm::StepBtnClick);
  c.pause.item = AddMenuItem(Run1_, "Pause1", msg::kPauseMenu, nullptr, &TMANForm::PauseBtnClick);
  c.reset.item = AddMenuItem(Run1_, "Reset1", msg::kResetMenu, "Ctrl+F2", &TMANForm::ResetBtnClick);
  c.interrupt.item = AddMenuItem(Run1_, "Interrupt1", 0, nullptr, &TMANForm::IntBtnClick);
  c.interrupt.item->setText("中断输入(&I)");
  CreateRunMenuAdditions(Run1_);
  connect(Run1_, &QMenu::aboutToShow, this, &TMANForm::Run1Popup);

  Help1_ = bar->addMenu("帮助(&H)");
  Help1_->setObjectName("Help1");
  c.manual.item = AddMenuItem(Help1_, "Manual1", 0, nullptr, &TMANForm::Manual1Click);
  c.manual.item->setText("使用手册(&M)");
  c.graphicHelp.item = AddMenuItem(Help1_, "Graph1", 0, nullptr, &TMANForm::Graph1Click);
  c.graphicHelp.item->setText("图示帮助(&G)");
}

// Menu captions come from the message table each time a menu opens.
void TMANForm::SetCaptions() {
  for (QMenu* menu : {File1_, Edit1_, Assemble1_, Run1_})
    for (QAction* action : menu->actions())
      if (const int message = action->data().toInt(); message > 0)
        action->setText(WithMnemonic(Msg(message), char(action->property("mnemonic").toInt())));
}

QAction* TMANForm::Action(const char* name) const {
  return findChild<QAction*>(QLatin1String(name));
}

QList<QAction*> TMANForm::ShortcutActions() const {
  QList<QAction*> keyed;
  for (QMenu* menu : {File1_, Edit1_, Assemble1_, Run1_, Help1_})
    for (QAction* action : menu->actions())
      if (!action->shortcut().isEmpty()) keyed << action;
  return keyed;
}

void TMANForm::File1Popup() {
  SetCaptions();
  // The run worker executes uM: neither a load nor a new system may replace it meanwhile.
  const bool running = workbench_.control.Running();
  for (const Command* c : {&commands_.loadSystem, &commands_.newSystem, &commands_.defaultSystem})
    c->SetEnabled(!running);
  commands_.save.SetEnabled(true);
  commands_.saveAs.SetEnabled(!source_->Empty());
}

void TMANForm::Edit1Popup() {
  SetCaptions();
  QsciScintilla* memo = source_->Memo1();
  commands_.undo.SetEnabled(memo->isUndoAvailable());
  commands_.redo.SetEnabled(memo->isRedoAvailable());
  commands_.selectAll.SetEnabled(!source_->Empty());
  EnableCommands();
}

void TMANForm::Assemble1Popup() {
  SetCaptions();
  EnableCommands();
}

void TMANForm::Run1Popup() {
  SetCaptions();
  EnableCommands();
}

void TMANForm::EnableCommands() {
  const bool running = workbench_.control.Running();
  commands_.saveAll.SetEnabled(true);
  commands_.make.SetEnabled(!running);
  for (const Command* c : {&commands_.reset, &commands_.trace, &commands_.step, &commands_.run,
                           &commands_.runToCursor})
    c->SetEnabled(!running);
  commands_.pause.SetEnabled(running);
  const bool selection = source_->Memo1()->hasSelectedText();
  commands_.cut.SetEnabled(selection);
  commands_.copy.SetEnabled(selection);
  commands_.paste.SetEnabled(clipboardHasText_);
}

void TMANForm::UpdateButtons() {
  if (!source_) return;
  // The shortcuts follow the menus' enable rules even while the menus are closed.
  EnableCommands();
  ShowStatus();
}

void TMANForm::ShowStatus() {
  status_->ShowMachine(workbench_.control.Running(), workbench_.machine.MicroStepsSinceReset());
}

void TMANForm::RefreshBtnClick() {
  RunGuard guard(workbench_.control);
  UpdateButtons();
  micro_->RefreshMicroViews(true);
}

void TMANForm::CutBtnClick() { source_->Memo1()->cut(); }
void TMANForm::CopyBtnClick() { source_->Memo1()->copy(); }
void TMANForm::PasteBtnClick() { source_->Memo1()->paste(); }

bool TMANForm::MachineFree() {
  if (workbench_.control.Running()) return false;
  RunFinished();
  return true;
}

void TMANForm::ResetBtnClick() {
  if (!MachineFree()) return;
  WaitForLink();
  workbench_.control.Reset();
  source_->RefreshLineGlyphs();
}

void TMANForm::PauseBtnClick() { workbench_.control.Pause(); }

void TMANForm::RunBtnClick() {
  if (!MachineFree()) return;
  WaitForLink();
  workbench_.control.Run();
  RunStarted();
}

void TMANForm::TraceBtnClick() {
  if (!MachineFree()) return;
  WaitForLink();
  workbench_.control.Trace();
  source_->RefreshLineGlyphs();
}

void TMANForm::StepBtnClick() {
  if (!MachineFree()) return;
  WaitForLink();
  workbench_.control.Step();
  source_->RefreshLineGlyphs();
}

void TMANForm::IntBtnClick() {
  WaitForLink();
  workbench_.control.Interrupt();
}

void TMANForm::ShowRunStep() { workbench_.control.ShowRunStep(); }

void TMANForm::RunFinished() {
  // Called late, for a run whose epilogue has run already or while a newer run goes on, it
  // has nothing to do.
  if (workbench_.control.Running() || !workbench_.control.RunAwaitingEpilogue()) return;
  runRefresh_->stop();
  workbench_.control.FinishRun();
  source_->RefreshLineGlyphs();
}

void TMANForm::Graph1Click() { pgHost_->setCurrentWidget(struc_); }

void TMANForm::Timer1Timer() {
  // Without a box link the workbench stays in simulation and the caption keeps the
  // not-connected status.
  if (link_) link_->Tick();
  ShowStatus();  // a run does not repaint per step; its count moves on here
}

void TMANForm::InstructionSystemChanged() {
  // The table may change while a run is in progress; the refresh restores the newest record
  // into the live state, so it waits for the step in progress.
  RunGuard guard(workbench_.control);
  micro_->RefreshMicroViews(true);
  memory_->RepaintMemory();  // the refresh brings the newest record's EM back
  cpu_->viewport()->update();
}

void TMANForm::closeEvent(QCloseEvent* event) {
  // A changed FPGA board mode is offered for saving after the texts and the instruction system.
  if (!CloseQuery() || !fpga_->AllowDropMode()) {
    event->ignore();
    return;
  }
  workbench_.control.Pause();
  event->accept();
}

}  // namespace edumac8
