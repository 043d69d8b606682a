#pragma once
// The load cycle creation as its dialog drives it: what the dialog shows (CLcrFields), which of
// its fields may be edited (CLcrEnables), and the steps behind its buttons: loading an input,
// preparing it (with the trial reconstructions that give the reachable ranges of the targets),
// the run from the cycle table to the result file, and the small choices (scatter, irregularity
// method, transformation method, damage parameters, targets). The window only copies its
// controls into CLcrFields, calls a step and shows the fields again.
#include <filesystem>
#include <string>

#include "core/counting/LoadCycleData.h"

namespace kv {
class UserReport;
}

struct CLcrFields {
  std::string inputPath;
  int writeSamples = 1;
  std::string resultName;
  std::string channelName, unit;
  double duration = 0, sampleRate = 0;
  int blockOutput = 0;
  double frequencyFrom = 0, frequencyTo = 0;
  int maxAmplitudes = 0;
  double largestAmplitude = 0;
  double amplitudeFactor = 0, meanAmplitude = 0;
  int scatterOn = 0;
  double amplitudeScatter = 0;
  int hysteresis = 0;
  double frequencyFactor = 1.0, meanFrequency = 0, frequencyScatter = 0;
  int timeFactor = 0;
  int schuetz = 0, modHaigh = 0, kolvar = 0;
  double sensitivityM = 0.2, sensitivityMd = 0;
  int enduranceGiven = 1;
  double endurance = 1000;
  int irregularityMethod = kLcrZeroCrossings;
  double damage = 0;
  int unplaced = 0;  // -1 right after a rainflow input was read
  int cycles = 0;
  double irregularity = 0, crest = 0;
};

struct CLcrEnables {
  bool maxAmplitudes = true, amplitudeFactor = true, amplitudeScatter = true, meanAmplitude = true;
  bool scatterBox = true, defaults = false, hysteresis = true;
  bool frequencyFactor = false, frequencyScatter = true, meanFrequency = true, timeFactor = true;
  bool damageParams = false, sensitivityM = false, sensitivityMd = true, endurance = true;
  bool resultName = true;
};

class CLcrSession {
 public:
  CLCRDaten data;
  CLcrFields fields;
  CLcrEnables enables;
  double sigma = 1;  // count scale of the parameter search
  bool fitted = false;
  bool methodChanged = false;
  kv::UserReport* report = nullptr;

  // A new input: fields reset for it, the file read and prepared. The result file is named
  // "<title>_LCC.TXT" and lands beside the input.
  void LoadInputFile(const std::filesystem::path& path);
  // Reads the input into the record and sets the fields for its kind.
  void PrepareInput();
  // "&Berechnung starten". False when there is no input to compute (the caller asks for a
  // file); true after a run, whose result file went where ResultPath() says.
  bool Run();
  std::filesystem::path ResultPath() const;

  void CheckScatter();
  // A click on one of the irregularity boxes: the method it stands for, or -1 when the click
  // left no box ticked (the previous choice stays).
  void SetIrregularityMethod(int method);
  // A click on a transformation box (0 Schütz-Haibach, 1 modified Haigh, 2 KOLVAR-Lab, 3 the
  // endurance-limit box) after the fields took the boxes' new states.
  void TransformMethodClicked(int box);
  // The damage parameters dialog's values after OK.
  void SetDamageParams(double endurance, double m, double md, double knee, double slope);
  // The targets dialog's values after OK.
  void SetDefaults(double damage, double damageWeight, double irregularity, double irregularityWeight,
                   double cycles, double cyclesWeight);
  // Leaving M, Md or the endurance limit.
  void TransformParamsLeft();

 private:
  void ResetLimits();
  void ClampTargets();
  void CopyTransform();
  // Trials of the level-crossing reconstruction that give the reachable target ranges.
  void EstablishRanges();

  // The targets of this run (cleared after a parameter search).
  double m_damageTarget = 0, m_irregularityTarget = 0, m_cycleTarget = 0;
  double m_damageWeight = 1, m_irregularityWeight = 1, m_cycleWeight = 0.5;
  // The class offset as read: a transformation moves it, and every level-crossing or
  // time-at-level run starts again from the offset of the file.
  double m_offsetAsRead = 0;
};
