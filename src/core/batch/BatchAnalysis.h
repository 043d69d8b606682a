#pragma once
// The batch analysis of a data document ("Start Datenverarbeitung"): statistics, counting and
// time at level over the selected files of the document, their result files beside the data
// files, the statistics database, the damage file and the analysis log.
#include <functional>
#include <string>

#include "core/documents/AnalysisSelection.h"
#include "core/general/Filename.h"

class CBatchResultHost;
class CKolvarDoc;
namespace kv {
class ProgressSink;
class UserReport;
}

// The title up to its last "." (the whole title without one).
std::string TitleBase(const std::string& title);
// The damage file's name (without folder) of a document title: written and looked up by this
// one function, so the two always agree.
CFilename FatigueFileName(const std::string& title);

// Runs the batch over the document. Afterwards m_runAborted is 1 after a cancel or failure and
// m_resultCursor is 1 when at least one analysis ran. With a host the results are shown: a single
// file's counting results, the result projects, the combined result and the damage trend.
void RunDataProcessing(CKolvarDoc& doc, kv::ProgressSink& progress, kv::UserReport& report,
                       CBatchResultHost* host = nullptr);

// The quick survey of every file record, selected or not: statistics and a rainflow count with
// damage sums into the statistics table, kept in m_diagnosisTable; no result files remain.
// m_runAborted is 1 after a cancel or when any file failed.
void Diagnose(CKolvarDoc& doc, kv::ProgressSink& progress, kv::UserReport& report);

// The from-to classification ("From-To Klassierung"): `classSettings` shows the class settings
// for the first file and answers whether they were confirmed; then every selected file's
// transitions between the classes of successive samples are counted into its ".RAI". With bit 0
// of the report switches a report "REPORT - DATENVERARBEITUNG" is kept under title + ".LOG".
// Files that cannot be read sit out this run only (with a notice); m_runAborted is 1 after a
// cancel or failure.
void RunFromToClassification(CKolvarDoc& doc, kv::ProgressSink& progress, kv::UserReport& report,
                             const std::function<bool(CKolvarDoc&)>& classSettings);

// The result names of the last run, one per call; false when there are no more.
bool GetNextStatisticsFile(CKolvarDoc& doc, CFilename& name);
bool GetNextFatigueFile(CKolvarDoc& doc, CFilename& name);

// The batch after the counting settings were confirmed: every file without analysis flags is
// marked for rainflow counting with damage (10), the files whose flags select rainflow counting
// are counted (before the run), and `run` runs the batch with the statistics outputs (switch
// word 1) off for this run only. Returns that count.
int RunClassification(CKolvarDoc& doc, const std::function<void(CKolvarDoc&)>& run);

