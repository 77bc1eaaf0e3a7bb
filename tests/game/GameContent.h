#pragma once

// The game's own content folder with its build settings (layer and tag names) for the length of a
// test, and everything loaded from it forgotten afterwards.

#include <string>

#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentPath.h"
#include "engine/data/Tags.h"
#include "engine/data/TemplateFile.h"
#include "engine/scene/BuildSettings.h"

namespace gamecontent {

struct GameContent {
    GameContent() {
        engine::ContentPath::SetRoot(PB_CONTENT_DIR);
        engine::BuildSettings settings;
        std::string error;
        EXPECT_TRUE(engine::BuildSettings::Load("build.json", settings, error)) << error;
        settings.Apply();
    }
    ~GameContent() {
        engine::Tags::ResetToDefaults();
        engine::Layers::ResetToDefaults();
        engine::AssetDatabase::Clear();
        engine::TemplateFile::ClearCache();
    }
    GameContent(const GameContent&) = delete;
    GameContent& operator=(const GameContent&) = delete;
};

}  // namespace gamecontent
