/*
 * Pins down how content paths are normalized, shown and resolved, and how JSON is screened, parsed
 * and read from disk. The calls that can be refused return false and fill an error string, and the
 * tests compare that string in full, so rewording a message breaks them. The content root is
 * shared by the whole process, so a test that moves it saves the old root first and puts it back
 * at the end. The size and depth limits are taken from ContentPath's constants, but the nesting
 * message spells out 256, so changing that limit means changing the text too.
 */
#include "engine/data/ContentPath.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace engine;

TEST(ContentPath, NormalizesPathsAndRefusesThoseThatLeaveTheRoot) {
    struct Case {
        const char* path;
        const char* normalized;  // nullptr: refused with `error`
        const char* error;
    };
    // Depth decides what leaves the root. "a/b/../../c.json" goes down two folders and up two, so
    // it stays inside as "c.json"; "scenes/../../x.json" goes down one and up two, so it is
    // refused. "scenes/.." balances out to nothing, which has its own error.
    const Case cases[] = {
        {"scenes/Level_1.json", "scenes/Level_1.json", nullptr},
        {"./scenes//x/../Level_1.json", "scenes/Level_1.json", nullptr},
        {"a/b/../../c.json", "c.json", nullptr},
        {"../x.json", nullptr, "path \"../x.json\" leaves the content folder"},
        {"scenes/../../x.json", nullptr, "path \"scenes/../../x.json\" leaves the content folder"},
        {"/etc/passwd", nullptr, "path \"/etc/passwd\" is absolute; content paths are relative to the content folder"},
        {"C:/x.json", nullptr, "path \"C:/x.json\" is absolute; content paths are relative to the content folder"},
        {"scenes\\x.json", nullptr, "path \"scenes\\x.json\" uses a backslash; content paths use /"},
        {"scenes/..", nullptr, "path \"scenes/..\" names the content folder itself, not a file"},
        {"", nullptr, "an empty path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string normalized, error;
        bool ok = ContentPath::Normalize(c.path, normalized, error);
        // One column drives both checks: a non-null normalized text means the call must succeed, a
        // null one means it must fail.
        EXPECT_EQ(ok, c.normalized != nullptr);
        if (c.normalized) EXPECT_EQ(normalized, c.normalized);
        else EXPECT_EQ(error, c.error);
    }
}

TEST(ContentPath, DisplayNamesTheRootFolderAndRootIsSettable) {
    const auto original = ContentPath::Root();
    EXPECT_EQ(original.filename().string(), "content") << "the default is the game's content folder";
    // The trailing slash matters: filename() of such a path is empty in std::filesystem, yet
    // Display must still find "data".
    ContentPath::SetRoot("/tmp/some/where/data/");
    EXPECT_EQ(ContentPath::Display("scenes/A.json"), "data/scenes/A.json");
    EXPECT_EQ(ContentPath::FileOf("scenes/A.json").string(), "/tmp/some/where/data/scenes/A.json");
    ContentPath::SetRoot(original);
}

TEST(ContentPath, ParseErrorsGiveTheLineAndColumn) {
    nlohmann::json out;
    std::string error;
    EXPECT_FALSE(ContentPath::ParseJson("{\n  \"a\": 1,\n  ]\n}", "content/x.json", out, error));
    EXPECT_EQ(error, "content/x.json: not valid JSON: parse error at line 3, column 3: syntax error while parsing object key - "
                     "unexpected ']'; expected string literal");
    EXPECT_TRUE(ContentPath::ParseJson("{\"a\": true}", "content/x.json", out, error));
    EXPECT_EQ(out["a"], true);
}

TEST(ContentPath, HugeOrDeeplyNestedTextIsRefusedBeforeParsing) {
    nlohmann::json out;
    std::string error;
    // 50 MB of brackets took over a minute and gigabytes to refuse when it was parsed first.
    const std::string deep(50u << 20, '[');
    // The text is also far too deep and never closed. Getting the size message, for 50 * 1048576 =
    // 52428800 bytes, shows that the size is checked before anything else.
    EXPECT_FALSE(ContentPath::ParseJson(deep, "content/deep.json", out, error));
    EXPECT_EQ(error, "content/deep.json: " + std::to_string(deep.size()) + " bytes, more than the " +
                         std::to_string(ContentPath::kMaxFileBytes) + " a file may have");

    // The brackets balance, so the one level above the limit is the only thing wrong with this
    // text.
    std::string nested = std::string(ContentPath::kMaxNestingDepth + 1, '[') + std::string(ContentPath::kMaxNestingDepth + 1, ']');
    EXPECT_FALSE(ContentPath::ParseJson(nested, "content/nested.json", out, error));
    EXPECT_EQ(error, "content/nested.json: lists and objects nested more than 256 deep");

    // Brackets inside strings are text, not nesting; the limit itself is allowed.
    const std::string quoted = "{\"a\": \"" + std::string(200, '[') + "\\\"[\"}";
    EXPECT_TRUE(ContentPath::ParseJson(quoted, "content/q.json", out, error)) << error;
    nested = std::string(ContentPath::kMaxNestingDepth, '[') + std::string(ContentPath::kMaxNestingDepth, ']');
    EXPECT_TRUE(ContentPath::ParseJson(nested, "content/n.json", out, error)) << error;
}

TEST(ContentPath, ReadingAFolderOrATooLargeFileNamesIt) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("pb-contentpath-" + std::to_string(::getpid()));
    // This makes Folder.json itself a directory, so a path that looks like a file leads to a
    // folder.
    std::filesystem::create_directories(dir / "scenes" / "Folder.json");
    {
        // The stream lives in its own block so that it is flushed and closed before ReadJson looks
        // at the file's size.
        std::ofstream big(dir / "scenes" / "Big.json", std::ios::binary);
        // Spaces between brackets are valid JSON, so size is the only reason to refuse it. The two
        // brackets are the + 2 in the expected message.
        big << "[" << std::string(ContentPath::kMaxFileBytes, ' ') << "]";
    }
    const auto original = ContentPath::Root();
    ContentPath::SetRoot(dir);
    const std::string folder = dir.filename().string();
    nlohmann::json out;
    std::string normalized, error;
    EXPECT_FALSE(ContentPath::ReadJson("scenes/Folder.json", out, normalized, error));
    EXPECT_EQ(error, folder + "/scenes/Folder.json: is a folder, not a file");
    EXPECT_FALSE(ContentPath::ReadJson("scenes/Big.json", out, normalized, error));
    EXPECT_EQ(error, folder + "/scenes/Big.json: " + std::to_string(ContentPath::kMaxFileBytes + 2) +
                         " bytes, more than the " + std::to_string(ContentPath::kMaxFileBytes) + " a file may have");
    EXPECT_FALSE(ContentPath::ReadJson("scenes/None.json", out, normalized, error));
    EXPECT_EQ(error, "no such file: " + folder + "/scenes/None.json");
    ContentPath::SetRoot(original);
    std::filesystem::remove_all(dir);
}
