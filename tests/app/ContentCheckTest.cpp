/*
 * Runs the content checker over a small folder of fixture files, good and broken, and looks at the
 * counts and messages in its report. The fixture sets the content root to that folder before each
 * test and puts the old one back afterwards, because the root is shared by the whole process.
 * Tests name files relative to the root, by full path, or as a folder to walk.
 */
#include <gtest/gtest.h>

#include "app/ContentCheck.h"
#include "engine/data/ContentPath.h"

namespace {
struct ContentCheckTest : ::testing::Test {
    void SetUp() override {
        // The old root has to be read before it is replaced, or TearDown would have nothing to
        // restore.
        previous = engine::ContentPath::Root();
        engine::ContentPath::SetRoot(std::string(PB_TEST_FIXTURES) + "/app/content");
    }
    void TearDown() override { engine::ContentPath::SetRoot(previous); }
    std::filesystem::path previous;
};
}  // namespace

TEST_F(ContentCheckTest, ABrokenFileIsReportedWithItsObjectAndField) {
    app::CheckReport r = app::CheckContentFiles({"scenes/Fine.json", "scenes/Broken.json", "notes.txt"});
    // The text file counts as checked although it is refused, so the count covers what was asked
    // for, not what was accepted.
    EXPECT_EQ(r.checked, 3);
    // The size is asserted before the errors are indexed. They come in the order the files were
    // given, and Fine.json adds none.
    ASSERT_EQ(r.errors.size(), 2u);
    EXPECT_NE(r.errors[0].find("scenes/Broken.json"), std::string::npos) << r.errors[0];
    EXPECT_NE(r.errors[0].find("object \"crate\""), std::string::npos) << r.errors[0];
    EXPECT_NE(r.errors[0].find("field \"size\""), std::string::npos) << r.errors[0];
    EXPECT_NE(r.errors[1].find("notes.txt: not a scene, template or asset file"), std::string::npos) << r.errors[1];
}

TEST_F(ContentCheckTest, PathsMayIncludeTheContentFolder) {
    std::string full = std::string(PB_TEST_FIXTURES) + "/app/content/scenes/Fine.json";
    EXPECT_TRUE(app::CheckContentFiles({full}).ok());
}

TEST_F(ContentCheckTest, EveryErrorOfAFileIsReportedInOnePass) {
    app::CheckReport r = app::CheckContentFiles({"scenes/ManyErrors.json"});
    // Failed counts files while errors counts messages: one file here, with three messages.
    EXPECT_EQ(r.failed, 1);
    ASSERT_EQ(r.errors.size(), 3u);
    EXPECT_NE(r.errors[0].find("object \"crate\""), std::string::npos) << r.errors[0];
    EXPECT_NE(r.errors[1].find("object \"ball\""), std::string::npos) << r.errors[1];
    EXPECT_NE(r.errors[1].find("field \"radius\""), std::string::npos) << r.errors[1];
    // What a component logs about its values names the file too.
    EXPECT_EQ(r.errors[2].rfind("content/scenes/ManyErrors.json: EnemySpawner on 'Calle': field 'toBeRespawn' is empty", 0), 0u)
        << r.errors[2];
}

TEST_F(ContentCheckTest, FilesOutsideTheGamesContentFolderAreCheckedWithTheirOwnRoot) {
    // The fixture folder is the root here, as `check --content DIR` sets it.
    app::CheckReport r = app::CheckContentFiles({std::string(PB_TEST_FIXTURES) + "/app/content/scenes/Broken.json"});
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].find("scenes/Broken.json"), std::string::npos) << r.errors[0];
}

TEST_F(ContentCheckTest, AFolderChecksEveryFileUnderIt) {
    const std::string root = std::string(PB_TEST_FIXTURES) + "/app/content";
    app::CheckReport r = app::CheckContentFiles({root});
    // The four are Fine, Broken, LevelNine and ManyErrors. Three of them fail, with 1 + 1 + 3 = 5
    // errors.
    EXPECT_EQ(r.checked, 4) << "the scenes; the build settings are not a content file";
    EXPECT_EQ(r.failed, 3) << "all but Fine.json";
    ASSERT_EQ(r.errors.size(), 5u) << "one error each in Broken and LevelNine, three in ManyErrors";
    EXPECT_NE(r.errors[0].find("scenes/Broken.json"), std::string::npos) << r.errors[0];
    // LevelNine comes right after Broken, so the files of a folder must be reported in a steady
    // order for these indexes to hold.
    EXPECT_NE(r.errors[1].find("scenes/LevelNine.json"), std::string::npos) << r.errors[1];
    EXPECT_TRUE(app::CheckContentFiles({root + "/scenes/Fine.json"}).ok());
}

TEST_F(ContentCheckTest, AValueAComponentReportsAtLoadIsAnError) {
    app::CheckReport r = app::CheckContentFiles({"scenes/LevelNine.json"});
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].find("scenes/LevelNine.json"), std::string::npos) << r.errors[0];
    EXPECT_NE(r.errors[0].find("level 9 is not a story level"), std::string::npos) << r.errors[0];
}
