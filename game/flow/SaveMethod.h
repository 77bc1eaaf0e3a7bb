#pragma once

namespace Save {

// The one class that touches the saved store: one read and one write per value, each a single
// access. Keys and defaults: "BrightnessValue" (1), "SoundValue" (1), "LastLevelCleared" (1) and
// "Level1".."Level5" (0, the best coin count of that level).
class SaveMethod {
public:
    float LoadBrightnessValue() const;
    void SaveBrightnessValue(float value) const;
    float LoadSoundValue() const;
    void SaveSoundValue(float value) const;
    int GetLastLevelCleared() const;
    void SaveLastLevelCleared(int level) const;
    int GetBTCPerLevel(int level) const;
    void SaveBTCPerLevel(int level, int btcs) const;
};

}  // namespace Save
