/*
 * Checks that Stream stores nothing: saving has no effect, and loading gives the type's default
 * value.
 */
#include "game/flow/Stream.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Stream, KeepsNothingAndLoadsTheDefault) {
    Brakka::Backend::Local::Stream::SaveData(42, "/nonexistent/anywhere");
    EXPECT_EQ(Brakka::Backend::Local::Stream::LoadData<int>("/nonexistent/anywhere"), 0);
    EXPECT_EQ(Brakka::Backend::Local::Stream::LoadData<std::string>("x"), "");
}

}  // namespace
