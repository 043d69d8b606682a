#pragma once
// The formula parser. It works on the text itself, recursively: each call trims its piece,
// tries the constructs that may stand there and otherwise splits the piece at the operator that
// binds weakest outside parentheses (the last one among equals, so every operator groups from
// the left).
//
// Formula texts are outside input: their length and the nesting of the recursion are bounded,
// and the first fault ends the parse with its message id, its position in the typed text and
// the offending piece. The parser itself shows nothing; CFormel reports the fault once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/formula/ParseKnoten.h"

class CInputfile;

// Longest formula text and deepest nesting the parser accepts.
inline constexpr std::size_t kMaxFormulaLength = 4096;
inline constexpr int kMaxFormulaDepth = 200;

struct CFormulaError {
  int messageId = 0;          // string id of the message; 0 = no fault
  std::size_t position = 0;   // character (code point) index in the typed text, from 0
  std::string piece;          // the offending part of the text
  std::string message;        // channel prefix, message, position line
  explicit operator bool() const { return messageId != 0; }
};

// A whole base-10 number with an optional fraction and exponent, nothing else (leading blanks
// allowed, a sign only when `allowSign`); no locale, no "INF", no hexadecimal.
bool ParseFormulaNumber(std::string_view s, double& value, bool allowSign);

class CBuildParse {
 public:
  // `formula` is the upper-cased text that every piece points into.
  CBuildParse(CReportFile* log, std::uint32_t channelLimits, std::string tableFolder, int reserved,
              std::string_view formula);

  int AngleMode = 0;

  NodePtr parseFormulaExpression(std::string_view text, int* status, int mode, CInputfile* file);
  NodePtr parseIfThenElse(std::string_view text, int* status);
  NodePtr parseLogicalExpression(std::string_view text, int* status);
  NodePtr parseLinear(std::string_view text, int* status);
  NodePtr parseIntegral(std::string_view text, int* status, CInputfile* file);
  NodePtr parseDerivative(std::string_view text, int* status, CInputfile* file);
  NodePtr parseEnvelope(std::string_view text, int* status);
  NodePtr parseFdc(std::string_view text, int* status);
  bool trimFormula(std::string_view& text, int* status);
  static std::string channelPrefix(int channel);
  static bool isOperatorLetter(std::string_view text, std::size_t position);

  // Records the first fault (later ones are dropped) and sets the status to 0.
  void Fail(int* status, int messageId, std::string_view at, std::string_view piece,
            std::string extra = {});
  const CFormulaError& Error() const { return m_error; }
  CReportFile* Log() const { return m_log; }
  std::uint32_t ChannelLimits() const { return m_limits; }
  const std::string& TableFolder() const { return m_tableFolder; }

 private:
  NodePtr makeVariable(std::string_view text, std::string_view at, int* status);
  NodePtr makeDifferentiation(std::string_view operand, int* status, CInputfile* file);
  std::size_t offsetOf(std::string_view piece) const;

  CReportFile* m_log;
  std::uint32_t m_limits;
  std::string m_tableFolder;
  int m_reserved;
  std::string_view m_formula;
  int m_depth = 0;
  CFormulaError m_error;
};
