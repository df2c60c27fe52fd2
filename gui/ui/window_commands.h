// The main window's commands as members: each command's toolbar button and menu item (either
// may be absent), so that the two faces of one command follow one enable rule. The actions
// keep the object names the window's design gives them; tests and scripts find them by those.
#pragma once

class QAction;

namespace edumac8 {

struct Command {
  QAction* button = nullptr;  // on the toolbar
  QAction* item = nullptr;    // in the menu
  void SetEnabled(bool enabled) const;
};

struct WindowCommands {
  // The file menu; saveAll is the toolbar's.
  Command open, save, newSource, saveAs, saveAll;
  Command newSystem, loadSystem, saveSystem, defaultSystem;
  Command exportInstructions, exportMicroProgram, exportTrace, exit;
  // The edit menu.
  Command undo, redo, cut, copy, paste, selectAll, find, replace, findNext;
  // Assembling and running.
  Command make, run, trace, step, pause, reset, interrupt, runToCursor;
  // Toolbar only: refresh, VHDL, the diagram's two options, the FPGA board window.
  Command refresh, vhdl, wholeBus, animate, boardWindow;
  // The help menu.
  Command manual, graphicHelp;
};

}  // namespace edumac8
