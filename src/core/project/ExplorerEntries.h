#pragma once
// What the explorer tree shows inside a data file or a project and what it does to a project:
// the channels of a data file ("%03d_<name> [<unit>]"), the member files of a project, the
// format a dragged file has, whether a drop onto a project entry counts, and adding or removing
// one member with the person's consent. Files that cannot be read give nothing, never a message.
#include <string>
#include <vector>

namespace kv {
class UserReport;
}

std::vector<std::string> ListChannelEntries(const std::string& path);
// What the file manager says about a data file of the program's kinds: its format (for
// example "RPC Daten"), "Anzahl Kanäle: " and "Anzahl Punkte: ", one per line; "" for any
// other path.
std::string DescribeFileEntry(const std::string& path);
// `counting`: a counting project (.PRC) instead of a time-data project (.PRJ).
std::vector<std::string> ListProjectMembers(const std::string& path, bool counting);
// The detected format code of a data file; 0 when it is none of the program's.
int DetectedFormat(const std::string& path);

// A dragged file may join a project entry when both lie in the same folder and the file is of
// the project's kind: time histories (100, 300, 600) for ".PRJ", counting results (10320) for
// ".PRC". Which of the two the drop is, or nothing.
enum class ProjectDrop { None, TimeProject, CountingProject };
ProjectDrop ClassifyProjectDrop(const std::string& draggedPath, int draggedFormat,
                                const std::string& projectPath);

// Asks "Datei zum Projekt hinzufügen?" (or "Datei aus Projekt entfernen?"), caption "Achtung",
// OK/Cancel; on OK reads the project, adds or removes the file name (the member's name without
// folder) and writes the project back. True when the project file was rewritten.
bool ChangeProjectMembership(const std::string& projectPath, const std::string& fileName,
                             bool counting, bool add, kv::UserReport& report);
