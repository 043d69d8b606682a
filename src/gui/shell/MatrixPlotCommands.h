#pragma once
// The shell's entries into the matrix plot and the box animation: "3-dim Darstellung" of the
// counting-result views and "3D Visualisierung" of the single-file view.
class CKolvarDoc;
class QWidget;

// Opens a new matrix plot of the document's first counting file with the document's damage
// parameters, class count and Miner rule.
void OpenMatrixPlotCommand(const CKolvarDoc& doc);
// Shows the box animation's setup for the document's first file (modeless).
void OpenBoxAnimationCommand(const CKolvarDoc& doc, QWidget* parent);
