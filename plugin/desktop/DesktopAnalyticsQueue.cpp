/*
 * Keeps analytics events in a SQLite database held by Impl. The constructor opens it, adds a
 * session row and prepares the one insert statement that append() reuses for each event. Opening
 * tries the given path, then a fresh file if the old one was damaged, and finally a database in
 * memory. rows() and readFile() share one select, but readFile() uses a read-only connection of
 * its own.
 */
#include "DesktopAnalyticsQueue.h"

#include <sqlite3.h>

#include "platform/core/Log.h"
#include "platform/storage/FileAside.h"

namespace bs {
namespace {

// AUTOINCREMENT keeps SQLite from reusing the id of a deleted row, so ordering by id gives the
// order of insertion.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS sessions (id INTEGER PRIMARY KEY AUTOINCREMENT);"
    "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY AUTOINCREMENT, session INTEGER NOT NULL, "
    "time REAL NOT NULL, name TEXT NOT NULL, parameters TEXT NOT NULL);";
constexpr const char* kInsert = "INSERT INTO events (session, time, name, parameters) VALUES (?1, ?2, ?3, ?4)";
constexpr const char* kSelect = "SELECT id, session, time, name, parameters FROM events ORDER BY id";

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

bool isDamage(int rc) {
    // The low byte of an extended result code is its primary code: SQLITE_CORRUPT_INDEX is 779,
    // and 779 & 0xff is 11, SQLITE_CORRUPT.
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The byte count is passed along, so zero bytes inside a value are kept. SQLite returns a null
// pointer for NULL and for an empty value, and both become an empty string. The copy is needed
// because the next step invalidates the pointer.
std::string columnText(sqlite3_stmt* s, int column) {
    const void* bytes = sqlite3_column_blob(s, column);
    return bytes ? std::string(static_cast<const char*>(bytes), sqlite3_column_bytes(s, column)) : std::string();
}

std::vector<DesktopAnalyticsQueue::Row> selectRows(sqlite3* db) {
    std::vector<DesktopAnalyticsQueue::Row> rows;
    sqlite3_stmt* raw = nullptr;
    // A failed prepare leaves no statement to finalize; a database without an events table ends
    // here with no rows.
    if (sqlite3_prepare_v2(db, kSelect, -1, &raw, nullptr) != SQLITE_OK) return rows;
    Statement s(raw);
    while (sqlite3_step(raw) == SQLITE_ROW) {
        DesktopAnalyticsQueue::Row r;
        r.id = sqlite3_column_int64(raw, 0);
        r.session = sqlite3_column_int64(raw, 1);
        r.time = sqlite3_column_double(raw, 2);
        r.name = columnText(raw, 3);
        r.parameters = columnText(raw, 4);
        rows.push_back(std::move(r));
    }
    return rows;
}

}  // namespace

struct DesktopAnalyticsQueue::Impl {
    std::string path;
    sqlite3* db = nullptr;
    bool persistent = false;
    std::int64_t session = 0;
    Statement insert;

    ~Impl() { close(); }

    void close() {
        // The statement goes before the connection, because sqlite3_close_v2 keeps a connection
        // alive until its last statement is finalized. A second call does nothing, so the
        // destructor may follow a close made by openAt().
        insert.reset();
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    std::string errorText(int rc) const {
        return std::string(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + ", code " + std::to_string(rc);
    }

    // SQLITE_OK, or the code of the first failure with the connection closed.
    int openAt(const std::string& file, std::string& problem) {
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            sqlite3_busy_timeout(db, 1000);
            rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
        }
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
        // The generated id of this otherwise empty row becomes the session number. The insert also
        // shows that the file can be written, so a read-only one fails during opening and not at
        // the first event.
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, "INSERT INTO sessions DEFAULT VALUES", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            session = sqlite3_last_insert_rowid(db);
            sqlite3_stmt* raw = nullptr;
            rc = sqlite3_prepare_v2(db, kInsert, -1, &raw, nullptr);
            insert.reset(raw);
        }
        if (rc != SQLITE_OK) {
            // The message is fetched before close(), since sqlite3_errmsg reads it from the
            // connection.
            problem = errorText(rc);
            // Closing the last connection normally copies the WAL into the database. That is
            // switched off here so a damaged file and its WAL can be moved aside without further
            // changes.
            if (db) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            close();
        }
        return rc;
    }

    void open() {
        std::string problem;
        int rc = openAt(path, problem);
        if (rc == SQLITE_OK) {
            persistent = true;
            return;
        }
        if (isDamage(rc)) {
            // The side files move with the database; a WAL left behind would carry the name that
            // belongs to the new file.
            std::string aside = moveFileAside(path, {"-wal", "-shm", "-journal"});
            if (!aside.empty()) {
                std::string again;
                if (openAt(path, again) == SQLITE_OK) {
                    persistent = true;
                    Log::error("Desktop plugin analytics queue " + path + " is unreadable (" + problem +
                               "); moved it to " + aside + " and started a new queue");
                    return;
                }
                problem += "; a new queue could not be created: " + again;
            }
        }
        Log::error("Desktop plugin analytics queue " + path + " cannot be opened (" + problem +
                   "); events are kept in memory only");
        std::string ignored;
        // persistent stays false here. If even this open fails, no insert statement exists and
        // append() returns false.
        openAt(":memory:", ignored);
    }
};

DesktopAnalyticsQueue::DesktopAnalyticsQueue(const std::string& path) : impl_(std::make_unique<Impl>()) {
    impl_->path = path;
    impl_->open();
}

DesktopAnalyticsQueue::~DesktopAnalyticsQueue() = default;

const std::string& DesktopAnalyticsQueue::path() const { return impl_->path; }
bool DesktopAnalyticsQueue::persistent() const { return impl_->persistent; }
std::int64_t DesktopAnalyticsQueue::session() const { return impl_->session; }

bool DesktopAnalyticsQueue::append(const std::string& name, const std::string& parametersJson, double time) {
    sqlite3_stmt* s = impl_->insert.get();
    if (!s) return false;
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    sqlite3_bind_int64(s, 1, impl_->session);
    sqlite3_bind_double(s, 2, time);
    // The explicit length keeps zero bytes inside the text, and SQLITE_TRANSIENT makes SQLite take
    // its own copy.
    sqlite3_bind_text64(s, 3, name.data(), name.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    sqlite3_bind_text64(s, 4, parametersJson.data(), parametersJson.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    int rc = sqlite3_step(s);
    // Resetting at once leaves the statement ready for the next event, and the connection's error
    // text still describes a failed step afterwards.
    sqlite3_reset(s);
    if (rc == SQLITE_DONE) return true;
    Log::error("Desktop plugin analytics queue " + impl_->path + ": event " + name + " not written (" +
               impl_->errorText(rc) + ")");
    return false;
}

std::vector<DesktopAnalyticsQueue::Row> DesktopAnalyticsQueue::rows() const {
    return impl_->db ? selectRows(impl_->db) : std::vector<Row>{};
}

std::vector<DesktopAnalyticsQueue::Row> DesktopAnalyticsQueue::readFile(const std::string& path) {
    sqlite3* db = nullptr;
    std::vector<Row> rows;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) rows = selectRows(db);
    // SQLite can hand back a connection even when opening fails, so it is closed in either case;
    // closing null does nothing.
    sqlite3_close_v2(db);
    return rows;
}

}  // namespace bs
