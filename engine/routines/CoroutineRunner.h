#pragma once

#include <array>
#include <coroutine>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SourceLocation.h"
#include "engine/routines/Wait.h"

namespace engine {

struct TimeState;

enum class CoroutineKind { Routine, Task };

struct CoroutineId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const CoroutineId&) const = default;
    explicit operator bool() const { return index != 0; }
};

// Identifies a timed call by the method it calls, so CancelInvoke(&T::Method) finds it.
struct TimedCallKey {
    std::type_index type = typeid(void);
    std::array<unsigned char, 16> bytes{};
    bool operator==(const TimedCallKey&) const = default;

    template <class T>
    static TimedCallKey Of(void (T::*method)()) {
        static_assert(sizeof(method) <= 16);
        TimedCallKey key;
        key.type = typeid(T);
        std::memcpy(key.bytes.data(), &method, sizeof(method));
        return key;
    }
};

// Owns every frame routine, async task and timed call of a world, and resumes them at the frame's
// resumption points. Due resumptions run in the order they became due; ties in the order they were
// scheduled. A wait never resumes in the frame in which it was started (end-of-frame waits excepted).
class CoroutineRunner {
public:
    explicit CoroutineRunner(const TimeState& time);
    ~CoroutineRunner();
    CoroutineRunner(const CoroutineRunner&) = delete;
    CoroutineRunner& operator=(const CoroutineRunner&) = delete;

    // Registers a frame; `owner` may be empty (then it lives until it ends).
    CoroutineId Create(std::coroutine_handle<> handle, detail::PromiseBase& promise, CoroutineKind kind,
                       Handle owner);
    // Runs a created frame up to its first wait (the synchronous start).
    void Start(CoroutineId id);
    void MarkRunning(CoroutineId id);

    bool IsAlive(CoroutineId id) const;  // created and neither finished nor stopped
    // "routine of Player on \"Player\"", for failure lines.
    std::string NameOf(CoroutineId id) const;
    bool IsDone(CoroutineId id) const { return !IsAlive(id); }
    Handle OwnerOf(CoroutineId id) const;
    // The owner of the frame that is running right now, if any (tasks started from a task inherit it).
    Handle CurrentOwner() const;

    // Stops a frame where it stands: none of its remaining steps run; a frame awaiting it stops too.
    void Kill(CoroutineId id);
    void KillOwner(Handle owner, bool routinesOnly);
    // A cancelled token ends the wait it was registered for, if the frame still stands there.
    void CancelWait(uint32_t index, uint32_t generation, uint64_t waitSeq);
    // When `child` ends, `parent` continues at once.
    void SetContinuation(CoroutineId child, CoroutineId parent);

    // Called from awaiters and final suspension.
    void Suspend(uint32_t index, uint32_t generation, WaitSpec&& request);
    std::coroutine_handle<> Finish(uint32_t index, uint32_t generation, bool failed);

    // Timed calls in scaled time; repeat > 0 makes them repeat.
    // `where` is where it was asked for, named when the call fails.
    void AddTimedCall(Handle owner, const TimedCallKey& key, std::function<void()> call, double delay,
                      double repeat, const SourceLocation& where = SourceLocation::current());
    void CancelTimedCalls(Handle owner, const TimedCallKey* key);  // null key: every call of the owner
    bool IsInvoking(Handle owner, const TimedCallKey* key) const;

    // Frame stages.
    void ResumeDue();           // the resumption stage
    void ResumeAfterFixedStep();  // after each physics step
    void BeginFixedStep() { ++fixedStepsBegun_; }
    void ResumeEndOfFrame();
    void FlushGraveyard();

    size_t AliveCount() const { return alive_; }
    size_t PendingTimedCalls() const { return timedCallCount_; }

private:
    struct Record {
        std::coroutine_handle<> handle;
        uint32_t generation = 1;
        bool used = false;
        bool running = false;
        bool killed = false;
        CoroutineKind kind = CoroutineKind::Routine;
        Handle owner;
        uint64_t waitSeq = 0;
        WaitSpec wait;
        uint64_t waitFrame = 0;
        uint64_t waitFixedStep = 0;
        CoroutineId continuation;
        CoroutineId awaiting;
    };
    struct Entry {  // one pending resumption
        uint32_t index;
        uint32_t generation;
        uint64_t waitSeq;
        uint64_t seq;
        double due;
        uint64_t frame;
    };
    struct TimerOrder {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due != b.due ? a.due > b.due : a.seq > b.seq;
        }
    };
    using TimerHeap = std::priority_queue<Entry, std::vector<Entry>, TimerOrder>;
    struct TimedCall {
        Handle owner;
        TimedCallKey key;
        std::function<void()> call;
        double repeat = 0;
        bool cancelled = false;
        SourceLocation where;
    };
    struct DueItem {
        double key;
        uint64_t seq;
        Entry entry;
        bool timedCall;
    };

    Record* Live(uint32_t index, uint32_t generation);
    const Record* Live(uint32_t index, uint32_t generation) const;
    bool EntryValid(const Entry& e) const;
    void Resume(uint32_t index);
    void MarkDead(Record& r);
    void Bury(uint32_t index);
    void Release(uint32_t index);
    void RegisterWithToken(uint32_t index);
    uint64_t OwnerKey(Handle h) const { return (uint64_t(h.index) << 32) | h.generation; }
    void CollectTimers(TimerHeap& heap, bool scaled, std::vector<DueItem>& due);
    double ScaledToRealKey(double due) const;

    const TimeState& time_;
    std::shared_ptr<CoroutineRunner*> self_;
    std::vector<Record> records_{Record{}};
    std::vector<uint32_t> free_;
    std::vector<uint32_t> graveyard_;
    std::vector<uint32_t> runningStack_;
    size_t alive_ = 0;
    uint64_t seq_ = 0;
    uint64_t fixedStepsBegun_ = 0;

    std::vector<DueItem> dueBuffer_, othersBuffer_;
    std::vector<Entry> keepBuffer_;
    std::vector<Entry> nextFrame_;
    std::vector<Entry> until_;
    std::vector<Entry> endOfFrame_;
    std::vector<Entry> fixedStep_;
    TimerHeap scaledTimers_;
    TimerHeap realTimers_;

    std::unordered_map<uint64_t, TimedCall> timedCalls_;  // by seq
    size_t timedCallCount_ = 0;
    std::unordered_map<uint64_t, std::vector<CoroutineId>> byOwner_;
    std::unordered_map<uint64_t, std::vector<uint64_t>> callsByOwner_;
};

}  // namespace engine
