#pragma once
// The frequency analyses as the data windows start them: the power spectrum of the document's
// files, the order cut of its first file and the order spectra. The dialogs fill the runs'
// settings; the runs are core's.
#include <string>
#include <vector>

#include "core/general/Filename.h"

class CKolvarDoc;
struct PsdSettings;
class QWidget;
namespace kvgui {
class AbortWindow;
class CWaterDocument;
}

// "Power Spectrum": the dialog runs the spectra itself; true after a complete run, whose
// .PSD files then open in frequency plots.
bool RunPowerSpectrumCommand(CKolvarDoc& doc, QWidget* parent);
// "Order Cut": the dialog, then the cut under a progress window; true when the file was written.
bool RunOrderCutCommand(CKolvarDoc& doc, QWidget* parent);
// "Ordercut": the order list, then (after OK only) the order spectra of every file off the GUI
// thread under a progress window with Cancel; the last spectrum file written opens in a
// frequency plot. True when every file was processed.
bool RunOrderSpectraCommand(CKolvarDoc& doc, QWidget* parent);
// The run of "Ordercut" under `window`: 1 when every file was processed, 0 after Cancel or a
// failure; `outputs` receives the spectrum files completed.
int RunOrderSpectra(CKolvarDoc& doc, const PsdSettings& settings, kvgui::AbortWindow& window,
                    std::vector<CFilename>* outputs);
// "Campbell/Waterfall": the dialog, then a waterfall window on the chosen file with the spectra
// of the chosen range. The window, or null after Cancel (or without the waterfall template).
// A scratch file that cannot be made leaves the window open without spectra.
kvgui::CWaterDocument* RunWaterfallCommand(CKolvarDoc& doc, QWidget* parent);
// "Statisikberechnung", first half: the statistics outputs of the document (its second switch
// word) chosen in the dialog. True after OK, when the caller runs the batch.
bool ChooseStatisticsOutputs(CKolvarDoc& doc, QWidget* parent);
// "Editieren von Frequenzdateien": the value editor on a frequency matrix file, asked for when
// `path` is empty. True when the edits were saved.
bool RunMatrixEditCommand(QWidget* parent, const std::string& path = {});
