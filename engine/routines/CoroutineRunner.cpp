/*
 * Keeps coroutine frames in a table of records addressed by index and generation, and timed calls
 * in a map keyed by sequence number. Suspend files an entry in the queue for its kind of wait; the
 * resume stages later drop stale entries and continue the frames that still stand at that wait.
 * When a frame ends, Finish continues the frame awaiting it, while Kill or a failure stops that
 * one too. Ended frames are only queued in the graveyard, and each stage destroys them after its
 * last resumption, when their own code is no longer on the stack.
 */
#include "engine/routines/CoroutineRunner.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/MethodTable.h"

namespace engine {

namespace {
// Slack for rounding: a timer whose computed due time lands a hair above the clock still fires
// this frame instead of one frame later.
constexpr double kTimeEpsilon = 1e-9;

// "routine of Player on \"Player\"", "wait condition in a task of EnemyKnife on \"Knife\"".
std::string CoroutineName(std::string_view prefix, CoroutineKind kind, Handle owner) {
    std::string what = std::string(prefix) + (prefix.empty() ? "" : " ") + (kind == CoroutineKind::Task ? "task" : "routine");
    if (auto* c = dynamic_cast<Component*>(Object::Resolve(owner))) return CallSite(what, *c, {}).Describe();
    return what + (owner ? " of an object destroyed meanwhile" : " with no owner");
}

// A copy of what the failure name needs, since ResumeDue erases a one-shot call from the map
// before running it.
struct TimedCallSite {
    Handle owner;
    TimedCallKey key;
    SourceLocation where;
};

// "timed call Player::RestoreColor on \"Player\"": the method by the name its class declares it
// under, else by the place the call was asked for.
std::string TimedCallName(const TimedCallSite& site) {
    auto* c = dynamic_cast<Component*>(Object::Resolve(site.owner));
    if (!c) return "timed call on an object destroyed meanwhile";
    std::string method(MethodTable::For(*c).NameOf(site.key.type, site.key.bytes));
    if (method.empty()) {
        std::string_view file = site.where.file_name();
        while (file.starts_with("../")) file.remove_prefix(3);  // the build's path to the source
        method = "(asked for at " + std::string(file) + ":" + std::to_string(site.where.line()) + ")";
    }
    return CallSite("timed call", *c, method).Describe();
}
}  // namespace

void detail::PromiseBase::Suspend(WaitSpec&& request) { runner->Suspend(index, generation, std::move(request)); }

// RegisterWithToken gives self_ to tokens, which may outlive the runner. The destructor nulls the
// pointer inside it, so a registration can tell that the runner is gone.
CoroutineRunner::CoroutineRunner(const TimeState& time)
    : time_(time), self_(std::make_shared<CoroutineRunner*>(this)) {}

CoroutineRunner::~CoroutineRunner() {
    *self_ = nullptr;
    // Record 0 is the reserved "none" slot. A running frame is skipped because destroying a
    // coroutine that is not suspended is undefined.
    for (uint32_t i = 1; i < records_.size(); ++i)
        if (records_[i].used && !records_[i].running) Bury(i);
    FlushGraveyard();
}

// Turns an id into its record, or null if the slot was released or reused since. A killed record
// still counts as live until Release, so callers that care test killed as well. The pointer is
// good only until records_ grows in Create.
CoroutineRunner::Record* CoroutineRunner::Live(uint32_t index, uint32_t generation) {
    if (index == 0 || index >= records_.size()) return nullptr;
    Record& r = records_[index];
    return r.used && r.generation == generation ? &r : nullptr;
}

const CoroutineRunner::Record* CoroutineRunner::Live(uint32_t index, uint32_t generation) const {
    return const_cast<CoroutineRunner*>(this)->Live(index, generation);
}

// Takes the most recently freed slot, or grows the table. The slot's generation is left as Release
// set it, and index and generation are written into the promise so its awaiters can name their own
// frame. Nothing runs yet: Start or MarkRunning follows.
CoroutineId CoroutineRunner::Create(std::coroutine_handle<> handle, detail::PromiseBase& promise,
                                    CoroutineKind kind, Handle owner) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
    }
    Record& r = records_[index];
    r.handle = handle;
    r.used = true;
    r.running = false;
    r.killed = false;
    r.kind = kind;
    r.owner = owner;
    r.continuation = {};
    r.awaiting = {};
    r.wait = {};
    promise.runner = this;
    promise.index = index;
    promise.generation = r.generation;
    ++alive_;
    if (owner) byOwner_[OwnerKey(owner)].push_back({index, r.generation});
    return {index, r.generation};
}

// The counterpart of Resume for a frame that goes on into its body without being resumed from
// here, as a task does on its first call. It needs the same bookkeeping so that CurrentOwner and
// the next Suspend see it as running.
void CoroutineRunner::MarkRunning(CoroutineId id) {
    if (Record* r = Live(id.index, id.generation)) {
        r->running = true;
        runningStack_.push_back(id.index);
    }
}

void CoroutineRunner::Start(CoroutineId id) {
    Record* r = Live(id.index, id.generation);
    if (!r) return;
    Resume(id.index);
}

void CoroutineRunner::Resume(uint32_t index) {
    Record& r = records_[index];
    // Set before the frame continues, so a Kill from inside its own body only marks it and does
    // not bury code that is executing.
    r.running = true;
    r.wait = {};
    runningStack_.push_back(index);
    std::coroutine_handle<> h = r.handle;
    h.resume();  // `r` may be invalid from here on: records_ can grow while the frame runs
}

// A frame killed while running is already dead here, though its record stays until the frame
// reaches its next wait or its end.
bool CoroutineRunner::IsAlive(CoroutineId id) const {
    const Record* r = Live(id.index, id.generation);
    return r && !r->killed;
}

std::string CoroutineRunner::NameOf(CoroutineId id) const {
    const Record* r = Live(id.index, id.generation);
    return r ? CoroutineName({}, r->kind, r->owner) : std::string("a finished routine");
}

Handle CoroutineRunner::OwnerOf(CoroutineId id) const {
    const Record* r = Live(id.index, id.generation);
    return r ? r->owner : Handle{};
}

// Frames nest when one starts another, so the top of the stack is the innermost one running.
Handle CoroutineRunner::CurrentOwner() const {
    if (runningStack_.empty()) return {};
    return records_[runningStack_.back()].owner;
}

// Death travels up the chain of awaiting frames, not down. If A awaits B and B awaits C, Kill(C)
// also stops B and A, while Kill(A) leaves B and C running and only cuts B's link to A. The killed
// mark is set first, so a repeated call returns at once.
void CoroutineRunner::Kill(CoroutineId id) {
    Record* r = Live(id.index, id.generation);
    if (!r || r->killed) return;
    MarkDead(*r);
    CoroutineId parent = r->continuation;
    r->continuation = {};
    if (Record* child = Live(r->awaiting.index, r->awaiting.generation)) child->continuation = {};
    // A running frame stops at its next wait; a suspended one is buried now.
    if (!r->running) Bury(id.index);
    Kill(parent);
}

void CoroutineRunner::CancelWait(uint32_t index, uint32_t generation, uint64_t waitSeq) {
    Record* r = Live(index, generation);
    // The sequence number ties the cancellation to one wait; a frame that has since moved on to
    // another wait is left alone.
    if (r && !r->running && r->waitSeq == waitSeq) Kill({index, generation});
}

// With routinesOnly the owner's tasks and timed calls are spared, except that a task awaiting one
// of the killed routines stops with it through Kill.
void CoroutineRunner::KillOwner(Handle owner, bool routinesOnly) {
    auto it = byOwner_.find(OwnerKey(owner));
    if (it != byOwner_.end()) {
        auto ids = it->second;
        for (CoroutineId id : ids) {
            Record* r = Live(id.index, id.generation);
            if (r && (!routinesOnly || r->kind == CoroutineKind::Routine)) Kill(id);
        }
    }
    if (!routinesOnly) CancelTimedCalls(owner, nullptr);
}

// Links both ways: Finish and Kill read continuation to reach the parent, and Kill reads awaiting
// to unlink the child when the parent dies first.
void CoroutineRunner::SetContinuation(CoroutineId child, CoroutineId parent) {
    Record* c = Live(child.index, child.generation);
    Record* p = Live(parent.index, parent.generation);
    if (!c || !p) return;
    c->continuation = parent;
    p->awaiting = child;
}

void CoroutineRunner::RegisterWithToken(uint32_t index) {
    Record& r = records_[index];
    auto& state = r.wait.token.state_;
    if (!state) return;
    if (state->waiters.size() >= state->compactAt) {
        // Drop registrations of waits that have ended, so a long-lived source does not grow.
        std::erase_if(state->waiters, [](const detail::CancellationState::Waiter& w) {
            auto runner = w.runner.lock();
            if (!runner || !*runner) return true;
            const Record* rec = (*runner)->Live(w.index, w.generation);
            return !rec || rec->waitSeq != w.waitSeq;
        });
        // The threshold doubles with the survivors, so sweeps stay rare: 40 live waiters give the
        // next sweep at 80, and 5 give it at 16.
        state->compactAt = std::max<size_t>(16, state->waiters.size() * 2);
    }
    state->waiters.push_back({self_, index, r.generation, r.waitSeq});
}

// Runs inside the awaiter's await_suspend. A frame that must stop is therefore only buried, since
// destroying it here would destroy the awaiter whose code is still on the stack.
void CoroutineRunner::Suspend(uint32_t index, uint32_t generation, WaitSpec&& request) {
    Record* r = Live(index, generation);
    if (!r) return;
    r->running = false;
    if (!runningStack_.empty() && runningStack_.back() == index) runningStack_.pop_back();
    // This is where a frame killed while it ran really stops. A token cancelled beforehand ends
    // the frame the same way, before any wait is queued.
    if (r->killed || request.token.IsCancellationRequested()) {
        MarkDead(*r);
        CoroutineId parent = r->continuation;
        r->continuation = {};
        Bury(index);
        Kill(parent);
        return;
    }
    r->wait = std::move(request);
    // A fresh number per wait, from the counter timed calls share. It orders ties and makes
    // entries left from this frame's earlier waits invalid.
    r->waitSeq = ++seq_;
    r->waitFrame = time_.frameCount;
    r->waitFixedStep = fixedStepsBegun_;
    Entry e{index, generation, r->waitSeq, r->waitSeq, 0, time_.frameCount};
    switch (r->wait.kind) {
        case WaitKind::NextFrame: nextFrame_.push_back(e); break;
        case WaitKind::ScaledSeconds:
            // The due time is absolute on the scaled clock: at time 12.0 a wait of 0.5 is due at
            // 12.5.
            e.due = time_.time + r->wait.seconds;
            scaledTimers_.push(e);
            break;
        case WaitKind::RealSeconds:
            e.due = time_.unscaledTime + r->wait.seconds;
            realTimers_.push(e);
            break;
        case WaitKind::Until: until_.push_back(e); break;
        case WaitKind::EndOfFrame: endOfFrame_.push_back(e); break;
        case WaitKind::FixedStep: fixedStep_.push_back(e); break;
        // No queue entry is needed, because the child's Finish continues this frame directly.
        case WaitKind::Child: break;
    }
    RegisterWithToken(index);
}

// Called at final suspension. The returned handle is resumed next by the coroutine machinery, so a
// parent continues without nesting deeper on the stack; the no-op coroutine hands control back to
// whoever resumed this frame. A child that failed or was killed stops its parent instead of
// continuing it.
std::coroutine_handle<> CoroutineRunner::Finish(uint32_t index, uint32_t generation, bool failed) {
    Record* r = Live(index, generation);
    if (!r) return std::noop_coroutine();
    r->running = false;
    if (!runningStack_.empty() && runningStack_.back() == index) runningStack_.pop_back();
    CoroutineId parent = r->continuation;
    bool stopped = r->killed || failed;
    MarkDead(*r);
    r->continuation = {};
    Bury(index);
    Record* p = Live(parent.index, parent.generation);
    if (!p) return std::noop_coroutine();
    if (stopped || p->killed) {
        Kill(parent);
        return std::noop_coroutine();
    }
    p->awaiting = {};
    // The same bookkeeping as in Resume, which is bypassed when the parent continues through its
    // handle.
    p->running = true;
    runningStack_.push_back(parent.index);
    return p->handle;
}

// Several paths can end the same frame; the early return keeps alive_ from being lowered twice.
void CoroutineRunner::MarkDead(Record& r) {
    if (r.killed) return;
    r.killed = true;
    --alive_;
}

void CoroutineRunner::Bury(uint32_t index) {
    Record& r = records_[index];
    MarkDead(r);
    graveyard_.push_back(index);
}

// Empty owner lists are erased too, so the map does not grow with every owner that ever ran a
// frame.
void CoroutineRunner::Release(uint32_t index) {
    Record& r = records_[index];
    if (!r.used) return;
    if (r.owner) {
        auto it = byOwner_.find(OwnerKey(r.owner));
        if (it != byOwner_.end()) {
            std::erase(it->second, CoroutineId{index, r.generation});
            if (it->second.empty()) byOwner_.erase(it);
        }
    }
    r.used = false;
    r.wait = {};
    // Ids, queue entries and token registrations for the old frame stop matching: after {3, 1} is
    // released, slot 3 next hands out {3, 2}.
    ++r.generation;
    free_.push_back(index);
}

void CoroutineRunner::FlushGraveyard() {
    // Destroying a frame runs its locals' destructors, which may stop more frames.
    while (!graveyard_.empty()) {
        uint32_t index = graveyard_.back();
        graveyard_.pop_back();
        Record& r = records_[index];
        // An index can be queued twice; the second time its record is already released.
        if (!r.used || r.running) continue;
        // The handle is taken and the record released before the frame is destroyed, because
        // destructors run by destroy() may change records_ and leave r dangling.
        std::coroutine_handle<> h = r.handle;
        r.handle = {};
        Release(index);
        if (h) h.destroy();
    }
}

// Kills and cancellations do not search the queues; their entries stay behind and fail this test
// when reached. Index 0 marks a timed call, looked up by seq. Other entries need their frame to be
// suspended at the very wait they were made for.
bool CoroutineRunner::EntryValid(const Entry& e) const {
    if (e.index == 0) {
        auto it = timedCalls_.find(e.seq);
        return it != timedCalls_.end() && !it->second.cancelled;
    }
    const Record* r = Live(e.index, e.generation);
    return r && !r->killed && !r->running && r->waitSeq == e.waitSeq;
}

double CoroutineRunner::ScaledToRealKey(double due) const {
    // Place a scaled-time due point on the real clock of this frame, so waits on both clocks
    // interleave in the order they became due.
    double s0 = time_.frameStartTime, s1 = time_.time;
    double r0 = time_.frameStartUnscaledTime, r1 = time_.unscaledTime;
    // Also avoids dividing by zero when the scaled clock did not move this frame.
    if (s1 <= s0 || due <= s0) return r0;
    // If the frame spans 10.0 to 10.2 scaled and 50.0 to 50.4 real, a due time of 10.05 is a
    // quarter of the way in and maps to 50.1.
    double f = std::clamp((due - s0) / (s1 - s0), 0.0, 1.0);
    return r0 + f * (r1 - r0);
}

void CoroutineRunner::CollectTimers(TimerHeap& heap, bool scaled, std::vector<DueItem>& due) {
    double now = scaled ? time_.time : time_.unscaledTime;
    std::vector<Entry> tooNew;
    while (!heap.empty() && heap.top().due <= now + kTimeEpsilon) {
        Entry e = heap.top();
        heap.pop();
        if (!EntryValid(e)) continue;
        // Entries made in this frame wait for a later one. They are set aside until the loop ends,
        // as pushing them back at once would put them on top again and the loop would not finish.
        if (e.frame >= time_.frameCount) {
            tooNew.push_back(e);
            continue;
        }
        double key = scaled ? ScaledToRealKey(e.due)
                            : std::clamp(e.due, time_.frameStartUnscaledTime, time_.unscaledTime);
        due.push_back({key, e.seq, e, e.index == 0});
    }
    for (auto& e : tooNew) heap.push(e);
}

// Collects everything due before resuming any of it, so waits added by resumed code do not disturb
// the queues being walked.
void CoroutineRunner::ResumeDue() {
    // Next-frame waits are due at the frame's start and were appended in the order they were
    // asked for, so they are already in order; the timers and conditions that came due (few) are
    // put in order apart and merged in. The buffers are kept from frame to frame.
    std::vector<DueItem> due = std::move(dueBuffer_);
    std::vector<DueItem> others = std::move(othersBuffer_);
    std::vector<Entry> keep = std::move(keepBuffer_);
    due.clear();
    others.clear();
    keep.clear();
    uint64_t frame = time_.frameCount;

    for (auto& e : nextFrame_) {
        if (!EntryValid(e)) continue;
        if (e.frame >= frame) keep.push_back(e);
        else due.push_back({time_.frameStartUnscaledTime, e.seq, e, false});
    }
    // Swapping leaves the old queue's storage in keep, to be reused for the next list.
    nextFrame_.swap(keep);
    keep.clear();

    // While scaled time stands still this skips the scaled heap; otherwise a zero-second wait or
    // call would fire during the pause, its due time being no later than now.
    if (time_.timeScale > 0 || time_.time > time_.frameStartTime) CollectTimers(scaledTimers_, true, others);
    CollectTimers(realTimers_, false, others);

    for (auto& e : until_) {
        if (!EntryValid(e)) continue;
        bool ready = false;
        if (e.frame < frame) {
            const CoroutineKind kind = records_[e.index].kind;
            const Handle owner = records_[e.index].owner;
            bool ran = Guard([&] { return CoroutineName("wait condition in a", kind, owner); },
                             [&] {
                                 auto& pred = records_[e.index].wait.until;
                                 // An empty condition counts as met.
                                 ready = !pred || pred();
                             });
            // A condition that failed ends its frame, and with it any frame awaiting it, instead
            // of being tried again every frame.
            if (!ran) {
                Kill({e.index, e.generation});
                continue;
            }
        }
        // Conditions get the frame's end as their key, so they run after timers that came due
        // earlier within the frame.
        if (ready) others.push_back({time_.unscaledTime, e.seq, e, false});
        else keep.push_back(e);
    }
    until_.swap(keep);
    keep.clear();

    // Every (key, seq) is distinct, so this order is the one a stable sort of all of them gives.
    auto before = [](const DueItem& a, const DueItem& b) { return a.key != b.key ? a.key < b.key : a.seq < b.seq; };
    if (!others.empty()) {
        std::sort(others.begin(), others.end(), before);
        const size_t mid = due.size();
        due.insert(due.end(), others.begin(), others.end());
        std::inplace_merge(due.begin(), due.begin() + static_cast<std::ptrdiff_t>(mid), due.end(), before);
    }

    for (auto& item : due) {
        // Checked again, because an item run earlier in this list may have killed this frame or
        // cancelled this call.
        if (!EntryValid(item.entry)) continue;
        if (item.timedCall) {
            auto it = timedCalls_.find(item.entry.seq);
            // Copied, because the call may cancel itself, which erases the map entry and the
            // function stored in it.
            std::function<void()> call = it->second.call;
            double repeat = it->second.repeat;
            const TimedCallSite site{it->second.owner, it->second.key, it->second.where};
            if (repeat > 0) {
                Entry next = item.entry;
                // Counted from the previous due time, not from now, so lateness does not add up:
                // due at 2.0 with repeat 0.5 and run at 2.03, it is next due at 2.5. The frame
                // stamp limits it to one run per frame, so a call that fell behind catches up over
                // the following frames.
                next.due = item.entry.due + repeat;
                next.frame = frame;
                scaledTimers_.push(next);
            } else {
                Handle owner = it->second.owner;
                // Erased before it runs, so inside the call IsInvoking no longer counts it and
                // scheduling the same method again makes a new entry.
                timedCalls_.erase(it);
                --timedCallCount_;
                auto oit = callsByOwner_.find(OwnerKey(owner));
                if (oit != callsByOwner_.end()) std::erase(oit->second, item.entry.seq);
            }
            Guard([&] { return TimedCallName(site); }, call);
        } else {
            Resume(item.entry.index);
        }
    }
    dueBuffer_ = std::move(due);
    othersBuffer_ = std::move(others);
    keepBuffer_ = std::move(keep);
    FlushGraveyard();
}

void CoroutineRunner::ResumeAfterFixedStep() {
    std::vector<Entry> ready, keep;
    for (auto& e : fixedStep_) {
        if (!EntryValid(e)) continue;
        // A wait begun when 5 steps had been counted resumes only after BeginFixedStep has made it
        // 6, so it does not end within the step that started it.
        if (records_[e.index].waitFixedStep < fixedStepsBegun_) ready.push_back(e);
        else keep.push_back(e);
    }
    // Done before resuming, as resumed frames may append new waits to fixedStep_.
    fixedStep_.swap(keep);
    for (auto& e : ready)
        if (EntryValid(e)) Resume(e.index);
    FlushGraveyard();
}

void CoroutineRunner::ResumeEndOfFrame() {
    std::vector<Entry> ready;
    // Emptying the queue first leaves waits begun during this stage for the next end of frame. No
    // frame number is compared, so a wait begun earlier in this frame ends in it.
    ready.swap(endOfFrame_);
    for (auto& e : ready)
        if (EntryValid(e)) Resume(e.index);
    FlushGraveyard();
}

void CoroutineRunner::AddTimedCall(Handle owner, const TimedCallKey& key, std::function<void()> call, double delay,
                                   double repeat, const SourceLocation& where) {
    uint64_t id = ++seq_;
    timedCalls_[id] = TimedCall{owner, key, std::move(call), repeat, false, where};
    ++timedCallCount_;
    if (owner) callsByOwner_[OwnerKey(owner)].push_back(id);
    // Index 0 marks the entry as a timed call. A negative delay counts as zero, and the frame
    // stamp still holds the call back until a later frame.
    scaledTimers_.push(Entry{0, 0, 0, id, time_.time + std::max(0.0, delay), time_.frameCount});
}

// Removes the call from the maps only; its heap entry stays until due and then fails EntryValid.
void CoroutineRunner::CancelTimedCalls(Handle owner, const TimedCallKey* key) {
    auto oit = callsByOwner_.find(OwnerKey(owner));
    if (oit == callsByOwner_.end()) return;
    auto& ids = oit->second;
    for (auto it = ids.begin(); it != ids.end();) {
        auto call = timedCalls_.find(*it);
        if (call == timedCalls_.end()) {
            it = ids.erase(it);
        } else if (!key || call->second.key == *key) {
            timedCalls_.erase(call);
            --timedCallCount_;
            it = ids.erase(it);
        } else {
            ++it;
        }
    }
    if (ids.empty()) callsByOwner_.erase(oit);
}

// A repeating call is still found while it runs, since its map entry stays; a one-shot call is
// not.
bool CoroutineRunner::IsInvoking(Handle owner, const TimedCallKey* key) const {
    auto oit = callsByOwner_.find(OwnerKey(owner));
    if (oit == callsByOwner_.end()) return false;
    for (uint64_t id : oit->second) {
        auto call = timedCalls_.find(id);
        if (call != timedCalls_.end() && (!key || call->second.key == *key)) return true;
    }
    return false;
}

}  // namespace engine
