#pragma once
// The counting dialogs as the data and counting-result windows open them: the class limits,
// the S-N curve window, the counting settings before a batch, the amplitude counting, the speed
// at maximum amplitude and the counting-matrix viewer. Each works on the window's document;
// `stored` is told when a page stored its values into the document on its own button, so that
// the window can save a project at once; `confirmed` when OK took the settings into the
// document, so that the window can count its project as changed.
#include <functional>

class CKolvarDoc;
class QWidget;
enum class ProjectKind;
namespace kvgui {
class Document;
}

// Settings taken into a project by a dialog's OK: the project's window counts as changed when a
// save would change its file (always while it has none), so that closing it or ending the
// program asks about it.
void MarkChangedIfFileDiffers(kvgui::Document& window, const CKolvarDoc& doc, ProjectKind kind);

// "Kl&assier Parameter" (modal); true on OK, the document then holds the new limits.
bool OpenClassLimitsDialog(CKolvarDoc& doc, bool readOnly, QWidget* parent);
// "Definition der Wöhlerlinie": modeless in the main frame's MDI area; it deletes itself.
void OpenSnCurveWindow(CKolvarDoc& doc, const std::function<void()>& stored,
                       const std::function<void()>& confirmed = {});
// "Klassierung": the counting settings; on OK the batch (`run`) over the files marked by
// RunClassification. Returns the number of files counted, -1 when the dialog was cancelled.
int RunClassificationCommand(CKolvarDoc& doc, const std::function<void()>& stored,
                             const std::function<void(CKolvarDoc&)>& run, QWidget* parent,
                             const std::function<void()>& confirmed = {});
// "2-dim. MIN-MAX Klassierung": the special counting methods; the run writes the ".AMP" tables.
void RunAmplitudeCountingCommand(CKolvarDoc& doc, const std::function<void()>& stored, QWidget* parent);
// "Drehzahl bei max. Amplitude": the speed dialog, then one ".DRZ" table per file, opened.
void RunSpeedAtMaxAmplitudeCommand(CKolvarDoc& doc, QWidget* parent);
// "Edit Matrix": the counting matrix of the first counting result (modal, changes nothing).
void ShowCountMatrixCommand(const CKolvarDoc& doc, QWidget* parent);
