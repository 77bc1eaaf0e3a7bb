#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// An RGBA picture, 8 bits a channel, rows from the top down (as files keep them).
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }

    // False with `error` naming the file when it cannot be written.
    bool SavePng(const std::string& path, std::string* error) const;
    // False with `error` naming the file when it is missing or not a picture.
    static bool LoadPng(const std::string& path, Picture& out, std::string* error);
};

}  // namespace engine
