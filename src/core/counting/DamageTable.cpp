#include "core/counting/DamageTable.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/counting/MatrixPlotData.h"
#include "platform/AtomicFile.h"
#include "platform/Format.h"
#include "platform/StringTable.h"

std::string FormatDamageTable(const CMatrixPlotData& d) {
  std::string out = "range\tfrom\tto\tcount\tfatigue val.\tfatigue sum\n";
  // Every matrix of the plot is (n + 1) cells wide, time-at-level matrices as well.
  const int e = d.n + 1;
  const std::size_t listed = std::min(d.order.size(), static_cast<std::size_t>(std::max(0, d.usedCells)));
  double sum = 0.0;
  int withDamage = 0;
  for (std::size_t t = 0; t < listed; ++t) {
    const int c = d.order[t];
    const int to = c / e, from = c % e;
    const double value = d.damage[static_cast<std::size_t>(c)];
    sum += value;
    if (value > 0.0) ++withDamage;
    const double count = d.counts[static_cast<std::size_t>(c)];
    // The table's count column is a 32-bit unsigned number; a larger count (a damaged or
    // hand-made file) stands at its largest value rather than wrapping to anything.
    const double shown = count > 0.0 ? std::min(count, 4294967295.0) : 0.0;
    out += kv::format("%i\t%d\t%d\t%u\t%e\t%e\n", std::abs(to - from), from, to,
                      static_cast<unsigned>(shown), value, sum);
  }
  const unsigned used = static_cast<unsigned>(std::max(0, d.usedCells));
  const double percent = used > 0 ? 100.0 * withDamage / used : 0.0;
  out += kv::format("%d classes from %u are used (%f percent)\n", withDamage, used, percent);
  return out;
}

std::string DamageTablePath(const std::string& countingFile) {
  std::filesystem::path p(countingFile);
  p.replace_extension(".FIN");
  return p.string();
}

bool WriteDamageTable(const std::string& path, const CMatrixPlotData& data, std::string* error) {
  const std::string text = FormatDamageTable(data);
  std::string crlf;
  crlf.reserve(text.size() + 64);
  for (char ch : text) {
    if (ch == '\n') crlf += '\r';
    crlf += ch;
  }
  // Through a temporary file beside it: a failed write leaves the table of that name as it was.
  kv::AtomicFileWriter out{std::filesystem::path(path)};
  if (!out.write(crlf.data(), crlf.size()) || !out.commit()) {
    if (error) *error = kv::LoadString(39854) + path;
    return false;
  }
  return true;
}
