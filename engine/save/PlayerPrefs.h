#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Settings and progress (float and integer values under string keys) kept in an SQLite file in the
// player's data directory. Every write is committed before the call returns, so a game that is killed
// keeps everything it saved. Nothing here throws: a damaged file is moved aside and replaced by a fresh
// store, and a location that cannot be written keeps the values in memory for the run.
// Values are read from a copy held in memory, so one process should own the file at a time.
// Main thread only.
class PlayerPrefs {
  public:
    static constexpr const char* kFileName = "prefs.sqlite3";

    // A store that lives in memory only: for tests and runs that must leave the disk alone.
    PlayerPrefs();
    // Opens `directory`/prefs.sqlite3, creating the directory and the file when missing.
    explicit PlayerPrefs(const std::filesystem::path& directory);
    ~PlayerPrefs();
    PlayerPrefs(const PlayerPrefs&) = delete;
    PlayerPrefs& operator=(const PlayerPrefs&) = delete;

    // A key that is missing, or that holds a value of the other type, reads as the default.
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    // A key takes the type of its latest write. NaN is refused with a warning; the old value stays.
    void SetFloat(std::string_view key, float value);
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // False when values last only for this run: an in-memory store, or a file that could not be used.
    bool IsPersistent() const { return db_ != nullptr; }
    // Changes kept in memory because writing them failed (a full disk); they are written again with
    // the next change, and when the store closes.
    size_t UnsavedChanges() const { return unsaved_.size() + (unsavedClear_ ? 1 : 0); }
    // A failed write is logged at once, then at most once per this many seconds while writes keep
    // failing, so a full disk does not flood the log.
    static constexpr double kFailureLogInterval = 60.0;
    // The clock (seconds) that paces those messages; steady wall time unless a test sets its own.
    void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }

    // The database file this store was asked to use; empty for an in-memory store.
    const std::filesystem::path& FilePath() const { return path_; }

    // The --data-dir value, else $POCKETBRAWL_DATA_DIR, else $XDG_DATA_HOME/pocketbrawl, else
    // $HOME/.local/share/pocketbrawl. Empty values count as unset; a relative XDG_DATA_HOME is ignored.
    static std::filesystem::path DefaultDirectory(const std::optional<std::string>& dataDirFlag);

    // The store the gameplay reads and writes. Opened at DefaultDirectory(no flag) on first use unless
    // the program (with its --data-dir) or a test has set one.
    static PlayerPrefs& Current();
    // Replaces the current store and hands back the previous one (null if none was open yet).
    // Setting null closes the current store; the next Current() opens the default location again.
    static std::unique_ptr<PlayerPrefs> SetCurrent(std::unique_ptr<PlayerPrefs> prefs);

  private:
    using Value = std::variant<int, float>;
    enum class Outcome { Ready, Damaged, Unusable };
    struct Attempt {
        Outcome outcome;
        std::string reason;
    };

    Attempt TryOpen();
    Attempt LoadRows();
    bool MoveAside(const std::string& reason);
    void FallBackToMemory(const std::string& reason);
    void CloseDatabase();
    void Store(std::string_view key, Value value);
    // Writes every unsaved change in one transaction; on failure they stay unsaved.
    void Flush();
    bool RunWrite(sqlite3_stmt* statement, std::string& why);
    void ReportFailure(const std::string& why);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    std::map<std::string, Value, std::less<>> values_;
    std::map<std::string, std::optional<Value>, std::less<>> unsaved_;  // none: the key was deleted
    bool unsavedClear_ = false;  // every key was deleted before the unsaved changes
    bool failing_ = false;
    double lastFailureLog_ = 0;
    int failuresSinceLog_ = 0;
    std::function<double()> clock_;
};

}  // namespace engine
