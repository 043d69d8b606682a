#pragma once
// What a data document's switch words and file records say about the analyses of the batch run:
// the data documents themselves ask it (which result files a new run would overwrite), the batch
// run acts on it, so it sits with the document base rather than with the run.

// Analysis flag bits of a file record.
enum : int { ANALYSIS_STATISTICS = 1, ANALYSIS_COUNTING = 2, ANALYSIS_TIME_AT_LEVEL = 4 };

// Whether the switch words select each analysis.
bool SelectsStatistics(unsigned word1);
bool SelectsCounting(unsigned word2);
bool SelectsTimeAtLevel(unsigned word3);
