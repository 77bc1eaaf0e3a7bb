#pragma once

#include "engine/core/ComponentType.h"
#include "game/core/SingletonMaster.h"
#include "game/flow/SaveData.h"

namespace Save {

// Owns the one save state for the whole run: the first SaveGame reads the store when it wakes and
// survives scene loads; copies in later scenes destroy themselves. Others read
// SaveGame::Instance->saveData.
class SaveGame : public SingletonMaster<SaveGame> {
    PB_COMPONENT(SaveGame)
public:
    static constexpr int kExecutionOrder = -50;  // before every reader's Awake

    SaveData saveData;

    void Awake() override;
    // The live save state, or none when no SaveGame exists (a scene started without one).
    static SaveData* Data();
};

}  // namespace Save
