/*
 * Builds a formula's node tree from its text and keeps it together with its fault or its flat
 * form. The constructor does the whole job: it upper-cases the text, offers it to the parsers in
 * turn, folds constants and then tries the flat form. After a failure there is no root and the
 * status is 0, so Evaluate, which does not test the root, must not be called.
 */
#include "core/formula/Formel.h"

#include "core/formula/FlatFormula.h"
#include "core/formula/Huellkurve.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

std::string FormulaUpper(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

CFormel::CFormel(CInputfile* file, int angleMode, CReportFile* log, std::uint32_t channelLimits,
                 std::string tableFolder, std::string formula, int* status, int reserved)
    : CFormel(file, angleMode, log, channelLimits, std::move(tableFolder), std::move(formula),
              status, reserved, &kv::userReport()) {}

CFormel::CFormel(CInputfile* file, int angleMode, CReportFile* log, std::uint32_t channelLimits,
                 std::string tableFolder, std::string formula, int* status, int reserved,
                 kv::UserReport* report)
    : CParseKnoten(log), m_file(file) {
  const std::string text = FormulaUpper(formula);
  // The parser keeps a view of text, so text has to be declared first and stay unchanged while the
  // parser lives.
  CBuildParse parser(log, channelLimits, std::move(tableFolder), reserved, text);
  parser.AngleMode = angleMode;
  if (text.size() > kMaxFormulaLength) {
    parser.Fail(status, 35970, std::string_view(text).substr(kMaxFormulaLength),
                std::string_view(text).substr(kMaxFormulaLength),
                kv::format("%d", static_cast<int>(kMaxFormulaLength)));
  } else {
    const std::string_view all(text);
    // The special forms are tried before the general expression. A null result with the status
    // still non-zero passes the text on to the next parser; a status of 0 ends the chain, so a
    // fault found by one form is not parsed again as another.
    if (*status != 0) m_root = parser.parseLinear(all, status);
    if (!m_root && *status != 0) m_root = parser.parseIntegral(all, status, file);
    if (!m_root && *status != 0) m_root = parser.parseDerivative(all, status, file);
    if (!m_root && *status != 0) {
      m_root = parser.parseEnvelope(all, status);
      if (m_root) IsEnvelope = 1;
    }
    if (!m_root && *status != 0) {
      m_root = parser.parseFdc(all, status);
      if (m_root) IsFdc = 1;
    }
    if (!m_root && *status != 0) m_root = parser.parseFormulaExpression(all, status, 1, file);
  }
  if (*status != 0 && m_root) {
    // Sub-trees are folded; the root itself stays, so "2+3" keeps its sum node.
    CParseKnoten* folded = m_root->Simplify(angleMode);
    // Simplify may hand back a different node than the root; nothing else holds it here, so it is
    // deleted.
    if (folded && folded != m_root.get()) delete folded;
    // Whole-signal roots belong to the run's event loop; only plain formulas get a flat form.
    if (!IsEnvelope && !IsFdc) m_flat = CFlatBuilder::Build(*m_root);
  } else {
    // Drops a partly built tree and its flags, so a failed formula looks the same whichever parser
    // stopped.
    m_root.reset();
    IsEnvelope = IsFdc = 0;
    m_error = parser.Error();
    if (!m_error) {
      // Every failing path records its fault; this keeps the status and the message together.
      m_error.messageId = 290;
      m_error.message = CBuildParse::channelPrefix(0) + kv::LoadString(290);
    }
    *status = 0;
    if (report) report->show(m_error.message, kv::LoadString(35401), kv::MsgIcon::Error);
  }
}

CFormel::~CFormel() = default;

// The object stays the wrapper of its tree, so it returns itself and replaces only m_root, even
// when the whole formula is constant.
CParseKnoten* CFormel::Simplify(int angleMode) {
  if (m_root && FoldChild(m_root, angleMode)) {
    // The whole formula is constant: keep its value as the root.
    if (!dynamic_cast<CKonstante*>(m_root.get()))
      m_root = std::make_unique<CKonstante>(static_cast<double>(m_root->Evaluate(angleMode)));
  }
  return this;
}

// For a root of another type the given position comes back unchanged; Start does the same.
std::uint64_t CFormel::NextExtremum(std::uint64_t from) {
  auto* h = dynamic_cast<CHuellkurve*>(m_root.get());
  return h ? h->NextExtremum(from) : from;
}

std::uint64_t CFormel::Start(std::uint64_t from, CInputfile* file, void* unused) {
  auto* h = dynamic_cast<CHuellkurve*>(m_root.get());
  return h ? h->Start(from, file, unused) : from;
}
