/*
 * Wraps SQLite connections and prepared statements in owning objects and turns failing result
 * codes into CSQLite3Exception. A statement comes from Prepare, gets its values through Bind, and
 * is then run by ExecDML or read row by row with Step and the column getters. The table lookups at
 * the end are built on the same statements: they load a whole table as text and search it in
 * memory.
 */
#include "core/general/SQLite3DB.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/CLocale.h"
#include "platform/Format.h"
#include "platform/Text.h"

CSQLite3Exception::CSQLite3Exception(int code, std::string_view message)
    : m_code(code), m_text(kv::format("%s[%d]: %s", ErrorCodeName(code), code, std::string(message).c_str())) {}

const char* CSQLite3Exception::ErrorCodeName(int code) {
  // Extended codes keep their primary code in the low byte: 2067 is 8 * 256 + 19, so it is named
  // SQLITE_CONSTRAINT, while the message still shows 2067.
  switch (code & 0xFF) {
    case SQLITE_OK: return "SQLITE_OK";
    case SQLITE_ERROR: return "SQLITE_ERROR";
    case SQLITE_INTERNAL: return "SQLITE_INTERNAL";
    case SQLITE_PERM: return "SQLITE_PERM";
    case SQLITE_ABORT: return "SQLITE_ABORT";
    case SQLITE_BUSY: return "SQLITE_BUSY";
    case SQLITE_LOCKED: return "SQLITE_LOCKED";
    case SQLITE_NOMEM: return "SQLITE_NOMEM";
    case SQLITE_READONLY: return "SQLITE_READONLY";
    case SQLITE_INTERRUPT: return "SQLITE_INTERRUPT";
    case SQLITE_IOERR: return "SQLITE_IOERR";
    case SQLITE_CORRUPT: return "SQLITE_CORRUPT";
    case SQLITE_NOTFOUND: return "SQLITE_NOTFOUND";
    case SQLITE_FULL: return "SQLITE_FULL";
    case SQLITE_CANTOPEN: return "SQLITE_CANTOPEN";
    case SQLITE_PROTOCOL: return "SQLITE_PROTOCOL";
    case SQLITE_EMPTY: return "SQLITE_EMPTY";
    case SQLITE_SCHEMA: return "SQLITE_SCHEMA";
    case SQLITE_TOOBIG: return "SQLITE_TOOBIG";
    case SQLITE_CONSTRAINT: return "SQLITE_CONSTRAINT";
    case SQLITE_MISMATCH: return "SQLITE_MISMATCH";
    case SQLITE_MISUSE: return "SQLITE_MISUSE";
    case SQLITE_NOLFS: return "SQLITE_NOLFS";
    case SQLITE_AUTH: return "SQLITE_AUTH";
    case SQLITE_FORMAT: return "SQLITE_FORMAT";
    case SQLITE_RANGE: return "SQLITE_RANGE";
    case SQLITE_NOTADB: return "SQLITE_NOTADB";
    case SQLITE_ROW: return "SQLITE_ROW";
    case SQLITE_DONE: return "SQLITE_DONE";
    default: return "SQLITE_UNKNOWN";
  }
}

std::string QuoteIdentifier(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    // Doubling keeps an inner quote from ending the identifier: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

// ------------------------------------------------------------------ statement

CSQLite3Statement::CSQLite3Statement(sqlite3* db, std::string_view sql) : m_db(db) {
  // Prepare on a closed database passes null and ends here, before SQLite is called.
  if (!db) throw CSQLite3Exception(SQLITE_MISUSE, "database not open");
  // The length is passed, so the text needs no terminating zero. With no tail pointer asked for,
  // only the first statement in the text is compiled and the rest is ignored.
  int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_stmt, nullptr);
  if (rc != SQLITE_OK) {
    // Copied first, because the message buffer belongs to the connection and later calls may
    // overwrite it.
    std::string msg = sqlite3_errmsg(db);
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    throw CSQLite3Exception(rc, msg);
  }
}

CSQLite3Statement::CSQLite3Statement(CSQLite3Statement&& other) noexcept
    : m_db(other.m_db), m_stmt(other.m_stmt) {
  // Leaves the source without a statement, so that only one destructor finalizes it.
  other.m_stmt = nullptr;
}

CSQLite3Statement::~CSQLite3Statement() {
  if (m_stmt) sqlite3_finalize(m_stmt);
}

void CSQLite3Statement::check(int rc) const {
  if (rc != SQLITE_OK) throw CSQLite3Exception(rc, sqlite3_errmsg(m_db));
}

void CSQLite3Statement::Bind(int index, std::int64_t value) { check(sqlite3_bind_int64(m_stmt, index, value)); }
void CSQLite3Statement::Bind(int index, double value) { check(sqlite3_bind_double(m_stmt, index, value)); }
void CSQLite3Statement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the caller's text may go away before
  // the statement runs.
  check(sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
}
void CSQLite3Statement::BindNull(int index) { check(sqlite3_bind_null(m_stmt, index)); }

int CSQLite3Statement::ExecDML() {
  int rc = sqlite3_step(m_stmt);
  // A statement that yields a row is accepted too; its rows are dropped by the reset. Bindings
  // survive, so the statement can be run again with the same values.
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
    int code = sqlite3_errcode(m_db);
    std::string msg = sqlite3_errmsg(m_db);
    sqlite3_reset(m_stmt);
    throw CSQLite3Exception(code, msg);
  }
  int changes = sqlite3_changes(m_db);
  sqlite3_reset(m_stmt);
  return changes;
}

// After true, the getters read the current row until the next Step or Reset.
bool CSQLite3Statement::Step() {
  int rc = sqlite3_step(m_stmt);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw CSQLite3Exception(sqlite3_errcode(m_db), sqlite3_errmsg(m_db));
}

void CSQLite3Statement::Reset() {
  sqlite3_reset(m_stmt);
  // sqlite3_reset alone keeps the bound values; after clearing, a parameter that is not bound
  // again is NULL.
  sqlite3_clear_bindings(m_stmt);
}

int CSQLite3Statement::ColumnCount() const { return sqlite3_column_count(m_stmt); }
bool CSQLite3Statement::IsNull(int c) const { return sqlite3_column_type(m_stmt, c) == SQLITE_NULL; }
std::int64_t CSQLite3Statement::GetInt(int c) const { return sqlite3_column_int64(m_stmt, c); }
double CSQLite3Statement::GetDouble(int c) const { return sqlite3_column_double(m_stmt, c); }
std::string CSQLite3Statement::GetText(int c) const {
  // The text is fetched before its byte count, because fetching may convert the value and the
  // count must be that of the converted text. A NULL column gives an empty string, so IsNull is
  // needed to tell the two apart.
  const unsigned char* t = sqlite3_column_text(m_stmt, c);
  return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, c)))
           : std::string();
}

// ------------------------------------------------------------------ database

CSQLite3DB::~CSQLite3DB() { Close(); }

void CSQLite3DB::Open(const std::filesystem::path& file) {
  // The old connection goes first, so a failed open leaves the object closed, not on the previous
  // file.
  Close();
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails; it carries the message and must
    // still be closed. It is null when memory ran out, and closing null does nothing.
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    throw CSQLite3Exception(rc, msg + " (" + file.string() + ")");
  }
  sqlite3_busy_timeout(db, 5000);
  // Stored only after success, so IsOpen is true just for a usable connection.
  m_db = db;
}

void CSQLite3DB::Close() {
  if (m_db) {
    // The v2 close tolerates statements that are still alive: SQLite keeps the connection until
    // the last of them is finalized.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
  }
}

int CSQLite3DB::ExecDML(std::string_view sql) {
  if (!m_db) throw CSQLite3Exception(SQLITE_MISUSE, "database not open");
  char* err = nullptr;
  // sqlite3_exec needs a terminating zero, which a string_view does not promise.
  std::string text(sql);
  int rc = sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    std::string msg = err ? err : sqlite3_errmsg(m_db);
    // SQLite allocated this text, so it is released here after being copied; freeing null is
    // harmless.
    sqlite3_free(err);
    throw CSQLite3Exception(sqlite3_errcode(m_db), msg);
  }
  // The count is that of the latest INSERT, UPDATE or DELETE, so after a schema statement it is
  // still an older one.
  return sqlite3_changes(m_db);
}

void CSQLite3DB::SetBusyTimeout(int milliseconds) {
  // Has no effect before Open, and each Open sets 5000 ms again, so call it after opening.
  if (m_db) sqlite3_busy_timeout(m_db, milliseconds);
}

CSQLite3Statement CSQLite3DB::Prepare(std::string_view sql) { return CSQLite3Statement(m_db, sql); }

bool CSQLite3DB::TableExists(std::string_view name) {
  // Names are compared with case here, unlike in LookupValueInTable.
  CSQLite3Statement q = Prepare("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?;");
  q.Bind(1, name);
  bool exists = q.Step() && q.GetInt(0) > 0;
  return exists;
}

std::string CSQLite3Statement::ColumnName(int column) const {
  const char* name = sqlite3_column_name(m_stmt, column);
  return name ? name : "";
}

// ------------------------------------------------------------------ lookups

namespace {

// Its low byte, 232, matches no named code, so such messages begin "SQLITE_UNKNOWN[1000]".
constexpr int kLookupError = 1000;

struct TableRows {
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
};

// The whole table in the order of its first column; the name goes into the SQL text only as a
// quoted identifier.
TableRows readTable(CSQLite3DB& db, std::string_view table) {
  // Without an order SQLite promises no row sequence, and row numbers would mean nothing from one
  // read to the next.
  CSQLite3Statement q = db.Prepare("SELECT * FROM " + QuoteIdentifier(table) + " ORDER BY 1;");
  TableRows t;
  const int n = q.ColumnCount();
  for (int i = 0; i < n; ++i) t.columns.push_back(q.ColumnName(i));
  while (q.Step()) {
    std::vector<std::string> row;
    for (int i = 0; i < n; ++i) row.push_back(q.IsNull(i) ? std::string() : q.GetText(i));
    t.rows.push_back(std::move(row));
  }
  return t;
}

}  // namespace

std::string CSQLite3DB::GetTableValue(std::string_view table, int row, std::string_view column) {
  if (!IsOpen()) throw CSQLite3Exception(kLookupError, "Database not open");
  const TableRows t = readTable(*this, table);
  if (t.rows.empty()) throw CSQLite3Exception(kLookupError, "Invalid row index requested");
  // With three rows, 0 gives row 1 and 9 gives row 3. The empty table is ruled out above because
  // the upper limit would fall below 1.
  const int n = std::clamp(row, 1, static_cast<int>(t.rows.size()));
  const auto col = std::find(t.columns.begin(), t.columns.end(), column);
  if (col == t.columns.end()) return {};
  return t.rows[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(col - t.columns.begin())];
}

double CSQLite3DB::GetTableValueAsDouble(std::string_view table, int row, std::string_view column) {
  const std::string text = GetTableValue(table, row, column);
  return kv::strtodC(text.c_str(), nullptr);
}

std::string CSQLite3DB::LookupValueInTable(std::string_view table, std::string_view key, std::string_view column) {
  if (!IsOpen()) throw CSQLite3Exception(kLookupError, "Database not open");
  std::string name(table);
  // A file name such as run1.dat is looked up as table run1_dat.
  std::replace(name.begin(), name.end(), '.', '_');
  // SQL resolves table names without regard to case; the lookup does the same.
  CSQLite3Statement exists = Prepare("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE;");
  exists.Bind(1, name);
  if (!exists.Step() || exists.GetInt(0) < 1) return {};
  const TableRows t = readTable(*this, name);
  const std::string wanted = kv::toUpper(std::string(key));
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    // Checked per row, so a table without rows gives "" whatever its column count.
    if (t.columns.size() < 3) throw CSQLite3Exception(kLookupError, "Invalid field index requested");
    // The index counts from 0 and GetTableValue from 1. That call reads the table again, so the
    // match relies on both reads giving the same order.
    if (kv::toUpper(t.rows[i][2]) == wanted) return GetTableValue(name, static_cast<int>(i) + 1, column);
  }
  return {};
}
