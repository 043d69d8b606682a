/*
 * Decides, from a snapshot of the plot's state alone, whether each time-plot command is enabled
 * and checked, so nothing here touches a document or window. An answer can also carry mode bits to
 * clear or set on update, which the caller has to apply to the mode word itself. Toggling a mouse
 * tool takes two steps: find its row by command id, then compute the new mode word from that row.
 * Rules, tool rows, menu entries and keys are linked only by the numeric id, so a changed id must
 * change in each of these lists.
 */
#include "core/timeplot/TPlotCommandTable.h"

#include <array>

namespace {

// kLine, kCompound and kSpline are the same three bits that the header joins in kDrawingToolBits,
// so a change to one of them has to be made in both places.
constexpr std::uint32_t kReadout = 0x1, kZoom = 0x2, kGrid = 0x4, kAxes = 0x8, kText = 0x20, kCut = 0x40,
                        kMovePoint = 0x80, kMark = 0x200, kLine = 0x400, kPullAll = 0x800, kVideo = 0x1000,
                        kCompound = 0x2000, kSpline = 0x40000, kGps = 0x200000;

// The kind is compared as a whole value, not tested as a mask. 16 and 32 are the kinds that the
// two XY-plot items show as checked.
bool XYKind(std::uint32_t kind) { return kind == 16 || kind == 32; }

// Leaves checkable false, so the item has no check state at all. Check(x, false) differs: that
// item can carry a mark and currently has none.
TPlotCommandRule Enabled(bool on) {
  TPlotCommandRule r;
  r.enabled = on;
  return r;
}

TPlotCommandRule Check(bool enabled, bool checked) {
  TPlotCommandRule r;
  r.enabled = enabled;
  r.checkable = true;
  r.checked = checked;
  return r;
}

// Columns are id, bit, clearsOn, setsOn, setsOff. The cut row sets the readout in both directions:
// from 0x2 (zoom) switching cut on gives 0x41, and switching it off again leaves 0x1.
constexpr TPlotModeSwitch kSwitches[] = {
    {32800, kReadout, kZoom | kText | kCut | kLine | kCompound | kSpline, 0, 0},
    {32798, kZoom, kReadout | kText | kCut | kMovePoint | kLine | kCompound | kSpline, 0, 0},
    {32821, kText, kReadout | kZoom | kCut, 0, 0},
    {32825, kCut, kZoom | kText | kLine | kCompound | kSpline, kReadout, kReadout},
    {32882, kMark, kReadout | kZoom | kText | kCut, 0, 0},
    {32965, kVideo, kReadout | kZoom | kText | kCut, 0, 0},
    {33255, kGps, 0, 0, 0},
};

}  // namespace

std::optional<TPlotCommandRule> TimePlotCommandRule(int id, const TPlotCommandContext& c) {
  const std::uint32_t f = c.flags;
  // Shared gate of the three drawing tools below: they work on exactly one curve, in kind 1 or 2.
  const bool oneCurveTool = (c.kind == 1 || c.kind == 2) && c.curves == 1;
  switch (id) {
    case 33298: return Enabled(c.storedGroups >= 1);
    // Differing channel counts block the command only when more than one file is open.
    case 331: return Enabled(!(c.openFiles > 1 && c.channelCountsDiffer));
    // In the XY kinds both save commands answer as checkable but off; otherwise they need at least
    // one cut range to save.
    case 32831:
    case 32946: return XYKind(c.kind) ? Check(false, false) : Enabled(c.cutRanges >= 1);
    case 32951:
    case 33347: return Enabled(c.kind == 16 && c.approximations >= 1);
    // The check mark follows the kind even when the item is disabled, so the current plot kind
    // stays visible in the menu.
    case 32828: return Check(!(c.mixedRates || c.curves < 2), c.kind == 16);
    // This plot takes curves in pairs, so an odd count such as 3 disables it.
    case 32899: return Check(c.curves % 2 == 0, c.kind == 32);
    case 32827: return Check(c.curves > 1, c.kind == 2);
    case 32892: return Check(c.curves > 1, c.kind == 4);
    case 33233: return Check(c.openFiles > 1 && c.sameCurvesPerFile, c.kind == 8);
    case 33079: return Check(true, c.kind == 64);
    case 32877: return Check(true, c.showExtremes);
    // In the XY kinds the item shows unchecked even if the zoom bit is set; the bit itself is left
    // as it is.
    case 32798: return XYKind(c.kind) ? Check(false, false) : Check(true, (f & kZoom) != 0);
    case 32888: return Enabled(c.kind != 32);
    case 32800: {
      // While the value pane is shown, every update turns the readout on again.
      TPlotCommandRule r = Check(true, (f & kReadout) != 0 || c.valuePaneShown);
      if (c.valuePaneShown) r.setsOnUpdate = kReadout;
      return r;
    }
    // Cut is refused while half frames are ignored, and the half-frames item below is refused
    // while cut is on, so neither can be switched on over the other.
    case 32825: return Check(!(XYKind(c.kind) || c.openFiles > 1 || c.halfFramesIgnored), (f & kCut) != 0);
    case 32833: {
      TPlotCommandRule r = Check(c.kind == 1 && c.openFiles <= 1 && c.cutRanges == 0 && c.maxStoredPoints < 200 &&
                                     c.curves <= 1,
                                 (f & kMovePoint) != 0);
      // Depends on the checked state, not on enabled: a set bit keeps clearing zoom, text and cut
      // even after the conditions for moving points have gone.
      if (r.checked) r.clearsOnUpdate = kZoom | kText | kCut;
      return r;
    }
    case 32821: return Check(true, (f & kText) != 0);
    case 32806: return Check(true, c.showPoints);
    case 33115: return Check(XYKind(c.kind), c.connectPoints);
    case 33282:
    case 33286: {
      // The file and group test only matters for the remaining kinds, because 1, 2, 4 and 16
      // override it. Kind 8 with two open files is therefore off, whatever groupCount says.
      bool on = c.openFiles <= 1 && c.groupCount != 0;
      if (c.kind == 1 || c.kind == 2 || c.kind == 4 || c.kind == 16) on = true;
      return Enabled(on);
    }
    case 33255: return Check(true, (f & kGps) != 0);
    case 32933: return Check(c.kind == 16 && !c.reduced && c.curves == 2, c.damping);
    case 32950: return Check(c.kind == 16 && !c.reduced && c.curves >= 2, c.approximation);
    case 32884: return Enabled(c.kind == 16 && !c.reduced && c.curves >= 2);
    case 32882: return Check(true, (f & kMark) != 0);
    case 32957: return Enabled(c.timeFlags && c.openFiles == 1);
    case 32965: return Check(true, (f & kVideo) != 0);
    case 32880:
    case 32931: return Enabled(c.projectFiles > 1);
    case 32906: return Check(c.anyHalfFrames && !(f & kCut), c.halfFramesIgnored);
    case 32953: return Check(true, c.autoUpdate);
    case 32924: {
      if (c.openFiles <= 1 && !(f & kDrawingToolBits)) return Check(true, (f & kPullAll) != 0);
      return Check(false, false);
    }
    // These ids get a definite "disabled" instead of no answer, so an item such as 32770 shows
    // greyed in the menu.
    case 33264:
    case 35838:
    case 32770:
    case 32836:
    case 33231:
    case 32820:
    case 32937:
    case 33230: return Enabled(false);
    // While one drawing tool is checked, its updates clear the other two along with zoom, text,
    // cut and pull-all, which keeps the tools exclusive even though they have no row in kSwitches.
    case 32918: {
      TPlotCommandRule r = Check(oneCurveTool, (f & kLine) != 0);
      if (r.checked) r.clearsOnUpdate = kZoom | kText | kCut | kPullAll | kCompound | kSpline;
      return r;
    }
    case 33057: {
      TPlotCommandRule r = Check(oneCurveTool, (f & kCompound) != 0);
      if (r.checked) r.clearsOnUpdate = kZoom | kText | kCut | kLine | kPullAll | kSpline;
      return r;
    }
    case 33195: {
      // The spline has a stricter gate than the other two tools: pull-all or the compound line
      // being on disables it.
      TPlotCommandRule r = Check(oneCurveTool && !(f & kPullAll) && !(f & kCompound), (f & kSpline) != 0);
      if (r.checked) r.clearsOnUpdate = kZoom | kText | kCut | kLine | kPullAll | kCompound;
      return r;
    }
    case 32938: return Enabled(true);
    case 33092: return Enabled(c.kind == 1 && c.curves == 1);
    case 35879: return Enabled(c.curves == 1);
    case 32801: return Check(true, (f & kAxes) != 0);
    case 32799: return Check(true, (f & kGrid) != 0);
    case 33112: {
      if (c.kind != 1) {
        TPlotCommandRule r = Check(false, false);
        // Asks for the zoom window to be destroyed only if there is one, since the flag is copied
        // from the snapshot. Leaving kind 1 thus closes the window at the next update.
        r.destroyZoomWindow = c.zoomWindow;
        return r;
      }
      return Check(true, c.zoomWindow);
    }
    // No answer is not the same as disabled. Menu entries without a rule, such as 32803, end here
    // and must be decided by someone else.
    default: return std::nullopt;
  }
}

// The result points into the constant table, so it stays valid and must not be freed. It is null
// for ids without a row, which includes the drawing tools.
const TPlotModeSwitch* TimePlotModeSwitch(int id) {
  for (const TPlotModeSwitch& s : kSwitches)
    if (s.id == id) return &s;
  return nullptr;
}

// Clearing comes before setting, so a bit named in both columns ends up set. Zoom pressed at 0x41
// (cut and readout) clears both and gives 0x2; pressed again it gives 0.
std::uint32_t ApplyModeSwitch(const TPlotModeSwitch& s, std::uint32_t flags) {
  if (flags & s.bit) return (flags & ~s.bit) | s.setsOff;
  return (flags & ~s.clearsOn) | s.bit | s.setsOn;
}

const std::vector<TPlotMenuEntry>& TimePlotMenu() {
  // Built on the first call and kept until the program ends, so references to the entries stay
  // valid. The first number indexes kTimePlotPopups and must stay within 0 to 4.
  static const std::vector<TPlotMenuEntry> menu = {
      {0, 32767, "Oe&ffnen...\tStrg-O"},
      {0, 32770, "&Schliessen\tStrg-F4"},
      {0, 33125, "Datei(en) schließen ..."},
      {0, 33066, "Graphik speichern &unter ..."},
      {0, 33152, "Graphik speichern  \tStrg-S"},
      {0, 33298, "Kanal-Vergleich\tStrg-C"},
      {0, 331, "Auto-Plot\tStrg-A"},
      {0, 32771, "&Drucken\tStrg-D"},
      {0, 32772, "Druck - &Vorschau"},
      {0, 32773, "D&ruckereinstellungen..."},
      {0, 32836, "Drucker F&ont..."},
      {0, 32831, "&Cut-Bereiche sichern"},
      {0, 32946, "Delete Bereiche Sichern"},
      {0, 32951, "Approximationkurve speichern"},
      {0, 33347, "Approximationsparameter speichern"},
      {0, 57665, "&Ende\tAlt-F4"},
      {1, 57643, "&Rückgangig "},
      {1, 57635, "&Ausschneiden "},
      {1, 57634, "&Kopieren \tStrg+C"},
      {1, 57637, "&Einfügen "},
      {1, 57642, "Alles &markieren"},
      {2, 32828, "&XY-Plot"},
      {2, 32899, "XY-Plot 2"},
      {2, 32827, "&Overlay-Plot"},
      {2, 32892, "&Overlay-Plot 2"},
      {2, 33233, "Overlay-Channel"},
      {2, 33079, "Huellkurvendarstellung"},
      {2, 32877, "Extremwerte anzeigen"},
      {2, 32803, "&Neu zeichnen"},
      {2, 32802, "&Unzoom"},
      {2, 32798, "&Zoom"},
      {2, 33231, "Bereich markieren"},
      {2, 32888, "Kanalauswahl"},
      {2, 32805, "Unzoom &einfach"},
      {2, 32800, "&Werte"},
      {2, 32825, "&Cut"},
      {2, 32833, "Punkt verschieben"},
      {2, 32821, "&Text"},
      {2, 32820, "Ra&hmen"},
      {2, 32806, "&Punkte anzeigen"},
      {2, 33115, "Linie anzeigen"},
      {2, 32807, "&Blaettern auf"},
      {2, 32808, "B&laettern ab"},
      {2, 32809, "&Scrollen auf"},
      {2, 32810, "S&crollen ab"},
      {2, 32815, "Sc&rollen links"},
      {2, 32814, "Scr&ollen rechts"},
      {2, 32819, "Scrollen &Anfang"},
      {2, 32818, "Scrollen &Ende"},
      {2, 35886, "&Verdoppeln"},
      {2, 33282, "Def. Kanäle scrollen down"},
      {2, 33286, "Def. Kanäle scrollen up"},
      {2, 32875, "&Skalieren Y-Achse"},
      {2, 32937, "Skalierung X-Achse"},
      {2, 33255, "Google Earth Ausgabe"},
      {2, 32933, "Dämpfung"},
      {2, 32950, "Approximation"},
      {2, 32882, "Markierung"},
      {2, 32957, "Read Event-Flags"},
      {2, 32965, "Multi-Media"},
      {3, 32880, "Nächste Datei"},
      {3, 32931, "Datei vorher"},
      {3, 32906, "Halbe Frames ignorieren"},
      {3, 32952, "Beilagebezeichnung"},
      {3, 32953, "Automatisches Update"},
      {3, 32924, "Alle Kanäle auf NULL ziehen"},
      {3, 33080, "Aktive Kanäle auf NULL ziehen"},
      {3, 33082, "Aktive Kanäle am Beginn u. Ende auf Null ziehen"},
      {3, 33264, "Modifikation im Zeitbereich"},
      {3, 32918, "Linie zeichen"},
      {3, 33057, "Verbundlinie zeichnen"},
      {3, 33195, "Spline zeichen"},
      {3, 32938, "Spike"},
      {3, 33090, "Berechnung der Schädigung"},
      {3, 33092, "Markierung statischer Bereiche"},
      {3, 33226, "Kalibrierprotokoll in Winword"},
      {3, 33230, "Bereiche verschieben"},
      {3, 35879, "Automatisches Selektieren "},
      {4, 33088, "Linienstärke für Zeitdarstellung"},
      {4, 33218, "Font  für Achsbeschriftung"},
      {4, 33074, "Kopfzeilen anzeigen"},
      {4, 33210, "Messabschnitt anzeigen"},
      {4, 32824, "&Hintergrund-Farbe"},
      {4, 33268, "Farbe für Markierung"},
      {4, 32801, "A&chsen"},
      {4, 32799, "&Raster"},
      {4, 33234, "Farbauswahl"},
  };
  return menu;
}

const std::vector<TPlotKey>& TimePlotKeys() {
  // The binding is what counts here, not the caption: 33298 shows Strg-C in the menu but is bound
  // to Ctrl with W.
  static const std::vector<TPlotKey> keys = {{33298, true, 'W'}, {33152, true, 'S'}, {57634, false, 'C'}, {331, true, 'A'}};
  return keys;
}
