/*
 * Turns a project document into bytes and back, writes the file together with its text listing,
 * and on loading checks each file record against its data file. Saving builds all bytes in memory
 * before a file is touched. The layout has no field tags, so loading must follow the writing order
 * exactly, and the version byte selects field widths and branches: size helpers, writers and
 * readers have to change together. Input that ends early or holds impossible counts raises
 * CArchiveEnd, which ReadProjectBytes turns into a message and false. It fills the document in
 * place, so a failed load can leave it partly replaced.
 */
#include "core/project/ProjectFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/dataio/InputFactory.h"
#include "core/general/KOLVARException.h"
#include "core/project/ProjektNeu.h"
#include "core/project/RecordRanges.h"
#include "platform/AtomicFile.h"
#include "platform/OutputSet.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/TextFile.h"
#include "platform/UserReport.h"

const char* const kProjectTrailer = "KOLVAR-Lab project: processing settings and list of data files";

namespace {

// Version bytes are compared by size: up to 0xA3 means the narrower fields, and 0xC1 of the result
// projects lies above 0xA6 and so takes the newest branches. The three oldest values are below
// 0xA3 too, so they have to be tested before any such comparison. A new version byte must fit this
// order.
bool IsOldestLayout(int v) { return v == 0x7F || v == 0x8F || v == 0x9F; }
bool IsPrjVersion(int v) { return (v >= 0xA1 && v <= 0xA6) || IsOldestLayout(v); }

// The class count a record's limits and width give.
void RecomputeClassCount(CMainClassInfo& c) {
  if (!(c.ClassWidth > 0.0)) return;  // a zero width would divide by zero: keep the count
  // The 0.9 lets a nearly full last class count before the cast drops the fraction: limits 10 and
  // -10 with width 3 give 6.67 + 0.9 = 7.57, so 7 classes, while width 0.5 gives 40.9 and stays at
  // 40.
  const double n = (c.Upper - c.Lower) / c.ClassWidth + static_cast<double>(0.9f);
  // Casting NaN, infinity or a number beyond int is undefined, so such a result keeps the old
  // count, as does a negative one from reversed limits.
  if (std::isfinite(n) && n >= 0.0 && n < 2147483647.0) c.ClassCount = static_cast<int>(n);
}

void Require(bool ok, const char* what) {
  if (!ok) throw CKOLVARException(std::string("project file: ") + what);
}

// Bytes a file record needs at least (its strings empty), to check a count before reading.
std::size_t MinFileRecordSize(int v) {
  if (IsOldestLayout(v)) return 1 + 1 + 2 + 12 + 2 + 8;
  std::size_t n = 1 + 1 + 2 + 4 + 4 + 4 + 4 + 8 + 2 + 1;  // to the class count, remark
  n += (v <= 0xA3) ? 12 : 24;
  if (v != 0xA1) n += 8;
  if (v > 0xA3) n += 16;
  return n;
}

// These sizes must equal what ReadClassInfos consumes per record, because ReadProjectBytes
// multiplies them by the channel count to check the file's length. For 0xA6 that is
// 8+8+4+8+8+16+4+24 = 80.
std::size_t ClassRecordSize(int v) {
  if (v == 0x7F) return 8;
  if (IsOldestLayout(v)) return 24;
  return v <= 0xA3 ? 50 : 80;
}

// Zero is for 0x7F and 0x8F, which hold no damage records; ReadProjectBytes skips ReadDamageParams
// for them. From 0xA1 on a record takes 74 bytes in every version, though its last 16 are read
// differently.
std::size_t DamageRecordSize(int v) {
  if (v == 0x9F) return 32;
  if (IsOldestLayout(v)) return 0;
  return 74;
}

}  // namespace

// ---- writers ----------------------------------------------------------------------------------

void WriteClassInfos(CArchiveWriter& ar, const std::vector<CMainClassInfo>& infos, int count,
                     const std::vector<unsigned>& channels) {
  // Checked before the first byte goes out, since the loop indexes the records without a test of
  // its own. The sign is tested first, as a negative count cast to size_t would become a huge
  // number.
  Require(count >= 0 && infos.size() >= static_cast<std::size_t>(count),
          "fewer class records than channels");
  for (int i = 0; i < count; ++i) {
    const CMainClassInfo& c = infos[i];
    // Record i belongs to the channel at index i + 1, because slot 0 of the list is unused. With
    // three records and a list of two channels (size 3), the third record gets channel 0.
    const std::int32_t channel =
        static_cast<std::size_t>(i) + 1 < channels.size() ? static_cast<std::int32_t>(channels[i + 1]) : 0;
    // These twelve fields make up the 80 bytes ReadClassInfos takes for versions above 0xA3. A
    // changed order or width shifts everything after it.
    ar.F64(c.ClassWidth);
    ar.F64(c.Hysteresis);
    ar.I32(c.ClassCount);
    ar.F64(c.Upper);
    ar.F64(c.Lower);
    ar.F64(c.ReservedDouble);
    ar.U32(std::bit_cast<std::uint32_t>(c.ReservedSingle));
    ar.I32(channel);
    ar.I32(channel);
    ar.F64(0.0);
    ar.F64(0.0);
    ar.F64(0.0);
  }
}

void WriteDamageParams(CArchiveWriter& ar, const std::vector<CMainDamageParams>& params,
                       int count) {
  Require(count >= 0 && params.size() >= static_cast<std::size_t>(count),
          "fewer damage records than channels");
  for (int i = 0; i < count; ++i) {
    const CMainDamageParams& d = params[i];
    ar.F64(d.TanaTen);
    ar.F64(d.TanaComp);
    ar.F64(d.LC);
    ar.F64(d.ELim);
    ar.F64(d.ELimProc);
    ar.F64(d.k);
    // A negative value goes out as its low 16 bits, -1 as 0xFFFF, and the reader's cast to int16_t
    // brings the sign back.
    ar.U16(static_cast<std::uint16_t>(d.ModK));
    ar.F64(d.DEL);
    ar.U16(static_cast<std::uint16_t>(d.MeanStress));
    ar.U16(static_cast<std::uint16_t>(d.Haigh));
    ar.I32(i);
    ar.F64(d.ks);
  }
}

void WriteFileRecords(CArchiveWriter& ar, const std::vector<CInputfileinfo>& files, int count,
                      int version) {
  Require(count >= 0 && files.size() >= static_cast<std::size_t>(count),
          "fewer file records than counted");
  for (int i = 0; i < count; ++i) {
    const CInputfileinfo& f = files[i];
    ar.String(f.FileName);
    ar.String(f.Description);
    ar.U16(static_cast<std::uint16_t>(f.FormatCode));
    ar.I32(f.ResultType);
    ar.I32(f.FileKind);
    // ReadFileRecord makes the same split at 0xA3. Both versions that WriteProjectFile uses lie
    // above it and so store 64-bit sample numbers.
    if (version <= 0xA3) {
      ar.U32(static_cast<std::uint32_t>(f.StartSample));
      ar.U32(static_cast<std::uint32_t>(f.EndSample));
      ar.U32(static_cast<std::uint32_t>(f.SampleCount));
    } else {
      ar.U64(f.StartSample);
      ar.U64(f.EndSample);
      ar.U64(f.SampleCount);
    }
    ar.I32(f.ChannelCount);
    ar.F64(f.SampleRate);
    ar.U16(static_cast<std::uint16_t>(f.ClassCount));
    if (version != 0xA1) ar.F64(f.Factor);
    if (version > 0xA3) {
      ar.F64(f.Distance);
      ar.F64(f.Number);
    }
    ar.String(f.Note);
  }
}

std::string WriteProjectBytes(const CKolvarDoc& doc, std::uint8_t version) {
  const int nc = doc.m_channelCount;
  // Slot 0 is not stored, so a vector of five entries is written as count 4. The empty vector is
  // caught first because size() - 1 would wrap around.
  const std::size_t nl = doc.m_channels.empty() ? 0 : doc.m_channels.size() - 1;
  Require(nc >= 0, "negative channel count");
  // The count is stored in 16 bits: 65536 files would be written as 0, and a reader would take the
  // first file record for a value list.
  Require(doc.m_files.size() <= 0xFFFF, "more than 65535 files");
  CArchiveWriter ar;
  ar.U8(version);
  ar.String(doc.m_objectText);
  ar.String(doc.m_appendixText);
  ar.I32(nc);
  ar.I32(static_cast<std::int32_t>(nl));
  for (std::size_t i = 1; i <= nl; ++i) ar.U16(static_cast<std::uint16_t>(doc.m_channels[i]));
  ar.U16(4);
  for (int i = 1; i <= 4; ++i)
    ar.U16(static_cast<std::uint16_t>(
        static_cast<std::size_t>(i) < doc.m_switches.size() ? doc.m_switches[i] : 0));
  ar.U16(static_cast<std::uint16_t>(doc.m_standardValues));
  ar.U16(static_cast<std::uint16_t>(doc.m_files.size()));
  ar.U16(static_cast<std::uint16_t>(doc.m_classCount));
  WriteClassInfos(ar, doc.m_classInfos, nc, doc.m_channels);
  WriteDamageParams(ar, doc.m_damageParams, nc);
  WriteFileRecords(ar, doc.m_files, static_cast<int>(doc.m_files.size()), version);
  for (const auto& list : doc.m_valueLists) {
    // Like the channel list, a value list starts at index 1; ReadValueList puts the unused slot 0
    // back as zero.
    const std::size_t n = list.empty() ? 0 : list.size() - 1;
    ar.U16(static_cast<std::uint16_t>(n));
    for (std::size_t i = 1; i <= n; ++i) ar.U16(static_cast<std::uint16_t>(list[i]));
  }
  std::string settings;
  // The settings are added raw, without a length in front, so on loading m_damCalc.Load itself has
  // to find where they end.
  doc.m_damCalc.Store(settings);
  ar.Raw(settings);
  ar.String(kProjectTrailer);
  return ar.Bytes();
}

bool WriteListingFile(const CKolvarDoc& doc, const CFilename& projectPath) {
  CFilename listing = projectPath.RemoveExtension();
  listing += ".txp";
  kv::TextFileWriter out;
  if (!out.open(listing.ToPath(), kv::TextFileWriter::Mode::Replace)) return false;
  out.write(kv::LoadString(35651));
  std::string label = kv::LoadString(35652);
  // The label is cut by characters, not by UTF-8 bytes ("ß" is one character on disk).
  std::string cut;
  int chars = 0;
  for (std::size_t i = 0; i < label.size() && chars < 15; ++chars) {
    std::size_t len = 1;
    // The lead byte gives the length of the whole character: "ß" is C3 9F, and C3 is at least C0,
    // so two bytes are copied and one character is counted. If the label ends inside a character,
    // append takes what is left and the loop ends.
    const unsigned char b = static_cast<unsigned char>(label[i]);
    if (b >= 0xF0) len = 4; else if (b >= 0xE0) len = 3; else if (b >= 0xC0) len = 2;
    cut.append(label, i, len);
    i += len;
  }
  out.write(cut + "\t" + doc.m_objectText + "\n");
  for (const CInputfileinfo& f : doc.m_files) {
    std::string name = f.FileName;
    if (name.size() < 30) name.append(30 - name.size(), ' ');
    // The time runs from sample 0 to the record's end, whatever StartSample is: an end of 12000 at
    // 600 Hz is listed as "20.00 sec".
    const float duration = static_cast<float>(f.EndSample) / static_cast<float>(f.SampleRate);
    out.write(name + "\t" + f.Description + "\t" +
              kv::format("%.2f sec", static_cast<double>(duration)) + "\t" +
              kv::format("%.1f Hz", f.SampleRate) + "\n");
  }
  return out.close();
}

namespace {
std::uint8_t VersionWritten(ProjectKind kind) {
  return kind == ProjectKind::TimeData ? PROJECT_VERSION_PRJ : PROJECT_VERSION_RESULTS;
}
}  // namespace

bool WriteProjectFile(const CKolvarDoc& doc, const CFilename& path, ProjectKind kind) {
  // Built first, so a document that fails one of the Require checks throws before either file is
  // touched.
  const std::string bytes = WriteProjectBytes(doc, VersionWritten(kind));
  // The project and its listing go together: a listing that cannot be written leaves the
  // project as it was too, and the save is not reported as done.
  kv::OutputSet outputs;
  CFilename listing = path.RemoveExtension();
  listing += ".txp";
  outputs.add(path.ToPath());
  outputs.add(listing.ToPath());
  if (!kv::writeFileAtomically(path.ToPath(), bytes) || !WriteListingFile(doc, path)) return false;
  // Reached only after both writes succeeded; the early return above leaves without it, and the
  // set then restores what was there.
  outputs.keep();
  return true;
}

bool ProjectDiffersFromFile(const CKolvarDoc& doc, const CFilename& path, ProjectKind kind) {
  std::string stored;
  if (path.empty() || !kv::readWholeFile(path.ToPath(), stored)) return true;
  try {
    // Comparing bytes also catches what loading itself changed. A project stored with version 0xA3
    // counts as different at its first byte, since a save writes 0xA6, and so does one whose
    // sample range was settled anew against its data file.
    return WriteProjectBytes(doc, VersionWritten(kind)) != stored;
  } catch (const CKOLVARException&) {
    // A document that cannot be turned into bytes, for example with fewer damage records than
    // channels, counts as changed.
    return true;
  }
}

// ---- readers ----------------------------------------------------------------------------------

void ReadClassInfos(CArchiveReader& ar, std::vector<CMainClassInfo>& infos, int count,
                    int version, const std::vector<unsigned>& channels) {
  (void)channels;  // the class records carry their channel, which the records do not keep
  // Records are appended to the vector, so a caller that wants only these must clear it first, as
  // ReadProjectBytes does.
  for (int i = 0; i < count; ++i) {
    CMainClassInfo c;
    if (version == 0x7F) {
      c.ClassWidth = ar.F32();
      ar.Skip(4);
      // This layout stores a single number, which serves as width and as both limits: 5 gives the
      // range -5 to 5, and the recomputed count is 10 / 5 + 0.9, cut to 2.
      c.Upper = c.ClassWidth;
      c.Lower = -c.ClassWidth;
    } else if (version == 0x8F) {
      c.ClassWidth = ar.F32();
      c.Upper = ar.F32();
      c.Lower = ar.F32();
      ar.Skip(12);
      c.ReservedDouble = 0.0;
      c.ReservedSingle = 0.0f;
    } else if (version == 0x9F) {
      c.ClassWidth = ar.F32();
      c.Upper = ar.F32();
      c.Lower = ar.F32();
      c.ReservedDouble = ar.F32();
      c.ReservedSingle = static_cast<float>(ar.F32());
      ar.Skip(4);
    } else if (version <= 0xA3) {
      c.ClassWidth = ar.F32();
      ar.Skip(4);
      c.Upper = ar.F32();
      c.Lower = ar.F32();
      ar.Skip(8);
      ar.U16();  // channel number
      ar.Skip(24);
    } else {
      c.ClassWidth = ar.F64();
      const double h = ar.F64();
      // A hysteresis of zero or below, or one equal to the class width, is replaced by 100. Saving
      // then writes 100, so such a project no longer matches its file.
      c.Hysteresis = (h <= 0.0 || h == c.ClassWidth) ? 100.0 : h;
      ar.I32();  // class count: recomputed below
      c.Upper = ar.F64();
      c.Lower = ar.F64();
      ar.Skip(16);
      ar.I32();  // channel number
      ar.Skip(24);
    }
    RecomputeClassCount(c);
    infos.push_back(c);
  }
}

void ReadDamageParams(CArchiveReader& ar, std::vector<CMainDamageParams>& params, int count,
                      int version) {
  std::unique_ptr<CMainDamageParams> first;
  for (int i = 0; i < count; ++i) {
    // Each later record starts as a copy of the first, so a field that is not taken from the file
    // has the first record's value and not the default.
    CMainDamageParams d = first ? CMainDamageParams(*first) : CMainDamageParams();
    if (version == 0x9F) {
      d.TanaTen = d.TanaComp = ar.F64();
      d.LC = ar.F64();
      d.ELim = ar.F64();
      d.k = ar.F64();
      d.ELimProc = 10.0;
      d.ModK = 0;
    } else {
      d.TanaTen = ar.F64();
      d.TanaComp = ar.F64();
      d.LC = ar.F64();
      d.ELim = ar.F64();
      d.ELimProc = ar.F64();
      d.k = ar.F64();
      d.ModK = static_cast<std::int16_t>(ar.U16());
      const double del = ar.F64();
      // A value outside the open range 1 to 1e7 is ignored. If the first record holds 5e6 and the
      // second 0, the second keeps 5e6 from the copy.
      if (del > 1.0 && del < 1e7) d.DEL = del;
      // The 16 skipped bytes are as many as the newer branches read, which keeps the record at 74
      // bytes. Versions before 0xA6 have no ks that is used, so it follows k.
      if (version <= 0xA4) {
        ar.Skip(16);
        d.ks = d.k;
      } else {
        d.MeanStress = static_cast<std::int16_t>(ar.U16());
        d.Haigh = static_cast<std::int16_t>(ar.U16());
        ar.I32();  // index
        if (version == 0xA5) {
          ar.Skip(8);
          d.ks = d.k;
        } else {
          d.ks = ar.F64();
        }
      }
    }
    params.push_back(d);
    if (!first) first = std::make_unique<CMainDamageParams>(d);
  }
}

void ReadFileRecord(CArchiveReader& ar, CInputfileinfo& r, int version) {
  r.Comment.clear();
  r.FileName = CFilename(ar.String());
  r.Description = ar.String();
  r.FormatCode = static_cast<std::int16_t>(ar.U16());
  // The oldest records end after the sample rate. The fields they lack get fixed values here, and
  // the early return keeps the reader from running into the next record.
  if (IsOldestLayout(version)) {
    r.StartSample = ar.U32();
    r.EndSample = ar.U32();
    r.SampleCount = ar.U32();
    r.FileKind = ar.U16();
    r.SampleRate = ar.F64();
    r.ResultType = 0;
    r.ClassCount = 64;
    r.Factor = r.Distance = r.Number = 1.0;
    return;
  }
  r.ResultType = ar.I32();
  // The number comes from the file and is not trusted as an index or code: anything outside 0 to
  // 503 becomes 0.
  if (r.ResultType < 0 || r.ResultType > 503) r.ResultType = 0;
  r.FileKind = ar.I32();
  if (version <= 0xA3) {
    r.StartSample = ar.U32();
    r.EndSample = ar.U32();
    r.SampleCount = ar.U32();
  } else {
    r.StartSample = ar.U64();
    r.EndSample = ar.U64();
    r.SampleCount = ar.U64();
  }
  r.ChannelCount = ar.I32();
  r.SampleRate = ar.F64();
  r.ClassCount = ar.U16();
  // A count of 300 becomes 64, while 256 and 0 are kept as stored.
  if (r.ClassCount > 256) r.ClassCount = 64;
  r.Factor = version == 0xA1 ? 1.0 : ar.F64();
  if (version > 0xA3) {
    r.Distance = ar.F64();
    r.Number = ar.F64();
  } else {
    r.Distance = r.Number = 1.0;
  }
  r.Note = ar.String();
}

namespace {

std::vector<unsigned> ReadValueList(CArchiveReader& ar) {
  const std::uint16_t n = ar.U16();
  // Tested before the vector is sized. With 9 bytes left, 4 entries fit, so a count of 5 ends the
  // load.
  if (ar.Remaining() / 2 < n) throw CArchiveEnd();
  std::vector<unsigned> list(static_cast<std::size_t>(n) + 1, 0);
  for (std::size_t i = 1; i <= n; ++i) list[i] = ar.U16();
  return list;
}

void NotProject(const CFilename& path, kv::UserReport& report) {
  report.show(path + kv::LoadString(35404), kv::LoadString(35401), kv::MsgIcon::Error);
}

// Thrown by RefreshFromDataFile and caught around that call in ReadProjectBytes. Its own type lets
// the load fail with a different message from the one for damaged bytes.
struct ChannelMismatch {};

// Opens the record's data file and takes what the file says of itself; false when the file
// is not there or its header does not read.
bool RefreshFromDataFile(CKolvarDoc& doc, CInputfileinfo& r, const FileProbe& probe,
                         bool oldest, bool firstRecord) {
  CFilename path = doc.m_folder;
  if (!path.empty() && !path.EndsWith('\\') && !path.EndsWith('/')) path += '/';
  path += r.FileName;
  // Without a probe every record counts as not found and keeps the values stored in the project.
  const std::optional<ProbedFile> f = probe ? probe(path, r.FormatCode) : std::nullopt;
  if (!f) return false;
  if (ProjectKindForFileType(r.FormatCode) == ProjectKind::TimeData) {
    // A recording that grew or shrank since the project was saved is read as every run will
    // read it, and noted.
    RangeNote note;
    if (SettleRecordRange(r, RecordingLength(*f), doc.m_standardValues == 1, note)) KeepRangeNote(doc, note);
  } else {
    if (r.EndSample > f->sampleCount) r.EndSample = f->sampleCount;
    if (oldest ? r.SampleCount > f->sampleCount : f->sampleCount > r.SampleCount) r.SampleCount = f->sampleCount;
  }
  if (oldest) {
    // For the oldest layouts a differing count is no error: the smaller of the two is taken. The
    // absolute value is formed in 64 bits because the lowest 32-bit number has no positive
    // counterpart.
    r.ChannelCount = static_cast<std::int32_t>(
        std::min<std::int64_t>(std::abs(std::int64_t{r.ChannelCount}), f->channelCount));
  } else if (f->channelCount != r.ChannelCount) {
    // The stored count is outside input: it must be the file's before it sizes anything.
    throw ChannelMismatch();
  }
  // The vectors are indexed by channel number, hence one element more than channels. Where the
  // probe delivered fewer entries, the rest stay as they are or zero.
  const int n = std::max(0, r.ChannelCount);
  r.ChannelRates.resize(static_cast<std::size_t>(n) + 1, 0.0);
  r.ChannelSampleCounts.resize(static_cast<std::size_t>(n) + 1, 0);
  for (int c = 1; c <= n; ++c) {
    if (static_cast<std::size_t>(c) < f->channelRates.size()) r.ChannelRates[c] = f->channelRates[c];
    if (static_cast<std::size_t>(c) < f->channelSampleCounts.size())
      r.ChannelSampleCounts[c] = f->channelSampleCounts[c];
  }
  r.ChannelNames = f->channelNames;
  // Full scale: the first file sets it, every further one is compared with it.
  auto& fs = doc.m_fullScale;
  // The loop stops at the project's channels or the file's, whichever are fewer, since a file may
  // hold more channels than the project counts.
  for (int c = 1; c < static_cast<int>(fs.size()); ++c) {
    if (static_cast<std::size_t>(c) >= f->fullScale.size()) break;
    const double v = f->fullScale[c];
    if (firstRecord) {
      fs[c] = v;
      continue;
    }
    const double lo = std::min(v, fs[c]), hi = std::max(v, fs[c]);
    const int type = static_cast<std::size_t>(c) < f->storageType.size() ? f->storageType[c] : 0;
    // Differences up to 0.01 percent pass as rounding: 1000 and 1000.05 agree, 1000 and 1001 do
    // not, and the larger one is kept for the files that follow. The ratio needs a positive lower
    // value; with 0, any larger value is a mismatch. Channels of two storage types are left out.
    if ((lo > 0.0 ? hi / lo > 1.0001 : hi > lo) && type != 2 && type != 128) {
      doc.m_fullScaleMismatch = 1;
      fs[c] = hi;
    }
  }
  return true;
}

}  // namespace

bool ReadProjectBytes(CKolvarDoc& doc, const std::string& bytes, const CFilename& path,
                      ProjectKind kind, const FileProbe& probe, kv::UserReport& report) {
  // What the data-file layer reports while the records' files are probed goes to the caller.
  kv::ThreadUserReport scope(report);
  CArchiveReader ar(bytes);
  if (bytes.empty()) {
    NotProject(path, report);
    return false;
  }
  const int v = ar.U8();
  const bool ok = kind == ProjectKind::TimeData ? IsPrjVersion(v) : v == PROJECT_VERSION_RESULTS;
  if (!ok) {
    NotProject(path, report);
    return false;
  }
  const bool oldest = IsOldestLayout(v);
  // The old layouts store both counts in 16 bits, the newer ones in 32 bits with a sign, so only
  // there can a negative count turn up.
  const bool narrowCounts = oldest || v <= 0xA3;
  try {
    doc.m_objectText = ar.String();
    doc.m_appendixText = ar.String();
    const std::int64_t nc = narrowCounts ? ar.U16() : ar.I32();
    const std::int64_t nl = narrowCounts ? ar.U16() : ar.I32();
    // Counts are checked against what the file can hold before any array is sized by them.
    if (nc < 0 || nl < 0 || static_cast<std::uint64_t>(nl) * 2 > ar.Remaining() ||
        static_cast<std::uint64_t>(nc) * ClassRecordSize(v) > ar.Remaining())
      throw CArchiveEnd();
    doc.m_channelCount = static_cast<std::int32_t>(nc);
    doc.m_channels.assign(static_cast<std::size_t>(nl) + 1, 0);
    for (std::int64_t i = 1; i <= nl; ++i) doc.m_channels[i] = ar.U16();
    const int ns = ar.U16();
    // m_switches has slots 1 to 4 only, so a larger count would write past its end.
    if (ns > 4) throw CArchiveEnd();
    doc.m_switches.assign(5, 0);
    for (int i = 1; i <= ns; ++i) doc.m_switches[i] = ar.U16();
    doc.m_standardValues = static_cast<std::int16_t>(ar.U16());
    const int nf = ar.U16();
    doc.m_classCount = ar.U16();
    // A lower bound for all fixed-size records together, formed in 64 bits so that the products
    // cannot overflow. It stops a damaged count before the vectors grow and before data files are
    // opened.
    const std::uint64_t need = static_cast<std::uint64_t>(nc) * (ClassRecordSize(v) + DamageRecordSize(v)) +
                               static_cast<std::uint64_t>(nf) * MinFileRecordSize(v);
    if (need > ar.Remaining()) throw CArchiveEnd();
    doc.m_classInfos.clear();
    doc.m_damageParams.clear();
    ReadClassInfos(ar, doc.m_classInfos, static_cast<int>(nc), v, doc.m_channels);
    if (!oldest || v == 0x9F) ReadDamageParams(ar, doc.m_damageParams, static_cast<int>(nc), v);

    // The full scale is gathered for every kind: the counting-result and frequency projects
    // compare their files' ranges as well.
    doc.m_fullScale.assign(static_cast<std::size_t>(nc) + 1, 0.0);
    doc.m_fullScaleMismatch = 0;
    doc.DeleteFileList();
    doc.m_rangeNotes.clear();
    std::vector<std::string> missing;
    for (int i = 0; i < nf; ++i) {
      CInputfileinfo r;
      ReadFileRecord(ar, r, v);
      r.Directory = doc.m_folder;
      bool found = false;
      try {
        // The two sizes are equal as long as every earlier record was missing, so the first file
        // actually found sets the full scale, even if it is the third in the list.
        found = RefreshFromDataFile(doc, r, probe, oldest, doc.m_files.size() == missing.size());
      } catch (const ChannelMismatch&) {
        report.show(kv::LoadString(35813), kv::LoadString(35401), kv::MsgIcon::Error);
        return false;
      }
      // A record whose data file is not there stays in the project, marked, so that saving
      // the project does not lose it.
      if (!found) missing.push_back(r.FileName);
      doc.m_files.push_back(std::move(r));
      // Kept in step with m_files: the flag at index i belongs to the record at index i.
      doc.m_fileMissing.push_back(!found);
    }
    doc.m_selectedPlotFile = 0;
    for (auto& list : doc.m_valueLists) list = ReadValueList(ar);
    const std::size_t before = ar.Position();
    std::size_t pos = before;
    // Load moves pos past the settings, and the reader is then set to that place. The trailer
    // string behind them is not compared.
    if (!doc.m_damCalc.Load(ar.Data(), pos)) throw CArchiveEnd();
    ar.SetPosition(pos);
    if (!missing.empty()) {
      std::string text = kv::LoadString(35920);
      for (const std::string& m : missing) text += "\n" + m;
      report.show(text, "KOLVAR-Lab", kv::MsgIcon::Warning);
    }
    return true;
  } catch (const CArchiveEnd&) {
    NotProject(path, report);
    return false;
  }
}

bool ReadProjectFile(CKolvarDoc& doc, const CFilename& path, ProjectKind kind,
                     const FileProbe& probe, kv::UserReport& report) {
  std::string bytes;
  if (!kv::readWholeFile(path.ToPath(), bytes)) {
    // A file that is not there, or cannot be read, is no wrong project: say which it is.
    std::error_code ec;
    // The error_code form does not throw; if the check itself fails, the file is reported as not
    // there.
    const bool exists = std::filesystem::exists(path.ToPath(), ec);
    report.show(path + kv::LoadString(exists ? 35402 : 35632), kv::LoadString(35401),
                kv::MsgIcon::Error);
    return false;
  }
  return ReadProjectBytes(doc, bytes, path, kind, probe, report);
}

namespace {
// Sharing is not denied, so a data file that another program holds open can still be probed if
// that program allows it.
constexpr unsigned kProbeFlags = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;
}  // namespace

FileProbe DefaultFileProbe() {
  return [](const CFilename& path, int format) -> std::optional<ProbedFile> {
    // Created, opened and its header read as a project's records are: a file that cannot be
    // read is reported once, by the data-file layer, and the record leaves the project.
    std::unique_ptr<CInputfile> file(CreateInputFile(path, format));
    if (!file) return std::nullopt;
    try {
      // Order matters: the header can be read only from an open file, and the getters below rely
      // on the header. Each way out calls Abort, including the successful one.
      if (!file->Open(kProbeFlags, true) || !file->ReadHeader(0)) {
        file->Abort();
        return std::nullopt;
      }
    } catch (const std::exception& e) {
      file->Abort();
      // The disk failing to give the bytes is no unreadable file: the run that probes ends,
      // told with the file at its edge.
      if (IsDiskReadFailure(e)) throw;
      return std::nullopt;
    }
    ProbedFile p;
    p.channelCount = file->GetChannelCount();
    p.sampleCount = file->GetSampleCount();
    // A negative channel count gives vectors with slot 0 alone, and the loop from 1 is then not
    // entered.
    const std::size_t n = static_cast<std::size_t>(std::max(0, p.channelCount)) + 1;
    p.channelSampleCounts.assign(n, 0);
    p.channelRates.assign(n, 0.0);
    p.channelNames.assign(n, std::string());
    p.fullScale.assign(n, 0.0);
    p.storageType.assign(n, 0);
    p.physMax.assign(n, 0.0);
    p.physMin.assign(n, 0.0);
    p.classUpper.assign(n, 0.0);
    p.classLower.assign(n, 0.0);
    p.formatCode = file->GetFileType();
    p.classCount = file->GetClassCount();
    p.matrixType = file->GetMatrixType();
    p.sampleRate = file->GetSampleRate();
    p.description = file->Header().description;
    // Slot 0 is no channel; it carries the path of the file.
    p.channelNames[0] = path;
    for (int c = 1; c <= p.channelCount; ++c) {
      p.channelSampleCounts[c] = file->GetSampleCount(c);
      p.channelRates[c] = file->GetSampleRate(c);
      p.channelNames[c] = file->GetChannelName(c);
      // The larger magnitude counts, so a range from -10 to 5 has a full scale of 10.
      p.fullScale[c] = std::max(std::fabs(file->GetPhysicalMax(c)), std::fabs(file->GetPhysicalMin(c)));
      p.storageType[c] = file->GetChannelStorageType(c);
      p.physMax[c] = file->GetPhysicalMax(c, true);
      p.physMin[c] = file->GetPhysicalMin(c, true);
      p.classUpper[c] = file->GetClassUpperLimit(c);
      p.classLower[c] = file->GetClassLowerLimit(c);
    }
    file->Abort();
    return p;
  };
}
