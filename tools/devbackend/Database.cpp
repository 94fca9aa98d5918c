/*
 * Wraps a SQLite connection, its prepared statements and its transactions in objects that release
 * them on destruction. Database opens the file and hands out a Statement with its values already
 * bound; the caller steps it and reads columns from the current row. SQLite errors become
 * DatabaseError, with the message taken from the connection. Statements must be destroyed before
 * their Database, since sqlite3_close refuses to close a connection that still has some.
 */
#include "tools/devbackend/Database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace devbackend {

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  // The length is passed along, so the view need not end in a null character. On failure SQLite
  // leaves stmt_ null and there is nothing to release before the throw.
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) !=
      SQLITE_OK) {
    throw DatabaseError(std::string("cannot prepare SQL: ") + sqlite3_errmsg(db_));
  }
}

Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) {
  // Leaves the source empty, so that the statement is finalized once; finalizing null does
  // nothing.
  other.stmt_ = nullptr;
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

void Statement::Check(int rc) const {
  if (rc != SQLITE_OK) throw DatabaseError(std::string("SQL bind failed: ") + sqlite3_errmsg(db_));
}

void Statement::BindNull(int index) { Check(sqlite3_bind_null(stmt_, index)); }
void Statement::BindInt(int index, int64_t value) {
  Check(sqlite3_bind_int64(stmt_, index, value));
}
void Statement::BindReal(int index, double value) {
  Check(sqlite3_bind_double(stmt_, index, value));
}
void Statement::BindText(int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the text, as the string behind the view may be gone before
  // the statement is stepped.
  Check(sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT));
}

bool Statement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw DatabaseError(std::string("SQL step failed: ") + sqlite3_errmsg(db_));
}

void Statement::Run() {
  while (Step()) {
  }
}

int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }
double Statement::Real(int column) const { return sqlite3_column_double(stmt_, column); }
std::string Statement::Text(int column) const {
  const auto* text = sqlite3_column_text(stmt_, column);
  // SQL NULL reads as an empty string; use IsNull to tell the two apart.
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}
bool Statement::IsNull(int column) const {
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

Database::Database(const std::filesystem::path& file) {
  // It holds password hashes and the server key: owner only. SQLite gives its journal and WAL
  // files the database file's mode, so creating the file first covers them too.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd >= 0) ::close(fd);
  std::error_code ignored;
  // The mode given to open counts only when it creates the file, so a file that already existed is
  // narrowed here.
  std::filesystem::permissions(
      file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
      std::filesystem::perm_options::replace, ignored);
  if (sqlite3_open(file.string().c_str(), &db_) != SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    // SQLite can hand back a connection even when opening fails, and the destructor does not run
    // after a throwing constructor, so it is closed here.
    sqlite3_close(db_);
    db_ = nullptr;
    throw DatabaseError("cannot open database " + file.string() + ": " + message);
  }
  // Waits up to five seconds for another connection's lock before reporting that the database is
  // busy.
  sqlite3_busy_timeout(db_, 5000);
  // SQLite sets this per connection; the cascades in the schema depend on it.
  Execute("PRAGMA foreign_keys = ON");
  Execute("PRAGMA journal_mode = WAL");
}

Database::~Database() { sqlite3_close(db_); }

void Database::Execute(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw DatabaseError("SQL failed: " + message);
  }
}

int64_t Database::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }
int Database::Changes() const { return sqlite3_changes(db_); }

// IMMEDIATE takes the write lock at the start, so what a handler reads and checks cannot be
// changed by another connection before it writes.
Transaction::Transaction(Database& db) : db_(db) { db_.Execute("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
  if (done_) return;
  try {
    db_.Execute("ROLLBACK");
  } catch (const DatabaseError&) {
    // Nothing more can be done from a destructor; SQLite rolls back on its own when it must.
  }
}

void Transaction::Commit() {
  db_.Execute("COMMIT");
  // Set only after COMMIT succeeded; if it throws, the destructor still rolls back.
  done_ = true;
}

}  // namespace devbackend
