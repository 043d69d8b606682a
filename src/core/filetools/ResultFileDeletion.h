#pragma once
// Finding and deleting result files of one folder by category and by a pattern of the user's.
// Only the folder itself is searched (no sub-folders), patterns match file names without regard
// to case, and a deletion removes exactly the files a search found there: a name taken from the
// list is never matched again, so "*", "?" or "[" in a kept name cannot reach other files, and
// nothing outside the folder is ever removed.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

struct CDeleteCategory {
  int checkBox;                        // control of the category's check box
  const char* caption;                 // as the check box shows it
  std::vector<const char*> patterns;   // what is searched, in this order
};

// The five categories in the order they are searched.
const std::vector<CDeleteCategory>& ResultFileCategories();

// The placeholder entry of an empty list.
inline constexpr const char* kNoFilesFound = "No files found";

struct CDeleteSearch {
  std::filesystem::path folder;   // the folder searched
  std::vector<std::string> names; // names without folder, in search order (repeats kept)
  bool nothingFound = false;      // names holds only the placeholder
};

// The names of the regular files (or links) of `folder` matching `pattern`, sorted. A pattern
// naming another folder (a "/" in it) or "." / ".." matches nothing.
std::vector<std::string> FindMatchingFiles(const std::filesystem::path& folder,
                                           const std::string& pattern);
bool PatternNamesAFolder(const std::string& pattern);

// The user pattern first (when not empty), then each ticked category's patterns in order;
// `ticked` by the categories' order. An empty result holds kNoFilesFound.
CDeleteSearch SearchResultFiles(const std::filesystem::path& folder, const std::string& userPattern,
                                const std::array<bool, 5>& ticked);

struct CDeleteOutcome {
  int deleted = 0;
  std::vector<std::string> failed;  // names that were found but could not be removed
};

// Removes folder/name for each kept name that the search found (a name found several times is
// removed once; the later attempts find nothing). Names the search did not find, and anything
// that is not a file directly inside the folder, are left alone.
CDeleteOutcome DeleteFoundFiles(const CDeleteSearch& search, const std::vector<std::string>& kept);
