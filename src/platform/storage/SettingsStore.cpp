/*
 * Serves settings from a map in memory and mirrors each change at once to a SQLite table. Opening
 * reads and checks the whole file, then prepares it for writing; a damaged file is moved aside and
 * the rows that could be read go into a new one, while an unavailable file leaves the store in
 * memory only. A write that fails is remembered by key, or as a full rewrite, and a later flush
 * repeats it in one transaction. The public class forwards to a private implementation, whose
 * destruction saves and closes, so moving another store in closes the old one.
 */
#include "platform/storage/SettingsStore.h"

#include <sqlite3.h>

#include <bit>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>
#include <variant>

#include "platform/core/Log.h"
#include "platform/storage/FileAside.h"

namespace bs {
namespace {

using Value = std::variant<std::int32_t, float, std::string>;
using EntryMap = std::map<std::string, Value, std::less<>>;

// The type column of the table; floats are kept as their bit pattern so they read back bit-exact
// (SQLite turns NaN into NULL and may store -0.0 as the integer 0).
constexpr int kTypeInt = 1;
// These numbers are stored in the file; renumbering them would make existing rows decode as
// another type or be ignored.
constexpr int kTypeFloat = 2;
constexpr int kTypeString = 3;

// The value column has no declared type, so SQLite applies no conversion and keeps integers and
// text as they were bound.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
    "WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, type, value FROM settings";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)";
constexpr const char* kDelete = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM settings";

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Returns null when preparation fails, so check rc before stepping the statement.
StatementPtr prepare(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    return StatementPtr(s);
}

// Damage means the file itself is bad; anything else (no permission, missing directory, locked, disk
// full) is the surroundings, and the file is left alone.
bool isDamage(int rc) {
    // Extended codes carry the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779
    // & 0xff = 11, which is SQLITE_CORRUPT.
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Depends on the order of the alternatives in Value; change both together.
SettingType typeOf(const Value& v) {
    switch (v.index()) {
        case 0:
            return SettingType::Int;
        case 1:
            return SettingType::Float;
        default:
            return SettingType::String;
    }
}

// Fills key before any check so that the caller can name a bad row in the log. False means a type
// or range mismatch.
bool decodeRow(sqlite3_stmt* s, std::string& key, Value& value) {
    const void* keyBytes = sqlite3_column_blob(s, 0);
    // SQLite returns a null pointer for zero-length content, so the length is then given as 0.
    key.assign(static_cast<const char*>(keyBytes), keyBytes ? sqlite3_column_bytes(s, 0) : 0);
    if (sqlite3_column_type(s, 1) != SQLITE_INTEGER) return false;
    // The type is read before the value is fetched, because fetching may convert the column and
    // make its type unreliable.
    int columnType = sqlite3_column_type(s, 2);
    switch (sqlite3_column_int64(s, 1)) {
        case kTypeInt: {
            sqlite3_int64 v = sqlite3_column_int64(s, 2);
            // Fetching text as an integer yields a number instead of an error, so the stored type
            // must be checked as well as the range.
            if (columnType != SQLITE_INTEGER || v < INT32_MIN || v > INT32_MAX) return false;
            value = static_cast<std::int32_t>(v);
            return true;
        }
        case kTypeFloat: {
            sqlite3_int64 v = sqlite3_column_int64(s, 2);
            if (columnType != SQLITE_INTEGER || v < 0 || v > UINT32_MAX) return false;
            // The pattern of 1.0f is 0x3f800000, so the row holds 1065353216 and reads back as
            // 1.0f.
            value = std::bit_cast<float>(static_cast<std::uint32_t>(v));
            return true;
        }
        case kTypeString: {
            if (columnType != SQLITE_TEXT && columnType != SQLITE_BLOB) return false;
            const void* bytes = sqlite3_column_blob(s, 2);
            value = std::string(static_cast<const char*>(bytes), bytes ? sqlite3_column_bytes(s, 2) : 0);
            return true;
        }
        default:
            return false;
    }
}

// Escapes characters that have a meaning in a URI, so that a '?' in the path does not start the
// query part. "a b?.db" becomes "file:a%20b%3F.db?immutable=1". The immutable flag makes SQLite
// read without locks or change detection.
std::string readOnlyUri(const std::string& path) {
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            // Room for '%', two hex digits and the terminating null.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

// Reads are answered from entries alone; the database is touched only to load, write and check. A
// null db means there is no open file.
struct SettingsStore::Impl {
    // Damaged leads to moving the file aside; Unavailable leaves it where it is.
    enum class Opened { Ok, Damaged, Unavailable };

    std::string path;
    sqlite3* db = nullptr;
    // While this is false, changes stay in memory and save() returns false, also for a store
    // without a path.
    bool writable = false;
    EntryMap entries;
    // Keys whose entry in the file lags behind the memory copy after a failed write.
    std::set<std::string, std::less<>> pending;
    // Set when the table must be emptied and rewritten from entries; it takes precedence over the
    // keys in pending.
    bool pendingClear = false;
    bool writeFailing = false;
    // Both statements belong to db and must be finalized before it is closed.
    StatementPtr upsert;
    StatementPtr remove;

    explicit Impl(std::string p) : path(std::move(p)) {}

    // Also runs when another store is moved in, which is how the old file gets saved and closed.
    // The result of the save cannot be returned here; failed writes are logged by flush().
    ~Impl() {
        if (!db) return;
        save();
        closeDb();
    }

    std::string errorText(int rc) const {
        std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        return text + ", code " + std::to_string(rc);
    }

    // Works on a null db as well, since SQLite ignores closing a null handle. Clearing writable
    // makes later changes skip the database.
    void closeDb() {
        upsert.reset();
        remove.reset();
        sqlite3_close_v2(db);
        db = nullptr;
        writable = false;
    }

    // Call once, on a store that has no database open yet.
    void open() {
        EntryMap loaded;
        std::string problem;
        Opened result = openFile(loaded, problem);
        if (result == Opened::Ok) {
            entries = std::move(loaded);
            return;
        }
        // A damaged file must leave exactly as it came: no checkpoint of its log into it on closing.
        if (db) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        closeDb();
        if (result == Opened::Unavailable) {
            Log::error("Settings store " + path + " cannot be opened (" + problem +
                       "); settings are kept in memory only");
            loadReadOnly();
            return;
        }
        // The log and journal belong to the old file. Left behind, they could be applied to the
        // new database of the same name.
        std::string aside = moveFileAside(path, {"-wal", "-journal", "-shm"});
        if (aside.empty()) {
            Log::error("Settings store " + path + " is unreadable (" + problem +
                       ") and could not be moved aside; settings are kept in memory only");
            // Rows read before the damage was met are still served, but with the database closed
            // nothing is written back.
            entries = std::move(loaded);
            return;
        }
        EntryMap recovered = std::move(loaded);
        std::string reopenProblem;
        EntryMap fresh;
        if (openFile(fresh, reopenProblem) != Opened::Ok) {
            closeDb();
            Log::error("Settings store " + path + " is unreadable (" + problem + "); moved it to " + aside +
                       ", but a new store could not be created (" + reopenProblem +
                       "); settings are kept in memory only");
            entries = std::move(recovered);
            return;
        }
        std::string kept = recovered.empty() ? std::string()
                                             : " with the " + std::to_string(recovered.size()) +
                                                   " entries that could still be read";
        Log::error("Settings store " + path + " is unreadable (" + problem + "); moved it to " + aside +
                   " and started a new store" + kept);
        entries = std::move(recovered);
        if (!entries.empty()) {
            // Treating the recovered entries as a full rewrite puts them into the new file in one
            // transaction. If that fails, the flag stays set and the next change or save tries
            // again.
            pendingClear = true;
            flush();
        }
    }

    // Expects db to be null and on failure leaves it open for the caller to close. loaded then
    // holds the rows read up to that point, which open() uses for recovery.
    Opened openFile(EntryMap& loaded, std::string& problem) {
        auto fail = [&](int rc) {
            problem = errorText(rc);
            return isDamage(rc) ? Opened::Damaged : Opened::Unavailable;
        };
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        // From here on result codes are extended, so comparisons with a primary code must mask the
        // low byte.
        sqlite3_extended_result_codes(db, 1);
        // Waits up to 1000 ms for a lock held by another connection before reporting busy.
        sqlite3_busy_timeout(db, 1000);
        // Everything is read and checked before anything is written, so a file that turns out to be
        // damaged or foreign is moved aside exactly as it was found.
        bool hasTable = false;
        rc = findTable(hasTable);
        if (rc != SQLITE_OK) return fail(rc);
        if (hasTable) {
            StatementPtr select = prepare(db, kSelectAll, rc);
            if (rc != SQLITE_OK) {
                // A settings table with other columns: the file is not ours.
                problem = errorText(rc);
                return (rc & 0xff) == SQLITE_ERROR || isDamage(rc) ? Opened::Damaged : Opened::Unavailable;
            }
            if (!loadRows(select.get(), loaded, rc)) return fail(rc);
        }
        // Reading the rows does not visit every page, so damage elsewhere in the file would
        // otherwise go unnoticed.
        Opened checked = quickCheck(problem);
        if (checked != Opened::Ok) return checked;
        // In WAL mode, NORMAL syncs less often: a power cut may lose the latest commits but does
        // not corrupt the database.
        for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", kCreateTable}) {
            rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) return fail(rc);
        }
        // Prepared only now because the statements need the table to exist.
        upsert = prepare(db, kUpsert, rc);
        if (rc != SQLITE_OK) return fail(rc);
        remove = prepare(db, kDelete, rc);
        if (rc != SQLITE_OK) return fail(rc);
        // SQLite may fall back to read-only access when a file is write-protected, even though
        // read-write was requested.
        writable = sqlite3_db_readonly(db, "main") == 0;
        if (!writable)
            Log::error("Settings store " + path + " is read-only; changes are kept in memory only");
        return Opened::Ok;
    }

    // True only if the rows ended normally. On false, rc holds the error and loaded keeps the rows
    // read before it; an undecodable row does not stop the loop.
    bool loadRows(sqlite3_stmt* select, EntryMap& loaded, int& rc) {
        std::string key;
        Value value;
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
            if (decodeRow(select, key, value)) {
                loaded[key] = std::move(value);
            } else {
                Log::error("Settings store " + path + ": entry \"" + key +
                           "\" has an unreadable value; it is left in the file and ignored");
            }
        }
        return rc == SQLITE_DONE;
    }

    // A new file has no such table; that returns SQLITE_OK with found set to false.
    int findTable(bool& found) {
        int rc = 0;
        StatementPtr query =
            prepare(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'settings'", rc);
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_step(query.get());
        found = rc == SQLITE_ROW;
        return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // The argument 1 stops the check at the first problem. A step that yields no row is classified
    // by its error code, so a lock is not mistaken for damage.
    Opened quickCheck(std::string& problem) {
        int rc = 0;
        StatementPtr check = prepare(db, "PRAGMA quick_check(1)", rc);
        if (rc == SQLITE_OK) rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) {
            problem = errorText(rc);
            return isDamage(rc) ? Opened::Damaged : Opened::Unavailable;
        }
        const unsigned char* text = sqlite3_column_text(check.get(), 0);
        std::string result = text ? reinterpret_cast<const char*>(text) : "";
        if (result == "ok") return Opened::Ok;
        problem = "integrity check: " + result;
        return Opened::Damaged;
    }

    // Fills entries through a separate connection that is closed again, leaving db null and the
    // store unwritable. If this fails too, the store is empty.
    void loadReadOnly() {
        sqlite3* ro = nullptr;
        int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        if (sqlite3_open_v2(readOnlyUri(path).c_str(), &ro, flags, nullptr) == SQLITE_OK) {
            int rc = 0;
            StatementPtr select = prepare(ro, kSelectAll, rc);
            EntryMap loaded;
            if (rc == SQLITE_OK && loadRows(select.get(), loaded, rc)) entries = std::move(loaded);
        }
        sqlite3_close_v2(ro);
    }

    // Upserts the entry, or deletes the row when value is null. Success is SQLITE_DONE, not
    // SQLITE_OK. Both statements must be prepared, so callers make sure the store is writable.
    int stepEntry(const std::string& key, const Value* value) {
        sqlite3_stmt* s = value ? upsert.get() : remove.get();
        sqlite3_reset(s);
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (value) {
            if (const auto* i = std::get_if<std::int32_t>(value)) {
                sqlite3_bind_int(s, 2, kTypeInt);
                sqlite3_bind_int64(s, 3, *i);
            } else if (const auto* f = std::get_if<float>(value)) {
                sqlite3_bind_int(s, 2, kTypeFloat);
                // Bound as 64 bits because patterns with the sign bit exceed a signed int: -0.0f
                // is 0x80000000, stored as 2147483648.
                sqlite3_bind_int64(s, 3, std::bit_cast<std::uint32_t>(*f));
            } else {
                const std::string& text = std::get<std::string>(*value);
                sqlite3_bind_int(s, 2, kTypeString);
                sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            }
        }
        int rc = sqlite3_step(s);
        // Resetting ends the statement, so it does not hold a lock or block a later commit.
        sqlite3_reset(s);
        return rc;
    }

    // Logs the first failure of a run of failures, so a full disk does not flood the log.
    bool reportWrite(int rc, const std::string& what) {
        if (rc == SQLITE_DONE || rc == SQLITE_OK) {
            writeFailing = false;
            return true;
        }
        if (!writeFailing) {
            Log::error("Settings store " + path + ": " + what + " failed (" + errorText(rc) +
                       "); the change is kept in memory and written again on the next save");
        }
        writeFailing = true;
        return false;
    }

    // Brings one row in line with entries, so update the map first; a key that is absent there is
    // deleted from the file.
    void writeKey(const std::string& key) {
        if (!writable) return;
        // The file still holds rows that should be gone, so writing a single key would not be
        // enough.
        if (pendingClear) {
            flush();
            return;
        }
        auto it = entries.find(key);
        const Value* value = it == entries.end() ? nullptr : &it->second;
        bool ok = reportWrite(stepEntry(key, value), "writing \"" + key + "\"");
        // A successful write settles an earlier failure of the same key; other pending keys wait
        // for flush().
        auto p = pending.find(key);
        if (ok && p != pending.end()) pending.erase(p);
        if (!ok) pending.insert(key);
    }

    void put(std::string_view key, Value value) {
        auto it = entries.find(key);
        if (it == entries.end()) {
            it = entries.emplace(std::string(key), std::move(value)).first;
        } else {
            it->second = std::move(value);
        }
        writeKey(it->first);
    }

    void erase(std::string_view key) {
        auto it = entries.find(key);
        if (it == entries.end()) return;
        // Copied because erasing destroys the node that holds the key.
        std::string k = it->first;
        entries.erase(it);
        writeKey(k);
    }

    void clear() {
        entries.clear();
        // Older failed writes no longer matter once everything is deleted. If the delete fails,
        // pendingClear covers them all.
        pending.clear();
        if (!writable) return;
        pendingClear = !reportWrite(sqlite3_exec(db, kDeleteAll, nullptr, nullptr, nullptr), "deleting all");
    }

    // Brings the file up to the memory copy in one transaction.
    bool flush() {
        if (!pendingClear && pending.empty()) return true;
        // Takes the write lock at the start, so a competing writer shows up before any row is
        // changed.
        int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK && pendingClear) rc = sqlite3_exec(db, kDeleteAll, nullptr, nullptr, nullptr);
        // After the delete every entry must be written again; otherwise only the keys in pending
        // are, and those no longer in entries are deleted.
        if (pendingClear) {
            for (auto it = entries.begin(); it != entries.end() && rc == SQLITE_OK; ++it) {
                int step = stepEntry(it->first, &it->second);
                if (step != SQLITE_DONE) rc = step;
            }
        } else {
            for (auto k = pending.begin(); k != pending.end() && rc == SQLITE_OK; ++k) {
                auto it = entries.find(*k);
                int step = stepEntry(*k, it == entries.end() ? nullptr : &it->second);
                if (step != SQLITE_DONE) rc = step;
            }
        }
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (!reportWrite(rc, "saving")) {
            // Some errors make SQLite roll back by itself, and autocommit is then on again;
            // ROLLBACK is sent only while the transaction is still open.
            if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
        // Cleared only after the commit, so a failed flush keeps its whole list for the next
        // attempt.
        pending.clear();
        pendingClear = false;
        return true;
    }

    bool save() {
        if (!writable || !flush()) return false;
        // Moves what it can from the log into the main file without waiting for other connections.
        // Its result is ignored because the changes are already committed.
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        return true;
    }

    // The pointer is valid until the entry is erased or the map is cleared or replaced.
    const Value* find(std::string_view key) const {
        auto it = entries.find(key);
        return it == entries.end() ? nullptr : &it->second;
    }
};

SettingsStore::SettingsStore() : impl_(std::make_unique<Impl>(std::string())) {}

// An empty path gives the same memory-only store as the default constructor.
SettingsStore::SettingsStore(const std::string& path) : impl_(std::make_unique<Impl>(path)) {
    if (!path.empty()) impl_->open();
}

// Defaulted here, where Impl is a complete type, as unique_ptr needs for deleting it. A moved-from
// store has no Impl and may only be assigned to or destroyed.
SettingsStore::~SettingsStore() = default;
SettingsStore::SettingsStore(SettingsStore&&) noexcept = default;
SettingsStore& SettingsStore::operator=(SettingsStore&&) noexcept = default;

const std::string& SettingsStore::path() const {
    return impl_->path;
}
bool SettingsStore::persistent() const {
    return impl_->writable;
}

bool SettingsStore::hasKey(std::string_view key) const {
    return impl_->find(key) != nullptr;
}

SettingType SettingsStore::entryType(std::string_view key) const {
    const Value* v = impl_->find(key);
    return v ? typeOf(*v) : SettingType::None;
}

std::vector<std::string> SettingsStore::keys() const {
    std::vector<std::string> out;
    out.reserve(impl_->entries.size());
    for (const auto& [key, value] : impl_->entries) out.push_back(key);
    return out;
}

// The getters do not convert between types; an entry of another type gives the default, as a
// missing key does.
std::int32_t SettingsStore::getInt(std::string_view key, std::int32_t defaultValue) const {
    const Value* v = impl_->find(key);
    const auto* i = v ? std::get_if<std::int32_t>(v) : nullptr;
    return i ? *i : defaultValue;
}

float SettingsStore::getFloat(std::string_view key, float defaultValue) const {
    const Value* v = impl_->find(key);
    const auto* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : defaultValue;
}

std::string SettingsStore::getString(std::string_view key, std::string_view defaultValue) const {
    const Value* v = impl_->find(key);
    const auto* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(defaultValue);
}

// The setters return nothing: a failed write is logged and retried later, while the new value can
// be read at once.
void SettingsStore::setInt(std::string_view key, std::int32_t value) {
    impl_->put(key, value);
}
void SettingsStore::setFloat(std::string_view key, float value) {
    impl_->put(key, value);
}
void SettingsStore::setString(std::string_view key, std::string_view value) {
    impl_->put(key, std::string(value));
}
void SettingsStore::deleteKey(std::string_view key) {
    impl_->erase(key);
}
void SettingsStore::deleteAll() {
    impl_->clear();
}
bool SettingsStore::save() {
    return impl_->save();
}

// Runs the full check, which is slower than the one made on opening. A store without an open
// database returns false.
bool SettingsStore::integrityOk() const {
    if (!impl_->db) return false;
    int rc = 0;
    StatementPtr check = prepare(impl_->db, "PRAGMA integrity_check", rc);
    if (rc != SQLITE_OK || sqlite3_step(check.get()) != SQLITE_ROW) return false;
    const unsigned char* text = sqlite3_column_text(check.get(), 0);
    bool ok = text && std::string(reinterpret_cast<const char*>(text)) == "ok";
    // An intact database yields exactly one row, "ok", so the next step must find the end.
    return ok && sqlite3_step(check.get()) == SQLITE_DONE;
}

}  // namespace bs
