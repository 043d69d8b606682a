// The drive-iteration configuration: the input is framed (FuzzSupport.h), the first file is
// the configuration "F.xml", the others keep their names (its channel layouts "F.dde" and
// "F.rde", or anything else). It is loaded, saved under another name and loaded again; the
// second load must give back the channel lists and shapes the save wrote.
#include <cstdlib>

#include "FuzzSupport.h"
#include "core/iteration/ViConfig.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    const auto paths = kvfuzz::putAll(kvfuzz::unpackFiles(data, size, 4), {"F.xml"});
    if (paths.empty()) return;
    kv::Profile& profile = kv::Profile::user();
    ViConfig config;
    if (!kv::vi::LoadViConfiguration(config, CFilename(paths[0].string()), kv::userReport(), profile))
      return;
    if (config.shapes.empty()) std::abort();
    const auto saved = kvfuzz::scratch() / "G.xml";
    if (!kv::vi::SaveViConfiguration(config, CFilename(saved.string()), kv::userReport(), profile,
                                     "KOLVAR-Lab"))
      return;
    ViConfig again;
    if (!kv::vi::LoadViConfiguration(again, CFilename(saved.string()), kv::userReport(), profile))
      std::abort();
    if (again.drives.size() != config.drives.size() ||
        again.responses.size() != config.responses.size() ||
        again.shapes.size() != config.shapes.size() || again.solverIndex != config.solverIndex ||
        again.kindOfDrive != config.kindOfDrive || again.frf.drive.size() != config.frf.drive.size() ||
        again.iter.driveGains.size() != config.iter.driveGains.size())
      std::abort();
  });
}
