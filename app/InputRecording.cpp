/*
 * Keeps a run's input as a list of changes, each holding the full input from its frame on, and
 * moves it to and from JSON, where each change holds just the difference from the one before.
 * Append builds the list during a run, ToText and Save write it, Load and LoadText rebuild it, and
 * Frame and Apply play it back. The list must stay in rising frame order, since Frame searches it
 * by halving.
 */
#include "app/InputRecording.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "engine/core/Input.h"
#include "engine/data/ContentPath.h"

namespace app {

using Json = nlohmann::json;

namespace {

// Pads to 16 digits, the length ParseHex insists on; the 17th byte is the terminator.
std::string Hex(uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, v);
    return buf;
}

// Takes just the form Hex writes, so capital letters are refused. On failure `out` may already
// have been overwritten.
bool ParseHex(const Json& j, uint64_t& out) {
    if (!j.is_string()) return false;
    const std::string& s = j.get_ref<const std::string&>();
    if (s.size() != 16) return false;
    out = 0;
    for (char c : s) {
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return false;
        // Four bits a digit, so 16 digits fill the 64 bits exactly: "1f" at the end adds 1, then 1
        // << 4 | 15 = 31.
        out = out << 4 | static_cast<uint64_t>(d);
    }
    return true;
}

// Writes `text` to a temporary file beside `path`, syncs it and renames it over `path`. Every step
// is checked; on failure the temporary file is removed and `path` is left as it was.
bool WriteReplacing(const std::string& path, const std::string& text, std::string& why) {
    // The process id keeps two processes saving the same path from sharing a temporary file. It
    // lies in the same folder because rename cannot cross file systems.
    const std::string temp = path + ".tmp-" + std::to_string(::getpid());
    auto fail = [&](const char* doing, int err) {
        why = std::string(doing) + ": " + std::strerror(err);
        return false;
    };
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create a temporary file beside it", errno);
    const char* p = text.data();
    size_t left = text.size();
    int err = 0;
    const char* doing = nullptr;
    // write may take less than it was given, so the loop goes on from where it stopped; a call
    // broken off by a signal is tried again.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so it is reported as a full disk.
            err = n < 0 ? errno : ENOSPC;
            doing = "writing failed";
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // Synced before the rename, or a crash could leave `path` naming a file whose contents never
    // reached the disk.
    if (!doing && ::fsync(fd) != 0) {
        err = errno;
        doing = "syncing failed";
    }
    // Closes after a failure too, so the descriptor does not leak, but the first error is the one
    // reported.
    if (::close(fd) != 0 && !doing) {
        err = errno;
        doing = "closing failed";
    }
    if (!doing && ::rename(temp.c_str(), path.c_str()) != 0) {
        err = errno;
        doing = "cannot replace it";
    }
    if (doing) {
        ::unlink(temp.c_str());
        // Uses the saved error, as unlink may have changed errno.
        return fail(doing, err);
    }
    // The rename itself lasts once the folder is synced too; a failure here loses nothing written.
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace

// Finds the first change after `index` and steps back to the one in force. With changes at frames
// 0, 10 and 25, index 12 finds 25 and returns the input of 10. Before the first change nothing is
// held. The reference lasts until the recording is changed, as Append may move the list.
const InputFrame& InputRecording::Frame(uint64_t index) const {
    static const InputFrame none;
    if (index >= frameCount_) return none;
    auto it = std::upper_bound(changes_.begin(), changes_.end(), index,
                               [](uint64_t i, const Change& c) { return i < c.frame; });
    return it == changes_.begin() ? none : std::prev(it)->input;
}

void InputRecording::Append(const InputFrame& frame) {
    static const InputFrame none;
    const InputFrame& last = changes_.empty() ? none : changes_.back().input;
    // Compared with an empty frame at the start, so a run that begins with no input has no change
    // until something is held. The frame is counted either way.
    if (frame != last) changes_.push_back({frameCount_, frame});
    ++frameCount_;
}

// Writes what each change adds and takes away, in the terms LoadText applies. If "Horizontal" goes
// from 1 to 0.5 while "Fire" is let go, the item holds axes {"Horizontal": 0.5} and release
// ["Fire"].
std::string InputRecording::ToText() const {
    Json changes = Json::array();
    InputFrame previous;
    for (const Change& change : changes_) {
        const InputFrame& f = change.input;
        Json c = Json::object();
        Json axes = Json::object();
        for (auto& [name, value] : f.axes) {
            auto it = previous.axes.find(name);
            if (it == previous.axes.end() || it->second != value) axes[name] = value;
        }
        // An axis that has gone is written as 0, which LoadText reads as its removal.
        for (auto& [name, value] : previous.axes)
            if (!f.axes.count(name)) axes[name] = 0.0f;
        Json down = Json::array(), up = Json::array();
        for (auto& k : f.keys)
            if (!previous.keys.count(k)) down.push_back(k);
        for (auto& k : previous.keys)
            if (!f.keys.count(k)) up.push_back(k);
        Json press = Json::array(), release = Json::array();
        for (auto& b : f.buttons)
            if (!previous.buttons.count(b)) press.push_back(b);
        for (auto& b : previous.buttons)
            if (!f.buttons.count(b)) release.push_back(b);
        if (!axes.empty()) c["axes"] = axes;
        if (!down.empty()) c["down"] = down;
        if (!up.empty()) c["up"] = up;
        if (!press.empty()) c["press"] = press;
        if (!release.empty()) c["release"] = release;
        // A loaded item may have changed nothing; it is dropped here, and the input of every frame
        // stays the same.
        if (!c.empty()) {
            c["frame"] = change.frame;
            changes.push_back(c);
        }
        previous = f;
    }
    Json doc = {{"scene", scene}, {"seed", seed}, {"fps", fps}, {"frameCount", frameCount_}, {"changes", changes}};
    if (finalHash) doc["finalHash"] = Hex(*finalHash);
    if (!secondHashes.empty()) {
        Json trail = Json::array();
        for (uint64_t h : secondHashes) trail.push_back(Hex(h));
        doc["secondHashes"] = trail;
    }
    return doc.dump(1) + '\n';
}

// A failure to look for the old file goes into `ec` instead of throwing, and the message then
// makes no mention of a kept file.
bool InputRecording::Save(const std::string& path, std::string* error) const {
    std::string why;
    if (!WriteReplacing(path, ToText(), why)) {
        std::error_code ec;
        const bool kept = std::filesystem::exists(path, ec);
        if (error) *error = path + ": not saved (" + why + ")" + (kept ? "; the previous file is kept" : "");
        return false;
    }
    return true;
}

bool InputRecording::Load(const std::string& path, InputRecording& out, std::string* error) {
    std::string text, why;
    if (!engine::ContentPath::ReadFile(path, path, kMaxFileBytes, text, why)) {
        if (error) *error = why;
        return false;
    }
    return LoadText(text, path, out, error);
}

// Everything is read into a local recording that replaces `out` at the very end, so a refused text
// leaves `out` as it was.
bool InputRecording::LoadText(const std::string& text, const std::string& path, InputRecording& out, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = path + ": " + what;
        return false;
    };
    std::string why;
    Json doc;
    if (!engine::ContentPath::ParseJson(text, path, doc, why, kMaxFileBytes)) {
        if (error) *error = why;
        return false;
    }
    if (!doc.is_object()) return fail("is not a JSON object");
    InputRecording r;
    if (!doc.contains("scene") || !doc["scene"].is_string()) return fail("field \"scene\": expected a string");
    r.scene = doc["scene"].get<std::string>();
    // The unsigned test refuses negative numbers and anything written with a fraction, even 5.0.
    if (!doc.contains("seed") || !doc["seed"].is_number_unsigned()) return fail("field \"seed\": expected a whole number");
    r.seed = doc["seed"].get<uint64_t>();
    // As strict as --fps: a value read as a wider number is compared before it is narrowed.
    if (!doc.contains("fps") || !doc["fps"].is_number_unsigned() || doc["fps"].get<uint64_t>() < kMinFps ||
        doc["fps"].get<uint64_t>() > kMaxFps)
        return fail("field \"fps\": expected a whole number from " + std::to_string(kMinFps) + " to " +
                    std::to_string(kMaxFps));
    r.fps = static_cast<int>(doc["fps"].get<uint64_t>());
    if (!doc.contains("frameCount") || !doc["frameCount"].is_number_unsigned() || doc["frameCount"].get<uint64_t>() < 1 ||
        doc["frameCount"].get<uint64_t>() > kMaxRunFrames)
        return fail("field \"frameCount\": expected a whole number from 1 to " + std::to_string(kMaxRunFrames));
    const uint64_t count = doc["frameCount"].get<uint64_t>();
    if (!doc.contains("changes") || !doc["changes"].is_array()) return fail("field \"changes\": expected a list");
    r.changes_.reserve(doc["changes"].size());  // storage follows what the file holds
    // The input built up so far. Each item alters it and a full copy is stored, so Frame needs no
    // earlier items to answer.
    InputFrame current;
    uint64_t next = 0;
    size_t index = 0;
    for (auto& c : doc["changes"]) {
        std::string where = "changes item " + std::to_string(index++) + ": ";
        if (!c.is_object() || !c.contains("frame") || !c["frame"].is_number_unsigned())
            return fail(where + "field \"frame\": expected a whole number");
        uint64_t frame = c["frame"].get<uint64_t>();
        // `next` is one past the last item's frame, so frames must strictly rise: after 10, a
        // second 10 is refused and 11 is accepted. With a count of 60 the last frame allowed is
        // 59.
        if (frame >= count || frame < next) return fail(where + "field \"frame\": out of order or past the end");
        if (c.contains("axes")) {
            if (!c["axes"].is_object()) return fail(where + "field \"axes\": expected an object");
            for (auto it = c["axes"].begin(); it != c["axes"].end(); ++it) {
                if (!it->is_number()) return fail(where + "axis \"" + it.key() + "\": expected a number");
                // Checked after narrowing, because a number such as 1e39 is finite as a double but
                // becomes infinite as a float.
                const float v = static_cast<float>(it->get<double>());
                if (!std::isfinite(v)) return fail(where + "axis \"" + it.key() + "\": out of range");
                if (v == 0.0f) current.axes.erase(it.key());
                else current.axes[it.key()] = v;
            }
        }
        struct List {
            const char* name;
            std::set<std::string>& set;
            bool add;
        };
        // The order matters when a name stands in both lists of one item: "down" is applied before
        // "up" and "press" before "release", so it ends up released.
        for (const List& list : {List{"down", current.keys, true}, List{"up", current.keys, false},
                                 List{"press", current.buttons, true}, List{"release", current.buttons, false}}) {
            if (!c.contains(list.name)) continue;
            const Json& names = c[list.name];
            if (!names.is_array()) return fail(where + "field \"" + list.name + "\": expected a list");
            for (auto& k : names) {
                if (!k.is_string()) return fail(where + "field \"" + list.name + "\": expected names");
                if (list.add) list.set.insert(k.get<std::string>());
                else list.set.erase(k.get<std::string>());
            }
        }
        r.changes_.push_back({frame, current});
        next = frame + 1;
    }
    r.frameCount_ = count;
    if (doc.contains("finalHash")) {
        uint64_t h = 0;
        if (!ParseHex(doc["finalHash"], h)) return fail("field \"finalHash\": expected 16 hexadecimal digits");
        r.finalHash = h;
    }
    if (doc.contains("secondHashes")) {
        const Json& trail = doc["secondHashes"];
        if (!trail.is_array()) return fail("field \"secondHashes\": expected a list");
        // Whole division leaves out a last partial second: 150 frames at 60 fps must bring 2
        // hashes.
        const uint64_t seconds = count / static_cast<uint64_t>(r.fps);
        if (trail.size() != seconds)
            return fail("field \"secondHashes\": " + std::to_string(trail.size()) + " hashes, but \"frameCount\" " +
                        std::to_string(count) + " at " + std::to_string(r.fps) + " fps makes " + std::to_string(seconds) +
                        " whole seconds");
        r.secondHashes.reserve(trail.size());
        for (size_t i = 0; i < trail.size(); ++i) {
            uint64_t h = 0;
            if (!ParseHex(trail[i], h))
                return fail("field \"secondHashes\" item " + std::to_string(i) + ": expected 16 hexadecimal digits");
            r.secondHashes.push_back(h);
        }
    }
    out = std::move(r);
    return true;
}

// Zeroes the axes and releases the keys that are in `previous` but not in `next`, then sets
// everything `next` holds, changed or not. Buttons are not passed on here; InputDriver presses
// those itself.
void InputRecording::Apply(const InputFrame& previous, const InputFrame& next, engine::Input& input) {
    for (auto& [name, value] : previous.axes)
        if (!next.axes.count(name)) input.SetAxis(name, 0);
    for (auto& [name, value] : next.axes) input.SetAxis(name, value);
    for (auto& k : previous.keys)
        if (!next.keys.count(k)) input.SetKey(k, false);
    for (auto& k : next.keys) input.SetKey(k, true);
}

// Releases are worked out from frame index - 1, so frames must be applied one after another.
// Jumping from frame 5 to 40 would leave down a key held at 5 unless frame 39 held it too. The
// first index past the end releases what the last frame held.
void InputRecording::Apply(uint64_t index, engine::Input& input) const {
    static const InputFrame none;
    const InputFrame& prev = index > 0 ? Frame(index - 1) : none;
    Apply(prev, Frame(index), input);
}

}  // namespace app
