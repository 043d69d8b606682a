#pragma once
// The picture codecs as the file dialogs and the picture writer see them: one entry per format
// with its description, its lower-case extension patterns ("*.jpg;*.jpeg;*.jpe;*.jfif"), its
// default extension ("jpg"), its MIME type and the key the picture library knows it by (the
// "class identifier" of the chosen encoder). The lists of formats come from the GUI layer;
// the rules that choose among them live here.
#include <string>
#include <vector>

struct CImageCodecInfo {
  std::string formatDescription;  // "JPEG"
  std::string extensionList;      // lower case, patterns separated by ";"
  std::string defaultExtension;   // the first pattern without "*" and "."
  std::string mimeType;           // lower case
  std::string key;                // the library's format name, e.g. "jpeg"; empty: none

  CImageCodecInfo() = default;
  CImageCodecInfo(std::string description, std::string extensions, std::string mime,
                  std::string formatKey);
  // Whether "*.<extension>" equals one of the patterns, ignoring case.
  bool MatchesExtension(const std::string& extension) const;
};

// "All GDI+ Supported Files|<all patterns>|" then "<desc> files(<patterns>)|<patterns>|" per
// entry, closed with one more "|". Bars separate the fields, as the dialogs expect.
std::string BuildOpenFilter(const std::vector<CImageCodecInfo>& codecs);
// "<desc> files(<patterns>)|<patterns>|" per entry, closed with one more "|".
std::string BuildSaveFilter(const std::vector<CImageCodecInfo>& codecs);

// The save dialog's order: each encoder whose upper-case pattern list contains the default
// extension (its part after the last ".", upper case) goes to the front, the entry there
// taking its place; so the last matching encoder comes first.
void OrderForDefaultExtension(std::vector<CImageCodecInfo>& codecs,
                              const std::string& defaultExtension);

// The entry a typed file name selects in the save dialog: its extension, or, when that is
// empty, longer than 10 characters or contains "*", the first three characters of the
// dialog's default extension; -1 when no entry lists it (the dialog then stays open).
int CodecForFileName(const std::vector<CImageCodecInfo>& codecs, const std::string& fileName,
                     const std::string& dialogDefaultExtension);

// The encoder for a path: the lower-case path's text from its last "." on, as "*.ext" (the
// whole lower-case path when it has no "."); the first encoder whose MIME type equals it or
// whose pattern list contains it. -1 when none, and for an empty name or extension.
int ChooseEncoderForPath(const std::vector<CImageCodecInfo>& codecs, const std::string& path);
