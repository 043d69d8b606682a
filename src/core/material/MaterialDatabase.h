#pragma once
// The rules of the material database dialog that need no window: the folder and extension it
// lists, the entries of its data-set list, adding and removing sets within the slots, and the
// texts of its questions.
#include <string>
#include <string_view>
#include <vector>

#include "core/material/WerkstoffFile.h"

inline constexpr const char* kMaterialExtension = "kvd";
inline constexpr const char* kMaterialFileFilter =
    "Werkstoff-Dateien (*.kvd)|*.kvd|alle Dateien (*.*)|*.*||";
inline constexpr const char* kNewMaterialName = "NewMaterial";

// The folder before anything was chosen: the user's home folder.
std::string DefaultDatabasePath();
// The folder the database opens on: the stored one ("Last_used"/"WerkstoffDB_Pfad") while it is
// a folder, else the example's material folder shipped beside the program, else the home folder.
std::string StartDatabasePath(const std::string& stored, const std::string& exampleFolder);
// A folder without its trailing separator ("\" or "/"; the root stays the root).
std::string NormalizeDatabasePath(std::string_view folder);
// The first three characters of a typed extension.
std::string LimitExtension(std::string_view extension);
// The names (without folder) of the files of `folder` whose extension is `extension`, compared
// without regard to case, sorted as the list shows them; a folder that cannot be read lists
// nothing. An empty extension lists the files without one.
std::vector<std::string> ListMaterialFiles(const std::string& folder, const std::string& extension);
// folder + separator + name.
std::string MaterialFilePath(const std::string& folder, const std::string& name);

// "Titel", "Festigkeitsdaten", "Woehlerlinien" (in the program's language).
std::string DataSetKindName(int kind);
// "201 (3) - Titel" and its reading back (false when the text is no entry).
std::string DataSetEntryText(int kind, int slot);
bool ParseDataSetEntry(std::string_view entry, int& kind, int& slot);
// The entries of a material file, by slot and within a slot by kind.
std::vector<std::string> DataSetEntries(const CWerkstoffFile& file);

enum class AddSetResult { Added, NoKind, Exists, OutOfRange };
// Puts a new empty set of `kind` into slot `number`; a number outside the slots or a filled slot
// is refused and leaves the file as it was.
AddSetResult AddDataSet(CWerkstoffFile& file, int kind, int number);
std::string AddSetMessage(AddSetResult result);
// Deletes the set in the slot, if any.
void RemoveDataSet(CWerkstoffFile& file, int kind, int slot);

std::string SaveQuestion(std::string_view fileName);
std::string SaveAsQuestion(std::string_view fileName);
std::string RemoveQuestion(int kind, int slot);
