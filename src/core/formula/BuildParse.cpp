/*
 * Turns formula text into a tree of evaluation nodes by recursive descent over views into one
 * formula text. parseFormulaExpression is the centre: it strips a pair of parentheses, tries the
 * IF or logical form if its mode allows, then splits at the weakest operator and calls itself on
 * the parts. The whole-signal keyword parsers check their own arguments and hand inner expressions
 * to it. *status holds the channel while all goes well and becomes 0 when Fail records an error. A
 * null node with a non-zero status therefore means "not this form", and the caller may try
 * another.
 */
#include "core/formula/BuildParse.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "core/dataio/Inputfile.h"
#include "core/formula/Huellkurve.h"
#include "core/formula/WholeSignal.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"

namespace {

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
// The bound check must come first, because substr throws when i lies beyond the end. A remainder
// shorter than p simply compares unequal.
bool at(std::string_view s, std::size_t i, std::string_view p) {
  return i <= s.size() && s.substr(i, p.size()) == p;
}

int depthStep(char c) { return c == '(' ? 1 : (c == ')' ? -1 : 0); }

// Keeps a recursion count for the lifetime of one call.
class DepthGuard {
 public:
  explicit DepthGuard(int& depth) : m_depth(depth) { ++m_depth; }
  ~DepthGuard() { --m_depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  int& m_depth;
};

// The piece shown with a message: the text itself, shortened when it is long.
std::string shownPiece(std::string_view piece) {
  piece = kv::trimView(piece);
  if (piece.size() <= 40) return std::string(piece);
  // Bytes of the form 10xxxxxx continue a UTF-8 character. If byte 40 is one of them, the cut
  // moves back to the start of its character: a two-byte letter at bytes 39 and 40 gives a cut at
  // 39.
  std::size_t cut = 40;
  while (cut > 0 && (static_cast<unsigned char>(piece[cut]) & 0xC0) == 0x80) --cut;
  return std::string(piece.substr(0, cut)) + "...";
}

// The operand is read in mode 0, so a bare IF or comparison is not recognised in it. When it
// fails, the error is already recorded and null is just passed on.
template <class Node>
NodePtr makeFunction(CBuildParse& parser, std::string_view operand, int* status) {
  NodePtr inner = parser.parseFormulaExpression(operand, status, 0, nullptr);
  if (!inner) return nullptr;
  return std::make_unique<Node>(std::move(inner), parser.Log());
}

}  // namespace

// Accepts leading spaces, an optional sign if allowed, digits with at most one point, and an
// exponent that must have digits. ".5", "5." and "2E3" pass; ".", "2E" and "5 " do not, since the
// number must reach the end of the text. `value` is written only on success, so callers keep their
// default otherwise.
bool ParseFormulaNumber(std::string_view s, double& value, bool allowSign) {
  std::size_t i = 0;
  while (i < s.size() && kv::isSpace(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (!allowSign) return false;
    negative = s[i] == '-';
    ++i;
  }
  const std::size_t begin = i;
  std::size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    const std::size_t expBegin = j;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
    if (j == expBegin) return false;
    i = j;
  }
  if (i != s.size()) return false;
  double v = 0.0;
  // from_chars takes no leading plus sign, so the range starts after the sign and the minus is
  // applied by hand below.
  const auto r = std::from_chars(s.data() + begin, s.data() + i, v, std::chars_format::general);
  // A value beyond the double range is refused rather than taken as infinity.
  if (r.ec != std::errc() || r.ptr != s.data() + i) return false;
  value = negative ? -v : v;
  return true;
}

CBuildParse::CBuildParse(CReportFile* log, std::uint32_t channelLimits, std::string tableFolder,
                         int reserved, std::string_view formula)
    : m_log(log), m_limits(channelLimits), m_tableFolder(std::move(tableFolder)),
      m_reserved(reserved), m_formula(formula) {}

std::string CBuildParse::channelPrefix(int channel) { return CParseKnoten::GetChannelText(channel); }

// Works only for views into m_formula itself, which is why the parsers pass subviews and not
// copies. Any other text yields offset 0.
std::size_t CBuildParse::offsetOf(std::string_view piece) const {
  const char* b = m_formula.data();
  if (piece.data() < b || piece.data() > b + m_formula.size()) return 0;
  return static_cast<std::size_t>(piece.data() - b);
}

// Only the first failure is kept; later ones merely leave *status at 0. `at` gives the position
// and `piece` the text to show, and they may differ. For messages 35970 and 35971 `extra` must be
// a whole number, because it is converted and formatted into the text; otherwise it is appended.
void CBuildParse::Fail(int* status, int messageId, std::string_view at, std::string_view piece,
                       std::string extra) {
  // Read before the status is cleared, since the message prefix needs the channel.
  const int channel = *status;
  *status = 0;
  if (m_error) return;
  const std::size_t bytes = offsetOf(at);
  std::size_t chars = 0;
  // Counts characters, not bytes, by skipping UTF-8 continuation bytes. In "ä+x" a failure at x
  // has byte offset 3 but position 2, and the message shows 3 because it counts from one.
  for (std::size_t i = 0; i < bytes && i < m_formula.size(); ++i)
    if ((static_cast<unsigned char>(m_formula[i]) & 0xC0) != 0x80) ++chars;
  m_error.messageId = messageId;
  m_error.position = chars;
  // An empty piece is shown by what surrounds its place.
  if (kv::trimView(piece).empty() && !m_formula.empty()) {
    const std::size_t from = bytes > 0 ? bytes - 1 : 0;
    m_error.piece = shownPiece(m_formula.substr(from, 10));
  } else {
    m_error.piece = shownPiece(piece);
  }
  std::string text = kv::LoadString(messageId);
  if (messageId == 35970 || messageId == 35971) text = kv::format(text.c_str(), std::stoi(extra));
  else text += extra;
  m_error.message = channelPrefix(channel) + text +
                    kv::format(kv::LoadString(35972).c_str(), static_cast<int>(chars) + 1,
                               m_error.piece.c_str());
}

bool CBuildParse::isOperatorLetter(std::string_view text, std::size_t p) {
  static constexpr std::string_view kSeparators = " !#&()*+-/<=>[]^{|}";
  const bool before = p == 0 || kSeparators.find(text[p - 1]) != std::string_view::npos;
  const bool after = p + 1 >= text.size() || kSeparators.find(text[p + 1]) != std::string_view::npos;
  return before && after;
}

// Trims the text, checks that its parentheses balance and removes at most one enclosing pair per
// call. Empty or unbalanced text fails. What is left after "()" is empty, so callers that need
// content must check again.
bool CBuildParse::trimFormula(std::string_view& text, int* status) {
  text = kv::trimView(text);
  if (text.empty()) {
    Fail(status, 290, text, text);
    return false;
  }
  int depth = 0, zeroes = 0;
  bool lastZero = false;
  std::size_t firstBad = std::string_view::npos;
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A closing parenthesis without its opening one spoils the count for good.
    if (firstBad == std::string_view::npos) {
      depth += depthStep(c);
      if (c == '(') open.push_back(i);
      if (c == ')' && !open.empty()) open.pop_back();
      if (depth < 0) firstBad = i;
    }
    lastZero = depth == 0 && firstBad == std::string_view::npos;
    if (lastZero) ++zeroes;
  }
  if (depth != 0 || firstBad != std::string_view::npos) {
    // A surplus closing parenthesis is reported where it stands, so "1)+(2" is refused although
    // its counts match. Otherwise the last one left open is reported: in "2*(3+(4)" the inner pair
    // is popped and index 2 remains.
    const std::size_t p = firstBad != std::string_view::npos ? firstBad : (open.empty() ? 0 : open.back());
    Fail(status, 35438, text.substr(p), text.substr(p));
    return false;
  }
  // The outer pair encloses everything only if the depth returns to zero exactly once, at the last
  // character. "(1+2)" does so once and is stripped; "(1)+(2)" does so three times and must keep
  // its parentheses.
  if (text.front() == '(' && text.back() == ')' && zeroes == 1 && lastZero)
    text = text.substr(1, text.size() - 2);
  return true;
}

// `text` is what follows the "#", and `hash` starts at the "#" itself. Both must be views into the
// same formula, since the reported piece is measured from one to the other. Nothing or "P" after
// the sign selects channel 0.
NodePtr CBuildParse::makeVariable(std::string_view text, std::string_view hash, int* status) {
  int channel = 0;
  double v = 0.0;
  if (kv::trimView(text).empty()) {
    channel = 0;
  } else if (ParseFormulaNumber(text, v, false)) {
    // m_limits packs two bounds: the low 16 bits hold the highest number allowed after "#", the
    // high 16 bits the input count used by the envelope and FDC keywords. 0x00080010 means 16 and
    // 8.
    const int limit = static_cast<int>(m_limits & 0xFFFFu);
    if (v > limit) {
      Fail(status, 35406, hash, std::string_view(hash.data(), static_cast<std::size_t>(text.data() + text.size() - hash.data())),
           kv::format("%d", limit));
      return nullptr;
    }
    // A fraction is cut off, so "#2.7" reads channel 2.
    channel = static_cast<int>(v);
  } else if (text == "P") {
    channel = 0;
  } else {
    Fail(status, 35439, hash, std::string_view(hash.data(), static_cast<std::size_t>(text.data() + text.size() - hash.data())));
    return nullptr;
  }
  return std::make_unique<CVariable>(channel, m_log);
}

namespace {

// Samples 1 and 2 of a channel named by the text after an operator letter ("#3"): the start
// value 2*x1 - x2 makes the first difference equal the second. Any other operand starts at 0.
double differenceStart(std::string_view operand, CInputfile* file, int& k) {
  k = 0;
  operand = kv::trimView(operand);
  double v = 0.0;
  // Only a bare "#n" has samples to look up; an operand in parentheses or a longer expression
  // starts at 0.
  if (!file || operand.size() < 2 || operand[0] != '#' ||
      !ParseFormulaNumber(operand.substr(1), v, false))
    return 0.0;
  k = static_cast<int>(v);
  if (k < 1 || k > file->GetChannelCount() || file->GetSampleCount(-1) < 2) return 0.0;
  // The buffers must exist before the steps are read. Both values are copied into doubles before
  // the buffers are freed.
  file->AllocateBuffers(nullptr, 0, 0);
  const double x1 = file->ReadStepPhysical(1)[k];
  const double x2 = file->ReadStepPhysical(2)[k];
  file->FreeBuffers();
  // With x1 = 3 and x2 = 5 the start is 1, so the first two differences are both 2.
  return 2.0 * x1 - x2;
}

}  // namespace

NodePtr CBuildParse::makeDifferentiation(std::string_view operand, int* status, CInputfile* file) {
  int k = 0;
  const double start = differenceStart(operand, file, k);
  NodePtr inner = parseFormulaExpression(operand, status, 1, nullptr);
  if (!inner) return nullptr;
  return std::make_unique<CUni_Differentiate>(std::move(inner), m_log, start);
}

// `mode` selects the forms tried before the arithmetic scan: 1 allows IF, 2 allows logical and
// comparison operators, 0 neither. `file` only serves a D that is the split operator of this very
// text; operands are parsed without it, so a D inside them starts at 0.
NodePtr CBuildParse::parseFormulaExpression(std::string_view text, int* status, int mode,
                                            CInputfile* file) {
  if (*status == 0) return nullptr;
  DepthGuard guard(m_depth);
  // The guard has already counted this call, so kMaxFormulaDepth nested calls are allowed and the
  // next one fails. This bounds the stack that a deeply nested formula can use.
  if (m_depth > kMaxFormulaDepth) {
    Fail(status, 35971, text, text, kv::format("%d", kMaxFormulaDepth));
    return nullptr;
  }
  if (!trimFormula(text, status)) return nullptr;
  if (text.empty()) {
    // "()" is passed as the piece because the stripped text is empty and would otherwise be shown
    // by its surroundings.
    Fail(status, 290, text, "()");
    return nullptr;
  }
  if (mode == 1) {
    // Null without a failure means the text is no IF, and the scan below goes on with it. The
    // status check after this block separates that from a real error.
    if (NodePtr n = parseIfThenElse(text, status)) return n;
  }
  if (*status == 0) return nullptr;
  if (mode == 2) {
    if (NodePtr n = parseLogicalExpression(text, status)) return n;
    if (*status == 0) return nullptr;
  }

  // Operator scan: the weakest operator at depth 0, the last one among equals.
  int depth = 0, best = 100;
  std::size_t p = std::string_view::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    depth += depthStep(c);
    if (depth != 0) continue;
    int level = 0;
    switch (c) {
      case '+': level = 1; break;
      case '-': level = 2; break;
      case '*': level = 3; break;
      case '/': level = 4; break;
      case '^':
      case '!':
      case '&': level = 5; break;
      case 'D':
      case 'I': level = isOperatorLetter(text, i) ? 6 : 0; break;
      case '#': level = 7; break;
      default: break;
    }
    // Taking equals makes the last operator win, which groups from the left: 8-3-2 splits at the
    // second minus and gives 3, where the first would give 7. Plus ranks below minus, so 8-3+2
    // splits at the plus and gives 7.
    if (level != 0 && level <= best) {
      best = level;
      p = i;
    }
  }
  if (p != std::string_view::npos) {
    std::string_view left = text.substr(0, p);
    std::string_view right = text.substr(p + 1);
    const char c = text[p];
    // "#" has the highest level, so it is reached only when no other operator stands at depth 0.
    if (best == 7) return makeVariable(right, text.substr(p), status);
    if (best == 6) {
      if (c == 'D') return makeDifferentiation(right, status, file);
      NodePtr inner = parseFormulaExpression(right, status, 1, nullptr);
      if (!inner) return nullptr;
      return std::make_unique<CUni_Integrate>(std::move(inner), m_log);
    }
    static constexpr std::string_view kZero = "0";
    if ((c == '+' || c == '-') && kv::trimView(left).empty()) left = kZero;
    // The address, not the content, tells the substituted zero from a "0" typed in the formula.
    // The substitute lies outside m_formula, so it gets its constant directly instead of being
    // parsed.
    NodePtr l = left.data() == kZero.data() ? std::make_unique<CKonstante>(0.0, m_log)
                                            : parseFormulaExpression(left, status, 0, nullptr);
    if (!l) return nullptr;
    // An empty operand is reported where it stands, right after the operator.
    NodePtr r = parseFormulaExpression(right, status, 0, nullptr);
    if (!r) return nullptr;
    switch (c) {
      case '+': return std::make_unique<CBi_plus>(std::move(l), std::move(r), m_log);
      case '-': return std::make_unique<CBi_minus>(std::move(l), std::move(r), m_log);
      case '*': return std::make_unique<CBi_mul>(std::move(l), std::move(r), m_log);
      case '/': return std::make_unique<CBi_div>(std::move(l), std::move(r), m_log);
      // Level 5 has three spellings, "^", "!" and "&", and all of them build the same node.
      default: return std::make_unique<CBi_hoch>(std::move(l), std::move(r), m_log);
    }
  }

  // Functions, by the first letters of the text.
  const std::string_view rest4 = text.size() > 4 ? text.substr(4) : std::string_view();
  const std::string_view rest3 = text.size() > 3 ? text.substr(3) : std::string_view();
  // Reached only when no operator stands at depth 0: "SIN(#1)+2" has been split at the plus by
  // now, while in "SIN(#1+2)" the parentheses hide it. The length tests make sure that at least
  // one character is left as operand.
  if (text.size() > 4) {
    if (startsWith(text, "ASIN")) return makeFunction<CUni_asin>(*this, rest4, status);
    if (startsWith(text, "ACOS")) return makeFunction<CUni_acos>(*this, rest4, status);
    if (startsWith(text, "ATAN")) return makeFunction<CUni_atan>(*this, rest4, status);
    if (startsWith(text, "SIGN")) return makeFunction<CUni_sgn>(*this, rest4, status);
  }
  if (text.size() > 3) {
    if (startsWith(text, "SIN")) return makeFunction<CUni_sin>(*this, rest3, status);
    if (startsWith(text, "COS")) return makeFunction<CUni_cos>(*this, rest3, status);
    if (startsWith(text, "TAN")) return makeFunction<CUni_tan>(*this, rest3, status);
    if (startsWith(text, "LOG")) return makeFunction<CUni_log>(*this, rest3, status);
    if (startsWith(text, "EXP")) return makeFunction<CUni_exp>(*this, rest3, status);
    if (startsWith(text, "ABS")) return makeFunction<CUni_abs>(*this, rest3, status);
    if (startsWith(text, "SGN")) return makeFunction<CUni_sgn>(*this, rest3, status);
    if (startsWith(text, "ATN") || startsWith(text, "ATG"))
      return makeFunction<CUni_atan>(*this, rest3, status);
    if (startsWith(text, "DEG")) return makeFunction<CUni_deg>(*this, rest3, status);
  }
  if (text.size() >= 2) {
    if (startsWith(text, "LN")) return makeFunction<CUni_ln>(*this, text.substr(2), status);
    if (startsWith(text, "PI")) return std::make_unique<CKonstante>(kKeywordPi, m_log);
  }
  double v = 0.0;
  if (ParseFormulaNumber(text, v, true)) return std::make_unique<CKonstante>(v, m_log);
  Fail(status, 290, text, text);
  return nullptr;
}

// Takes the first THEN at depth 0 and the ELSE that belongs to it. No THEN at depth 0 fails with
// 35436, a THEN without a matching ELSE with 35437.
NodePtr CBuildParse::parseIfThenElse(std::string_view text, int* status) {
  if (!startsWith(text, "IF")) return nullptr;
  bool thenFound = false;
  int depth = 0;
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (depth == 0 && at(text, i, "THEN")) {
      thenFound = true;
      // With no ELSE anywhere this returns without a failure, and the caller goes on to read the
      // text as an ordinary expression.
      if (text.find("ELSE") == std::string_view::npos) return nullptr;
      const std::string_view condition = text.substr(2, i - 2);
      const std::string_view rest = text.substr(i + 4);
      int nesting = 0;
      std::size_t elseAt = std::string_view::npos;
      for (std::size_t j = 0; j + 1 < rest.size(); ++j) {
        if (depth == 0) {
          if (at(rest, j, "IF")) ++nesting;
          if (at(rest, j, "ELSE")) {
            // Every inner IF claims one ELSE first. In "IF a THEN IF b THEN c ELSE d ELSE e" the
            // inner IF raises nesting to 1, the first ELSE lowers it to 0 and the second one is
            // ours, leaving "e" as the else branch.
            if (nesting == 0) {
              elseAt = j;
              break;
            }
            --nesting;
          }
        }
        depth += depthStep(rest[j]);
      }
      if (elseAt != std::string_view::npos) {
        // Both branches are parsed before the condition, so a formula with errors in a branch and
        // in the condition reports the one in the branch.
        NodePtr thenNode = parseFormulaExpression(rest.substr(0, elseAt), status, 1, nullptr);
        if (!thenNode) return nullptr;
        NodePtr elseNode = parseFormulaExpression(rest.substr(elseAt + 4), status, 1, nullptr);
        if (!elseNode) return nullptr;
        NodePtr cond = parseFormulaExpression(condition, status, 2, nullptr);
        if (!cond) return nullptr;
        return std::make_unique<CIfOperator>(std::make_unique<CInitLogFormel>(std::move(cond), m_log),
                                             std::move(thenNode), std::move(elseNode), m_log);
      }
      continue;
    }
    depth += depthStep(text[i]);
  }
  Fail(status, thenFound ? 35437 : 35436, text, text);
  return nullptr;
}

// Finds one split operator at depth 0 and parses the sides in mode 2 again, so chains resolve by
// recursion. Without any such operator it returns null and leaves the status alone, and the caller
// continues with arithmetic.
NodePtr CBuildParse::parseLogicalExpression(std::string_view text, int* status) {
  enum Kind { None, And, Or, Not, Ge, Gt, Le, Lt, Ne, Eq };
  int depth = 0, level = 10;
  Kind kind = None;
  std::size_t split = 0, length = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    depth += depthStep(text[i]);
    if (depth != 0) continue;
    auto take = [&](Kind k, int newLevel, std::size_t n) {
      kind = k;
      level = newLevel;
      split = i;
      length = n;
    };
    if (at(text, i, "AND")) {
      // AND and OR replace whatever was found before, so the rightmost of them is the split. In
      // "#1>2 AND #2<5" the ">" sets level 9, AND lowers it to 1, and "<" is passed over because
      // it needs at least 4.
      if (level >= 1) take(And, 1, 3);
    } else if (at(text, i, "OR")) {
      if (level >= 1) take(Or, 2, 2);
    } else if (at(text, i, "NOT")) {
      if (level >= 3) take(Not, 3, 3);
    } else if (text[i] == '>') {
      // The two-character form is tested first; otherwise ">=" would split after ">" and leave "="
      // at the start of the right side.
      if (level >= 4) at(text, i, ">=") ? take(Ge, 4, 2) : take(Gt, 9, 1);
    } else if (text[i] == '<') {
      if (level >= 4) at(text, i, "<=") ? take(Le, 5, 2) : take(Lt, 8, 1);
    } else if (at(text, i, "!=")) {
      if (level >= 4) take(Ne, 6, 2);
    } else if (at(text, i, "==")) {
      if (level >= 4) take(Eq, 7, 2);
    }
  }
  if (kind == None) return nullptr;
  const std::string_view right = text.substr(split + length);
  if (kind == Not) {
    NodePtr r = parseFormulaExpression(right, status, 2, nullptr);
    if (!r) return nullptr;
    return std::make_unique<CUni_not>(std::move(r), m_log);
  }
  NodePtr l = parseFormulaExpression(text.substr(0, split), status, 2, nullptr);
  if (!l) return nullptr;
  NodePtr r = parseFormulaExpression(right, status, 2, nullptr);
  if (!r) return nullptr;
  switch (kind) {
    case And: return std::make_unique<CBi_and>(std::move(l), std::move(r), m_log);
    case Or: return std::make_unique<CBi_or>(std::move(l), std::move(r), m_log);
    case Ge: return std::make_unique<CBi_groessergleich>(std::move(l), std::move(r), m_log);
    case Gt: return std::make_unique<CBi_groesser>(std::move(l), std::move(r), m_log);
    case Le: return std::make_unique<CBi_kleinergleich>(std::move(l), std::move(r), m_log);
    case Lt: return std::make_unique<CBi_kleiner>(std::move(l), std::move(r), m_log);
    case Ne: return std::make_unique<CBi_ungleich>(std::move(l), std::move(r), m_log);
    default: return std::make_unique<CBi_gleich>(std::move(l), std::move(r), m_log);
  }
}

// ---- Whole-signal keywords -------------------------------------------------------------------

NodePtr CBuildParse::parseLinear(std::string_view text, int* status) {
  // A text without the keyword returns null with the status unchanged, unlike a failed trim, which
  // sets it to 0. The other keyword parsers begin the same way.
  if (!trimFormula(text, status) || !startsWith(text, "LINEAR")) return nullptr;
  std::string_view args = text.substr(6);
  if (!trimFormula(args, status)) return nullptr;
  const std::size_t comma = args.find(',');
  if (comma == std::string_view::npos || kv::trimView(args.substr(comma + 1)).empty()) {
    Fail(status, 35447, text, text);
    return nullptr;
  }
  const std::string_view name = args.substr(0, comma);
  std::string path(name);
  // A bare file name is joined to the table folder without a separator, so m_tableFolder has to
  // end with one.
  if (name.find('\\') == std::string_view::npos && name.find('/') == std::string_view::npos)
    path = m_tableFolder + path;
  CLinearTable table;
  // A non-zero result of Read is used directly as the message number.
  const int fault = table.Read(CFilename(path));
  if (fault != 0) {
    Fail(status, fault, name, name);
    return nullptr;
  }
  NodePtr expr = parseFormulaExpression(args.substr(comma + 1), status, 1, nullptr);
  if (!expr) return nullptr;
  return std::make_unique<CLinearisierung>(std::move(table), std::move(expr), m_log);
}

namespace {

// Seconds per sample for a rate in samples per second: 500 gives 0.002. Without a file or a
// positive rate the result is 0, which callers must expect.
double sampleStep(CInputfile* file) {
  if (!file) return 0.0;
  const double rate = file->GetSampleRate(-1);
  return rate > 0 ? 1.0 / rate : 0.0;
}

}  // namespace

NodePtr CBuildParse::parseIntegral(std::string_view text, int* status, CInputfile* file) {
  if (!trimFormula(text, status) || !startsWith(text, "INT")) return nullptr;
  std::string_view expr = text.substr(3);
  // Each call removes one pair, so "INT((#1+2))" arrives at the parser as "#1+2". Missing or empty
  // content fails in one of the two calls.
  if (!trimFormula(expr, status) || !trimFormula(expr, status)) return nullptr;
  NodePtr e = parseFormulaExpression(expr, status, 1, nullptr);
  if (!e) return nullptr;
  return std::make_unique<CIntegrate>(std::move(e), sampleStep(file), m_log);
}

NodePtr CBuildParse::parseDerivative(std::string_view text, int* status, CInputfile* file) {
  if (!trimFormula(text, status) || !startsWith(text, "DIF")) return nullptr;
  std::string_view expr = text.substr(3);
  if (!trimFormula(expr, status) || !trimFormula(expr, status)) return nullptr;
  int k = 0;
  // The parentheses have to be gone by now, because the start value is found only for a bare "#n".
  const double start = differenceStart(expr, file, k);
  const double dt = file ? sampleStep(file) : 1.0;
  NodePtr e = parseFormulaExpression(expr, status, 1, nullptr);
  if (!e) return nullptr;
  // The step passed on is always positive: 1 stands in when there is no file or no usable rate.
  return std::make_unique<CDifferentate>(std::move(e), start, dt > 0 ? dt : 1.0, m_log);
}

namespace {

// "#n" with n a whole base-10 number and nothing after it; the text before "#" is not looked at.
bool channelField(std::string_view field, int& channel) {
  const std::size_t hash = field.find('#');
  if (hash == std::string_view::npos) return false;
  const std::string_view digits = field.substr(hash + 1);
  // Nine digits at most keep the value within int, so stoi cannot throw for a long number.
  if (digits.empty() || digits.size() > 9) return false;
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  channel = std::stoi(std::string(digits));
  return true;
}

bool wholeNumber(std::string_view field, int& value) {
  if (field.empty() || field.size() > 9) return false;
  for (char c : field)
    if (c < '0' || c > '9') return false;
  value = std::stoi(std::string(field));
  return true;
}

}  // namespace

// Reads "HUELLE(kind,#n)" with an optional hysteresis as third argument, 0 when absent. The kind
// is compared exactly, so a space beside it is refused. A further comma ends up in the hysteresis
// text and makes it invalid.
NodePtr CBuildParse::parseEnvelope(std::string_view text, int* status) {
  if (!trimFormula(text, status) || !startsWith(text, "HUELLE")) return nullptr;
  std::string_view args = text.substr(6);
  if (!trimFormula(args, status)) return nullptr;
  const std::size_t c1 = args.find(',');
  if (c1 == std::string_view::npos) {
    Fail(status, 35448, text, text);
    return nullptr;
  }
  const std::string_view kind = args.substr(0, c1);
  const std::size_t c2 = args.find(',', c1 + 1);
  const std::string_view channelText =
      args.substr(c1 + 1, c2 == std::string_view::npos ? std::string_view::npos : c2 - c1 - 1);
  double hysteresis = 0.0;
  int channel = 0;
  const bool kindOk = kind == "MAX" || kind == "MIN" || kind == "MID";
  if (!kindOk || !channelField(channelText, channel) ||
      (c2 != std::string_view::npos && !ParseFormulaNumber(args.substr(c2 + 1), hysteresis, true))) {
    Fail(status, 35448, !kindOk ? kind : channelText, text);
    return nullptr;
  }
  const int inputs = static_cast<int>(m_limits >> 16);
  // Input channels count from 1 here, so "#0" is refused although makeVariable accepts it.
  if (channel < 1 || channel > inputs) {
    Fail(status, 35449, channelText, channelText);
    return nullptr;
  }
  if (kind == "MAX") return std::make_unique<CMaxHuellkurve>(hysteresis, channel, m_log);
  if (kind == "MIN") return std::make_unique<CMinHuellkurve>(hysteresis, channel, m_log);
  return std::make_unique<CMidHuellkurve>(hysteresis, channel, m_log);
}

// The number of commas decides which arguments are read. With a single comma `pulses` stays 0 and
// the formula is refused below.
NodePtr CBuildParse::parseFdc(std::string_view text, int* status) {
  if (!trimFormula(text, status) || !startsWith(text, "FDC")) return nullptr;
  std::string_view args = text.substr(3);
  if (!trimFormula(args, status)) return nullptr;
  std::vector<std::size_t> commas;
  for (std::size_t i = 0; i < args.size(); ++i)
    if (args[i] == ',') commas.push_back(i);
  int channel = 0;
  const std::string_view channelText = args.substr(0, commas.empty() ? args.size() : commas[0]);
  if (commas.empty() || !channelField(channelText, channel)) {
    Fail(status, 35450, text, text);
    return nullptr;
  }
  const int inputs = static_cast<int>(m_limits >> 16);
  if (channel < 1 || channel > inputs) {
    Fail(status, 35451, channelText, channelText);
    return nullptr;
  }
  double level = 0.0, window = 0.0;
  int pulses = 0;
  bool ok = true;
  // Two commas give only a level, with pulses and window both set to 1.
  if (commas.size() == 2) {
    ok = ParseFormulaNumber(args.substr(commas[0] + 1, commas[1] - commas[0] - 1), level, true);
    pulses = 1;
    window = 1.0;
  } else if (commas.size() >= 3) {
    ok = ParseFormulaNumber(args.substr(commas[0] + 1, commas[1] - commas[0] - 1), level, true) &&
         wholeNumber(args.substr(commas[1] + 1, commas[2] - commas[1] - 1), pulses);
    const std::string_view rest = args.substr(commas[2] + 1);
    // The window may be left empty: "FDC(#2,2.5,60,)" gives channel 2, level 2.5, 60 pulses and
    // window 0.
    if (ok && !rest.empty()) ok = ParseFormulaNumber(rest, window, true);
  }
  // Without pulses per revolution the speed has no factor; such a formula is refused here
  // instead of dividing by zero at every sample.
  if (!ok || pulses <= 0) {
    Fail(status, 35450, text, text);
    return nullptr;
  }
  return std::make_unique<CFDCKonvert>(window, level, pulses, channel, m_log);
}
