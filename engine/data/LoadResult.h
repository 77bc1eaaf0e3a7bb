#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

// The outcome of a load: either every object of the file, or one error naming the file, the
// object and the field, with nothing left behind in the world.
struct LoadResult {
    bool ok = false;
    std::string error;                // every error, one per line
    std::vector<std::string> errors;  // the same, one entry each
    std::vector<GameObject*> roots;  // the file's root objects, in file order

    explicit operator bool() const { return ok; }
    static LoadResult Failure(std::string message) {
        LoadResult r;
        r.errors = {message};
        r.error = std::move(message);
        return r;
    }
};

}  // namespace engine
