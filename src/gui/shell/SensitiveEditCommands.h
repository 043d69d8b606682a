#pragma once
// "Rainflow Sensitive Edit" (32941) and "Schädigungsanpassung" (33062) of the single-file
// window: the per-channel multipliers asked in their dialog, then the document's files counted
// in the sensitive-edit mode under a progress window.
class CKolvarDoc;
class QWidget;

void RunSensitiveEditCommand(CKolvarDoc& doc, bool damageFit, QWidget* parent);
