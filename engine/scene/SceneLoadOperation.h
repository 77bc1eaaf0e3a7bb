#pragma once

#include <string>

namespace engine {

// An asynchronous scene load, polled once per frame: `isDone` turns true at the end of the frame
// in which the new scene replaced the old one (or the load failed, with `error` set).
class SceneLoadOperation {
public:
    const std::string& sceneName() const { return sceneName_; }
    bool isDone() const { return done_; }
    // 0 when asked, counting up each frame the load takes, 1 when done.
    float progress() const { return progress_; }
    bool succeeded() const { return done_ && error_.empty(); }
    const std::string& error() const { return error_; }

private:
    friend class SceneManager;
    std::string sceneName_;
    int buildIndex_ = -1;
    int framesNeeded_ = 1;
    int framesElapsed_ = 0;
    float progress_ = 0;
    bool done_ = false;
    std::string error_;
};

}  // namespace engine
