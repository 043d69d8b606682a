#pragma once
// The status of an endurance test on a rig, written after each damage calculation of the test:
// one row of damage sums appended to the status table (".STR" beside the damage file, a
// tab-separated text whose first data row is the reference), and the status report in the
// damage file comparing the current sums with the reference rows and deriving a load
// multiplier from the ratio.
#include <string>
#include <vector>

class CSchadFile;

// In the damage file: the report head, the status and the comparison, the S-N table; beside
// the table its trend files "_abs.RMS" and "_rel.RMS".
// Does nothing when the damage file holds no counted file or no channel. `folder`, when it
// has at least two characters and the damage file's path names no folder, is put before that
// path for the status table. `fileTimes` is handed to the report head (time of file record f
// at f + 1). `tablePath`, when not empty, is the status table read and written instead of the
// one beside the damage file (its trend files go beside it): a caller that commits the table
// and its trends together with other files writes them aside first. Returns the path of the
// status table written, empty when none was.
std::string WriteTestStatusReport(CSchadFile& file, std::string folder, int passesDone,
                                  double done, double target, double passDuration,
                                  const double* fileTimes, const std::string& tablePath = {});

// The pieces of the report, for callers that assemble it themselves.
namespace status_report {
// The two status lines and the title: passes done of the target with the percentage ("-"
// for a target of 0) and the run time in hours.
std::string StatusLines(double done, double target, double passDuration);
// Table head and one line per channel comparing `sums` with the reference rows.
std::string ComparisonTable(const CSchadFile& file, const std::vector<double>& sums,
                            const std::vector<std::vector<double>>& references);
}  // namespace status_report
