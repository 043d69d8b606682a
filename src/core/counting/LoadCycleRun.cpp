/*
 * Takes a counting session from input file to written report. Loading resets the record and
 * prepares it for the kind of input found, including start values and the limits that targets can
 * reach; a run then copies the edited fields into the record, obtains the cycle table, builds the
 * sequence and writes the report. The fields hold what is shown and entered, the record what the
 * calculation uses, and values are copied between them at fixed points, so a change to one side
 * alone can be overwritten. A run needs a file that was read successfully, and fitted marks a
 * finished parameter search.
 */
#include "core/counting/LoadCycleRun.h"

#include <algorithm>
#include <cmath>

#include "core/counting/LoadCycleFiles.h"
#include "core/counting/LoadCycleReconstruction.h"

// Clears what the previous file left in the record before the new one is read. The call to
// PrepareInput comes last because it works from the path set here and copies the record back into
// the fields.
void CLcrSession::LoadInputFile(const std::filesystem::path& path) {
  enables.sensitivityM = true;
  fields.sensitivityM = 0.2;
  sigma = 1;
  fields.schuetz = fields.modHaigh = fields.kolvar = 0;
  fields.inputPath = path.string();
  // An input named test.dat gives test_LCC.TXT, which ResultPath places in the input's own
  // directory.
  fields.resultName = path.stem().string() + "_LCC.TXT";
  data.inputPath = fields.inputPath;
  data.resultName = fields.resultName;
  data.sampleRate = data.duration = 0;
  data.cycleCount = 0;
  data.irregularity = data.damageSum = 0;
  data.unit.clear();
  data.channelName.clear();
  data.snEndurance = data.enduranceInUse = 1000;
  data.kneeCycles = 1e7;
  data.slope = 5;
  data.hysteresis = 0;
  data.timeFactor = 0;
  fields.hysteresis = 0;
  fields.timeFactor = 0;
  fields.irregularityMethod = kLcrZeroCrossings;
  data.irregularityMethod = kLcrZeroCrossings;
  methodChanged = false;
  PrepareInput();
}

std::filesystem::path CLcrSession::ResultPath() const {
  return std::filesystem::path(fields.inputPath).parent_path() / fields.resultName;
}

// The cycle limits start inverted, so that the first trial's count replaces them through min and
// max.
void CLcrSession::ResetLimits() {
  data.damageUpper = data.damageLower = 0;
  data.irregularityUpper = data.irregularityLower = 0;
  data.cyclesUpper = 0;
  data.cyclesLower = 100000000;
}

// Reads the file and sets enables, start values and limits for its kind. If nothing was read, the
// kind is emptied, which makes Run return false, and the fields keep their values.
void CLcrSession::PrepareInput() {
  const int total = ReadLcrInputFile(data, fields.inputPath, report);
  if (total == 0) {
    data.inputKind.clear();
    fitted = true;
    return;
  }
  // Run goes back to this offset, so that repeated mean stress transformations do not add up.
  m_offsetAsRead = data.classOffset;
  // Divisor that keeps the parameter search short. The division is between integers: a total of
  // 10000 gives 2, and anything below 8000 gives 1. A maxAmplitudes field of -2 switches it off.
  sigma = std::max(1, total / 4000);
  if (fields.maxAmplitudes == -2) sigma = 1;
  fitted = false;
  ResetLimits();
  data.frequencyScatter = data.frequencyFactor = data.meanFrequency = 0;
  fields.frequencyScatter = fields.frequencyFactor = fields.meanFrequency = 0;
  data.damageTarget = data.irregularityTarget = data.cycleTarget = 0;
  enables.frequencyFactor = enables.frequencyScatter = enables.meanFrequency = enables.timeFactor = false;
  enables.damageParams = true;
  const std::string& kind = data.inputKind;
  if (kind == "RAI") {
    enables.maxAmplitudes = enables.amplitudeFactor = enables.amplitudeScatter = false;
    enables.meanAmplitude = enables.scatterBox = enables.defaults = false;
    enables.hysteresis = true;
    data.maxAmplitudeCount = 0;
    data.amplitudeFactor = data.amplitudeScatter = data.meanAmplitude = 0;
    // Marks the table as fresh from the file. Run replaces the mark with the result of
    // BuildSequence and reads the file again when it finds another value.
    fields.unplaced = -1;
  } else if (kind == "LC1" && fields.maxAmplitudes == -1) {
    enables.defaults = false;
    fields.scatterOn = 1;
    data.ScaleCrossings(data.classCount, 1, 1);
    // A range factor of 0 makes the reconstruction derive number, factor and scatter of the
    // amplitudes, which the copies below show. The trials of EstablishRanges are skipped on this
    // path.
    data.ReconstructFromCrossings(0);
    ResetLimits();
    // ClampTargets applies the lower limit last. With the reset value of 100000000, a cycle target
    // of 5000 would end up there; with 0 it becomes 0, which means no target.
    data.cyclesLower = 0;
  } else if (kind == "VWD") {
    // After a change of the irregularity method the user's scatter choice stays; the flag holds
    // for one reading.
    if (!methodChanged) {
      enables.amplitudeFactor = enables.amplitudeScatter = false;
      fields.scatterOn = 0;
    }
    methodChanged = false;
    enables.meanAmplitude = enables.defaults = false;
    enables.frequencyFactor = enables.frequencyScatter = enables.meanFrequency = true;
    enables.timeFactor = enables.scatterBox = true;
    data.amplitudeFactor = 1;
    data.amplitudeScatter = 1;
    data.frequencyFactor = 1;
    data.frequencyScatter = 0.65;
    data.meanFrequency = 1.2;
    data.meanAmplitude = 0;
    fields.timeFactor = TruncToInt(data.timeFactor);
  } else if (kind == "LC1") {
    enables.defaults = enables.maxAmplitudes = enables.amplitudeFactor = true;
    enables.amplitudeScatter = enables.meanAmplitude = enables.hysteresis = true;
    enables.scatterBox = false;
    fields.scatterOn = 1;
    // Must run before the fields are filled below, since it leaves the start values and the mean
    // amplitude in the record.
    EstablishRanges();
  }
  fields.maxAmplitudes = data.maxAmplitudeCount;
  fields.largestAmplitude = RoundSignificant(data.maxAmplitude, 3);
  fields.amplitudeFactor = RoundSignificant(data.amplitudeFactor, 3);
  fields.amplitudeScatter = RoundSignificant(data.amplitudeScatter, 3);
  fields.frequencyFactor = RoundSignificant(data.frequencyFactor, 3);
  fields.frequencyScatter = RoundSignificant(data.frequencyScatter, 3);
  fields.meanFrequency = data.meanFrequency;
  fields.meanAmplitude = data.meanAmplitude;
  fields.sampleRate = data.sampleRate;
  fields.duration = data.duration;
  fields.channelName = data.channelName;
  fields.unit = data.unit;
  // The trial reconstructions leave a cycle count behind; it is cleared with the result fields
  // until a run gives real results.
  data.cycleCount = 0;
  fields.damage = fields.irregularity = fields.crest = 0;
  fields.cycles = 0;
}

// Finds the span of damage, irregularity and cycle count that targets may lie in, by
// reconstructing with extreme parameters. Small ranges supply the lower damage and upper cycle
// limits, large ranges the opposite ones. The start values for the search come out of the same
// trials.
void CLcrSession::EstablishRanges() {
  const int n = data.classCount;
  const int method = data.irregularityMethod;
  struct Trial {
    double damage, irregularity;
    int cycles, range;
  };
  // ScaleCrossings comes first because the reconstruction uses the counts up. The cycle count is
  // scaled back: 1500 cycles found at scale 2 stand for 3000.
  auto trial = [&](double scale, int a, double damageFactor) {
    data.ScaleCrossings(n, 1, scale);
    const int range = data.ReconstructFromCrossings(a);
    const double D = data.CalcDamage(damageFactor);
    const double I = data.CalcIrregularity(method);
    return Trial{D, I, TruncToInt(data.cycleCount * scale), range};
  };
  const int L = trial(1, 0, 1).range;
  // Set after the first trial, since a reconstruction with a = 0 overwrites both parameters. The
  // factor 0.1 makes the cycles small: L = 20 gives a range of about 2 classes.
  data.amplitudeFactor = 0.1;
  data.maxAmplitudeCount = 1;
  Trial t = trial(sigma, L, sigma);
  data.damageLower = t.damage;
  data.irregularityLower = t.irregularity;
  data.cyclesUpper = t.cycles;
  t = trial(sigma, 2 * L, sigma);
  data.damageLower = std::min(data.damageLower, t.damage);
  data.irregularityLower = std::min(data.irregularityLower, t.irregularity);
  data.cyclesUpper = std::max(data.cyclesUpper, t.cycles);
  t = trial(1, 0, 1);
  const int Z = t.range;
  // Saved because the trials below change the parameters; these values are put back at the end as
  // start values.
  const int startN = data.maxAmplitudeCount;
  const double startA = data.amplitudeFactor, startB = data.amplitudeScatter;
  if (t.damage > 0) data.damageUpper = t.damage;
  data.irregularityUpper = std::max(data.irregularityUpper, t.irregularity);
  data.cyclesLower = std::min(data.cyclesLower, t.cycles);
  auto widen = [&](const Trial& w) {
    data.damageUpper = std::max(data.damageUpper, w.damage);
    data.irregularityUpper = std::max(data.irregularityUpper, w.irregularity);
    data.cyclesLower = std::min(data.cyclesLower, w.cycles);
  };
  data.amplitudeFactor = 1;
  data.maxAmplitudeCount = 1;
  widen(trial(1, Z, 1));
  data.amplitudeFactor = 2;
  const Trial six = trial(1, Z, 1);
  widen(six);
  // As many maximum amplitudes as the previous trial found cycles, so that the cycles aim at the
  // full span almost throughout.
  data.maxAmplitudeCount = std::max(1, six.cycles);
  widen(trial(1, Z, 1));
  data.maxAmplitudeCount = startN;
  data.amplitudeFactor = startA;
  data.amplitudeScatter = startB;
  // Half of the mean range in units of the channel. With a class width of 0.5 and Z = 12 this is
  // 3, which Run converts back to 12 classes.
  data.meanAmplitude = RoundSignificant(data.classWidth * Z / 2.0, 3);
}

// Level-crossing input is reconstructed with scatter whatever the box says. For the dwell
// construction, scatterActive decides whether cycle widths are drawn.
void CLcrSession::CheckScatter() {
  if (data.inputKind == "LC1" || data.inputKind == "DONE") fields.scatterOn = 1;
  if (fields.scatterOn) {
    data.scatterActive = 1;
    if (data.inputKind != "RAI") enables.amplitudeFactor = enables.amplitudeScatter = true;
  } else {
    enables.amplitudeFactor = enables.amplitudeScatter = false;
    data.scatterActive = 0;
  }
  data.amplitudeFactor = fields.amplitudeFactor;
}

// A target of 0 means none and stays 0. The clamp works on the run's copies, so the targets
// entered in the record are kept.
void CLcrSession::ClampTargets() {
  auto clamp = [](double& target, double lower, double upper) {
    if (target == 0) return;
    if (target > upper) target = upper;
    if (target < lower) target = lower;
  };
  clamp(m_damageTarget, data.damageLower, data.damageUpper);
  clamp(m_irregularityTarget, data.irregularityLower, data.irregularityUpper);
  clamp(m_cycleTarget, data.cyclesLower, data.cyclesUpper);
}

// Returns false without touching results when there is no input or the search has already been
// done, and true once the report has been handed over for writing.
bool CLcrSession::Run() {
  data.writeSamples = fields.writeSamples;
  data.resultName = fields.resultName;
  CheckScatter();
  m_damageTarget = data.damageTarget;
  m_irregularityTarget = data.irregularityTarget;
  m_cycleTarget = data.cycleTarget;
  m_damageWeight = data.damageWeight;
  m_irregularityWeight = data.irregularityWeight;
  m_cycleWeight = data.cycleWeight;
  data.sensitivityM = fields.sensitivityM;
  data.sensitivityMd = fields.sensitivityMd;
  // A search leaves the kind "DONE" and sets fitted. Another run then does nothing until the input
  // is prepared again or fitted is cleared.
  if (data.inputKind.empty() || (data.inputKind == "DONE" && fitted)) return false;
  if (fitted) m_damageTarget = m_irregularityTarget = m_cycleTarget = 0;
  data.duration = fields.duration = RoundSignificant(fields.duration, 5);
  data.sampleRate = fields.sampleRate = RoundSignificant(fields.sampleRate, 5);
  data.timeFactor = fields.timeFactor;
  fields.hysteresis = std::clamp(fields.hysteresis, 0, 99);
  data.hysteresis = fields.hysteresis;
  data.frequencyFrom = fields.frequencyFrom;
  data.frequencyTo = fields.frequencyTo;
  // Has to come before the check for targets below, because clamping can reduce a target to 0.
  ClampTargets();
  data.unit = fields.unit;
  data.channelName = fields.channelName;
  data.maxAmplitudeCount = fields.maxAmplitudes;
  data.amplitudeFactor = fields.amplitudeFactor;
  data.amplitudeScatter = fields.amplitudeScatter;
  data.meanAmplitude = fields.meanAmplitude;
  data.frequencyFactor = fields.frequencyFactor;
  data.frequencyScatter = fields.frequencyScatter;
  data.meanFrequency = fields.meanFrequency;
  const bool targets = m_damageTarget != 0 || m_irregularityTarget != 0 || m_cycleTarget != 0;
  const int method = fields.irregularityMethod;
  const int transforms = fields.schuetz + fields.modHaigh + fields.kolvar;
  const std::string kind = data.inputKind;
  if (kind == "RAI") {
    // The last run transformed the table and moved the offset: read the file again.
    if (fields.unplaced != -1) {
      // PrepareInput writes its own values over the fields and clears the results, so the user's
      // entries are saved and put back.
      const CLcrFields keep = fields;
      PrepareInput();
      fields = keep;
    }
    // A rainflow table is transformed only when a method is chosen.
    for (int i = 0; i < transforms; ++i) data.TransformMeanStress();
    // Its counts are whole (only the parameter search divides counts by sigma), so the damage
    // is not scaled.
    fields.damage = data.CalcDamage(1);
    fields.irregularity = data.CalcIrregularity(method);
  } else if (kind == "VWD" || kind == "LC1" || kind == "DONE") {
    // A repeated run starts from the offset of the file, not from the last transformation's.
    data.classOffset = m_offsetAsRead;
    data.indexShift = 0;
  }
  if (kind == "VWD" && !targets) {
    // When the construction reports too many cycles it has raised the time factor, and the next
    // attempt starts from refilled counts. The loop bound ends the retries if the factor does not
    // settle.
    for (int attempt = 0; attempt < 64; ++attempt) {
      fields.maxAmplitudes = data.maxAmplitudeCount;
      data.ScaleCrossings(data.classCount, 1, 1);
      if (data.BuildFromTimeAtLevel(0, report) != -1) break;
    }
    data.TransformMeanStress();
    fields.timeFactor = TruncToInt(data.timeFactor);
    fields.damage = data.CalcDamage(data.timeFactor);
    fields.irregularity = data.CalcIrregularity(method);
  } else if (kind == "LC1" || kind == "DONE") {
    const double w = data.classWidth;
    // Mean amplitude as a range in whole classes. With width 0.5 an entry of 3.1 gives 12, and the
    // field is set to 3, the value actually used.
    int A = TruncToInt(2 * fields.meanAmplitude / w + 0.5);
    // A range of 0 would put ReconstructFromCrossings into its full-span mode, which overwrites
    // the parameters the user entered.
    if (A < 1) {
      A = 1;
      fields.meanAmplitude = RoundSignificant(w / 2, 3);
    } else {
      fields.meanAmplitude = RoundSignificant(w * A / 2, 3);
    }
    data.meanAmplitude = fields.meanAmplitude;
    if (targets && !fitted) {
      // Without hysteresis the gate is one class, so the search judges the parameters on
      // unfiltered cycles.
      fields.hysteresis = data.hysteresis = 0;
      CLcrFitInput in;
      in.damageTarget = m_damageTarget;
      in.irregularityTarget = m_irregularityTarget;
      in.cycleTarget = m_cycleTarget;
      in.damageWeight = m_damageWeight;
      in.irregularityWeight = m_irregularityWeight;
      in.cycleWeight = m_cycleWeight;
      in.scale = sigma;
      in.scatterOn = fields.scatterOn != 0;
      // The search works on counts divided by sigma, so the number of maximum amplitudes is
      // divided too: 40 at sigma 4 becomes 10. A result above 1 is multiplied back afterwards, 7
      // giving 28.
      in.maxAmplitudes = std::max(1, TruncToInt(fields.maxAmplitudes / sigma));
      in.amplitudeFactor = fields.amplitudeFactor;
      in.amplitudeScatter = fields.amplitudeScatter;
      in.method = method;
      in.a = A;
      FitLcrParameters(data, in);
      fitted = true;
      if (data.maxAmplitudeCount > 1) data.maxAmplitudeCount = TruncToInt(data.maxAmplitudeCount * sigma);
      fields.amplitudeFactor = data.amplitudeFactor;
      fields.maxAmplitudes = data.maxAmplitudeCount;
      fields.amplitudeScatter = data.amplitudeScatter;
    }
    // Reconstructs on the full counts; after a search the table still holds the last trial at
    // reduced counts.
    data.ScaleCrossings(data.classCount, 1, 1);
    data.ReconstructFromCrossings(A);
    data.TransformMeanStress();
    fields.damage = data.CalcDamage(1);
    fields.irregularity = data.CalcIrregularity(method);
  }
  data.blockOutput = fields.blockOutput;
  fields.unplaced = data.BuildSequence(report);
  fields.cycles = data.cycleCount;
  WriteLccReport(data, ResultPath(), report);
  // The fields are read back after the sequence is built, so they show the values the record ended
  // up with.
  fields.duration = data.duration;
  fields.sampleRate = data.sampleRate;
  fields.hysteresis = data.hysteresis;
  fields.frequencyFrom = data.frequencyFrom;
  fields.frequencyTo = data.frequencyTo;
  fields.crest = data.crestFactor;
  fields.endurance = data.enduranceInUse;
  return true;
}

// Reads the input again, because the irregularity limits depend on the method. The amplitude and
// frequency parameters entered are then restored, while sample rate, duration, names and units
// take the record's values.
void CLcrSession::SetIrregularityMethod(int method) {
  if (method < 0 || data.inputKind == "DONE") return;  // the previous choice stays
  fields.irregularityMethod = method;
  data.irregularityMethod = method;
  // Set before PrepareInput, which consults it for dwell input and then clears it.
  methodChanged = true;
  if (!data.inputKind.empty()) {
    const CLcrFields keep = fields;
    PrepareInput();
    fields.maxAmplitudes = keep.maxAmplitudes;
    fields.amplitudeFactor = keep.amplitudeFactor;
    fields.amplitudeScatter = keep.amplitudeScatter;
    fields.meanAmplitude = keep.meanAmplitude;
    fields.frequencyFactor = keep.frequencyFactor;
    fields.frequencyScatter = keep.frequencyScatter;
    fields.meanFrequency = keep.meanFrequency;
  }
}

void CLcrSession::CopyTransform() {
  data.sensitivityM = fields.sensitivityM;
  data.sensitivityMd = fields.sensitivityMd;
  data.methodSchuetz = fields.schuetz;
  data.methodModHaigh = fields.modHaigh;
  data.methodKolvar = fields.kolvar;
  data.enduranceGiven = fields.enduranceGiven;
}

// Results shown so far no longer fit the new choice and are cleared. A box number outside 0 to 2
// leaves the ticks alone and just refreshes the enables and the record.
void CLcrSession::TransformMethodClicked(int box) {
  fields.damage = fields.irregularity = fields.crest = 0;
  fields.cycles = 0;
  // At most one method: the box just ticked clears the others.
  if (box >= 0 && box <= 2) {
    // The order of the pointers fixes the box numbers. Unticking a box does not change the others,
    // so having no method at all is possible.
    int* boxes[3] = {&fields.schuetz, &fields.modHaigh, &fields.kolvar};
    if (*boxes[box])
      for (int i = 0; i < 3; ++i)
        if (i != box) *boxes[i] = 0;
  }
  enables.sensitivityMd = !fields.schuetz;
  enables.endurance = fields.enduranceGiven != 0;
  CopyTransform();
  // The limits and the parameter search rate the table before TransformMeanStress, so targets are
  // dropped when a method is chosen.
  if (fields.schuetz || fields.modHaigh || fields.kolvar)
    data.damageTarget = data.irregularityTarget = data.cycleTarget = 0;
}

// A negative endurance, knee or slope selects the default of 1000, 1e7 or 5. The two sensitivities
// are taken as they come. The endurance counts as given from here on.
void CLcrSession::SetDamageParams(double endurance, double m, double md, double knee, double slope) {
  const double sd = endurance < 0 ? 1000 : endurance;
  data.snEndurance = data.enduranceInUse = sd;
  fields.endurance = sd;
  data.enduranceGiven = fields.enduranceGiven = 1;
  data.kneeCycles = knee < 0 ? 1e7 : knee;
  data.slope = slope < 0 ? 5 : slope;
  data.sensitivityM = fields.sensitivityM = m;
  data.sensitivityMd = fields.sensitivityMd = md;
}

void CLcrSession::SetDefaults(double damage, double damageWeight, double irregularity,
                              double irregularityWeight, double cycles, double cyclesWeight) {
  data.damageTarget = damage;
  data.damageWeight = damageWeight;
  data.irregularityTarget = irregularity;
  data.irregularityWeight = irregularityWeight;
  data.cycleTarget = std::trunc(cycles);
  data.cycleWeight = cyclesWeight;
  // Counterpart to TransformMethodClicked: weighting the damage unticks the transformation
  // methods, so that the two do not stand side by side in the fields.
  if (damageWeight != 0) {
    fields.schuetz = fields.modHaigh = fields.kolvar = 0;
    enables.sensitivityM = true;
  }
}

// Copies the edited parameters into the record. The endurance goes to both the S-N value and the
// one in use, so that the two start out equal.
void CLcrSession::TransformParamsLeft() {
  data.sensitivityM = fields.sensitivityM;
  data.sensitivityMd = fields.sensitivityMd;
  data.snEndurance = data.enduranceInUse = fields.endurance;
}
