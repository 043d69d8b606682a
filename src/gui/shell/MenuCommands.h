#pragma once
// The menu commands a window lists: command id, menu text (UTF-8) and whether the part of the
// program behind the command is built. Commands not built yet are listed and disabled.
#include <span>

#include "gui/framework/CommandRouter.h"

struct CMenuCommand {
  int id;
  const char* text;  // null: no menu entry
  bool available;
};

inline void DisableUnavailableCommands(kvgui::CommandTarget& target,
                                       std::span<const CMenuCommand> commands) {
  for (const CMenuCommand& c : commands)
    if (!c.available) target.onUpdate(c.id, [](kvgui::CommandState& s) { s.enabled = false; });
}
