#include "core/frequency/OrderCut.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <system_error>

#include "core/dataio/File.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/general/Abort.h"
#include "core/general/Globals.h"
#include "numeric/Convolution.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

OrderComponentResult ExtractOrderComponent(const std::vector<double>& signal, const std::vector<double>& speed,
                                           double rate, double order, unsigned blockSize,
                                           std::vector<double>& component) {
  const std::size_t n = std::min(signal.size(), speed.size());
  component.assign(signal.size(), 0.0);
  OrderComponentResult r;
  r.half = blockSize / 2;
  r.firstCentre = r.endCentre = r.half;
  const std::size_t L = 2 * r.half + 1;
  if (rate <= 0.0 || blockSize < 2 || n < L) return r;

  // The centres run while the window fits and up to the first one whose order frequency lies
  // above the Nyquist frequency (that centre is still computed).
  const double nyquist = rate / 2.0;
  std::size_t end = n - r.half;
  for (std::size_t p = r.half; p < end; ++p)
    if (speed[p] * order > nyquist) {
      end = p + 1;
      break;
    }
  r.endCentre = end;

  // Φ, the order's phase integrated from the speed; u = s·e^(−iΦ) and e^(−2iΦ) for the norm.
  const double step = 2.0 * std::numbers::pi * order / rate;
  std::vector<double> ur(n), ui(n), vr(n), vi(n), phase(n);
  double phi = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    phase[i] = phi;
    ur[i] = signal[i] * std::cos(phi);
    ui[i] = -signal[i] * std::sin(phi);
    vr[i] = std::cos(2.0 * phi);
    vi[i] = -std::sin(2.0 * phi);
    phi += step * speed[i];
  }
  std::vector<double> w(L);
  for (std::size_t k = 0; k < L; ++k)
    w[k] = 0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(L - 1)));
  double wsum = 0.0;
  for (double x : w) wsum += x;
  // The window is symmetric, so the convolution at p + half is the windowed sum around p.
  const std::vector<double> zr = kv::convolve(ur, w), zi = kv::convolve(ui, w);
  const std::vector<double> nr = kv::convolve(vr, w), ni = kv::convolve(vi, w);
  for (std::size_t p = r.half; p < end; ++p) {
    const double c = std::cos(phase[p]), s = std::sin(phase[p]);
    const double c2 = std::cos(2.0 * phase[p]), s2 = std::sin(2.0 * phase[p]);
    const std::size_t z = p + r.half;
    // Σ w·s·cos(Φ_i − Φ_p) over Σ w·cos²(Φ_i − Φ_p): exact for an order sine at constant speed.
    const double num = c * zr[z] - s * zi[z];
    const double den = 0.5 * wsum + 0.5 * (c2 * nr[z] - s2 * ni[z]);
    component[p] = den > 0.0 ? num / den : 0.0;
  }
  return r;
}

std::string OrderCutDefaultName(const OrderCutJob& job) {
  if (job.files.empty()) return {};
  const CInputfileinfo& r = job.files.front();
  const std::string ext = r.FileName.GetExtension(false);
  if (job.files.size() > 1) return "*W." + ext;
  if (r.FormatCode == 100 || r.FormatCode == 500) return r.FileName.RemoveExtension(false) + "W.RMS";
  return r.FileName.RemoveExtension(false) + "W." + ext;
}

COrderCutRun::COrderCutRun(OrderCutSettings settings, OrderCutJob job, kv::UserReport& report)
    : m_settings(std::move(settings)), m_job(std::move(job)), m_report(report) {}

int COrderCutRun::ComputeOrderCut(CAbort& progress) {
  if (m_job.files.empty() || m_job.channels.size() < 2) return 0;
  const CInputfileinfo& record = m_job.files.front();
  const CFilename inputPath(m_job.dataDirectory + record.FileName);
  std::unique_ptr<CInputfile> in(OpenInputFile(inputPath, 0, m_report));
  if (!in) return 0;
  in->AllocateBuffers(nullptr, 0, 0);

  std::vector<int> selected;
  for (std::size_t k = 1; k < m_job.channels.size(); ++k) selected.push_back(static_cast<int>(m_job.channels[k]));
  const int channels = in->GetChannelCount();
  for (int c : selected)
    if (c < 1 || c > channels) return 0;
  if (std::find(selected.begin(), selected.end(), m_settings.speedChannel) == selected.end()) return 0;

  // The range, relative to its first sample from here on; kept inside the file.
  const std::uint64_t samples = in->GetSampleCount(-1);
  const std::uint64_t first = std::max<std::uint64_t>(1, record.StartSample);
  const std::uint64_t last = record.EndSample == 0 ? samples : std::min(record.EndSample, samples);
  if (last < first) return 0;
  const std::size_t length = static_cast<std::size_t>(last - first + 1);

  std::vector<std::vector<double>> data(selected.size(), std::vector<double>(length));
  std::vector<double*> targets(static_cast<std::size_t>(channels), nullptr);
  for (std::size_t k = 0; k < selected.size(); ++k)
    if (!targets[selected[k] - 1]) targets[selected[k] - 1] = data[k].data();
  const std::uint64_t got = in->ReadBlockPhysical(first, length, targets.data());
  for (std::size_t k = 0; k < selected.size(); ++k) {
    const double* src = targets[selected[k] - 1];
    if (src != data[k].data()) std::copy(src, src + length, data[k].begin());
    std::fill(data[k].begin() + static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(got, length)), data[k].end(), 0.0);
  }
  const std::size_t speedIndex = static_cast<std::size_t>(
      std::find(selected.begin(), selected.end(), m_settings.speedChannel) - selected.begin());
  std::vector<double> rps(data[speedIndex]);
  for (double& v : rps) v /= 60.0;

  // Output name: the dialog's for one file, else derived with the suffix "W".
  CFilename name = m_job.files.size() > 1
                       ? MakeOutputFileName(record.FileName, record.FormatCode, record.FormatCode, record.FileName, "W", 0, 0)
                       : CFilename(m_settings.outputName);
  if (name.empty()) return 0;

  const double rate = in->GetSampleRate(-1);
  progress.BeginFilePair(inputPath, CFilename(m_job.dataDirectory + name));
  std::vector<double> component;
  const std::size_t responses = selected.size() - 1;
  std::size_t doneChannels = 0;
  bool cancelled = false;
  const std::size_t half = m_settings.blockSize / 2;
  for (std::size_t k = 0; k < selected.size(); ++k) {
    if (k == speedIndex) continue;
    // After a cancel the channels left are not scanned: no order component, so "order only"
    // holds 0 and "order removed" the unchanged signal, and the file holds what was computed.
    if (!cancelled && (progress.SetProgress(doneChannels, responses) || progress.IsCancelled())) cancelled = true;
    if (cancelled)
      component.assign(length, 0.0);
    else
      ExtractOrderComponent(data[k], rps, rate, m_settings.order, m_settings.blockSize, component);
    if (m_settings.method == 2)
      for (std::size_t i = 0; i < length; ++i) data[k][i] -= component[i];
    else
      data[k].swap(component);
    // The last half block before the last sample, which no window reaches whole, is 0 in every
    // response channel whatever the method; the last sample keeps its value.
    if (length > half + 1)
      std::fill(data[k].end() - static_cast<std::ptrdiff_t>(half + 1), data[k].end() - 1, 0.0);
    ++doneChannels;
  }
  if (!cancelled) progress.SetProgress(responses, responses);

  // Everything is computed: only now is the result file created. It may not replace one of the
  // job's recordings.
  for (const CInputfileinfo& r : m_job.files) {
    const CFilename source(m_job.dataDirectory + r.FileName);
    if (WouldReplaceInput(CFilename(m_job.dataDirectory + name).ToPath(), source.ToPath())) {
      kv::userReport().show(ReplacesInputText(m_job.dataDirectory + name, source), kv::LoadString(35401),
                            kv::MsgIcon::Error);
      return 0;
    }
  }
  std::unique_ptr<CInputfile> out(CreateOutputFile(m_job.dataDirectory, name, record.FormatCode));
  if (!out) return 0;
  m_outputPath = CFilename(m_job.dataDirectory + name);
  if (!out->Open(CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary, true)) return 0;
  const int m = static_cast<int>(selected.size());
  out->InitNewFile(0, nullptr, m, length, 0, 0, 2);
  if (const DS_Typ* d = in->Channel(1)) out->InitChannel(0, d);
  for (int k = 1; k <= m; ++k) {
    const int source = selected[static_cast<std::size_t>(k - 1)];
    if (const DS_Typ* d = in->Channel(source)) out->InitChannel(k, d);
    out->SetChannelName(k, in->GetChannelName(source));
    out->SetChannelUnit(k, in->GetChannelUnit(source));
    out->SetChannelDataType(k, 2);
    out->SetSampleCount(k, length);
  }
  out->SetSampleRate(rate, -1);
  out->SetOperation(GetProgramTitle() + " Order cut");
  out->AddParentFile(std::string(inputPath));
  out->PrepareLayout();
  out->WriteHeader(0, 0);
  out->AllocateBuffers(nullptr, 0, 0);
  std::vector<const double*> rows(selected.size());
  for (std::size_t k = 0; k < selected.size(); ++k) rows[k] = data[k].data();
  out->WriteSteps(1, length, rows.data(), 0);
  out->FreeBuffers();
  out->Close();
  in->FreeBuffers();
  return 1;
}
