/*
 * Keeps a scene's tweens in one list per clock and steps both lists in the Tweens phase. Update
 * raises serial_ and Step stamps each tween it advances, so a tween that changes clock in mid-step
 * is not advanced twice. Dead, nested or moved tweens leave stale entries behind while a list is
 * being walked; Compact removes them after the loop, and searches and counts skip them by the same
 * conditions.
 */
#include "engine/tween/TweenEngine.h"

#include "engine/core/Scene.h"

namespace engine {

namespace {
int Index(Clock c) { return c == Clock::Game ? 0 : 1; }
}  // namespace

TweenEngine::TweenEngine(Scene& scene) : scene_(scene) {
    hook_ = scene_.AddPhaseHook(FramePhase::Tweens, [this] {
        const Time& t = scene_.GetTime();
        Update(t.DeltaTime(), t.UnscaledDeltaTime());
    });
}

TweenEngine::~TweenEngine() {
    scene_.RemovePhaseHook(hook_);
    // Nothing is completed or resumed: the scene is going away.
    for (auto& list : lists_) {
        std::vector<Ref<TweenCore>> cores;
        // Emptied first, so code that runs while callbacks are freed does not find these tweens in
        // the list.
        cores.swap(list);
        for (auto& c : cores) c.Get()->Abandon();
    }
}

TweenEngine& TweenEngine::Current() { return Scene::Current().Service<TweenEngine>(); }

void TweenEngine::Add(TweenCore& core) {
    core.engine_ = this;
    // Outside a step 0 matches no serial, as Update raises serial_ to at least 1 before stepping.
    core.stamp_ = stepping_ ? serial_ : 0;
    Enlist(core);
}

void TweenEngine::Enlist(TweenCore& core) {
    int i = Index(core.clock_);
    // A tween switched away and back before compaction still has its old entry here and must not
    // get a second.
    if (core.inList_[i]) return;
    core.inList_[i] = true;
    lists_[i].emplace_back(&core);
}

void TweenEngine::Update(float gameDelta, float realDelta) {
    // A callback may call Update; a nested step could compact the list the outer loop is indexing.
    if (stepping_) return;
    stepping_ = true;
    ++serial_;
    Step(Clock::Game, gameDelta);
    Step(Clock::Real, realDelta);
    stepping_ = false;
}

void TweenEngine::Step(Clock clock, float dt) {
    auto& list = lists_[Index(clock)];
    bool dirty = false;
    // Callbacks may add tweens (appended: not stepped now) and kill any (dropped below).
    const std::size_t count = list.size();
    // Indexed rather than iterated, because an added tween can reallocate the vector.
    for (std::size_t i = 0; i < count; ++i) {
        TweenCore* t = list[i].Get();
        if (!t->IsAlive() || t->clock_ != clock || t->parent_) {
            dirty = true;
            continue;
        }
        if (t->stamp_ == serial_) continue;  // made during this step, or moved here from the other clock
        t->stamp_ = serial_;
        t->Advance(dt);
        if (!t->IsAlive()) dirty = true;
    }
    if (dirty) Compact(clock);
}

void TweenEngine::Compact(Clock clock) {
    int index = Index(clock);
    auto& list = lists_[index];
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        TweenCore* t = list[i].Get();
        if (t->IsAlive() && t->clock_ == clock && !t->parent_) {
            // Survivors slide forward in order: a live, a dead and a live entry become the first
            // and third, so stepping order holds.
            if (out != i) list[out] = std::move(list[i]);
            ++out;
        } else {
            t->inList_[index] = false;
            dropped_.push_back(std::move(list[i]));
        }
    }
    list.resize(out);
    // Released once the list is consistent again: freeing a tween frees what its callbacks hold.
    for (auto& r : dropped_) {
        TweenCore* t = r.Get();
        // A live tween that only changed clock, or one that now has a parent, keeps its callbacks
        // and target.
        if (!t->IsAlive() && !t->parent_) t->ReleaseResources();
    }
    dropped_.clear();
}

template <class Fn>
void TweenEngine::ForEachRoot(const TweenTarget& target, Fn&& fn) const {
    if (!target) return;
    for (int i = 0; i < 2; ++i) {
        for (const auto& r : lists_[i]) {
            TweenCore* t = r.Get();
            // The clock test keeps a tween with entries in both lists from being visited twice.
            if (t->IsAlive() && !t->parent_ && Index(t->clock_) == i && t->targetId_ == target.Id()) {
                if (!fn(t)) return;
            }
        }
    }
}

int TweenEngine::Kill(const TweenTarget& target, bool complete) {
    // Collected before acting, since callbacks can grow the lists; the references keep each hit
    // valid until its turn.
    std::vector<Ref<TweenCore>> hits;
    ForEachRoot(target, [&](TweenCore* t) {
        hits.emplace_back(t);
        return true;
    });
    // Completion callbacks may kill or start tweens; those started now are not affected.
    for (auto& r : hits) {
        if (complete) r.Get()->Finish();
        else r.Get()->Kill();
    }
    return static_cast<int>(hits.size());
}

bool TweenEngine::IsTweening(const TweenTarget& target) const {
    bool found = false;
    ForEachRoot(target, [&](TweenCore* t) {
        // A tween notices a destroyed target only when advanced or finished, so until then it is
        // passed over here.
        if (const Object* o = t->targetObject_.Get(); o && !o->IsAlive()) return true;
        found = true;
        return false;
    });
    return found;
}

std::size_t TweenEngine::ActiveCount() const {
    std::size_t n = 0;
    for (int i = 0; i < 2; ++i) {
        for (const auto& r : lists_[i]) {
            const TweenCore* t = r.Get();
            if (t->IsAlive() && !t->parent_ && Index(t->clock_) == i) ++n;
        }
    }
    return n;
}

}  // namespace engine
