#include "engine/data/ContentPath.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(ContentPath, NormalizesPathsAndRefusesThoseThatLeaveTheRoot) {
    struct Case {
        const char* path;
        const char* normalized;  // nullptr: refused with `error`
        const char* error;
    };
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
        EXPECT_EQ(ok, c.normalized != nullptr);
        if (c.normalized) EXPECT_EQ(normalized, c.normalized);
        else EXPECT_EQ(error, c.error);
    }
}

TEST(ContentPath, DisplayNamesTheRootFolderAndRootIsSettable) {
    const auto original = ContentPath::Root();
    EXPECT_EQ(original.filename().string(), "content") << "the default is the game's content folder";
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
