/*
 * Checks mixing on hand-made voices, and loading on real files written to a temporary content
 * folder. The mixing test calls the static mixer directly with tiny buffers, so its sums can be
 * done by hand and no player is needed. The loading test points the shared content root at its own
 * folder and has to put it back at the end.
 */
#include "engine/platform/SoundPlayer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/data/ContentPath.h"

namespace engine {
namespace {

// A 16-bit mono PCM file of `samples` at `rate`.
void WriteWav(const std::filesystem::path& file, const std::vector<int16_t>& samples, uint32_t rate) {
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size counts what follows its own 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    u32(36 + data);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(data);
    out.write(reinterpret_cast<const char*>(samples.data()), data);
}

TEST(SoundPlayer, MixesVoicesAtTheirVolumesAndDropsFinishedOnes) {
    auto loud = std::make_shared<const std::vector<float>>(4, 0.5f);
    auto soft = std::make_shared<const std::vector<float>>(2, 0.25f);
    std::vector<SoundPlayer::Voice> voices{{loud, 0, 0.5f}, {soft, 0, 1.0f}};
    float out[3] = {0, 0, 0};
    SoundPlayer::Mix(voices, out, 3);
    // 0.5 * 0.5 + 0.25 * 1 = 0.5 while both voices sound; by the third sample only the first is
    // left, at 0.25.
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[2], 0.25f);
    ASSERT_EQ(voices.size(), 1u) << "the two-sample voice has finished";
    float more[3] = {0, 0, 0};
    SoundPlayer::Mix(voices, more, 3);
    // The voice kept its place from the first call: one of its four samples remains, then silence.
    EXPECT_FLOAT_EQ(more[0], 0.25f);
    EXPECT_FLOAT_EQ(more[1], 0.0f);
    EXPECT_TRUE(voices.empty());
    std::vector<SoundPlayer::Voice> loudest{{loud, 0, 4.0f}};
    SoundPlayer::Mix(loudest, out, 1);
    EXPECT_FLOAT_EQ(out[0], 1.0f) << "the mix is clipped to full scale";
}

TEST(SoundPlayer, AClipSoundsFromItsFileAndIsSilentWithoutOne) {
    const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "pocketbrawl-sounds";
    std::filesystem::create_directories(root / "sounds");
    WriteWav(root / "sounds" / "Shot.wav", std::vector<int16_t>(2400, 16384), 24000);  // 0.1 s at half scale
    {
        std::ofstream broken(root / "sounds" / "Broken.wav");
        broken << "not a sound";
    }
    ContentPath::SetRoot(root);
    SoundPlayer player;  // not opened: loads at its default rate
    auto shot = player.Load("Shot");
    ASSERT_TRUE(shot);
    EXPECT_NEAR(static_cast<double>(shot->size()), 0.1 * player.rate(), 2.0) << "resampled to the device's rate";
    // 16-bit samples are scaled by 32768, so 16384 becomes 0.5.
    EXPECT_NEAR((*shot)[100], 0.5f, 1e-3f);
    EXPECT_EQ(player.Load("Shot"), shot) << "read once";
    EXPECT_FALSE(player.Load("Footstep"));
    EXPECT_FALSE(player.Load("Broken"));
    ContentPath::SetRoot(PB_CONTENT_DIR);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace engine
