#pragma once
// The frequency analyses as the data windows start them: the power spectrum of the document's
// files, the order cut of its first file and the order spectra. The dialogs fill the runs'
// settings; the runs are core's.
class CKolvarDoc;
class QWidget;

// "Power Spectrum": the dialog runs the spectra itself; true after a complete run, whose
// .PSD files then open in frequency plots.
bool RunPowerSpectrumCommand(CKolvarDoc& doc, QWidget* parent);
// "Order Cut": the dialog, then the cut under a progress window; true when the file was written.
bool RunOrderCutCommand(CKolvarDoc& doc, QWidget* parent);
// "Ordercut": the order list, then the order spectra of every file (also after Cancel, which
// leaves the list empty and gives the plain spectra). True when every file was processed.
bool RunOrderSpectraCommand(CKolvarDoc& doc, QWidget* parent);
