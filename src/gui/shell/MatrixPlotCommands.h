#pragma once
// The shell's entries into the matrix plot and the box animation: "3-dim Darstellung" of the
// counting-result views and "3D Visualisierung" of the single-file view.
#include <vector>

class CKolvarDoc;
class QWidget;

// Opens a new matrix plot of the document's first counting file with the document's damage
// parameters, class count and Miner rule.
void OpenMatrixPlotCommand(const CKolvarDoc& doc);
// A first counting file of one-dimensional counts (matrix type 501) has no matrix plot: the
// person is told, and true comes back.
bool RefuseOneDimensionalMatrixPlot(const CKolvarDoc& doc);
// The plot set-up dialog over the document's files (its file and channel choice starting from
// `fileIndex` and `channels`, which keep the choice for the next time), then a new matrix plot
// of the chosen counting result and channel.
void OpenChosenMatrixPlotCommand(CKolvarDoc& doc, int& fileIndex, std::vector<unsigned>& channels,
                                 QWidget* parent);
// "Matrix-Plot Einstellungen" of one counting-result file: one-dimensional counts refused, damage
// and time-at-level matrices shown whole, a rainflow matrix after the set-up dialog with the
// chosen channel.
void OpenMatrixPlotSettingsCommand(CKolvarDoc& doc, QWidget* parent);
// Shows the box animation's setup for the document's first file (modeless).
void OpenBoxAnimationCommand(const CKolvarDoc& doc, QWidget* parent);
