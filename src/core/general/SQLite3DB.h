#pragma once
// A small RAII layer over SQLite 3: a database connection, prepared statements with bound
// values, and query results. Every value from outside goes in through a bound parameter; a
// table or column name that must be part of the SQL text goes through QuoteIdentifier.
// Failures throw CSQLite3Exception, whose message reads "SQLITE_BUSY[5]: database is locked".
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

class CSQLite3Exception {
 public:
  CSQLite3Exception(int code, std::string_view message);
  int GetErrorCode() const { return m_code; }
  // "%s[%d]: %s": the code's name, the code and SQLite's message.
  const std::string& GetErrorMessage() const { return m_text; }
  const char* what() const { return m_text.c_str(); }
  static const char* ErrorCodeName(int code);

 private:
  int m_code;
  std::string m_text;
};

// The identifier in double quotes, inner double quotes doubled.
std::string QuoteIdentifier(std::string_view name);

class CSQLite3Statement {
 public:
  CSQLite3Statement(sqlite3* db, std::string_view sql);
  ~CSQLite3Statement();
  CSQLite3Statement(const CSQLite3Statement&) = delete;
  CSQLite3Statement& operator=(const CSQLite3Statement&) = delete;
  CSQLite3Statement(CSQLite3Statement&& other) noexcept;

  // Parameters count from 1.
  void Bind(int index, std::int64_t value);
  void Bind(int index, double value);
  void Bind(int index, std::string_view text);
  void BindNull(int index);

  // Runs a statement without result rows; returns the number of rows changed.
  int ExecDML();
  // Steps a query: true while a row is available.
  bool Step();
  void Reset();

  int ColumnCount() const;
  std::string ColumnName(int column) const;
  bool IsNull(int column) const;
  std::int64_t GetInt(int column) const;
  double GetDouble(int column) const;
  std::string GetText(int column) const;

 private:
  void check(int rc) const;
  sqlite3* m_db;
  sqlite3_stmt* m_stmt = nullptr;
};

class CSQLite3DB {
 public:
  CSQLite3DB() = default;
  ~CSQLite3DB();
  CSQLite3DB(const CSQLite3DB&) = delete;
  CSQLite3DB& operator=(const CSQLite3DB&) = delete;

  // Opens (and creates when absent) the database file. A locked database is waited for a
  // few seconds before the statement fails.
  void Open(const std::filesystem::path& file);
  void Close();
  // How long a statement waits for a lock held by another connection.
  void SetBusyTimeout(int milliseconds);
  bool IsOpen() const { return m_db != nullptr; }

  // Runs SQL text that holds no outside values (schema, pragmas, transactions).
  int ExecDML(std::string_view sql);
  CSQLite3Statement Prepare(std::string_view sql);
  // Whether a table of that name exists, asked through a bound parameter.
  bool TableExists(std::string_view name);

  // The text of the named column (matched with case) in row n of the table, rows counted from 1
  // in the order of the first column and n clamped to the rows there are; "" for SQL NULL or a
  // column the table lacks. Throws CSQLite3Exception 1000 when the database is not open or the
  // table has no rows, and SQLite's error for a missing table.
  std::string GetTableValue(std::string_view table, int row, std::string_view column);
  // The same converted to a number (its leading number; 0 for an empty text).
  double GetTableValueAsDouble(std::string_view table, int row, std::string_view column);
  // The named column of the first row whose third column (the channel name) equals the key
  // without regard to case, in the table named after a data file ("." becomes "_"); "" when the
  // table, the channel or the column is missing. Throws CSQLite3Exception 1000 when the database
  // is not open or the table has fewer than three columns.
  std::string LookupValueInTable(std::string_view table, std::string_view key, std::string_view column);

  sqlite3* Handle() const { return m_db; }

 private:
  sqlite3* m_db = nullptr;
};
