/*
 * Checks which links GoWeb hands to the application's launcher, using a launcher that records its
 * arguments and starts nothing.
 */
#include "game/flow/GoWeb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlowTestWorld.h"
#include "engine/core/Application.h"

using namespace DefaultNamespace;
using flowtest::FlowTestWorld;

namespace {

TEST(GoWeb, OpensOnlyWebLinks) {
    FlowTestWorld f;
    std::vector<std::vector<std::string>> launched;
    // The lambda holds a reference to a local vector, so the launcher is reset before the test
    // ends.
    engine::Application::SetLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    auto* web = f.world.CreateGameObject("Web")->AddComponent<GoWeb>();
    web->EnlacesDeBoton("https://example.org/pocketbrawl");
    web->EnlacesDeBoton("file:///etc/passwd");
    web->EnlacesDeBoton("https://example.org/a; rm -rf ~");
    engine::Application::SetLauncher(nullptr);
    // Only the first link passes: the second has a file scheme, and the third is https but
    // contains spaces.
    ASSERT_EQ(launched.size(), 1u) << "a link with spaces is refused too";
    EXPECT_EQ(launched[0].back(), "https://example.org/pocketbrawl");
    for (const auto& argv : launched) EXPECT_EQ(argv.back().rfind("file:", 0), std::string::npos);
}

}  // namespace
