#pragma once
// CChangeHeaderOrd: puts the channels of a document's LURAN files into a new order by rewriting
// the channel records of each header file (.RMS). The 256-byte file header is kept, the 168-byte
// records are written in the new order, and nothing else: each record names the position of its
// channel's values inside a data step, so the data file (.DTA) stays valid untouched. The first
// rewrite of a file keeps its former state as "<name>.ORG".
//
// The dialog's two lists (remaining channels, new order) and their operations live here so that
// every rule is tested without a display; the window only mirrors the lists and selections.
#include <string>
#include <vector>

class CKolvarDoc;
namespace kv {
class UserReport;
}

class CChangeHeaderOrd {
 public:
  // Reads the channel names of the document's first file. `failed` receives 0 on success, 1
  // when that file is no LURAN file or cannot be read (the caller then shows nothing).
  CChangeHeaderOrd(CKolvarDoc* document, int* failed, kv::UserReport* report = nullptr);

  // The channels of the first file, "%03i " + name, entry i - 1 for channel i.
  const std::vector<std::string>& ChannelNames() const { return m_names; }
  int ChannelCount() const { return m_channelCount; }

  // The dialog's lists: the channels not yet placed, in their present order, and the new order.
  // Together they always hold every channel exactly once.
  std::vector<std::string> remaining;
  std::vector<std::string> newOrder;
  void InitLists();

  // Moves the selected entries of `remaining` (indices, any order) to the end of the new order,
  // in list order; an entry already there is refused with a message and stays. The indices of
  // the entries left selected are returned (none).
  void AddSelected(std::vector<int> selected);
  // Moves the selected entries of the new order back to the end of `remaining`, the last
  // selected first.
  void RemoveSelected(std::vector<int> selected);
  // Moves the one selected entry of `list` by delta; returns its new index (the old one at
  // either end), or -1 after the message that exactly one channel must be selected.
  int MoveSelection(std::vector<std::string>& list, const std::vector<int>& selected, int delta);

  // OK: the new order, then the channels left in `remaining`; every channel once.
  void TakeOrder();
  const std::vector<unsigned>& Order() const { return m_order; }

  // What ApplyChannelOrder did with each file of the list.
  struct FileOutcome {
    std::string path;
    bool rewritten = false;
    std::string reason;  // why a file was left unchanged
  };
  // Rewrites every LURAN header of the document's list in the order taken by TakeOrder. Files of
  // another format, with another channel count or a damaged header, and files that cannot be
  // written stay unchanged; one message names them.
  std::vector<FileOutcome> ApplyChannelOrder();

 private:
  kv::UserReport& report() const;
  static int ChannelNumberOf(const std::string& entry);

  CKolvarDoc* m_doc = nullptr;
  kv::UserReport* m_report = nullptr;
  std::vector<std::string> m_names;
  int m_channelCount = 0;
  std::vector<unsigned> m_order;
};

// The byte work of one rewrite, for the command and its tests: `bytes` is a whole LURAN header
// file, `order` 1-based channel numbers (a permutation of 1..N, N the file's own count). The
// result is the 256-byte header followed by the records in that order; empty with `error` set
// when the file is damaged, its count is not `order.size()` or the order is no permutation.
std::string ReorderLuranHeader(const std::string& bytes, const std::vector<unsigned>& order,
                               std::string& error);
