/*
 * Checks that integers and floats kept in an SQLite file survive reopening, damage, a full disk, a
 * lock and a killed writer. Most tests open a store in a TempDir, change it, let it go out of
 * scope, then open another on the same directory to see what reached the disk. Helpers go to the
 * file directly, as raw bytes or SQL, to damage or inspect it. A LogCapture is placed just around
 * the part whose messages are judged. Environment variables and file size limits belong to the
 * whole process, so guard objects restore them.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/save/PlayerPrefs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A directory of its own for each test, removed afterwards.
class TempDir {
  public:
    TempDir() {
        // mkdtemp rewrites the six X's in place, so the pattern must be a writable string, and
        // path_ takes it only afterwards.
        std::string pattern = (fs::temp_directory_path() / "pb-prefs-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed: " << std::strerror(errno);
        path_ = pattern;
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the process.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
  public:
    explicit EnvGuard(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            const char* value = std::getenv(name);
            // nullopt records a variable that was not set, which differs from one set to an empty
            // string. The value is copied because getenv's pointer may not outlive a later setenv.
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~EnvGuard() {
        for (auto& [name, value] : saved_) Set(name.c_str(), value ? value->c_str() : nullptr);
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

    // Null unsets the variable.
    static void Set(const char* name, const char* value) {
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

fs::path StoreFile(const fs::path& dir) {
    return dir / PlayerPrefs::kFileName;
}

fs::path Suffixed(fs::path path, const std::string& suffix) {
    // += adds the suffix to the file name itself, where / would start a new path component.
    path += suffix;
    return path;
}

fs::path MovedAside(const fs::path& dir, int n) {
    return Suffixed(StoreFile(dir), ".corrupt-" + std::to_string(n));
}

// A file that cannot be opened reads as an empty string, so a caller that needs it to exist must
// check for that.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on a file straight through SQLite, as a hand edit or another program would.
void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper alone; the test that called it goes on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // The text is copied before sqlite3_free releases it, and the database is closed before the
    // last assertion, because a failing ASSERT returns at once and would leave it open.
    std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Writes Level1 = 100, Level2 = 101 and so on. The store closes on return, so the caller can
// damage a file that nothing holds open.
void SaveSomeProgress(const fs::path& dir, int keys) {
    PlayerPrefs prefs(dir);
    ASSERT_TRUE(prefs.IsPersistent());
    for (int i = 0; i < keys; ++i) prefs.SetInt("Level" + std::to_string(i + 1), 100 + i);
}

// Writes `bytes` over the file from `offset` on.
void Scribble(const fs::path& file, std::streamoff offset, const std::string& bytes) {
    // Opening for both reading and writing keeps the existing contents; out alone would truncate
    // the file.
    std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
    io.seekp(offset);
    io.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(PlayerPrefs, FreshStoreGivesDefaults) {
    struct Case {
        const char* name;
        const char* subdir;
        bool emptyFileFirst;
    };
    const Case cases[] = {
        {"no file yet", "", false},
        {"directories still missing", "saves/deeper", false},
        {"empty file", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        fs::path dir = tmp.path() / c.subdir;
        if (c.emptyFileFirst) WriteBytes(StoreFile(dir), "");
        LogCapture log;
        PlayerPrefs prefs(dir);
        EXPECT_TRUE(prefs.IsPersistent());
        EXPECT_EQ(prefs.FilePath(), StoreFile(dir));
        EXPECT_TRUE(fs::is_regular_file(StoreFile(dir)));
        EXPECT_FALSE(prefs.HasKey("LastLevelCleared"));
        EXPECT_EQ(prefs.GetInt("LastLevelCleared", 1), 1);
        EXPECT_EQ(prefs.GetInt("Level3", 0), 0);
        EXPECT_EQ(prefs.GetFloat("BrightnessValue", 1.0f), 1.0f);
        EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
        // An empty file counts as a new store and not as a damaged one, so nothing may be moved
        // aside.
        EXPECT_FALSE(fs::exists(MovedAside(dir, 1)));
    }
}

TEST(PlayerPrefs, ValuesSurviveReopening) {
    struct IntCase {
        std::string key;
        int value;
    };
    struct FloatCase {
        std::string key;
        float value;
    };
    // The keys include an empty one, one with a quote and SQL text, and one with bytes outside
    // ASCII; they would break a store that pasted keys into its statements.
    const std::vector<IntCase> ints = {
        {"LastLevelCleared", 3},
        {"Level1", 120},
        {"Level2", 0},
        {"Level5", -7},
        {"", 42},
        {"it's'); DROP TABLE prefs; --", INT_MAX},
        {"Niveau \xC3\xA9t\xC3\xA9 \xF0\x9F\x8E\xAE", INT_MIN},
    };
    // These sit at the edges of float: rounding through short decimal text or flushing tiny values
    // to zero would lose some of them.
    const std::vector<FloatCase> floats = {
        {"BrightnessValue", 0.35f},
        {"SoundValue", 0.0f},
        {"negative zero", -0.0f},
        {"tenth", 0.1f},
        {"smallest", std::numeric_limits<float>::denorm_min()},
        {"largest", std::numeric_limits<float>::max()},
        {"lowest", std::numeric_limits<float>::lowest()},
        {"infinite", std::numeric_limits<float>::infinity()},
    };
    TempDir tmp;
    {
        PlayerPrefs prefs(tmp.path());
        ASSERT_TRUE(prefs.IsPersistent());
        // Earlier values of the same keys must be replaced, not kept beside the new ones.
        for (const IntCase& c : ints) prefs.SetInt(c.key, c.value ^ 0x5a5a);
        // The first-round values differ from the final ones: XOR with a non-zero constant changes
        // each integer (3 becomes 0x5a59), and 12.5 is not in the float table.
        for (const FloatCase& c : floats) prefs.SetFloat(c.key, 12.5f);
        for (const IntCase& c : ints) prefs.SetInt(c.key, c.value);
        for (const FloatCase& c : floats) prefs.SetFloat(c.key, c.value);
    }
    LogCapture log;
    PlayerPrefs reopened(tmp.path());
    EXPECT_TRUE(log.lines().empty());
    for (const IntCase& c : ints) {
        SCOPED_TRACE("int key '" + c.key + "'");
        EXPECT_TRUE(reopened.HasKey(c.key));
        EXPECT_EQ(reopened.GetInt(c.key, 999), c.value);
    }
    for (const FloatCase& c : floats) {
        SCOPED_TRACE("float key '" + c.key + "'");
        EXPECT_TRUE(reopened.HasKey(c.key));
        // Bit for bit, so that the sign of zero and the smallest values count too.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(reopened.GetFloat(c.key, 999.0f)),
                  std::bit_cast<std::uint32_t>(c.value));
    }
}

TEST(PlayerPrefs, ReadingAKeyAsTheOtherTypeGivesTheDefault) {
    constexpr int kIntDefault = -3;
    constexpr float kFloatDefault = -1.5f;
    struct Case {
        const char* name;
        std::function<void(PlayerPrefs&)> write;
        std::optional<int> asInt;      // nullopt: reads as the default
        std::optional<float> asFloat;  // nullopt: reads as the default
    };
    // The last two cases write one key as both types in turn. The later write must replace the
    // type as well as the value, so the earlier type then reads as the default.
    const Case cases[] = {
        {"int read as float", [](PlayerPrefs& p) { p.SetInt("Level1", 4); }, 4, std::nullopt},
        {"float read as int", [](PlayerPrefs& p) { p.SetFloat("Level1", 2.5f); }, std::nullopt, 2.5f},
        {"float rewritten as int",
         [](PlayerPrefs& p) {
             p.SetFloat("Level1", 2.5f);
             p.SetInt("Level1", 6);
         },
         6, std::nullopt},
        {"int rewritten as float",
         [](PlayerPrefs& p) {
             p.SetInt("Level1", 6);
             p.SetFloat("Level1", 0.75f);
         },
         std::nullopt, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        auto check = [&](const PlayerPrefs& prefs) {
            EXPECT_TRUE(prefs.HasKey("Level1"));
            EXPECT_EQ(prefs.GetInt("Level1", kIntDefault), c.asInt.value_or(kIntDefault));
            EXPECT_EQ(prefs.GetFloat("Level1", kFloatDefault), c.asFloat.value_or(kFloatDefault));
        };
        {
            PlayerPrefs prefs(tmp.path());
            c.write(prefs);
            SCOPED_TRACE("while open");
            check(prefs);
        }
        SCOPED_TRACE("after reopening");
        check(PlayerPrefs(tmp.path()));
    }
}

TEST(PlayerPrefs, DeletedKeysStayDeletedAfterReopening) {
    TempDir tmp;
    {
        PlayerPrefs prefs(tmp.path());
        prefs.SetInt("Level1", 10);
        prefs.SetInt("Level2", 20);
        prefs.SetFloat("SoundValue", 0.5f);
        prefs.DeleteKey("Level2");
        prefs.DeleteKey("NeverWritten");
        EXPECT_FALSE(prefs.HasKey("Level2"));
    }
    {
        LogCapture log;
        PlayerPrefs prefs(tmp.path());
        EXPECT_TRUE(log.lines().empty());
        EXPECT_FALSE(prefs.HasKey("Level2"));
        EXPECT_EQ(prefs.GetInt("Level2", -1), -1);
        EXPECT_EQ(prefs.GetInt("Level1", -1), 10);
        EXPECT_EQ(prefs.GetFloat("SoundValue", 1.0f), 0.5f);
        // This comes just before the store closes, so the third opening shows whether the removal
        // reached the disk.
        prefs.DeleteAll();
        EXPECT_FALSE(prefs.HasKey("Level1"));
    }
    PlayerPrefs prefs(tmp.path());
    EXPECT_FALSE(prefs.HasKey("Level1"));
    EXPECT_FALSE(prefs.HasKey("SoundValue"));
    // The store still takes writes after being emptied.
    prefs.SetInt("LastLevelCleared", 2);
    // prefs is still open here, so the second store finds the value only if the write was
    // committed at once and not held back until closing.
    EXPECT_EQ(PlayerPrefs(tmp.path()).GetInt("LastLevelCleared", 1), 2);
}

TEST(PlayerPrefs, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& dir)> damage;
    };
    const Case cases[] = {
        {"text instead of a database",
         [](const fs::path& dir) {
             std::string garbage;
             for (int i = 0; i < 300; ++i) garbage += "this is not a database " + std::to_string(i) + "\n";
             WriteBytes(StoreFile(dir), garbage);
         }},
        {"another program's database",
         [](const fs::path& dir) {
             RunSql(StoreFile(dir),
                    "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1)");
         }},
        {"prefs table of another shape",
         [](const fs::path& dir) {
             RunSql(StoreFile(dir), "CREATE TABLE prefs (key TEXT, amount INTEGER)");
         }},
        {"scribbled table page",
         [](const fs::path& dir) {
             SaveSomeProgress(dir, 5);
             // With SQLite's usual page size of 4096 bytes, this offset skips the first page, so
             // the file header stays valid and the damage lies in a later page.
             Scribble(StoreFile(dir), 4096, std::string(4096, '\xAB'));
         }},
        {"truncated file",
         [](const fs::path& dir) {
             // 2000 keys make the file several pages long, so cutting it in half loses stored rows
             // while leaving the header.
             SaveSomeProgress(dir, 2000);
             fs::resize_file(StoreFile(dir), fs::file_size(StoreFile(dir)) / 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        c.damage(tmp.path());
        // Read before any store opens the file, so the copy moved aside can be compared byte for
        // byte.
        const std::string original = ReadBytes(StoreFile(tmp.path()));
        ASSERT_FALSE(original.empty());
        {
            LogCapture log;
            PlayerPrefs prefs(tmp.path());
            EXPECT_TRUE(prefs.IsPersistent());
            EXPECT_EQ(log.Count(LogLevel::Warning), 1);
            EXPECT_EQ(log.Count(LogLevel::Error), 0);
            EXPECT_TRUE(log.Contains(StoreFile(tmp.path()).string()));
            EXPECT_TRUE(log.Contains(MovedAside(tmp.path(), 1).string()));
            EXPECT_EQ(ReadBytes(MovedAside(tmp.path(), 1)), original);
            EXPECT_FALSE(prefs.HasKey("Level1"));
            EXPECT_EQ(prefs.GetInt("Level1", 0), 0);
            prefs.SetInt("LastLevelCleared", 4);
            prefs.SetFloat("SoundValue", 0.25f);
        }
        LogCapture log;
        PlayerPrefs reopened(tmp.path());
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(reopened.GetInt("LastLevelCleared", 1), 4);
        EXPECT_EQ(reopened.GetFloat("SoundValue", 1.0f), 0.25f);
        EXPECT_EQ(ReadBytes(MovedAside(tmp.path(), 1)), original);
        EXPECT_FALSE(fs::exists(MovedAside(tmp.path(), 2)));
    }
}

TEST(PlayerPrefs, MovingAsideNeverOverwritesEarlierCopies) {
    TempDir tmp;
    const fs::path& dir = tmp.path();
    WriteBytes(MovedAside(dir, 1), "first damaged store");
    WriteBytes(MovedAside(dir, 2), "second damaged store");
    WriteBytes(StoreFile(dir), std::string(2048, '\x07'));
    WriteBytes(Suffixed(StoreFile(dir), "-wal"), "log left by the damaged store");

    PlayerPrefs prefs(dir);
    EXPECT_TRUE(prefs.IsPersistent());
    EXPECT_EQ(ReadBytes(MovedAside(dir, 1)), "first damaged store");
    EXPECT_EQ(ReadBytes(MovedAside(dir, 2)), "second damaged store");
    EXPECT_EQ(ReadBytes(MovedAside(dir, 3)), std::string(2048, '\x07'));
    // Its log goes with it, so the fresh store never replays it.
    EXPECT_EQ(ReadBytes(Suffixed(MovedAside(dir, 3), "-wal")), "log left by the damaged store");
    prefs.SetInt("Level4", 9);
    EXPECT_EQ(PlayerPrefs(dir).GetInt("Level4", 0), 9);
}

TEST(PlayerPrefs, HandEditedValuesOfTheWrongFormReadAsDefaults) {
    TempDir tmp;
    {
        PlayerPrefs prefs(tmp.path());
        prefs.SetInt("Level1", 1);
        prefs.SetInt("Level2", 2);
        prefs.SetInt("Level3", 3);
        prefs.SetFloat("SoundValue", 0.5f);
    }
    // Puts in a text, an integer past the 32-bit range (5000000000 is above 2147483647) and a
    // blob. Level3 is left alone, to show that good values beside bad ones still load.
    RunSql(StoreFile(tmp.path()),
           "UPDATE prefs SET value = 'three' WHERE key = 'Level1';"
           "UPDATE prefs SET value = 5000000000 WHERE key = 'Level2';"
           "UPDATE prefs SET value = x'00ff' WHERE key = 'SoundValue';");
    {
        LogCapture log;
        PlayerPrefs prefs(tmp.path());
        EXPECT_TRUE(prefs.IsPersistent());
        EXPECT_EQ(log.Count(LogLevel::Warning), 3);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        for (const char* key : {"'Level1'", "'Level2'", "'SoundValue'"})
            EXPECT_TRUE(log.Contains(key)) << key;
        EXPECT_TRUE(log.Contains(StoreFile(tmp.path()).string()));
        EXPECT_EQ(prefs.GetInt("Level1", -1), -1);
        EXPECT_EQ(prefs.GetInt("Level2", -1), -1);
        EXPECT_EQ(prefs.GetFloat("SoundValue", 1.0f), 1.0f);
        EXPECT_EQ(prefs.GetInt("Level3", -1), 3);
        EXPECT_FALSE(fs::exists(MovedAside(tmp.path(), 1)));
        prefs.SetInt("Level1", 7);
    }
    LogCapture log;
    PlayerPrefs prefs(tmp.path());
    EXPECT_EQ(prefs.GetInt("Level1", -1), 7);
    // Level1 was written again and is good, so just the two values still spoilt are reported: 3 -
    // 1 = 2.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_FALSE(log.Contains("'Level1'"));
}

TEST(PlayerPrefs, UnusableLocationLogsAnErrorAndKeepsValuesInMemory) {
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path& tmp)> prepare;  // gives the directory to open
        std::function<void(const fs::path& tmp)> checkUntouched;
    };
    const Case cases[] = {
        // Tests run as root, which ignores permission bits; a path below a regular file can never be made.
        {"directory below a regular file",
         [](const fs::path& tmp) {
             WriteBytes(tmp / "afile", "not a directory");
             return tmp / "afile" / "prefs";
         },
         [](const fs::path& tmp) { EXPECT_EQ(ReadBytes(tmp / "afile"), "not a directory"); }},
        {"store file is a directory",
         [](const fs::path& tmp) {
             fs::create_directories(StoreFile(tmp / "data"));
             return tmp / "data";
         },
         [](const fs::path& tmp) { EXPECT_TRUE(fs::is_empty(StoreFile(tmp / "data"))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        const fs::path dir = c.prepare(tmp.path());
        {
            LogCapture log;
            PlayerPrefs prefs(dir);
            EXPECT_FALSE(prefs.IsPersistent());
            EXPECT_EQ(log.Count(LogLevel::Error), 1);
            EXPECT_TRUE(log.Contains(StoreFile(dir).string()));
            prefs.SetInt("LastLevelCleared", 3);
            prefs.SetFloat("BrightnessValue", 0.6f);
            prefs.SetInt("Level1", 50);
            EXPECT_EQ(prefs.GetInt("LastLevelCleared", 1), 3);
            EXPECT_EQ(prefs.GetFloat("BrightnessValue", 1.0f), 0.6f);
            EXPECT_EQ(prefs.GetFloat("LastLevelCleared", 1.0f), 1.0f);
            prefs.DeleteKey("Level1");
            EXPECT_FALSE(prefs.HasKey("Level1"));
            EXPECT_TRUE(prefs.HasKey("LastLevelCleared"));
            // One error at opening, not one per write.
            EXPECT_EQ(log.Count(LogLevel::Error), 1);
        }
        c.checkUntouched(tmp.path());
        EXPECT_FALSE(fs::exists(MovedAside(dir, 1)));
        LogCapture quiet;  // the second opening logs the same error
        // Values held only in memory go with the store that held them.
        EXPECT_FALSE(PlayerPrefs(dir).HasKey("LastLevelCleared"));
    }
}


// While alive, no file of this process may grow past `bytes`: writes past it fail as on a full disk.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // A write past the limit raises SIGXFSZ, which by default ends the process. With the
        // signal ignored, the write fails with an error that the store can handle.
        previous_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        // Only the soft limit moves: with the hard one unchanged, an unprivileged process may
        // raise the limit again in the destructor.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit is lifted before the old handler returns, so no write can meet the limit with
        // the default action in place.
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, previous_);
    }

  private:
    rlimit old_{};
    void (*previous_)(int) = nullptr;
};

TEST(PlayerPrefs, AFullDiskLogsOncePerMinuteKeepsTheValuesAndRetries) {
    TempDir tmp;
    double now = 0;
    {
        PlayerPrefs prefs(tmp.path());
        // The clock reads a local variable, so the test moves time by assignment and never waits.
        // now is declared outside the block so that it outlives the store.
        prefs.SetClock([&] { return now; });
        prefs.SetInt("Kept", 1);
        LogCapture log;
        {
            FileSizeLimit full(1);  // no file may be written past its first byte
            // Ten seconds of a write every frame: 600 failures.
            for (int frame = 0; frame < 600; ++frame) {
                // The last frame is at 599 / 60, about 9.98 s, so the whole loop stays inside the
                // first minute and may log once.
                now = frame / 60.0;
                prefs.SetInt("Score", frame);
                prefs.SetFloat("Volume", 0.5f);
            }
            EXPECT_EQ(log.Count(LogLevel::Error), 1) << "the first failure only";
            EXPECT_TRUE(log.Contains("could not write to '" + StoreFile(tmp.path()).string() + "'"));
            EXPECT_EQ(prefs.GetInt("Score"), 599) << "the values stay in memory";
            // Repeated writes to one key collapse into its latest value, so Score and Volume leave
            // two changes, not one per write.
            EXPECT_EQ(prefs.UnsavedChanges(), 2u);
            now = 61;
            prefs.SetInt("Score", 1000);
            EXPECT_EQ(log.Count(LogLevel::Error), 2) << "again a minute later";
            // The loop made 600 * 2 = 1200 failed writes. The first was logged, leaving 1199, and
            // the one at 61 s brings the count back to 1200.
            EXPECT_TRUE(log.Contains("(1200 failed writes since the last message)"));
        }
        // Space again: the next change writes everything kept.
        prefs.DeleteKey("Kept");
        EXPECT_EQ(prefs.UnsavedChanges(), 0u);
        // The two kept changes and the deletion just made add up to 3.
        EXPECT_TRUE(log.Contains("works again; 3 changes kept in memory are saved"));
    }
    LogCapture log;
    PlayerPrefs again(tmp.path());
    EXPECT_EQ(again.GetInt("Score"), 1000);
    EXPECT_EQ(again.GetFloat("Volume"), 0.5f);
    EXPECT_FALSE(again.HasKey("Kept"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(PlayerPrefs, ChangesAFailedWriteKeptAreSavedWhenTheStoreCloses) {
    TempDir tmp;
    {
        PlayerPrefs prefs(tmp.path());
        // Warm is on disk before the limit applies, so its absence later proves that the kept
        // DeleteAll was saved too.
        prefs.SetInt("Warm", 1);
        LogCapture log;
        {
            FileSizeLimit full(1);  // no file may be written past its first byte
            prefs.SetInt("Level", 4);
            prefs.DeleteAll();
            prefs.SetInt("Level", 5);
        }
        // DeleteAll makes the earlier Level = 4 pointless, so two of the three changes remain.
        // Their order matters: with the removal last, Level = 5 would be lost. No write follows
        // the end of the limit, so saving them is left to the store's destructor.
        EXPECT_EQ(prefs.UnsavedChanges(), 2u) << "the removal of every key, then Level";
    }
    LogCapture log;
    PlayerPrefs again(tmp.path());
    EXPECT_EQ(again.GetInt("Level"), 5);
    EXPECT_FALSE(again.HasKey("Warm"));
}

TEST(PlayerPrefs, ALockedStoreSaysItIsLocked) {
    TempDir tmp;
    { PlayerPrefs(tmp.path()).SetInt("A", 1); }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(StoreFile(tmp.path()).c_str(), &other), SQLITE_OK);
    // The open exclusive transaction holds the lock on the file until the ROLLBACK below, so the
    // store opened meanwhile cannot use it.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = 2;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    {
        LogCapture log;
        PlayerPrefs prefs(tmp.path());
        EXPECT_FALSE(prefs.IsPersistent());
        EXPECT_TRUE(log.Contains("it is locked by another program")) << (log.lines().empty() ? "" : log.lines()[0].text);
        // A lock must not be mistaken for damage, which would move a good file away from the
        // program using it.
        EXPECT_FALSE(log.Contains("integrity check failed"));
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_FALSE(fs::exists(MovedAside(tmp.path(), 1))) << "a locked store is not damaged";
}


TEST(PlayerPrefs, NanIsRefusedAndTheKeyKeepsItsValue) {
    TempDir tmp;
    {
        PlayerPrefs prefs(tmp.path());
        prefs.SetFloat("SoundValue", 0.5f);
        LogCapture log;
        prefs.SetFloat("SoundValue", std::numeric_limits<float>::quiet_NaN());
        prefs.SetFloat("BrightnessValue", std::nanf(""));
        EXPECT_EQ(log.Count(LogLevel::Warning), 2);
        EXPECT_TRUE(log.Contains("'SoundValue'"));
        EXPECT_EQ(prefs.GetFloat("SoundValue", 1.0f), 0.5f);
        EXPECT_FALSE(prefs.HasKey("BrightnessValue"));
    }
    // Reopening shows that the refused values did not reach the file either.
    PlayerPrefs prefs(tmp.path());
    EXPECT_EQ(prefs.GetFloat("SoundValue", 1.0f), 0.5f);
    EXPECT_FALSE(prefs.HasKey("BrightnessValue"));
}

// Gives each index its own value, so a commit read back under the wrong key is noticed: 0 gives 7
// and 1 gives 38. The largest index used, 99999, gives 3099976, far inside int.
int BurstValue(int i) {
    return i * 31 + 7;
}

TEST(PlayerPrefs, KilledWriterKeepsEveryCommitItReported) {
    // The child reports index i through the pipe once both of its writes have returned. The parent
    // reads 50 reports, kills the child, drains the pipe and then requires each reported commit in
    // the file. SIGKILL cannot be caught, so no destructor or closing code helps the child.
    constexpr int kKillAfter = 50;
    // Far more than the pipe can hold, so the writer blocks long before finishing if we fall behind.
    constexpr int kBurstBound = 100000;
    TempDir tmp;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        close(fds[0]);
        LogCapture log;
        PlayerPrefs prefs(tmp.path());
        // The child leaves through _exit, which skips the exit handlers inherited from the parent.
        // Each failure has its own code, which the parent prints.
        if (!prefs.IsPersistent()) _exit(2);
        for (int i = 0; i < kBurstBound; ++i) {
            prefs.SetInt("Burst" + std::to_string(i), BurstValue(i));
            prefs.SetInt("LastLevelCleared", i);
            if (log.Count(LogLevel::Error) != 0) _exit(3);
            // An int is far shorter than PIPE_BUF, so the pipe takes it whole and a kill cannot
            // leave half a report.
            if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
        }
        _exit(0);
    }
    // If the parent kept its copy of the write end open, its reads would wait forever after the
    // child's death instead of seeing the end of the pipe.
    close(fds[1]);
    int reported = -1;
    auto readReport = [&]() {
        int value = 0;
        size_t got = 0;
        // read may return fewer bytes than asked, so the loop collects until one int is whole. An
        // interrupted call is retried; the pipe's end or another error ends the reports.
        while (got < sizeof value) {
            ssize_t n = read(fds[0], reinterpret_cast<char*>(&value) + got, sizeof value - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            got += static_cast<size_t>(n);
        }
        // Reports must come as 0, 1, 2 and so on; reported starts at -1, so the first one expected
        // is 0.
        EXPECT_EQ(value, reported + 1);
        reported = value;
        return true;
    };
    // seen is tested first, so no 51st report is consumed here. A false result means that the
    // child ended early, which the checks below catch.
    for (int seen = 0; seen < kKillAfter && readReport(); ++seen) {
    }
    kill(child, SIGKILL);
    // Whatever reached the pipe before the kill was reported as committed too.
    while (readReport()) {
    }
    close(fds[0]);
    int status = 0;
    // Waiting also ensures that the child is gone, and its file locks with it, before the store is
    // opened again.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended on its own with exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    ASSERT_GE(reported, kKillAfter - 1);

    LogCapture log;
    PlayerPrefs reopened(tmp.path());
    EXPECT_TRUE(reopened.IsPersistent());
    EXPECT_TRUE(log.lines().empty());
    for (int i = 0; i <= reported; ++i) {
        ASSERT_EQ(reopened.GetInt("Burst" + std::to_string(i), -1), BurstValue(i)) << "commit " << i;
    }
    // The writer may have finished one more commit after its last report, and that one must be whole.
    int last = reopened.GetInt("LastLevelCleared", -1);
    EXPECT_TRUE(last == reported || last == reported + 1) << last << " after report " << reported;
    const std::string next = "Burst" + std::to_string(reported + 1);
    // Burst is written before LastLevelCleared, so this key may exist even when last still equals
    // reported.
    if (reopened.HasKey(next)) {
        EXPECT_EQ(reopened.GetInt(next, -1), BurstValue(reported + 1));
    }
}

TEST(PlayerPrefs, DefaultDirectoryPrefersTheFlagThenTheEnvironment) {
    struct Case {
        const char* name;
        std::optional<std::string> flag;
        const char* dataDir;  // null: unset
        const char* xdgDataHome;
        const char* home;
        fs::path expected;
    };
    // The rows take the sources away one after another, so the next in line must win: the flag,
    // the game's variable, XDG_DATA_HOME, then HOME.
    const Case cases[] = {
        {"flag first", "/flag", "/env", "/xdg", "/home/p", "/flag"},
        {"empty flag is ignored", "", "/env", "/xdg", "/home/p", "/env"},
        {"game variable next", std::nullopt, "/env", "/xdg", "/home/p", "/env"},
        {"XDG data home next", std::nullopt, nullptr, "/xdg", "/home/p", "/xdg/pocketbrawl"},
        {"empty variables are ignored", std::nullopt, "", "", "/home/p", "/home/p/.local/share/pocketbrawl"},
        {"relative XDG data home is ignored", std::nullopt, nullptr, "rel/data", "/home/p",
         "/home/p/.local/share/pocketbrawl"},
        {"home last", std::nullopt, nullptr, nullptr, "/home/p", "/home/p/.local/share/pocketbrawl"},
    };
    EnvGuard env({"POCKETBRAWL_DATA_DIR", "XDG_DATA_HOME", "HOME"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnvGuard::Set("POCKETBRAWL_DATA_DIR", c.dataDir);
        EnvGuard::Set("XDG_DATA_HOME", c.xdgDataHome);
        EnvGuard::Set("HOME", c.home);
        EXPECT_EQ(PlayerPrefs::DefaultDirectory(c.flag), c.expected);
    }
}

TEST(PlayerPrefs, CurrentOpensTheDefaultLocationOnFirstUse) {
    TempDir tmp;
    const fs::path dir = tmp.path() / "data";
    EnvGuard env({"POCKETBRAWL_DATA_DIR"});
    EnvGuard::Set("POCKETBRAWL_DATA_DIR", dir.c_str());
    // Takes out a store that may already be current, so that Current() has to open one; it is put
    // back at the end.
    std::unique_ptr<PlayerPrefs> previous = PlayerPrefs::SetCurrent(nullptr);

    // Clearing the current store opens nothing by itself: the directory may appear only with the
    // first use of Current.
    EXPECT_FALSE(fs::exists(dir));
    PlayerPrefs::Current().SetInt("Level2", 4);
    EXPECT_EQ(PlayerPrefs::Current().FilePath(), StoreFile(dir));
    // The returned store is dropped here, and so closed, before the next line opens the same
    // directory.
    PlayerPrefs::SetCurrent(nullptr);
    EXPECT_EQ(PlayerPrefs(dir).GetInt("Level2", 0), 4);

    auto chosen = std::make_unique<PlayerPrefs>();
    PlayerPrefs* chosenStore = chosen.get();
    EXPECT_FALSE(chosenStore->IsPersistent());
    PlayerPrefs::SetCurrent(std::move(chosen));
    EXPECT_EQ(&PlayerPrefs::Current(), chosenStore);
    PlayerPrefs::Current().SetFloat("SoundValue", 0.5f);
    EXPECT_EQ(chosenStore->GetFloat("SoundValue", 1.0f), 0.5f);

    // Ownership passes both ways: previous goes back in, and the store it replaces comes out, so
    // chosenStore still points to a live object in the last check.
    std::unique_ptr<PlayerPrefs> handedBack = PlayerPrefs::SetCurrent(std::move(previous));
    EXPECT_EQ(handedBack.get(), chosenStore);
}

}  // namespace
}  // namespace engine
