// The ADAMS model dataset (".adm"): read into channel candidates and lists, its drive splines
// rewritten, its FILE references edited. The edits keep the model's line count where they
// change lines in place; the FILE edit turns every line without a FILE argument to upper case
// and changes nothing else of it.
#include <cstdlib>

#include "FuzzSupport.h"
#include "core/iteration/AdamsFiles.h"
#include "core/iteration/SimpackFiles.h"
#include "platform/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> model = kv::vi::SplitTextLines(bytes);
    const std::vector<std::string> entries = kv::vi::ReadAdamsModelEntries(model);
    std::vector<std::string> driveIds, responseIds;
    std::vector<ViChannel> drives, responses;
    kv::vi::AdamsChannelLists(entries, driveIds, responseIds, drives, responses);
    if (drives.size() != driveIds.size() || responseIds.size() > responses.size()) std::abort();

    // The splines the model offers, each driven by a short signal.
    const std::vector<double> values = {1.0, -2.5, 3.25e-9};
    std::vector<kv::vi::AdamsDriveChannel> drive;
    for (const ViChannel& d : drives)
      if (drive.size() < 4) drive.push_back({std::strtol(d.id.c_str(), nullptr, 10), values.data()});
    if (const auto out = kv::vi::WriteAdamsSplines(model, drive, values.size(), 0.01)) {
      if (out->size() > model.size() + drive.size() * 8) std::abort();
    }
    (void)kv::vi::AdamsMatrixFileName(model);

    std::vector<std::string> edited = model;
    kv::vi::EditAdamsFileArgument(edited, "drive.rsp", "/home/sim/run 1/drive.rsp");
    if (edited.size() != model.size()) std::abort();
    // Every line turns to upper case; only FILE arguments keep the case of their values.
    for (std::size_t i = 0; i < model.size(); ++i)
      if (edited[i] != kv::toUpper(model[i]) && kv::toUpper(model[i]).find(", FILE = ") == std::string::npos)
        std::abort();
    std::vector<std::string> redirected = model;
    kv::vi::RedirectAdamsInputLines(redirected, "adams_input.txt", "adams_input_ch1.txt", "/m/");
    if (redirected.size() != model.size()) std::abort();
  });
}
