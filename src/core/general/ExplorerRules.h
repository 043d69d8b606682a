#pragma once
// The rules of the explorer tree that need no window: which files are the program's own, how a
// folder's listing is sorted, filtered and grouped, how a typed filter is shortened, how entry
// texts become paths, and the fixed texts of the placeholder children that mark an entry not
// yet listed.
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kPlaceholderFolder = "FL_DUMMY987";
inline constexpr const char* kPlaceholderDataFile = "FL_FILE987";
inline constexpr const char* kPlaceholderProject = "FL_PROJ987";
inline constexpr const char* kPlaceholderCountingProject = "FL_PRC987";
inline constexpr const char* kPlaceholderNetwork = "FL_DUMMYNET";

// The text from the last "." to the end, upper-cased, is one of the program's 34 extensions.
bool IsKnownFileType(std::string_view path);

// What a file entry of the tree is, from its last four characters.
enum class ExplorerKind { Other, DataFile, Project, CountingProject };
ExplorerKind KindOfFile(std::string_view path);
// The placeholder a file entry of that kind gets; "" for Other.
const char* PlaceholderFor(ExplorerKind kind);

// A string list that sorts, filters and groups a folder's listing.
class CSortStringArray {
 public:
  CSortStringArray() = default;
  explicit CSortStringArray(std::vector<std::string> items) : m_items(std::move(items)) {}

  // Ascending without regard to case; equal names keep their order.
  void Sort();
  // With a filter other than "*.*": keeps the names whose last three characters, upper-cased,
  // occur anywhere in the upper-cased filter.
  void FilterByPattern(std::string_view filter);
  // Files of the program's kinds first, kind by kind in a fixed order, then all others; each
  // group keeps its order.
  void GroupByType();

  const std::vector<std::string>& Items() const { return m_items; }
  std::vector<std::string>& Items() { return m_items; }
  static const std::vector<std::string>& TypeOrder();

 private:
  std::vector<std::string> m_items;
};

// A typed filter as the tree keeps it: "*.*" for "*.*" or a text without "*."; otherwise, from
// each "*.", that and the next five characters ("*.RMS;*.RSP" gives "*.RMS*.RSP").
std::string MakeTreeFilter(std::string_view text);

// The path of an entry from its text and its ancestors' texts (top level first), joined with
// the separator, with trailing separators removed.
std::string JoinEntryPath(const std::vector<std::string>& texts, char separator = '/');

// The text of a channel entry: "%03d_<name> [<unit>]".
std::string ChannelEntryText(int channel, std::string_view name, std::string_view unit);

// How the pane's path text splits into the folder to show and the filter: at the first "*",
// the folder is the text before the separator in front of it and the filter the rest;
// without "*" the folder is the whole text and the filter "*.*".
struct PathAndFilter {
  std::string folder;
  std::string filter;
};
PathAndFilter SplitPathText(std::string_view text);
