/*
 * Maps each saved value to a PlayerPrefs key, with the load and the save of a value using the same
 * key. The key texts tie the code to existing saves: changing one makes the old value read as its
 * default.
 */
#include "game/flow/SaveMethod.h"

#include <string>

#include "engine/save/PlayerPrefs.h"

namespace Save {

namespace {
engine::PlayerPrefs& Store() { return engine::PlayerPrefs::Current(); }
std::string LevelKey(int level) { return "Level" + std::to_string(level); }
}  // namespace

float SaveMethod::LoadBrightnessValue() const { return Store().GetFloat("BrightnessValue", 1.0f); }
void SaveMethod::SaveBrightnessValue(float value) const { Store().SetFloat("BrightnessValue", value); }
float SaveMethod::LoadSoundValue() const { return Store().GetFloat("SoundValue", 1.0f); }
void SaveMethod::SaveSoundValue(float value) const { Store().SetFloat("SoundValue", value); }
// With the default of 1, a first win of level 1 is not above the stored progress, so GameEnding
// writes only its coins.
int SaveMethod::GetLastLevelCleared() const { return Store().GetInt("LastLevelCleared", 1); }
void SaveMethod::SaveLastLevelCleared(int level) const { Store().SetInt("LastLevelCleared", level); }
int SaveMethod::GetBTCPerLevel(int level) const { return Store().GetInt(LevelKey(level), 0); }
void SaveMethod::SaveBTCPerLevel(int level, int btcs) const { Store().SetInt(LevelKey(level), btcs); }

}  // namespace Save
