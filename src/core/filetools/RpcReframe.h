#pragma once
// Re-framing an RPC III time history: the samples are laid out again in groups of a new
// PTS_PER_GROUP, and the frame count follows a new PTS_PER_FRAME. Every other header record
// keeps its bytes; the sample values are moved as stored (no conversion), so nothing is
// rounded.
//
// The new file is written beside the old one under a temporary name, read back, flushed and
// then renamed over it: until the rename the old file is untouched, and a failure on the way
// (a full disk, an unreadable file) leaves it as it was and removes the temporary file.
#include <filesystem>
#include <string>

struct CRpcFraming {
  int pointsPerFrame = 0;
  int pointsPerGroup = 0;
};

enum class ReframeResult {
  Reframed,   // the file now has the new framing
  Unchanged,  // no RPC III time history, or already framed so: nothing written
  Failed,     // nothing written; `why` says what stopped it
};

// Whether a framing can be written: frames of at least one point, and groups that hold whole
// frames.
bool IsValidRpcFraming(CRpcFraming framing);

ReframeResult ReframeRpcFile(const std::filesystem::path& path, CRpcFraming framing,
                             std::string& why);
