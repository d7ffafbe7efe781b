/*
 * Wraps an SQLite connection and its prepared statements in move-only owners that release their
 * handles on destruction. A database is opened, then prepare hands out statements that are bound,
 * stepped, read by column and reset for another run. An empty wrapper is harmless to call: its
 * methods report SQLITE_MISUSE, an error step or an empty value.
 */
#include "platform/Sqlite.h"

#include <sqlite3.h>

namespace tamrin {

SqliteDatabase::~SqliteDatabase() { close(); }

// The source is left null, so its destructor does not close the handle a second time.
SqliteDatabase::SqliteDatabase(SqliteDatabase&& other) noexcept : db_(other.db_) { other.db_ = nullptr; }

SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&& other) noexcept
{
    // Without this check, assigning an object to itself would close the connection it is meant to
    // keep.
    if (this != &other) {
        close();
        db_ = other.db_;
        other.db_ = nullptr;
    }
    return *this;
}

int SqliteDatabase::open(const std::string& path, Mode mode)
{
    close();
    int flags = SQLITE_OPEN_NOFOLLOW;
    // ReadWrite fails when the file is missing; Create makes it.
    switch (mode) {
    case Mode::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    case Mode::ReadWrite: flags |= SQLITE_OPEN_READWRITE; break;
    case Mode::Create: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    }
    const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails, and it must be closed.
        // The returned code is then what remains, since errorMessage would say "database not
        // open".
        close();
        return rc;
    }
    sqlite3_extended_result_codes(db_, 0);
    return SQLITE_OK;
}

void SqliteDatabase::close()
{
    // sqlite3_close_v2 puts off the real closing until the last statement is finalized, so a
    // SqliteStatement may outlive this object.
    if (db_)
        sqlite3_close_v2(db_);
    db_ = nullptr;
}

int SqliteDatabase::execute(std::string_view sql)
{
    if (!db_)
        return SQLITE_MISUSE;
    // The copy supplies the terminating zero that a string_view need not have. The text may hold
    // several statements.
    return sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, nullptr);
}

bool SqliteDatabase::holdsStoredCode()
{
    SqliteStatement q = prepare("SELECT count(*) FROM sqlite_master WHERE type IN ('view', 'trigger')");
    // count(*) yields a row even when nothing matches, so a failed prepare or step means the
    // schema could not be read, and the answer is then true.
    return !q.isValid() || q.step() != SqliteStatement::Step::Row || q.columnInt(0) != 0;
}

SqliteStatement SqliteDatabase::prepare(std::string_view sql)
{
    sqlite3_stmt* stmt = nullptr;
    // Compiles the first statement in sql and ignores text after it. On failure stmt stays null
    // and the result is invalid; errorMessage gives the reason until another call on the
    // connection changes it.
    if (db_)
        sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
    return SqliteStatement(stmt);
}

std::string SqliteDatabase::errorMessage() const { return db_ ? sqlite3_errmsg(db_) : "database not open"; }
int SqliteDatabase::errorCode() const { return db_ ? sqlite3_errcode(db_) : SQLITE_MISUSE; }
std::int64_t SqliteDatabase::lastInsertRowId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

SqliteStatement::~SqliteStatement()
{
    if (stmt_)
        sqlite3_finalize(stmt_);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept : stmt_(other.stmt_) { other.stmt_ = nullptr; }

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept
{
    if (this != &other) {
        if (stmt_)
            sqlite3_finalize(stmt_);
        stmt_ = other.stmt_;
        other.stmt_ = nullptr;
    }
    return *this;
}

// Parameters are numbered from 1, columns from 0. A statement that has been stepped must be reset
// before it is bound again.
int SqliteStatement::bindInt(int index, std::int64_t value)
{
    return stmt_ ? sqlite3_bind_int64(stmt_, index, value) : SQLITE_MISUSE;
}

int SqliteStatement::bindDouble(int index, double value)
{
    return stmt_ ? sqlite3_bind_double(stmt_, index, value) : SQLITE_MISUSE;
}

int SqliteStatement::bindText(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's text may go away before
    // step.
    return stmt_ ? sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT)
                 : SQLITE_MISUSE;
}

int SqliteStatement::bindNull(int index) { return stmt_ ? sqlite3_bind_null(stmt_, index) : SQLITE_MISUSE; }

SqliteStatement::Step SqliteStatement::step()
{
    if (!stmt_)
        return Step::Error;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return Step::Row;
    // A busy or locked database also ends up as Error; errorCode on the database tells the cases
    // apart.
    return rc == SQLITE_DONE ? Step::Done : Step::Error;
}

// Bindings survive a reset; clearBindings sets them to NULL. The code returned repeats the error
// of the last step, if it failed.
int SqliteStatement::reset() { return stmt_ ? sqlite3_reset(stmt_) : SQLITE_MISUSE; }
int SqliteStatement::clearBindings() { return stmt_ ? sqlite3_clear_bindings(stmt_) : SQLITE_MISUSE; }
int SqliteStatement::columnCount() const { return stmt_ ? sqlite3_column_count(stmt_) : 0; }

bool SqliteStatement::columnIsNull(int column) const
{
    // Ask this before reading the value in another type: after a conversion SQLite leaves the
    // column's type undefined.
    return !stmt_ || sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

// NULL reads as 0 here, which columnIsNull tells apart from a stored 0.
std::int64_t SqliteStatement::columnInt(int column) const { return stmt_ ? sqlite3_column_int64(stmt_, column) : 0; }
double SqliteStatement::columnDouble(int column) const { return stmt_ ? sqlite3_column_double(stmt_, column) : 0; }

std::string SqliteStatement::columnName(int column) const
{
    const char* name = stmt_ ? sqlite3_column_name(stmt_, column) : nullptr;
    return name ? std::string(name) : std::string();
}

std::string SqliteStatement::columnText(int column) const
{
    if (!stmt_)
        return {};
    const auto* text = sqlite3_column_text(stmt_, column);
    // Taken after sqlite3_column_text, which may convert the value: the length then fits that
    // text, and zero bytes inside it are kept.
    const int n = sqlite3_column_bytes(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(n)) : std::string();
}

} // namespace tamrin
