/*
 * Enables both faces of a command together, skipping whichever is absent.
 */
#include "gui/ui/window_commands.h"

#include <QAction>

namespace edumac8 {

void Command::SetEnabled(bool enabled) const {
  if (button) button->setEnabled(enabled);
  if (item) item->setEnabled(enabled);
}

}  // namespace edumac8
