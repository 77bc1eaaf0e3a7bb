#pragma once

#include <string>

namespace Brakka::Backend::Local {

// The local storage backend of the maker's library, kept with the operations it was given: the game
// saves through the key-value store (SaveMethod), so saving here keeps nothing and loading gives
// the type's default value without reading the path.
class Stream {
public:
    template <class T>
    static void SaveData(const T& /*data*/, const std::string& /*path*/) {}
    template <class T>
    static T LoadData(const std::string& /*path*/) {
        return T{};
    }
};

}  // namespace Brakka::Backend::Local
