#include "game/flow/SaveGame.h"

#include "engine/core/ComponentRegistration.h"

namespace Save {

PB_REGISTER_COMPONENT(SaveGame)

void SaveGame::Awake() {
    SingletonMaster<SaveGame>::Awake();
    saveData.GetValues();  // a copy being destroyed reads too; it only reads
}

SaveData* SaveGame::Data() {
    SaveGame* game = Instance.Get();
    return game ? &game->saveData : nullptr;
}

}  // namespace Save
