#pragma once
// CRpmAtMaxAmp: for every channel of every file of a document, the half cycle of largest
// range that is no longer than one period of a lower cut-off frequency, with when it happens,
// its peak, valley and amplitude, the hysteresis used and the value of a speed channel at that
// moment: one ".DRZ" table per input file, opened as a text document.
#include <functional>
#include <string>
#include <vector>

#include "core/counting/MaxAmplitude.h"
#include "core/processing/Calculate.h"

class CDocumentHost;

// What the settings dialog fills.
struct CMaxAmpSettings {
  int speedChannel = 1;           // a channel number of the document's channel list
  double lowerFrequency = 2.0;    // Hz; must be above 0
  double hysteresisPercent = 20;  // of (maximum - minimum); must be above 0

  // The message for settings that cannot run, empty when they can.
  std::string Check() const;
};

// The table of one file.
std::string FormatSpeedTable(const std::string& inputName, const std::vector<std::string>& names,
                             const std::vector<CMaxAmpChannel>& channels, int speedChannel,
                             double sampleRate);

class CRpmAtMaxAmp : public CCalculate {
 public:
  CRpmAtMaxAmp(CKolvarDoc& doc, kv::ProgressSink& sink, kv::UserReport& report);
  ~CRpmAtMaxAmp() override;

  // Asked in Init with the first file (null when it did not open) for the settings; false
  // stops the run. Without one the preset settings run.
  using SettingsSource = std::function<bool(CMaxAmpSettings&, CInputfile* firstFile)>;
  void SetSettingsSource(SettingsSource source) { m_source = std::move(source); }
  void SetDocumentHost(CDocumentHost* host) { m_host = host; }
  CMaxAmpSettings& Settings() { return m_settings; }
  const std::vector<CFilename>& Written() const { return m_written; }

  int Init() override;
  int CalculateFile() override;
  int Finish() override;

 private:
  CMaxAmpSettings m_settings;
  SettingsSource m_source;
  CDocumentHost* m_host = nullptr;
  std::vector<CFilename> m_written;
};
