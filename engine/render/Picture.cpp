/*
 * Saves and loads RGBA pictures as files through stb, reporting failure by the return value and an
 * optional message.
 */
#include "engine/render/Picture.h"

#include <cstring>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace engine {

bool Picture::SavePng(const std::string& path, std::string* error) const {
    // The cast comes first so that the product is computed in size_t, not int.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        if (error) *error = path + ": the picture is empty";
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        if (error) *error = path + ": cannot be written";
        return false;
    }
    return true;
}

bool Picture::LoadPng(const std::string& path, Picture& out, std::string* error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb expand the pixels to RGBA; channels receives the file's own count and
    // is not used.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        if (error) *error = path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "not a picture");
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

}  // namespace engine
