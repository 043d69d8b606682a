#pragma once
// One formula: the root of its node tree, built from the formula text by the parser.
//
// Usage: construct, check the status (0 = not built; the fault is in Error() and has been
// reported once), bind the value row once, Reset before each pass, then per sample fill the row
// and Evaluate. A formula without running state also has a flat form (Flat()) that evaluates
// whole blocks of samples.
#include <cstdint>
#include <memory>
#include <string>

#include "core/formula/BuildParse.h"
#include "core/formula/ParseKnoten.h"

class CInputfile;
class CFlatFormula;
namespace kv {
class UserReport;
}

class CFormel final : public CParseKnoten {
 public:
  // file: the open input file (null when the text is only checked); channelLimits: low 16 bits
  // the highest channel #n may name, high 16 bits the input channel count; tableFolder: prefix
  // of LINEAR table names (ends with a separator); status: on entry the channel the formula
  // belongs to (for messages), 0 afterwards when the formula could not be built; report: where
  // the fault is shown, null for nowhere.
  CFormel(CInputfile* file, int angleMode, CReportFile* log, std::uint32_t channelLimits,
          std::string tableFolder, std::string formula, int* status, int reserved,
          kv::UserReport* report);
  // The same, reporting through the current kv::userReport().
  CFormel(CInputfile* file, int angleMode, CReportFile* log, std::uint32_t channelLimits,
          std::string tableFolder, std::string formula, int* status, int reserved = 0);
  ~CFormel() override;

  CParseKnoten* Simplify(int angleMode) override;
  long double Evaluate(int angleMode) override { return m_root->Evaluate(angleMode); }
  void Reset() override { if (m_root) m_root->Reset(); }
  void SetValueRow(double* row) override { if (m_root) m_root->SetValueRow(row); }
  bool Emit(CFlatBuilder& b) const override { return m_root && m_root->Emit(b); }

  // Only when IsEnvelope or IsFdc is set.
  std::uint64_t NextExtremum(std::uint64_t from);
  std::uint64_t Start(std::uint64_t from, CInputfile* file, void* unused);

  int IsEnvelope = 0;
  int IsFdc = 0;

  CParseKnoten* Root() const { return m_root.get(); }
  const CFormulaError& Error() const { return m_error; }
  // The flat form, or null when the formula has running state or whole-signal nodes.
  const CFlatFormula* Flat() const { return m_flat.get(); }

 private:
  NodePtr m_root;
  CInputfile* m_file;
  CFormulaError m_error;
  std::unique_ptr<CFlatFormula> m_flat;
};

// Upper case of the ASCII letters only, so every character keeps its place in the text.
std::string FormulaUpper(std::string_view text);
