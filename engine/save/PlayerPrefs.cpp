/*
 * Keeps a map of int and float values in step with one SQLite table. Opening checks the file,
 * loads its rows into values_ and prepares the write statements; a damaged file is renamed and the
 * open is tried once more. Getters look only at values_, while setters and deletes change values_
 * first, note the change in unsaved_ or unsavedClear_, and then call Flush. Flush forgets those
 * notes only after the write succeeded, so a failed change goes out with a later one. A null db_
 * marks memory-only mode, in which changes are not noted at all.
 */
#include "engine/save/PlayerPrefs.h"

#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The primary key on key is what the ON CONFLICT clause of kUpsert relies on. The CHECK allows
// just the two kind words that Flush binds and LoadRows understands.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'float')),"
    " value NOT NULL"  // no declared type, so SQLite keeps integers and reals exactly as written
    ") WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
// How long SQLite keeps retrying a lock held elsewhere before it reports SQLITE_BUSY; the calling
// thread waits that long too.
constexpr int kBusyTimeoutMs = 2000;
constexpr int kMaxMovedAsideCopies = 10000;

// Lets a unique_ptr finalize the statement on every way out of ForEachRow, including a row
// callback that throws.
struct Finalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

// Extended result codes keep the primary code in their low byte, so SQLITE_CORRUPT_INDEX, 779,
// masks to 11, which is SQLITE_CORRUPT.
bool IsDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string QuotedPath(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}
std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// sqlite3_errmsg describes the latest call on the connection, so ask for the message before using
// db again. Without a connection only the code can be explained.
std::string Message(sqlite3* db, int code) {
    return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
}

// The text is fetched before its length because sqlite3_column_bytes then counts the converted
// UTF-8 form. The explicit length keeps embedded zero bytes, and the copy is needed because
// SQLite's buffer lasts only until the next step or finalize. NULL becomes an empty string.
std::string ColumnText(sqlite3_stmt* statement, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

// What a stored value is, for a warning about a hand-edited row.
std::string Describe(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return "the integer " + std::to_string(sqlite3_column_int64(statement, column));
        case SQLITE_FLOAT:
            return "the number " + std::to_string(sqlite3_column_double(statement, column));
        case SQLITE_TEXT:
            return "the text " + Quoted(ColumnText(statement, column));
        default:
            return "binary data";
    }
}

// Runs constant SQL, hands each row to `row` and returns SQLITE_OK or the failing result code.
template <class RowFn>
int ForEachRow(sqlite3* db, const char* sql, RowFn&& row) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    // Ownership is taken before rc is looked at, so the early return below has nothing left to
    // release.
    Statement statement(raw);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) row(statement.get());
    // A finished query ends with SQLITE_DONE; turning that into SQLITE_OK lets callers test for
    // one success value.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The first column of the first row of constant SQL, or empty when it gives no row.
int FirstText(sqlite3* db, const char* sql, std::string& out) {
    out.clear();
    bool first = true;
    // The query still runs to its end after the first row, so an error on a later row reaches the
    // caller.
    return ForEachRow(db, sql, [&](sqlite3_stmt* s) {
        if (first) out = ColumnText(s, 0);
        first = false;
    });
}

// An empty view may carry a null pointer, which SQLite would bind as NULL instead of "".
void BindKey(sqlite3_stmt* statement, std::string_view key) {
    // SQLITE_STATIC means SQLite does not copy the bytes, so the key must stay alive until the
    // statement has run. Flush passes keys owned by unsaved_, and RunWrite clears the binding
    // before that map changes.
    sqlite3_bind_text64(statement, 1, key.empty() ? "" : key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::optional<std::string> NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

// lstat does not follow links, so a dangling symlink counts as taken. So does a path that cannot
// be examined, for instance for lack of permission; only a clear "no such file" makes a name free.
bool PathIsFree(const std::filesystem::path& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) != 0 && errno == ENOENT;
}

// True for a missing or empty file (SQLite starts a new database there) and for one that begins like a
// database; a file too short to hold the header is damaged.
bool HasDatabaseHeader(const std::filesystem::path& path) {
    static constexpr char kHeader[] = "SQLite format 3";  // 16 bytes with its terminating zero
    std::ifstream in(path, std::ios::binary);
    // A file that exists but cannot be read also ends here, which leaves it to SQLite to report
    // the cause instead of having it moved aside as damaged.
    if (!in) return true;
    char start[sizeof kHeader] = {};
    // A short read fails the stream, but gcount still gives the bytes received: a 5-byte file
    // yields 5, which is neither 0 nor 16, and so is refused.
    in.read(start, sizeof start);
    if (in.gcount() == 0) return true;
    return in.gcount() == sizeof start && std::equal(start, start + sizeof start, kHeader);
}

// Appends to the file name itself, giving prefs.sqlite3-wal; operator/ would make a child path
// instead.
std::filesystem::path WithSuffix(std::filesystem::path path, const std::string& suffix) {
    path += suffix;
    return path;
}

// A function-local static is built on first use, so the slot does not depend on the initialization
// order of other globals. A store still in it at exit is destroyed then, which runs its last
// Flush.
std::unique_ptr<PlayerPrefs>& CurrentSlot() {
    static std::unique_ptr<PlayerPrefs> current;
    return current;
}

}  // namespace

PlayerPrefs::PlayerPrefs() = default;

PlayerPrefs::PlayerPrefs(const std::filesystem::path& directory) : path_(directory / kFileName) {
    try {
        std::error_code ec;
        if (!directory.empty()) std::filesystem::create_directories(directory, ec);
        if (ec) {
            FallBackToMemory("cannot create the directory " + QuotedPath(directory) + ": " + ec.message());
            return;
        }
        Attempt attempt = TryOpen();
        if (attempt.outcome == Outcome::Damaged) {
            // The connection is closed before the rename so that SQLite no longer works on the
            // file being moved. Rows loaded before the damage showed are dropped, or they would
            // mix with the fresh store.
            CloseDatabase();
            values_.clear();
            if (!MoveAside(attempt.reason)) return;
            attempt = TryOpen();
        }
        // Catches an unusable first attempt as well as any failure of the second one, so there are
        // never more than two tries. An unusable file stays where it is.
        if (attempt.outcome != Outcome::Ready) FallBackToMemory(attempt.reason);
    } catch (const std::exception& e) {
        FallBackToMemory(e.what());
    }
}

PlayerPrefs::~PlayerPrefs() {
    // Must come before CloseDatabase, which nulls db_ and would turn Flush into a no-op.
    Flush();  // a last try for changes a failed write kept in memory
    CloseDatabase();
}

// On failure db_ may still be open; the constructor closes it. The order matters: header,
// integrity, columns and rows are checked before the journal mode is changed or a table is
// created, so a rejected file is not altered by those steps.
PlayerPrefs::Attempt PlayerPrefs::TryOpen() {
    auto failed = [this](int code, const std::string& doing) {
        Outcome outcome = IsDamage(code) ? Outcome::Damaged : Outcome::Unusable;
        return Attempt{outcome, doing + ": " + Message(db_, code)};
    };

    // Something that is not SQLite at all is moved aside before SQLite can act on files beside it.
    if (!HasDatabaseHeader(path_)) return {Outcome::Damaged, "it is not an SQLite database"};
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return failed(rc, "cannot open it");
    // Until the file passes its checks, closing must not fold its log into it or remove the log.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
    // From here on result codes carry extra bits above the low byte, which is why the comparisons
    // below mask with 0xff.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    std::string check;
    // A sound database answers with the single row "ok". Otherwise the rows list problems, and the
    // first one becomes the reason for moving the file aside.
    rc = FirstText(db_, "PRAGMA integrity_check", check);
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        return {Outcome::Unusable, "it is locked by another program: " + Message(db_, rc)};
    if (rc != SQLITE_OK) return failed(rc, "integrity check failed");
    if (check != "ok") return {Outcome::Damaged, "integrity check: " + check};

    // Zero schema objects means a new or empty file. A database that has objects but no prefs
    // table is treated as damaged, so the table is not added to somebody else's data.
    int objects = 0;
    rc = ForEachRow(db_, "SELECT count(*) FROM sqlite_schema",
                    [&](sqlite3_stmt* s) { objects = sqlite3_column_int(s, 0); });
    if (rc != SQLITE_OK) return failed(rc, "cannot read its schema");
    std::string columns;
    // Joins the column names in table order, giving "key,kind,value" for the expected layout and
    // an empty string when there is no such table.
    rc = ForEachRow(db_, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid",
                    [&](sqlite3_stmt* s) { columns += (columns.empty() ? "" : ",") + ColumnText(s, 0); });
    if (rc != SQLITE_OK) return failed(rc, "cannot read its schema");
    bool fresh = objects == 0;
    if (!fresh && columns != "key,kind,value") {
        return {Outcome::Damaged, columns.empty() ? "it has no 'prefs' table"
                                                  : "its 'prefs' table has columns (" + columns + ")"};
    }

    if (!fresh) {
        Attempt loaded = LoadRows();
        if (loaded.outcome != Outcome::Ready) return loaded;
    }
    // Keep what was read, but a file we may not write must not look persistent.
    if (sqlite3_db_readonly(db_, "main") == 1) return {Outcome::Unusable, "the file is read-only"};

    // WAL makes each commit one append to the log, and a commit that returned is in the file even if the
    // process dies the next instant. FULL also syncs that append, so a power cut keeps it too; writes
    // happen on menu actions and level ends, never per frame, so the sync costs nothing visible.
    std::string mode;
    rc = FirstText(db_, "PRAGMA journal_mode = WAL", mode);
    if (rc != SQLITE_OK) return failed(rc, "cannot set the journal mode");
    if (mode != "wal") {
        Log::Warning("PlayerPrefs: " + QuotedPath(path_) + " stays in journal mode '" + mode +
                     "'; every write is still committed at once");
    }
    rc = sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(rc, "cannot set synchronous writes");
    if (fresh) {
        rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "PRAGMA user_version = 1", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return failed(rc, "cannot create the table");
    }

    // The file has passed its checks, so normal closing is restored: the last connection to close
    // folds the log into the file.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, static_cast<int*>(nullptr));
    rc = sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &delete_, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, "DELETE FROM prefs", -1, &clear_, nullptr);
    if (rc != SQLITE_OK) return failed(rc, "cannot prepare its statements");
    return {Outcome::Ready, {}};
}

// Fills values_ row by row and skips a row it cannot use, with a warning. A skipped row stays in
// the file until its key is written or deleted, while HasKey reports it as missing.
PlayerPrefs::Attempt PlayerPrefs::LoadRows() {
    int rc = ForEachRow(db_, "SELECT key, kind, value FROM prefs", [&](sqlite3_stmt* s) {
        std::string key = ColumnText(s, 0);
        std::string kind = ColumnText(s, 1);
        int type = sqlite3_column_type(s, 2);
        if (kind == "int" && type == SQLITE_INTEGER) {
            sqlite3_int64 value = sqlite3_column_int64(s, 2);
            // The column can hold 64 bits. A value such as 3000000000 falls through to the warning
            // instead of being cut to an int; key has not been moved from on that path, so the
            // message can still name it.
            if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
                values_.insert_or_assign(std::move(key), static_cast<int>(value));
                return;
            }
        } else if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            // An integer is accepted for a float row because a value entered by hand as 3 is
            // stored as an integer; it loads as 3.0f.
            values_.insert_or_assign(std::move(key), static_cast<float>(sqlite3_column_double(s, 2)));
            return;
        }
        Log::Warning("PlayerPrefs: " + QuotedPath(path_) + ": key " + Quoted(key) + " of type " +
                     Quoted(kind) + " holds " + Describe(s, 2) + "; it reads as its default");
    });
    if (rc != SQLITE_OK) {
        return {IsDamage(rc) ? Outcome::Damaged : Outcome::Unusable,
                "cannot read its values: " + Message(db_, rc)};
    }
    return {Outcome::Ready, {}};
}

// Picks the first free name, starting at prefs.sqlite3.corrupt-1. When it returns false it has
// already switched to memory, so the caller just stops.
bool PlayerPrefs::MoveAside(const std::string& reason) {
    std::filesystem::path target;
    for (int n = 1; n <= kMaxMovedAsideCopies && target.empty(); ++n) {
        std::filesystem::path candidate = WithSuffix(path_, ".corrupt-" + std::to_string(n));
        if (PathIsFree(candidate)) target = candidate;
    }
    if (target.empty()) {
        FallBackToMemory(reason + ", and every name for moving it aside is taken");
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(path_, target, ec);
    if (ec) {
        FallBackToMemory(reason + ", and moving it to " + QuotedPath(target) + " failed: " + ec.message());
        return false;
    }
    // A log or journal left beside the damaged file would otherwise be replayed into the fresh one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::filesystem::path companion = WithSuffix(path_, suffix);
        if (PathIsFree(companion)) continue;
        // The companion follows the new name, as in prefs.sqlite3.corrupt-1-wal, which is where
        // SQLite looks for it if the moved copy is opened.
        std::filesystem::rename(companion, WithSuffix(target, suffix), ec);
        if (ec) {
            FallBackToMemory(reason + ", and moving " + QuotedPath(companion) +
                             " aside failed: " + ec.message());
            return false;
        }
    }
    Log::Warning("PlayerPrefs: " + QuotedPath(path_) + " is damaged (" + reason + "); moved it to " +
                 QuotedPath(target) + " and starting from default values");
    return true;
}

// Leaves values_ alone, so settings read from a read-only file can still be used during the run.
void PlayerPrefs::FallBackToMemory(const std::string& reason) {
    CloseDatabase();
    Log::Error("PlayerPrefs: cannot save to " + QuotedPath(path_) + " (" + reason +
               "); settings and progress will last only for this run");
}

// Works from a half-opened state too, since the finalize and close calls accept null. Statements
// go first because sqlite3_close_v2 keeps a connection alive while any of its statements remain.
void PlayerPrefs::CloseDatabase() {
    for (sqlite3_stmt** statement : {&upsert_, &delete_, &clear_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool PlayerPrefs::RunWrite(sqlite3_stmt* statement, std::string& why) {
    int rc = sqlite3_step(statement);
    // Reset and unbind happen on failure as well, leaving the statement ready for the next row
    // with no pointer to the old key.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE) return true;
    why = Message(db_, rc);
    return false;
}

// With a first failure logged at second 100, failures at 130 and 159 are only counted; one at 160
// is logged and reports 3 failed writes. Flush clears failing_ on success, so the next new failure
// is logged at once.
void PlayerPrefs::ReportFailure(const std::string& why) {
    const double now = clock_ ? clock_()
                              : std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    ++failuresSinceLog_;
    if (failing_ && now - lastFailureLog_ < kFailureLogInterval) return;
    std::string repeats;
    if (failing_) repeats = " (" + std::to_string(failuresSinceLog_) + " failed writes since the last message)";
    Log::Error("PlayerPrefs: could not write to " + QuotedPath(path_) + ": " + why + repeats + "; " +
               std::to_string(UnsavedChanges()) + " unsaved changes are kept in memory and written again with the next change");
    failing_ = true;
    lastFailureLog_ = now;
    failuresSinceLog_ = 0;
}

void PlayerPrefs::Flush() {
    if (db_ == nullptr || UnsavedChanges() == 0) return;
    // One change commits on its own; several (after failures) go in together or not at all.
    const bool transaction = UnsavedChanges() > 1;
    std::string why;
    if (transaction) {
        // IMMEDIATE takes the write lock up front, so a conflict with another program shows before
        // any row has been changed.
        int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            ReportFailure(Message(db_, rc));
            return;
        }
    }
    // The clear runs first because unsaved_ holds only changes made after it; the other order
    // would delete them.
    bool ok = !unsavedClear_ || RunWrite(clear_, why);
    // Keys go out in map order, not call order. That is enough, since each key has one entry
    // holding its latest state.
    for (auto it = unsaved_.begin(); ok && it != unsaved_.end(); ++it) {
        if (!it->second) {
            BindKey(delete_, it->first);
            ok = RunWrite(delete_, why);
            continue;
        }
        BindKey(upsert_, it->first);
        if (const int* number = std::get_if<int>(&*it->second)) {
            sqlite3_bind_text(upsert_, 2, "int", -1, SQLITE_STATIC);
            sqlite3_bind_int(upsert_, 3, *number);
        } else {
            sqlite3_bind_text(upsert_, 2, "float", -1, SQLITE_STATIC);
            // Every float fits a double exactly, so the cast back in LoadRows returns the same
            // value.
            sqlite3_bind_double(upsert_, 3, static_cast<double>(std::get<float>(*it->second)));
        }
        ok = RunWrite(upsert_, why);
    }
    if (transaction) {
        if (ok) {
            int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) {
                ok = false;
                why = Message(db_, rc);
            }
        }
        // Some errors, such as a full disk, can make SQLite roll back by itself. Autocommit is
        // then on again and a second ROLLBACK would only fail.
        if (!ok && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    if (!ok) {
        ReportFailure(why);
        return;
    }
    // Counted before the two lines below reset what UnsavedChanges adds up.
    const size_t saved = UnsavedChanges();
    unsaved_.clear();
    unsavedClear_ = false;
    if (failing_) {
        Log::Warning("PlayerPrefs: writing to " + QuotedPath(path_) + " works again; " + std::to_string(saved) +
                     " changes kept in memory are saved");
        failing_ = false;
        failuresSinceLog_ = 0;
    }
}

// The new value can be read at once even if writing it fails. Setting one key to 5 and then 7
// while writes fail leaves a single unsaved entry, 7.
void PlayerPrefs::Store(std::string_view key, Value value) {
    values_.insert_or_assign(std::string(key), value);
    if (db_ == nullptr) return;
    unsaved_.insert_or_assign(std::string(key), value);
    Flush();
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    // SQLite stores NaN as NULL, so it could never be read back.
    if (std::isnan(value)) {
        Log::Warning("PlayerPrefs: SetFloat(" + Quoted(key) + ") was given NaN; the key keeps its value");
        return;
    }
    Store(key, value);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

// The deletion is noted even when values_ lacks the key, so a row that LoadRows skipped also
// leaves the file.
void PlayerPrefs::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    if (db_ == nullptr) return;
    unsaved_.insert_or_assign(std::string(key), std::nullopt);
    Flush();
}

void PlayerPrefs::DeleteAll() {
    values_.clear();
    if (db_ == nullptr) return;
    // Earlier pending changes are pointless once everything is deleted. If this write fails and
    // SetInt follows, UnsavedChanges is 2 and Flush sends the clear and the new row in one
    // transaction.
    unsaved_.clear();
    unsavedClear_ = true;
    Flush();
}

std::filesystem::path PlayerPrefs::DefaultDirectory(const std::optional<std::string>& dataDirFlag) {
    // The flag and the first variable name the directory itself, so nothing is appended to them,
    // unlike the two shared locations further down.
    if (dataDirFlag && !dataDirFlag->empty()) return *dataDirFlag;
    if (auto dir = NonEmptyEnv("POCKETBRAWL_DATA_DIR")) return *dir;
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (auto xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
        return std::filesystem::path(*xdg) / "pocketbrawl";
    }
    std::filesystem::path home;
    if (auto env = NonEmptyEnv("HOME")) {
        home = *env;
    } else if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr) {
        home = user->pw_dir;
    }
    // With no home at all, keep the data beside the working directory rather than nowhere.
    if (home.empty()) return "pocketbrawl-data";
    return home / ".local" / "share" / "pocketbrawl";
}

// The reference lasts only as long as that store; do not keep it across SetCurrent.
PlayerPrefs& PlayerPrefs::Current() {
    auto& current = CurrentSlot();
    if (!current) current = std::make_unique<PlayerPrefs>(DefaultDirectory(std::nullopt));
    return *current;
}

// Dropping the returned pointer destroys the old store, which flushes and closes it. The new store
// was opened before that, so the two can briefly be open together.
std::unique_ptr<PlayerPrefs> PlayerPrefs::SetCurrent(std::unique_ptr<PlayerPrefs> prefs) {
    return std::exchange(CurrentSlot(), std::move(prefs));
}

}  // namespace engine
