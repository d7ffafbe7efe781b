#pragma once
// A thin owner of SQLite handles. Every value reaches a statement through a
// bound parameter; SQL text is never built from data.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace tamrin {

class SqliteStatement;

class SqliteDatabase {
public:
    enum class Mode { ReadOnly, ReadWrite, Create };
    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(SqliteDatabase&& other) noexcept;
    SqliteDatabase& operator=(SqliteDatabase&& other) noexcept;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Returns the SQLite result code (0 = SQLITE_OK). Symbolic links are not followed.
    int open(const std::string& path, Mode mode);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    // Runs SQL without parameters (schema, transactions); returns the result code.
    int execute(std::string_view sql);
    SqliteStatement prepare(std::string_view sql);
    std::string errorMessage() const;
    int errorCode() const;
    std::int64_t lastInsertRowId() const;
    // Whether the file holds SQL of its own that runs when it is read or
    // written (views, triggers): a view need never end. True when the
    // schema cannot be read either.
    bool holdsStoredCode();
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

class SqliteStatement {
public:
    enum class Step { Row, Done, Error };
    SqliteStatement() = default;
    explicit SqliteStatement(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool isValid() const { return stmt_ != nullptr; }
    // Parameters are numbered from 1; each returns the result code.
    int bindInt(int index, std::int64_t value);
    int bindDouble(int index, double value);
    int bindText(int index, std::string_view text);
    int bindNull(int index);
    Step step();
    int reset(); // ready to step again; bindings are kept
    int clearBindings();

    int columnCount() const;
    bool columnIsNull(int column) const; // columns from 0
    std::int64_t columnInt(int column) const;
    double columnDouble(int column) const;
    std::string columnText(int column) const;
    std::string columnName(int column) const;

private:
    sqlite3_stmt* stmt_ = nullptr;
};

} // namespace tamrin
