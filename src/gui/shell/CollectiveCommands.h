#pragma once
// The collective commands of the data views: "Kollektiv Bearbeitung" (32832, the collective
// editing dialog) and "Berechnung Kollektivzusammenstellung" (32935, the collective computation
// dialog and its run).
class CKolvarDoc;
class QWidget;

void RunCollectiveCommand(int id, CKolvarDoc& doc, QWidget* parent);
