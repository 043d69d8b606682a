// CAdams1: the ADAMS adapter. The drive goes into the model's splines (one model per channel for
// a sequential identification), the command files and batch files are written, and the solver
// is started locally (the batch files' calls as argument vectors, in turn or a pause apart) or on
// the remote host through RemoteHost. A run ends when every message file holds an end text.
#include "core/iteration/Adams.h"

#include <filesystem>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/dataio/RPCFile.h"
#include "core/filetools/DatKonv.h"
#include "core/general/ConfigXml.h"
#include "core/general/ProcessRun.h"
#include "core/iteration/AdamsFiles.h"
#include "core/iteration/AdapterSupport.h"
#include "core/iteration/RemoteHost.h"
#include "core/iteration/SolverLog.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"
#include "platform/FileFaults.h"

namespace kv::vi {

namespace fs = std::filesystem;

namespace {
constexpr const char* kFileError = "Datei-Fehler";


// A batch line "call <program> <arguments>" as the argument vector it runs.
std::vector<std::string> batchCall(const std::string& line) {
  // Trimming comes first so that leading blanks cannot hide the prefix, which is matched without
  // regard to case. "  CALL solver a.acf" loses the blanks, then five characters, and "solver
  // a.acf" is split; a line without the prefix is split whole.
  std::string t = kv::trim(line);
  if (kv::istartsWith(t, "call ")) t = t.substr(5);
  return SplitCommandLine(t);
}
}  // namespace

CAdams1::CAdams1(ViContext& context, int solverIndex) : CMBS(context, solverIndex) {}

// Everything built on this folder depends on m_ModelFile, so that member has to be set from the
// configuration first, as ReadRunSettings, SetOutputFiles and StartSolver each do.
std::string CAdams1::ModelFolder() const { return FolderPart(std::string(m_ModelFile)); }

// Callers append a bare file name to the result, so a configured folder gets its closing slash
// here: "/data/run" becomes "/data/run/". Without a working folder the folder of the run's
// configuration file is used.
std::string CAdams1::WorkFolder() const {
  const ViRunState& run = m_pTabCtrl->RunState();
  const std::string work(run.m_WorkDir);
  if (!work.empty()) return work.back() == '/' ? work : work + "/";
  return FolderPart(std::string(run.m_ConfigFile));
}

// An entry that already holds a slash is returned unchanged. Poll and Collect rely on this, as
// they pass run-list entries that SetOutputFiles has already sent through this method.
std::string CAdams1::LocalPath(const std::string& entry) const {
  if (entry.find('/') != std::string::npos) return entry;
  return (Remote() ? ModelFolder() : WorkFolder()) + entry;
}

void CAdams1::Fail(const std::string& text, const std::string& caption) {
  m_pTabCtrl->Report().show(text, caption, kv::MsgIcon::Error);
}

// Only the last part of `name` counts on both sides. With the prefix "/r/", "/m/car_xdrive_1.acf"
// is read from the model's folder and lands at "/r/car_xdrive_1.acf". False means the caller must
// stop, whether or not a message was shown.
bool CAdams1::Send(const std::string& name, const std::string& remotePrefix, const std::string& from) {
  const std::string file = FileNamePart(name);
  const std::string local = (from.empty() ? ModelFolder() : from) + file;
  const RemoteResult r = CopyToRemote(m_strUser, m_strHost, ModelFolder(), local, remotePrefix + file);
  if (r == RemoteResult::Done) return true;
  // A cancelled copy has ended the run; the person asked for it, no message.
  if (r != RemoteResult::Cancelled) Fail(kv::LoadString(39954) + local, kFileError);
  return false;
}

std::string CAdams1::SolverFolder(const std::string& modelFolder) const {
  // The solver on the host reads the files sent beside the model there, not this computer's.
  return Remote() ? std::string(m_RemoteModelPath) + "/" : modelFolder;
}

// A missing list or a name that does not end in ".adm", in any case, is refused with the list
// untouched. Once the name is accepted the list is emptied before the read, so a failed read
// leaves it empty and not with the entries of the previous model.
bool CAdams1::ReadModelChannels(CFilename modelFile, std::vector<std::string>* channels) {
  if (!channels || !kv::endsWith(kv::toLower(std::string(modelFile)), ".adm")) return false;
  std::string text;
  channels->clear();
  if (!ReadTextFile(modelFile.ToPath(), text)) return false;
  *channels = ReadAdamsModelEntries(SplitTextLines(text));
  return true;
}

// All five pointers are dereferenced unchecked, so none may be null. The result is true on every
// call.
bool CAdams1::UpdateChannelLists(std::vector<std::string>* driveIds,
                                 std::vector<std::string>* responseIds,
                                 std::vector<ViChannel>* driveHeaders,
                                 std::vector<ViChannel>* responseHeaders,
                                 std::vector<std::string>* channels) {
  AdamsChannelLists(*channels, *driveIds, *responseIds, *driveHeaders, *responseHeaders);
  return true;
}

// Prepares a run on disk in a fixed order: open the drive, put it into copies of the model, write
// the solver's command and batch files, then save the configuration. StartSolver later works from
// these files and the saved entries, so a false result at any step means there is nothing complete
// to start.
bool CAdams1::ReadRunSettings(CFilename configFile, CFilename driveFile, int kindOfDrive) {
  kv::UserReport& report = m_pTabCtrl->Report();
  RunDrive drive = OpenRunDrive(*m_pTabCtrl, m_Config, configFile, driveFile);
  if (!drive) return false;
  ViRunState& run = m_pTabCtrl->RunState();
  // The length, rate and channel count are copied out here because the drive object is released
  // before the end time and the command files are worked out.
  const auto steps = static_cast<std::uint32_t>(drive->GetSampleCount(-1));
  const double rate = drive->GetSampleRate(-1);
  const int channels = drive->GetChannelCount();
  m_nDriveChannels = channels;
  if (Remote()) {
    m_strHost = TrimmedValue(m_Config, kCfgRemote, "Hostname");
    m_strUser = TrimmedValue(m_Config, kCfgRemote, "Username");
    m_RemoteModelPath = CFilename(TrimmedValue(m_Config, kCfgRemote, "ModelPathOnRemoteSystem"));
  }
  m_ModelFile = CFilename(TrimmedValue(m_Config, kCfgFilenames, "ModelFile"));
  // This call also enters the model copies, and the matrix file if there is one, into m_Config.
  // Those entries exist only in memory until the save at the end of this method.
  if (!WriteDriveToModel(drive.get(), &m_Config, kindOfDrive)) return false;
  m_pTabCtrl->StepProgress(1);
  drive.reset();
  m_pTabCtrl->StepProgress(1);

  const ViConfig& page = m_pTabCtrl->Config();
  const bool rpc = page.useDriveFile;
  // Kind 1 gives one solver run per drive channel. The RPC drive is the exception:
  // WriteDriveToModel then makes a single model copy, so a single command file is enough.
  const bool perChannel = kindOfDrive == 1 && !rpc;
  m_pTabCtrl->SetProgressText(perChannel && page.useInputFile ? "" : kv::LoadString(64808));
  // The simulated time in seconds: 2000 samples at 200 per second give 10.
  const double endTime = static_cast<double>(steps) / rate;
  const std::string model(m_ModelFile);
  // The three name parts keep the folder in different ways: "/m/car.adm" gives the stem "/m/car",
  // the base "car" and the folder "/m/". Files are written under the stem or folder, while the
  // command texts receive the bare base.
  const std::string stem = WithoutExtension(model);
  const std::string base = FileNamePart(stem);
  const std::string folder = FolderPart(stem);
  std::string toStart;
  auto write = [&](const std::string& file, const std::string& text) {
    if (WriteTextFile(file, text)) return true;
    Fail(kv::LoadString(39602) + LastFileError(), kFileError);
    return false;
  };
  if (!perChannel) {
    // The command file names the run's copy, which carries the drive, and not the configured
    // model. The remote form includes the extension and the local form leaves it out.
    const std::string runBase = base + kDriveModelSuffix;
    if (!write(stem + ".acf", AdamsAcfText(Remote() ? runBase + ".adm" : runBase, endTime, steps)))
      return false;
    toStart = stem + ".acf";
  } else {
    const std::string call = TrimmedValue(m_Config, kCfgSettings, "SolverCall");
    std::string lines;
    // StartSolver pairs this list with the run's model copies by index, so it must hold one entry
    // per channel in channel order. Entries left from an earlier call would shift the pairs.
    if (Remote()) run.m_RunCommandFiles.clear();
    for (int i = 1; i <= channels; ++i) {
      const std::string acf = stem + kv::format("_xdrive_%i.acf", i);
      if (Remote()) run.m_RunCommandFiles.push_back(acf);
      if (!write(acf, AdamsChannelAcfText(base, i, endTime, steps))) return false;
      const std::string line = AdamsBatchLine(call, acf);
      // Started side by side, each channel needs a batch file of its own: three channels give
      // extern1.bat to extern3.bat. `toStart` ends up with the last name, but StartSolver forms
      // these names again from the channel count.
      if (!Remote() && run.m_bParallelRuns) {
        toStart = folder + kv::format("extern%d.bat", i);
        if (!write(toStart, line)) return false;
      } else {
        // In the other cases the calls are gathered in channel order into one text, which is
        // written once after the loop.
        lines += line;
      }
    }
    if (Remote()) {
      toStart = folder + "extern.sh";
      if (!write(toStart, lines)) return false;
    } else if (!run.m_bParallelRuns) {
      toStart = folder + "extern.bat";
      if (!write(toStart, lines)) return false;
    }
  }
  m_pTabCtrl->StepProgress(1);
  // The save comes last so that it covers both this entry and those WriteDriveToModel made.
  // SetOutputFiles and StartSolver load the file again and would otherwise see the previous run's
  // names.
  m_Config.SetValue(kCfgFilenames, "SolverInBatchFile", FileNamePart(toStart));
  if (!SaveConfigXml(&m_Config, configFile, &report)) return false;
  m_pTabCtrl->StepProgress(1);
  return true;
}

// The drive reaches the model in one of two ways. With an RPC file the model copy only refers to
// that file; otherwise the samples are written into the model's splines, after an optional text
// drive has been produced. Either way SolverInModelFiles is set in `config`, from which
// SetOutputFiles derives the run's lists, and the caller has to save it.
bool CAdams1::WriteDriveToModel(CInputfile* drive, CXXMLFile* config, int kindOfDrive) {
  const std::string modelFile = kv::trim(config->GetValue(kCfgFilenames, "ModelFile"));
  const std::string model = WithoutExtension(modelFile);
  const ViConfig& page = m_pTabCtrl->Config();
  if (page.useDriveFile) {
    // The RPC path: the drive is copied under the name the model reads, and the model's FILE
    // arguments that name it are pointed at the copy.
    const std::string driveFolder = FolderPart(std::string(drive->GetFilePath()));
    const std::string typed = FileNamePart(std::string(page.files.driveFile));
    // The copy stays in the drive's own folder and takes only the file name from the page: the
    // drive "/d/run_1.rsp" and the entry "in/drive.rsp" give "/d/drive.rsp".
    const std::string target = driveFolder + typed;
    std::error_code ec;
    // An empty name would make the target the folder itself, so it is refused before anything is
    // copied.
    if (typed.empty()) {
      Fail("Kein Name für RPC Binärdatei angegeben! ", kv::LoadString(35401));
      return false;
    }
    // When the drive already bears the wanted name nothing is copied and `ec` stays clear, so the
    // header step below works on the drive file itself. A cancelled copy returns without a
    // message, while other failures are left in `ec`.
    if (fs::path(target) != fs::path(std::string(drive->GetFilePath())) &&
        CopyLocal(std::string(drive->GetFilePath()), target, ec) == RemoteResult::Cancelled)
      return false;
    // The copy's header loses its half frame (a half frame becomes a whole one), as the
    // model's reader expects whole frames.
    if (!ec) {
      std::unique_ptr<CInputfile> copy(CreateInputFile(CFilename(target), 0));
      if (!copy || !copy->Open(CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary, true) ||
          !copy->ReadHeader(0)) {
        // A copy that cannot be opened or read is turned into an error code so that it shares the
        // one message below with a failed copy.
        ec = std::make_error_code(std::errc::io_error);
      } else if (auto* rpc = dynamic_cast<CRPCFile*>(copy.get()); rpc && rpc->GetHalfFrameCount() != 0) {
        rpc->SetHalfFrames(0);
        rpc->PrepareLayout();
        rpc->WriteHeader(0, 0);
      }
      if (copy) copy->Close();
    }
    if (ec) {
      Fail(kv::format(kv::LoadString(39780).c_str(), std::string(drive->GetFilePath()).c_str(),
                      target.c_str()),
           kv::LoadString(35401));
      return false;
    }
    std::string text;
    if (!ReadTextFile(modelFile, text)) {
      Fail("Cannot modify " + modelFile, kv::LoadString(35401));
      return false;
    }
    std::vector<std::string> lines = SplitTextLines(text);
    // The new argument must be a path the solver can open. For a copy at "/d/drive.rsp" that is
    // the same path locally, but "/r/drive.rsp" when the remote model folder is "/r", where
    // StartSolver sends the file.
    EditAdamsFileArgument(lines, FileNamePart(target), SolverFolder(FolderPart(target)) + FileNamePart(target));
    // The run's copy of the model takes the edit; the configured model stays as it was.
    const std::string runModel = model + kDriveModelSuffix + ".adm";
    if (!WriteTextFile(runModel, JoinCrLf(lines))) {
      Fail("Cannot modify " + runModel, kv::LoadString(35401));
      return false;
    }
    config->SetValue(kCfgFilenames, "SolverInModelFiles", FileNamePart(runModel));
    return true;
  }

  // The text drive comes first; a conversion that fails stops the run rather than leaving the
  // model reading an old or missing file.
  const bool ascii = page.useInputFile;
  // This creates fresh model copies that already point at the text drive. The spline loop below
  // reads those copies back and adds to them, so the order of the two steps cannot be swapped.
  if (ascii && !WriteAsciiDriveInput(drive, config, kindOfDrive)) return false;
  const std::uint64_t samples = drive->GetSampleCount(-1);
  const int channels = drive->GetChannelCount();
  m_nDriveChannels = channels;
  if (samples == 0) {
    Fail(kv::LoadString(64813), "Parameterfehler");
    return false;
  }
  const double dt = 1.0 / drive->GetSampleRate(-1);
  // The number of progress steps to announce. With two channels, kind 0 gives 3 * 2 + 12 = 18 and
  // any other kind gives 2 * (3 * 2 + 5) + 7 = 29.
  const int steps = kindOfDrive == 0 ? 3 * channels + 12 : channels * (3 * channels + 5) + 7;
  if (!BeginDriveWrite(*this, *m_pTabCtrl, drive, steps, !model.empty())) return false;
  const int runs = kindOfDrive == 1 ? channels : 1;
  m_pTabCtrl->StepProgress(1);
  m_pTabCtrl->SetProgressText(kv::LoadString(64809));

  std::string text;
  if (!ReadTextFile(model + ".adm", text)) {
    Fail(kv::LoadString(39600) + LastFileError(), kFileError);
    return false;
  }
  // The model is read once and these lines are never changed. Each pass of the loop below starts
  // from its own copy of them, so the splines of one channel's run do not carry over into the
  // next.
  const std::vector<std::string> lines = SplitTextLines(text);
  const std::string runModel = model + kDriveModelSuffix + ".adm";
  const std::string matrix = AdamsMatrixFileName(lines);
  // The matrix file is recorded because StartSolver has to send it to a remote host. A name
  // without a folder is looked for beside the model, so "a.mtx" for "/m/car.adm" means "/m/a.mtx".
  // A missing file stops the run here, before splines are written.
  if (!matrix.empty()) {
    config->SetValue(kCfgFilenames, "Modelmatrixfile", matrix);
    const std::string path = matrix.find('/') == std::string::npos ? FolderPart(model) + matrix : matrix;
    if (!fs::exists(path)) {
      Fail(kv::format(kv::LoadString(39781).c_str(), matrix.c_str()), kv::LoadString(39782));
      return false;
    }
  }
  const DriveSignal signal = ReadDrive(*drive);
  std::string list;
  for (int r = 1; r <= runs; ++r) {
    // A copy already pointed at its text drive keeps that reference.
    std::vector<std::string> source = lines;
    // One copy per channel, "car_noise_ch2.adm" for channel 2, or the single run's copy. These
    // names must match those WriteAsciiDriveInput uses, since its copies are read back on the next
    // line.
    const std::string copy = kindOfDrive == 1 ? model + kv::format("_noise_ch%d.adm", r) : runModel;
    if (ascii && ReadTextFile(copy, text)) source = SplitTextLines(text);
    std::vector<AdamsDriveChannel> splines;
    for (int c = 1; c <= channels; ++c) {
      // In a per-channel run only the run's own channel gets samples. With three channels, run 2
      // passes null, data, null, yet every spline is still listed. The pointers refer into
      // `signal`, which therefore has to outlive the write and stay unchanged.
      const bool carries = kindOfDrive != 1 || c == r;
      splines.push_back({std::strtol(drive->GetChannelSimId(c).c_str(), nullptr, 10),
                         carries ? signal.values[static_cast<std::size_t>(c - 1)].data() : nullptr});
      m_pTabCtrl->StepProgress(1);
    }
    // Without a result this copy is not written and the whole preparation fails, even if copies
    // for earlier channels are already on disk.
    const auto out = WriteAdamsSplines(source, splines, samples, dt);
    if (!out) {
      Fail("Simulation abgebrochen:\nEs wurden nicht alle Kanäle gefunden.", kv::LoadString(35401));
      return false;
    }
    // The drive goes into the run's copies (one, or one per channel); the configured model
    // stays as the user made it.
    const std::string target = copy;
    // Names are joined by " * ", the form SetOutputFiles splits again: "car_noise_ch1.adm *
    // car_noise_ch2.adm". The separator left after the last name is stripped below the loop.
    list += FileNamePart(target) + (kindOfDrive == 1 ? " * " : "");
    if (!WriteTextFile(target, JoinCrLf(*out))) {
      Fail(kv::LoadString(39600) + LastFileError(), kFileError);
      return false;
    }
    m_pTabCtrl->StepProgress(1);
  }
  while (!list.empty() && (list.back() == ' ' || list.back() == '*')) list.pop_back();
  config->SetValue(kCfgFilenames, "SolverInModelFiles", kv::trim(list));
  return true;
}

// Works in two steps for each file: `convert` writes the text drive, then `redirect` points a copy
// of the model at it. WriteDriveToModel calls this before it writes splines into the same copies.
bool CAdams1::WriteAsciiDriveInput(CInputfile* drive, CXXMLFile* config, int kindOfDrive) {
  const std::string model = WithoutExtension(kv::trim(config->GetValue(kCfgFilenames, "ModelFile")));
  const std::string folder = FolderPart(model);
  const CFilename input = drive->GetFilePath();
  // Success needs both the return value 1 and exactly one written file, as only then is it clear
  // which file to rename to `output`. A failed rename ends in the same message as a failed
  // conversion. A null mask is used for the file with every channel.
  auto convert = [&](const std::string& output, const std::vector<unsigned>* mask) {
    CDatKonv conv;
    conv.SetInputOutput(input, CFilename(output), 400, true);
    if (conv.Convert(mask) == 1 && conv.WrittenFiles().size() == 1) {
      // The conversion gives its text files the upper-case extension; the model names ".txt".
      std::error_code ec;
      const std::string written(conv.WrittenFiles().front());
      if (written != output) kv::renameFile(written, output, ec);
      if (!ec) return true;
    }
    Fail(kv::LoadString(39958) + output, kv::LoadString(35401));
    return false;
  };
  // Rewrites `file` in place, so it must be given a run's copy and not the configured model. The
  // folder passed on is the one the solver sees, which for a remote run differs from the folder
  // the text drive was written to.
  auto redirect = [&](const std::string& file, const std::string& newName) {
    std::string text;
    if (!ReadTextFile(file, text)) {
      Fail("Cannot modify " + file, kv::LoadString(35401));
      return false;
    }
    std::vector<std::string> lines = SplitTextLines(text);
    RedirectAdamsInputLines(lines, "adams_input.txt", newName, SolverFolder(folder));
    if (WriteTextFile(file, JoinCrLf(lines))) return true;
    Fail("Cannot modify " + file, kv::LoadString(35401));
    return false;
  };
  std::string list;
  if (kindOfDrive != 1) {
    // The run's copy of the model is pointed at the text drive; the model itself stays.
    const std::string copy = model + kDriveModelSuffix + ".adm";
    std::error_code ec;
    // Copying anew from the configured model each time ensures that the redirection starts from
    // the unedited reference.
    if (CopyLocal(model + ".adm", copy, ec) == RemoteResult::Cancelled) return false;
    if (ec) {
      Fail(kv::format(kv::LoadString(39783).c_str(), (model + ".adm").c_str(), copy.c_str()),
           kv::LoadString(35401));
      return false;
    }
    if (!convert(folder + "adams_input.txt", nullptr) || !redirect(copy, "adams_input.txt")) return false;
    list = FileNamePart(copy);
  } else {
    const int n = drive->GetChannelCount();
    // All conversions are done before the first model copy is made, so a conversion that fails
    // leaves existing model copies as they were.
    for (int d = 1; d <= n; ++d) {
      // The mask is indexed by channel number from 1, so it has one more entry than there are
      // channels and entry 0 stays unused. Channel 2 of 3 gives 0, 0, 1, 0.
      std::vector<unsigned> mask(static_cast<std::size_t>(n) + 1, 0);
      mask[static_cast<std::size_t>(d)] = 1;
      if (!convert(folder + kv::format("adams_input_ch%d.txt", d), &mask)) return false;
    }
    for (int d = 1; d <= n; ++d) {
      const std::string copy = model + kv::format("_noise_ch%d.adm", d);
      std::error_code ec;
      if (CopyLocal(model + ".adm", copy, ec) == RemoteResult::Cancelled) return false;
      if (ec) {
        Fail(kv::format(kv::LoadString(39783).c_str(),
                        (model + ".adm").c_str(), copy.c_str()),
             kv::LoadString(35401));
        return false;
      }
      if (!redirect(copy, kv::format("adams_input_ch%d.txt", d))) return false;
      list += FileNamePart(copy) + " * ";
    }
  }
  config->SetValue(kCfgFilenames, "SolverInModelFiles", kv::trimLeft(list));
  return true;
}

// Derives the run's file lists from the model copies the preparation entered, clears old message
// files and then starts the solver itself. The preparation must therefore have been saved to
// `configFile` before this is called.
void CAdams1::SetOutputFiles(CFilename configFile) {
  ViRunState& run = m_pTabCtrl->RunState();
  run.m_ConfigFile = configFile;
  kv::UserReport& report = m_pTabCtrl->Report();
  // A configuration that could not be read (told) is never saved over with what is missing;
  // the run ends before it starts.
  if (!LoadConfigXml(&m_Config, configFile, &report)) {
    EndRun(false);
    return;
  }
  const std::string models = m_Config.GetValue(kCfgFilenames, "SolverInModelFiles");
  // The configuration receives lower-case names: "Car_noise_ch1.adm" becomes "car_noise_ch1.msg"
  // and then "car_noise_ch1.req". The lists used during the run are built separately below.
  const std::string messages = kv::replaceAll(kv::toLower(models), ".adm", ".msg");
  m_Config.SetValue(kCfgFilenames, "SolverOutMessageFiles", messages);
  m_Config.SetValue(kCfgFilenames, "SolverOutREQFiles", kv::replaceAll(messages, ".msg", ".req"));
  if (!SaveConfigXml(&m_Config, configFile, &report)) {
    EndRun(false);
    return;
  }
  // These three lists run in parallel: entry j of each belongs to the same solver run, and
  // StartSolver relies on that. They are always filled together.
  run.m_RunInputs.clear();
  run.m_RunLogs.clear();
  run.m_RunResults.clear();
  m_ModelFile = CFilename(TrimmedValue(m_Config, kCfgFilenames, "ModelFile"));
  for (const std::string& name : SplitStarList(models)) {
    // Four characters are no more than the extension ".adm", so such an entry names no model and
    // is skipped.
    if (name.size() <= 4) continue;
    // Names keep their case and become paths where the solver writes (see LocalPath).
    const std::string path = LocalPath(name);
    run.m_RunInputs.push_back(path);
    run.m_RunLogs.push_back(WithoutExtension(path) + ".msg");
    run.m_RunResults.push_back(WithoutExtension(path) + ".req");
  }
  // Old message files would end the new run at its first poll.
  for (const std::string& log : run.m_RunLogs) {
    std::error_code ec;
    // The error is ignored because the file is normally absent on a first run; this form of remove
    // reports that without throwing.
    fs::remove(LocalPath(log), ec);
  }
  // Grants the one start that StartSolver uses up, so this has to precede the call below.
  m_nStartsLeft = m_nStarts = 1;
  PrepareModelInput(0, 0);
  StartSolver(configFile);
}

// Decides in StartSolver which set of prepared files is run. An RPC drive never counts, since for
// it there is just one model copy whatever the kind of drive.
bool CAdams1::PerChannelRun() const {
  const ViRunState& run = m_pTabCtrl->RunState();
  return run.m_nKindOfDrive == 1 && !run.m_bIterationRun && !m_pTabCtrl->Config().useDriveFile;
}

// Locally this queues the solver calls and starts the first; Poll starts the others later.
// Remotely it sends the files and launches every script before it returns. In both cases Poll
// takes over from there, and a failure goes through EndRun.
void CAdams1::StartSolver(CFilename configFile) {
  // A call with no start granted does nothing, and each start is used up even if it fails
  // afterwards.
  if (m_nStartsLeft < 1) return;
  --m_nStartsLeft;
  ViRunState& run = m_pTabCtrl->RunState();
  run.m_ConfigFile = configFile;
  // Without its configuration the solver call is unknown: the run ends, told by the reader.
  if (!LoadConfigXml(&m_Config, configFile, &m_pTabCtrl->Report())) {
    EndRun(false);
    return;
  }
  run.m_bRunning = true;
  run.m_bRunOk = false;
  m_pTabCtrl->EnableSimulateButton(true);
  // Queue, process list and end counter describe one run and are reset together. A counter kept
  // from the last run would be compared with the ends of the new processes in TakeSolverExit.
  m_pending.clear();
  m_started.clear();
  m_endedSeen = 0;
  m_process.reset();
  const std::string call = TrimmedValue(m_Config, kCfgSettings, "SolverCall");
  // A batch file named in the settings section wins; otherwise the one ReadRunSettings recorded
  // among the file names is used.
  const std::string batch = TrimmedValue(m_Config, kCfgSettings, "SolverInBatchFile").empty()
                                ? TrimmedValue(m_Config, kCfgFilenames, "SolverInBatchFile")
                                : TrimmedValue(m_Config, kCfgSettings, "SolverInBatchFile");
  m_ModelFile = CFilename(TrimmedValue(m_Config, kCfgFilenames, "ModelFile"));
  const bool perChannel = PerChannelRun();

  if (!Remote()) {
    // The batch files stay as written; their calls run here as argument vectors.
    m_parallelStarts = perChannel && run.m_bParallelRuns;
    if (perChannel) {
      // Parallel starts read as many numbered files as there were channels when the drive was
      // prepared, so m_nDriveChannels has to match the batch files on disk.
      const int files = m_parallelStarts ? m_nDriveChannels : 1;
      for (int i = 1; i <= files; ++i) {
        const std::string name = m_parallelStarts ? kv::format("extern%d.bat", i) : "extern.bat";
        std::string text;
        if (!ReadTextFile(ModelFolder() + name, text)) continue;
        for (const std::string& line : SplitTextLines(text))
          if (!kv::trim(line).empty()) m_pending.push_back(batchCall(line));
      }
    } else {
      m_pending.push_back(AdamsSolverArgv(call, ModelFolder() + batch));
    }
    m_lastStart = {};
    PumpStarts();
    // PumpStarts has just tried the first call. An empty list means that it could not be started
    // or that no call was found, and polling would have nothing to wait for.
    if (m_started.empty()) {
      Fail(kv::format(kv::LoadString(39930).c_str(), call.c_str()), kv::LoadString(35401));
      EndRun(false);
      return;
    }
    m_pTabCtrl->ShowTrayRunning();
    return;
  }

  m_pTabCtrl->SetProgressText("Kopiere nach Remote");
  m_pTabCtrl->ShowProgress(0, static_cast<int>(run.m_RunInputs.size()) + 2, 0);
  m_strHost = TrimmedValue(m_Config, kCfgRemote, "Hostname");
  m_strUser = TrimmedValue(m_Config, kCfgRemote, "Username");
  const std::string remoteFolder = TrimmedValue(m_Config, kCfgRemote, "ModelPathOnRemoteSystem");
  m_RemoteModelPath = CFilename(remoteFolder);
  const std::string prefix = remoteFolder + "/";
  const std::string shell = RemoteShellName(*m_pTabCtrl);
  const std::string init = TrimmedValue(m_Config, kCfgSettings, "SolverInit");
  const bool ascii = TrimmedValue(m_Config, kCfgSettings, "UseInputFile") == "1";
  m_pTabCtrl->ShowProgress(0, static_cast<int>(run.m_RunInputs.size()) + 2, 1);
  const std::string matrix = TrimmedValue(m_Config, kCfgFilenames, "Modelmatrixfile");
  // From here on `ok` carries the first failure: later sends and launches are skipped by
  // short-circuit, and the single check at the end closes the run.
  bool ok = matrix.empty() || Send(matrix, prefix);
  m_pTabCtrl->ShowProgress(0, static_cast<int>(run.m_RunInputs.size()) + 2, 2);
  // Each start gets its own script and log, so runs side by side never overwrite each other's.
  // The message and request files of run j, which the script removes before its solver starts.
  auto staleOf = [&](std::size_t j) {
    std::vector<std::string> names;
    if (j < run.m_RunLogs.size()) names.push_back(FileNamePart(run.m_RunLogs[j]));
    if (j < run.m_RunResults.size()) names.push_back(FileNamePart(run.m_RunResults[j]));
    return names;
  };
  // One script that runs everything in turn removes the old files of all runs at its beginning.
  // Parallel scripts get only their own run's names, because a script started later would
  // otherwise delete files that an earlier run is already writing.
  std::vector<std::string> allStale;
  for (std::size_t j = 0; j < run.m_RunLogs.size(); ++j)
    for (std::string& f : staleOf(j)) allStale.push_back(std::move(f));
  // Writes a script beside the model, sends it and executes it on the host. A false `ok` returns
  // at once, so callers may launch without testing it first.
  auto launch = [&](const std::string& script, const std::vector<AdamsRemoteRun>& runs,
                    bool sequence, const std::vector<std::string>& stale) {
    if (!ok) return false;
    if (!WriteTextFile(ModelFolder() + script,
                       AdamsRemoteScriptText(shell, init, remoteFolder, call, runs, sequence, stale))) {
      Fail(kv::LoadString(4138), kv::LoadString(35401));
      return false;
    }
    if (!Send(script, prefix)) return false;
    // The path is quoted because it passes through the remote shell. The ".pgid" name follows the
    // script's, so parallel runs get separate files, for example "runsimulation_ch2.sh.pgid".
    if (!ExecuteRemote(m_strUser, m_strHost, ModelFolder(), shell + " " + ShellQuote(prefix + script),
                       prefix + script + ".pgid"))
      return false;
    // Moving the client out frees m_process for the next launch; several parallel clients can then
    // be held and stopped together.
    m_started.push_back(std::move(m_process));
    return true;
  };
  const std::size_t n = run.m_RunInputs.size();
  if (perChannel && !run.m_bParallelRuns) {
    std::vector<AdamsRemoteRun> runs;
    for (std::size_t j = 0; j < n && ok; ++j) {
      // Index j counts from 0 while file names count from 1, so the first entry goes with
      // "adams_input_ch1.txt". Each run needs its model copy, its command file and, if used, its
      // text drive on the host before the script starts.
      ok = Send(run.m_RunInputs[j], prefix) &&
           (j >= run.m_RunCommandFiles.size() || Send(run.m_RunCommandFiles[j], prefix)) &&
           (!ascii || Send(kv::format("adams_input_ch%d.txt", static_cast<int>(j + 1)), prefix));
      if (j < run.m_RunCommandFiles.size())
        runs.push_back({FileNamePart(run.m_RunCommandFiles[j]),
                        kv::format("runsimulation_out_ch%i.log", static_cast<int>(j + 1))});
    }
    ok = launch("runsimulation.sh", runs, true, allStale);
  } else if (perChannel) {
    for (std::size_t j = 0; j < n && ok; ++j) {
      ok = Send(run.m_RunInputs[j], prefix) &&
           (j >= run.m_RunCommandFiles.size() || Send(run.m_RunCommandFiles[j], prefix)) &&
           (!ascii || Send(kv::format("adams_input_ch%d.txt", static_cast<int>(j + 1)), prefix));
      const int c = static_cast<int>(j + 1);
      // Each run is launched as soon as its own files are there, while the next run's files are
      // still to be sent. If a later one fails, EndRun is called with earlier clients already in
      // m_started.
      ok = ok && j < run.m_RunCommandFiles.size() &&
           launch(kv::format("runsimulation_ch%d.sh", c),
                  {{FileNamePart(run.m_RunCommandFiles[j]), kv::format("runsimulation_out_ch%d.log", c)}},
                  false, staleOf(j));
      m_pTabCtrl->ShowProgress(0, static_cast<int>(n) + 2, c + 1);
    }
  } else {
    // The RPC copy that the model's splines read lies beside the drive, in the configuration's
    // folder (where WriteDriveToModel made it).
    const ViConfig& page = m_pTabCtrl->Config();
    // The empty test must stand before front(), which has no defined result on an empty list. Here
    // `batch` is the command file itself, which the script hands to the solver.
    ok = ok && !run.m_RunInputs.empty() && Send(run.m_RunInputs.front(), prefix) && Send(batch, prefix) &&
         (!ascii || Send("adams_input.txt", prefix)) &&
         (!page.useDriveFile ||
          Send(std::string(page.files.driveFile), prefix, FolderPart(std::string(run.m_ConfigFile))));
    ok = launch("runsimulation.sh", {{FileNamePart(batch), "runsimulation_out.log"}}, false, allStale);
  }
  if (!ok) {
    EndRun(false);
    return;
  }
  m_pTabCtrl->ShowProgress(0, static_cast<int>(n) + 2, 3);
  m_pTabCtrl->ShowTrayRunning();
}

// The queue is emptied before the processes are killed, so no waiting call can take the place of a
// solver that was just ended.
void CAdams1::StopSolver() {
  m_pending.clear();
  for (auto& p : m_started)
    if (p && p->Running()) p->Kill();
  m_started.clear();
  m_endedSeen = 0;
  CMBS::StopSolver();
}

bool CAdams1::SolverProcessRunning() const {
  for (const auto& p : m_started)
    if (p && p->Running()) return true;
  return CMBS::SolverProcessRunning();
}

// Reports each rise in the number of ended processes once. With three started and one ended the
// first call gives true and the next does not, until a second ends. Two ends between calls count
// as a single true.
bool CAdams1::TakeSolverExit() {
  std::size_t ended = 0;
  for (auto& p : m_started)
    if (p && !p->Running()) ++ended;
  if (ended < m_endedSeen) m_endedSeen = 0;  // a new start began a new list
  const bool more = ended > m_endedSeen;
  m_endedSeen = ended;
  return more || CMBS::TakeSolverExit();
}

// Starts at most one call each time, so a queue needs repeated polls to drain. A sequential queue
// moves on only when nothing is running any more.
void CAdams1::PumpStarts() {
  if (m_pending.empty()) return;
  // Parallel starts come at their spacing: the poll is asked back when the next one is due,
  // not at its own 20 s pace.
  const auto askBack = [&](std::chrono::steady_clock::duration left) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
    // The cast cuts off fractions, so half a millisecond would become 0; the lower bound of 1
    // keeps the request a positive delay.
    m_retryMs = static_cast<int>(std::max<long long>(1, ms));
  };
  if (m_parallelStarts) {
    const auto now = std::chrono::steady_clock::now();
    if (!m_started.empty() && now - m_lastStart < kParallelStartPause) {
      // With a pause of 5 s and the last start 2 s ago, the poll is asked back in 3000 ms.
      askBack(kParallelStartPause - (now - m_lastStart));
      return;
    }
    m_lastStart = now;
  } else if (AnyProcessRunning()) {
    return;
  }
  // The call leaves the queue before it is tried, so one that fails to start is not repeated at
  // the next poll.
  std::vector<std::string> argv = std::move(m_pending.front());
  m_pending.erase(m_pending.begin());
  auto p = NewSolverProcess();
  if (!argv.empty() && p->Start(argv, WorkFolder())) m_started.push_back(std::move(p));
  if (m_parallelStarts && !m_pending.empty()) askBack(kParallelStartPause);
}

bool CAdams1::AnyProcessRunning() {
  bool any = false;
  for (auto& p : m_started)
    if (p && p->Running()) any = true;
  return any;
}

bool CAdams1::IsSolverFinished(CFilename logFile) {
  return LogHoldsEndText(logFile.ToPath(), kAdamsSimpackEndTexts);
}

bool CAdams1::FetchResults() {
  // A call that arrives while Poll is still at work is turned away with false, so logs are not
  // copied and results not collected twice at once.
  if (m_bFetching) return false;
  m_bFetching = 1;
  Poll();
  m_bFetching = 0;
  return true;
}

// One step of watching the run: fetch remote message files, test them for their end, then wait,
// start the next call, report a dead solver, or collect the results.
bool CAdams1::Poll() {
  ViRunState& run = m_pTabCtrl->RunState();
  const std::string prefix = std::string(m_RemoteModelPath) + "/";
  // Taken before the logs are read: a solver that ends after that read is no dead solver.
  const bool idle = m_pending.empty() && !AnyProcessRunning();
  if (Remote()) {
    for (const std::string& log : run.m_RunLogs) {
      const std::string local = LocalPath(log);
      // An absent message file only means the solver has not begun writing it.
      const RemoteResult r =
          CopyFromRemote(m_strUser, m_strHost, ModelFolder(), prefix + FileNamePart(log), local);
      if (r == RemoteResult::Cancelled) return true;  // the cancel has ended the run
      if (r != RemoteResult::Done) continue;
      std::string text;
      // The fetched copy is rewritten with CR LF line ends. Only the local file changes, and the
      // next poll replaces it with a new copy.
      ReadTextFile(local, text);
      WriteTextFile(local, ToCrLf(text));
    }
  }
  auto finished = [&] {
    std::size_t n = 0;
    for (const std::string& log : run.m_RunLogs)
      if (IsSolverFinished(CFilename(LocalPath(log)))) ++n;
    // Every message file must hold its end: two of three are not enough. The test for n > 0 keeps
    // an empty list from counting as finished, since 0 would equal its size.
    return n > 0 && n == run.m_RunLogs.size();
  };
  const bool done = finished();
  // Remotely the logs are read from copies: the run has ended only when its clients have too,
  // whose scripts removed the last run's files before their solvers started.
  if (done && Remote() && !idle) return true;
  if (!done) {
    // Only local runs have a queue to work through; remote clients were all launched by
    // StartSolver.
    if (!Remote()) PumpStarts();
    // Nothing is left to start and nothing runs, but the logs lack their end: the solver died
    // (or, remotely, the connection failed) and the run would otherwise poll for ever.
    if (idle) {
      // Keeps the last non-zero exit status: 0, 255, 0 leaves 255. If every client ended with 0 it
      // stays at -1, and the run is reported as a dead solver and not as a failed connection.
      int status = -1;
      for (auto& p : m_started)
        if (p && p->ExitStatus() != 0) status = p->ExitStatus();
      if (Remote() && status == 255)
        Fail(kv::format(kv::LoadString(39957).c_str(), status), kv::LoadString(35401));
      else
        ReportSolverDied();
      EndRun(false);
    }
    return true;
  }
  Collect();
  return true;
}

// Runs once all message files are complete. Request files are fetched if remote, each is turned
// into a response file, and the outcome goes to EndRun. Polling is stopped first so that no
// further poll begins a second collection meanwhile.
void CAdams1::Collect() {
  ViRunState& run = m_pTabCtrl->RunState();
  m_pTabCtrl->StopPolling();
  run.m_nTimerId = 0;
  if (Remote()) {
    m_pTabCtrl->SetProgressText(kv::LoadString(64810));
    const int n = static_cast<int>(run.m_RunResults.size());
    m_pTabCtrl->ShowProgress(0, n, 0);
    const std::string prefix = std::string(m_RemoteModelPath) + "/";
    for (int j = 0; j < n; ++j) {
      const std::string& req = run.m_RunResults[static_cast<std::size_t>(j)];
      const RemoteResult r = CopyFromRemote(m_strUser, m_strHost, ModelFolder(),
                                            prefix + FileNamePart(req), LocalPath(req));
      if (r == RemoteResult::Cancelled) return;  // the cancel has ended the run
      // A file that is absent on the host gets its own message text. Either way one missing result
      // fails the whole run, as the responses below need every request file.
      if (r != RemoteResult::Done) {
        Fail(kv::LoadString(r == RemoteResult::Absent ? 39955 : 39954) + prefix + FileNamePart(req),
             kFileError);
        EndRun(false);
        return;
      }
      m_pTabCtrl->ShowProgress(0, n, j);
    }
  }
  m_pTabCtrl->ShowProgress(0, 1, 1);
  m_pTabCtrl->SetProgressText("Iteration fertig!");
  m_pTabCtrl->SetProgressText(kv::LoadString(64000));
  const std::string config(run.m_ConfigFile);
  bool ok = true;
  std::string last;
  // The response name depends on the run. An iteration sets its own path; several runs each write
  // beside their request file, "/m/car_noise_ch2.rsp" for channel 2; a single run takes the
  // configuration's name, "/c/test.xml" giving "/c/test.rsp". The first failure ends the loop.
  for (const std::string& req : run.m_RunResults) {
    std::string response;
    if (run.m_bIterationRun)
      response = IterationResponsePath(run);
    else if (run.m_RunResults.size() > 1)
      response = WithoutExtension(LocalPath(req)) + ".rsp";
    else
      response = WithoutExtension(config) + ".rsp";
    if (!CollectRunResponses(*m_pTabCtrl, LocalPath(req), response, std::string(run.m_DriveFile),
                             300, m_nDataFormat)) {
      ok = false;
      break;
    }
    last = response;
  }
  // Outside an iteration the responses still have to be registered: kind 1 builds the noise
  // response file from the runs, and other kinds record the last response written. After a failed
  // conversion neither is done.
  if (ok && !run.m_bIterationRun) {
    if (run.m_nKindOfDrive == 1)
      ok = BuildNoiseResponseFile(*m_pTabCtrl);
    else
      RecordNoiseResponse(*m_pTabCtrl, last);
  }
  m_pTabCtrl->SetProgressText(kv::LoadString(64001));
  EndRun(ok);
  // Stands after EndRun so that a configuration that cannot be saved has the last word and marks
  // the finished run as not successful.
  if (ok && !m_pTabCtrl->SaveConfiguration()) run.m_bRunOk = false;
}

}  // namespace kv::vi
