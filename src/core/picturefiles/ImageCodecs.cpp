/*
 * Describes picture formats by their extension patterns and picks one of them for the file dialogs
 * and the picture writer. The two filter builders turn a list into dialog text, and the two
 * choosers answer with a position in the list or -1. Such a position holds only for the current
 * order, which OrderForDefaultExtension changes.
 */
#include "core/picturefiles/ImageCodecs.h"

#include "core/general/Filename.h"
#include "platform/Text.h"

#include <utility>

CImageCodecInfo::CImageCodecInfo(std::string description, std::string extensions,
                                 std::string mime, std::string formatKey)
    : formatDescription(std::move(description)),
      extensionList(kv::toLower(extensions)),
      mimeType(kv::toLower(mime)),
      key(std::move(formatKey)) {
  // For "*.jpg;*.jpeg" the first pattern is "*.jpg" and the result "jpg"; without a semicolon the
  // whole list is the first pattern.
  std::string first = extensionList.substr(0, extensionList.find(';'));
  for (char c : first)
    if (c != '*' && c != '.') defaultExtension += c;
}

// Whole patterns are compared, so "jp" does not match "*.jpg". The extension is expected without
// its dot.
bool CImageCodecInfo::MatchesExtension(const std::string& extension) const {
  const std::string wanted = "*." + extension;
  for (const std::string& pattern : kv::split(extensionList, ';'))
    if (kv::iequals(pattern, wanted)) return true;
  return false;
}

// A single PNG entry gives "All GDI+ Supported Files|*.png|PNG files(*.png)|*.png||".
std::string BuildOpenFilter(const std::vector<CImageCodecInfo>& codecs) {
  std::string all, each;
  for (const CImageCodecInfo& c : codecs) {
    if (!all.empty()) all += ';';
    all += c.extensionList;
    each += c.formatDescription + " files(" + c.extensionList + ")|" + c.extensionList + "|";
  }
  return "All GDI+ Supported Files|" + all + "|" + each + "|";
}

std::string BuildSaveFilter(const std::vector<CImageCodecInfo>& codecs) {
  std::string each;
  for (const CImageCodecInfo& c : codecs)
    each += c.formatDescription + " files(" + c.extensionList + ")|" + c.extensionList + "|";
  return each + "|";
}

// The swaps build on each other: with entries A, B, C of which B and C match, the order becomes B,
// A, C and then C, A, B. The search is for a part of the list, not a whole pattern.
void OrderForDefaultExtension(std::vector<CImageCodecInfo>& codecs,
                              const std::string& defaultExtension) {
  std::string ext = kv::toUpper(defaultExtension);
  if (const auto dot = ext.rfind('.'); dot != std::string::npos) ext = ext.substr(dot + 1);
  for (std::size_t i = 0; i < codecs.size(); ++i)
    if (kv::toUpper(codecs[i].extensionList).find(ext) != std::string::npos && i != 0)
      std::swap(codecs[0], codecs[i]);
}

int CodecForFileName(const std::vector<CImageCodecInfo>& codecs, const std::string& fileName,
                     const std::string& dialogDefaultExtension) {
  std::string ext = CFilename(fileName).GetExtension(false);
  // The fallback is cut to three characters, so a default of "tiff" looks for "*.tif".
  if (ext.empty() || ext.size() > 10 || ext.find('*') != std::string::npos)
    ext = dialogDefaultExtension.substr(0, 3);
  for (std::size_t i = 0; i < codecs.size(); ++i)
    if (codecs[i].MatchesExtension(ext)) return static_cast<int>(i);
  return -1;
}

int ChooseEncoderForPath(const std::vector<CImageCodecInfo>& codecs, const std::string& path) {
  const std::string lower = kv::toLower(path);
  const auto dot = lower.rfind('.');
  // "Photo.JPG" becomes "*.jpg", while "image/png" has no dot and stays whole, which lets a MIME
  // type be passed instead of a path. Unlike MatchesExtension, the pattern test below accepts a
  // part: "*.jp" finds "*.jpg".
  const std::string pattern = dot == std::string::npos ? lower : "*" + lower.substr(dot);
  // An empty name or extension is a part of every list, not a choice.
  if (pattern.empty() || pattern == "*.") return -1;
  for (std::size_t i = 0; i < codecs.size(); ++i)
    if (codecs[i].mimeType == pattern ||
        codecs[i].extensionList.find(pattern) != std::string::npos)
      return static_cast<int>(i);
  return -1;
}
