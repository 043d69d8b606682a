#pragma once
// The time plot's commands as data: the menu of its document kind with captions and key
// texts, the keys that bind, the enable and check rule of every command over a snapshot of
// the plot's state, and the mouse-tool switches with the bits each one clears. The view only
// gathers the snapshot and applies what the rules answer, so every rule is tested here.
#include <cstdint>
#include <optional>
#include <vector>

// What the rules read of the plot, its files and its view.
struct TPlotCommandContext {
  std::uint32_t kind = 1;   // plot kind
  std::uint32_t flags = 0;  // mode word
  int curves = 0;
  int openFiles = 0;
  bool mixedRates = false;
  bool reduced = true;
  int cutRanges = 0;
  int approximations = 0;
  int storedGroups = 0;          // channel groups the view holds
  int groupCount = 0;            // non-zero when the stored groups could be read
  int projectFiles = 0;
  bool anyHalfFrames = false;    // an open file has half frames
  bool halfFramesIgnored = false;
  bool timeFlags = false;
  bool channelCountsDiffer = false;  // an open file has another channel count than the first
  bool sameCurvesPerFile = false;    // every open file contributes the same number of curves
  int maxStoredPoints = 0;
  bool zoomWindow = false;
  bool autoUpdate = false;
  bool showExtremes = false;
  bool showPoints = false;
  bool connectPoints = true;
  bool damping = false;
  bool approximation = false;
  bool valuePaneShown = false;  // the value pane is visible and its window exists
};

// The answer of a rule: the item's state, and what an update of it does besides.
struct TPlotCommandRule {
  bool enabled = true;
  bool checkable = false;
  bool checked = false;
  std::uint32_t clearsOnUpdate = 0;  // mode bits every update clears (a checked drawing tool)
  std::uint32_t setsOnUpdate = 0;    // mode bits every update sets (the readout with the pane)
  bool destroyZoomWindow = false;
};

// The rule of command `id`; none for a command this table does not decide (the plot-view
// base's own commands, the main frame's and the application's).
std::optional<TPlotCommandRule> TimePlotCommandRule(int id, const TPlotCommandContext& c);

// The mouse-tool switches: the bit, what switching it on clears, what either direction sets.
struct TPlotModeSwitch {
  int id;
  std::uint32_t bit;
  std::uint32_t clearsOn;
  std::uint32_t setsOn;
  std::uint32_t setsOff;
};
const TPlotModeSwitch* TimePlotModeSwitch(int id);
// The mode word after the switch: the bit toggled, with what it clears and sets.
std::uint32_t ApplyModeSwitch(const TPlotModeSwitch& s, std::uint32_t flags);
// The drawing tools go when the value window closes.
inline constexpr std::uint32_t kDrawingToolBits = 0x400 | 0x2000 | 0x40000;

// The menu of the time-plot document kind: popups in order, entries with their captions
// ("\t" before a key text shown in the menu).
struct TPlotMenuEntry {
  int popup;
  int id;
  const char* caption;
};
inline constexpr const char* kTimePlotPopups[] = {"&Datei", "&Bearbeiten", "&Darstellung", "E&xtras", "Format"};
const std::vector<TPlotMenuEntry>& TimePlotMenu();

// The keys that bind (they differ from the key texts in the captions).
struct TPlotKey {
  int id;
  bool ctrl;
  char key;
};
const std::vector<TPlotKey>& TimePlotKeys();
