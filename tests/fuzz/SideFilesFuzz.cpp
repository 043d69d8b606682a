// The small files beside a data file: the cut file, the scale settings file and the measurement
// information files. Input: files in the framing of FuzzSupport.h, by role: the cut file
// "F.DEL", the scale settings "class.scale", the information files "F.INF" and "F.SSF" and the
// protocol "F.PRO".
#include "FuzzSupport.h"

#include "core/general/CutFile.h"
#include "core/general/MeasurementInfo.h"
#include "core/general/ScaleSettings.h"
#include "core/general/Inputfileinfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    const auto paths = kvfuzz::putAll(kvfuzz::unpackFiles(data, size, 5),
                                      {"F.DEL", "class.scale", "F.INF", "F.SSF", "F.PRO"});
    const std::string dataFile = (kvfuzz::scratch() / "F.RMS").string();
    CutList ranges;
    UpdateCutFile(dataFile, ranges, true);

    double first[300], second[300];
    ReadScaleSettings(kvfuzz::scratch() / "class.scale", first, second, 300);

    CProFile view{CFilename(dataFile)};
    view.GetMeasuredObject();
    std::string object;
    CInputfileinfo record;
    WriteMeasurementInfo(0, 0, CFilename(dataFile), nullptr, &object, &record);
  });
}
