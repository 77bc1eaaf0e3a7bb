#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// Each test program works in a temporary folder of its own (what ::testing::TempDir() gives), so
// that runs side by side (the dev and sanitizer builds, other checkouts on the same machine) never
// share a data directory or a picture file.
int main(int argc, char** argv) {
    const char* base = std::getenv("TEST_TMPDIR");
    if (!base || !*base) base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/pocketbrawl-tests-XXXXXX";
    const bool own = mkdtemp(pattern.data()) != nullptr;
    if (own) setenv("TEST_TMPDIR", (pattern + "/").c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (own) {
        std::error_code ec;
        std::filesystem::remove_all(pattern, ec);
    }
    return result;
}
