// The file tools that read RPC III and LURAN files themselves: the parameter records listed,
// written as text, saved back and read again; the data dump's first block and its ends; the
// GPS export over the file's first channels. The input is the file; its first byte chooses
// RPC III (even) or LURAN (odd, framed as F.RMS and F.DTA).
#include "FuzzSupport.h"

#include "core/documents/KolvarDoc.h"
#include "core/filetools/DumpData.h"
#include "core/filetools/GpsExport.h"
#include "core/filetools/LuranDescription.h"
#include "core/filetools/RpcHeaderDump.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    if (size < 1) return;
    kvfuzz::beginInput();
    const bool luran = (data[0] & 1) != 0;
    CKolvarDoc doc;
    doc.m_folder = kvfuzz::scratch().string() + "/";
    CInputfileinfo r;
    r.FormatCode = luran ? 100 : 300;
    if (luran) {
      kvfuzz::putAll(kvfuzz::unpackFiles(data + 1, size - 1), {"F.RMS", "F.DTA"});
      r.FileName = "F.RMS";
    } else {
      kvfuzz::put("F.RSP", std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
      r.FileName = "F.RSP";
    }
    doc.m_files.push_back(r);
    const CFilename path(doc.m_folder + r.FileName);

    if (!luran) {
      CRpcHeaderDump dump(path);
      if (!dump.IsUnsuitable() && dump.LoadParams()) {
        dump.WriteTextFile();
        const auto keys = dump.Keys();
        const auto values = dump.Values();
        dump.SaveParams(keys, values);
        CRpcHeaderDump again(path);
        if (!again.IsUnsuitable()) again.LoadParams();
      }
    } else {
      CLuranDescription d;
      if (d.Load(doc)) {
        for (auto& rec : d.Records())
          for (const LuranField& f : LuranRecordFields()) SetLuranFieldText(rec.data(), f, LuranFieldText(rec.data(), f));
        d.Save(doc);
      }
    }

    {
      CDumpFile dump;
      if (dump.Open(doc) && dump.Samples() > 0) {
        const std::uint64_t last = dump.Samples();
        for (int c = 1; c <= dump.ShownChannels(); ++c) {
          dump.Physical(1, c);
          dump.Raw(last, c);
          dump.CheckTechnicalValue(c, dump.Physical(last, c));
          dump.RecordChange(last, c, dump.RawFromText(c, "1", false));
        }
        for (std::uint64_t b = 1; b <= std::min<std::uint64_t>(dump.BlockCount(), 3); ++b) dump.BlockRows(b);
        dump.WriteBack();
      }
    }

    CGpsExportSettings s;
    s.output = kvfuzz::scratch() / "out.kml";
    s.lonDegrees = 0;
    s.latDegrees = 1;
    s.height = 2;
    s.time = 0;
    s.date = 1;
    s.intervalSeconds = 5;
    kv::NullProgressSink progress;
    ExportGpsTracks(doc, s, progress, kv::userReport());
    s.time = CGpsExportSettings::kFromFile;
    ExportGpsTracks(doc, s, progress, kv::userReport());
  });
}
