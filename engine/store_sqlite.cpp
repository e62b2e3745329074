// The key-value store on SQLite: one table of (key, type, value) rows in a WAL-journalled file.
//
// The current values live in a map; SQLite only sees the keys changed since the last flush, written in one
// transaction. Floats are kept as their 32-bit pattern in an integer column, so every float, NaNs with their
// payload, -0 and denormals included, reads back bit for bit.
#include "platform/store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <type_traits>
#include <variant>
#include <vector>

namespace plat {

namespace {

// The type column; also the index of the alternative in Value.
enum StoredType : int { kInt = 0, kFloat = 1, kString = 2 };
using Value = std::variant<int, float, std::string>;
static_assert(std::is_same_v<std::variant_alternative_t<kInt, Value>, int> &&
              std::is_same_v<std::variant_alternative_t<kFloat, Value>, float> &&
              std::is_same_v<std::variant_alternative_t<kString, Value>, std::string>);
// A key's current value, and whether it was written since the last flush.
struct Entry {
    Value value;
    bool written = false;
};
using Values = std::map<std::string, Entry, std::less<>>;

constexpr const char* kCreateTable =
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
// What the file's schema holds, one row per entry; a store holds its one table and nothing else.
constexpr const char* kSelectSchema =
    "SELECT type || ' ' || name || ' ' || tbl_name || ' ' || coalesce(sql, '') FROM sqlite_schema";
constexpr const char* kSelectAll = "SELECT key, type, value FROM kv";
constexpr const char* kPut = "INSERT OR REPLACE INTO kv (key, type, value) VALUES (?1, ?2, ?3)";
constexpr const char* kDelete = "DELETE FROM kv WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM kv";

struct Finalize {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

struct Close {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, Close>;

Statement Prepare(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    return Statement(stmt);
}

std::string ColumnString(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// Runs a statement that answers with text rows (pragmas) and collects them.
int Rows(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    int rc;
    Statement stmt = Prepare(db, sql, rc);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt.get());
        if (rc == SQLITE_ROW) rows.push_back(ColumnString(stmt.get(), 0));
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Reads every row of the store into values. A row this code cannot read is left alone in the file and
// told once, naming its key; the key counts as stored and reads as the default, like a value of
// another type.
int LoadRows(sqlite3* db, Values& values, std::set<std::string, std::less<>>& unreadable, Log& log,
             const std::string& path) {
    int rc;
    Statement stmt = Prepare(db, kSelectAll, rc);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt.get());
        if (rc != SQLITE_ROW) break;
        sqlite3_stmt* row = stmt.get();
        std::string key = ColumnString(row, 0);
        const int type = sqlite3_column_int(row, 1);
        const int storage = sqlite3_column_type(row, 2);
        const sqlite3_int64 number = sqlite3_column_int64(row, 2);
        if (type == kInt && storage == SQLITE_INTEGER && number >= INT32_MIN && number <= INT32_MAX) {
            values[std::move(key)].value = static_cast<int>(number);
        } else if (type == kFloat && storage == SQLITE_INTEGER && number >= 0 && number <= UINT32_MAX) {
            values[std::move(key)].value = std::bit_cast<float>(static_cast<uint32_t>(number));
        } else if (type == kString && storage == SQLITE_TEXT) {
            values[std::move(key)].value = ColumnString(row, 2);
        } else {
            log.Warning("Store: the value of \"" + key + "\" in " + path + " cannot be read; it reads as the default");
            unreadable.insert(std::move(key));
        }
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

const char* const kCompanions[] = {"-wal", "-shm", "-journal"};

// Moves the file (or whatever stands at path) and its journal files to the first free
// "<path>.corrupt-<n>"; nothing is overwritten.
bool MoveAside(const std::string& path, std::string& aside, std::string& error) {
    if (!Exists(path)) {
        error = "there is no file to move";
        return false;
    }
    for (int n = 1;; ++n) {
        aside = path + ".corrupt-" + std::to_string(n);
        bool taken = Exists(aside);
        for (const char* suffix : kCompanions) taken = taken || Exists(aside + suffix);
        if (!taken) break;
    }
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        error = std::strerror(errno);
        return false;
    }
    for (const char* suffix : kCompanions) {
        if (Exists(path + suffix) && std::rename((path + suffix).c_str(), (aside + suffix).c_str()) != 0) {
            // A journal left behind would be replayed into the fresh file.
            error = std::string("cannot move ") + path + suffix + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

enum class Outcome { Ok, Unreadable, Unavailable };

// Conditions that say nothing about the file itself; such a file is left where it is.
Outcome Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_OK: return Outcome::Ok;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_INTERRUPT: return Outcome::Unavailable;
        default: return Outcome::Unreadable;
    }
}

}  // namespace

struct KeyValueStore::Impl {
    Log& log;
    std::string path;
    Connection db;
    Statement put, remove, removeAll;
    Values values;                                  // the current value of every key
    std::vector<Values::iterator> written;          // the keys written since the last flush
    std::set<std::string, std::less<>> removed;     // the keys deleted since the last flush
    std::set<std::string, std::less<>> unreadable;  // keys whose stored value cannot be read
    bool cleared = false;                           // DeleteAll since the last flush
    std::function<void()> flushed;                  // told after every durable flush

    // A write to a key the store holds builds no key and takes no storage: the keys to save are
    // marked where their values live.
    Impl(Log& log, std::string path) : log(log), path(std::move(path)) { written.reserve(64); }

    // Opens file (":memory:" when empty), checks it is a readable store and loads it.
    Outcome Attach(const std::string& file, std::string& why) {
        why.clear();
        struct stat st;
        if (!file.empty() && ::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            why = "not a regular file";
            return Outcome::Unreadable;
        }
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(file.empty() ? ":memory:" : file.c_str(), &raw,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        db.reset(raw);
        if (rc == SQLITE_OK) rc = Setup(why);
        if (rc != SQLITE_OK) {
            if (why.empty()) why = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
            put.reset();
            remove.reset();
            removeAll.reset();
            db.reset();
            written.clear();
            values.clear();
            unreadable.clear();
        }
        return Classify(rc);
    }

    int Setup(std::string& why) {
        sqlite3* c = db.get();
        sqlite3_extended_result_codes(c, 1);
        sqlite3_busy_timeout(c, 2000);
        std::vector<std::string> mode, check, schema;
        // The file is only read until it is known to be a store: one moved aside keeps every byte.
        int rc = Rows(c, "PRAGMA quick_check", check);
        if (rc == SQLITE_OK && check != std::vector<std::string>{"ok"}) {
            why = "damaged: " + (check.empty() ? std::string("no answer") : check.front());
            return SQLITE_CORRUPT;
        }
        if (rc == SQLITE_OK) rc = Rows(c, kSelectSchema, schema);
        // A file that holds anything but the store's own table (another column, another key, a trigger,
        // a view, more tables) would refuse or lose the game's writes for good.
        if (rc == SQLITE_OK && !schema.empty() &&
            schema != std::vector<std::string>{std::string("table kv kv ") + kCreateTable}) {
            why = "it holds another table than the store's own";
            return SQLITE_CORRUPT;
        }
        if (rc == SQLITE_OK) rc = Rows(c, "PRAGMA journal_mode=WAL", mode);
        if (rc == SQLITE_OK) rc = sqlite3_exec(c, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK && schema.empty()) rc = sqlite3_exec(c, kCreateTable, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = LoadRows(c, values, unreadable, log, path);
        if (rc == SQLITE_OK) put = Prepare(c, kPut, rc);
        if (rc == SQLITE_OK) remove = Prepare(c, kDelete, rc);
        if (rc == SQLITE_OK) removeAll = Prepare(c, kDeleteAll, rc);
        return rc;
    }

    template <typename T>
    void Write(std::string_view key, const T& value) {
        if (auto u = unreadable.find(key); u != unreadable.end()) unreadable.erase(u);
        if (auto r = removed.find(key); r != removed.end()) removed.erase(r);
        auto it = values.find(key);
        if (it == values.end()) it = values.emplace(std::string(key), Entry{}).first;
        if (T* held = std::get_if<T>(&it->second.value))
            *held = value;  // a string keeps its storage
        else
            it->second.value = value;
        if (!it->second.written) {
            it->second.written = true;
            written.push_back(it);
        }
    }

    void Delete(std::string_view key) {
        // A key that is not there is either not in the file or already marked.
        bool held = false;
        if (auto it = values.find(key); it != values.end()) {
            if (it->second.written) written.erase(std::find(written.begin(), written.end(), it));
            values.erase(it);
            held = true;
        }
        if (auto u = unreadable.find(key); u != unreadable.end()) {
            unreadable.erase(u);
            held = true;
        }
        if (held) removed.emplace(key);
    }

    size_t Changes() const { return written.size() + removed.size(); }

    template <typename T>
    T Get(std::string_view key, const T& def) const {
        auto it = values.find(key);
        if (it == values.end()) return def;
        const T* value = std::get_if<T>(&it->second.value);
        return value ? *value : def;
    }

    // Writes one changed key inside the flush transaction.
    int Store(const std::string& key) {
        auto it = values.find(key);
        sqlite3_stmt* stmt = it == values.end() ? remove.get() : put.get();
        sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (it != values.end()) {
            const Value& value = it->second.value;
            sqlite3_bind_int(stmt, 2, static_cast<int>(value.index()));
            if (const int* i = std::get_if<int>(&value)) sqlite3_bind_int64(stmt, 3, *i);
            if (const float* f = std::get_if<float>(&value)) {
                sqlite3_bind_int64(stmt, 3, std::bit_cast<uint32_t>(*f));
            }
            if (const std::string* s = std::get_if<std::string>(&value)) {
                sqlite3_bind_text64(stmt, 3, s->data(), s->size(), SQLITE_STATIC, SQLITE_UTF8);
            }
        }
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    void Flush() {
        if (Changes() == 0 && !cleared) return;
        sqlite3* c = db.get();
        if (!c) {
            log.Error("Store: no database to save " + std::to_string(Changes()) + " changes to");
            return;
        }
        int rc = sqlite3_exec(c, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK && cleared) {
            rc = sqlite3_step(removeAll.get());
            sqlite3_reset(removeAll.get());
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        for (auto it = written.begin(); rc == SQLITE_OK && it != written.end(); ++it) rc = Store((*it)->first);
        for (auto it = removed.begin(); rc == SQLITE_OK && it != removed.end(); ++it) rc = Store(*it);
        if (rc == SQLITE_OK) rc = sqlite3_exec(c, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            const std::string why = sqlite3_errmsg(c);
            if (!sqlite3_get_autocommit(c)) sqlite3_exec(c, "ROLLBACK", nullptr, nullptr, nullptr);
            log.Error("Store: saving " + std::to_string(Changes()) + " changes to " +
                      (path.empty() ? std::string("memory") : path) + " failed (" + why +
                      "); they are kept for the next flush");
            return;
        }
        for (Values::iterator it : written) it->second.written = false;
        written.clear();
        removed.clear();
        cleared = false;
        if (flushed) flushed();
    }
};

KeyValueStore::KeyValueStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

KeyValueStore::~KeyValueStore() { impl_->Flush(); }

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& path, Log& log) {
    auto impl = std::make_unique<Impl>(log, path);
    std::string why = "no file name";
    Outcome outcome = path.empty() ? Outcome::Unavailable : impl->Attach(path, why);
    if (outcome == Outcome::Unreadable) {
        std::string aside, error;
        if (MoveAside(path, aside, error)) {
            log.Error("Store: the save file " + path + " could not be read as a store (" + why +
                      "); it was moved aside to " + aside + " and the game starts with an empty store");
            outcome = impl->Attach(path, why);
        } else {
            why += "; it could not be moved aside: " + error;
        }
    }
    if (outcome != Outcome::Ok) {
        log.Error("Store: cannot use the save file " + path + " (" + why +
                  "); values are kept in memory only and will not be saved");
        impl->Attach("", why);
    }
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(impl)));
}

std::unique_ptr<KeyValueStore> KeyValueStore::InMemory(Log& log) {
    auto impl = std::make_unique<Impl>(log, std::string());
    std::string why;
    impl->Attach("", why);
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(impl)));
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenFlushedView(const std::string& path, Log& log) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    Connection db(raw);
    auto view = InMemory(log);
    if (rc == SQLITE_OK) rc = LoadRows(db.get(), view->impl_->values, view->impl_->unreadable, log, path);
    if (rc != SQLITE_OK) return nullptr;
    return view;
}

std::string KeyValueStore::IntegrityCheck(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return "not a regular file";
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    Connection db(raw);
    std::vector<std::string> rows;
    if (rc == SQLITE_OK) rc = Rows(db.get(), "PRAGMA integrity_check", rows);
    if (rc != SQLITE_OK) return raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    std::string answer;
    for (const std::string& row : rows) answer += (answer.empty() ? "" : "\n") + row;
    return answer;
}

int KeyValueStore::GetInt(std::string_view key, int def) const { return impl_->Get(key, def); }

float KeyValueStore::GetFloat(std::string_view key, float def) const { return impl_->Get(key, def); }

std::string KeyValueStore::GetString(std::string_view key, const std::string& def) const {
    return impl_->Get(key, def);
}

void KeyValueStore::SetInt(std::string_view key, int value) { impl_->Write(key, value); }

void KeyValueStore::SetFloat(std::string_view key, float value) { impl_->Write(key, value); }

void KeyValueStore::SetString(std::string_view key, const std::string& value) { impl_->Write(key, value); }

bool KeyValueStore::HasKey(std::string_view key) const {
    return impl_->values.count(key) > 0 || impl_->unreadable.count(key) > 0;
}

void KeyValueStore::DeleteKey(std::string_view key) { impl_->Delete(key); }

void KeyValueStore::DeleteAll() {
    impl_->written.clear();
    impl_->removed.clear();
    impl_->values.clear();
    impl_->unreadable.clear();
    impl_->cleared = true;
}

void KeyValueStore::Flush() { impl_->Flush(); }

bool KeyValueStore::HasUnflushedChanges() const { return impl_->Changes() > 0 || impl_->cleared; }

void KeyValueStore::OnFlushed(std::function<void()> hook) { impl_->flushed = std::move(hook); }

const std::string& KeyValueStore::Path() const { return impl_->path; }

}  // namespace plat
