#pragma once
// The frequency analyses as the data windows start them: the power spectrum of the document's
// files, the order cut of its first file and the order spectra. The dialogs fill the runs'
// settings; the runs are core's.
#include <string>

class CKolvarDoc;
class QWidget;
namespace kvgui {
class CWaterDocument;
}

// "Power Spectrum": the dialog runs the spectra itself; true after a complete run, whose
// .PSD files then open in frequency plots.
bool RunPowerSpectrumCommand(CKolvarDoc& doc, QWidget* parent);
// "Order Cut": the dialog, then the cut under a progress window; true when the file was written.
bool RunOrderCutCommand(CKolvarDoc& doc, QWidget* parent);
// "Ordercut": the order list, then the order spectra of every file (also after Cancel, which
// leaves the list empty and gives the plain spectra). True when every file was processed.
bool RunOrderSpectraCommand(CKolvarDoc& doc, QWidget* parent);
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
