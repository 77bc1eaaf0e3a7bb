// Finding components by type through the world's index gives what a walk over the hierarchy gives,
// in the same order, through creation, reparenting, reordering, deactivation and destruction.

#include "engine/core/ComponentIndex.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistration.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

class IMarked {
public:
    virtual ~IMarked() = default;
};

class IndexMarker : public Behaviour, public IMarked {
    PB_COMPONENT(IndexMarker)
};
PB_REGISTER_COMPONENT(IndexMarker)

class IndexSubMarker : public IndexMarker {
    PB_COMPONENT(IndexSubMarker)
};
PB_REGISTER_COMPONENT(IndexSubMarker)

// Another class with the same interface, and one with none.
class IndexPlain : public Component, public IMarked {
    PB_COMPONENT(IndexPlain)
};
PB_REGISTER_COMPONENT(IndexPlain)

class IndexOther : public Behaviour {
    PB_COMPONENT(IndexOther)
};
PB_REGISTER_COMPONENT(IndexOther)

// What the look-ups did before the index: a walk from every root, depth first.
template <class T>
std::vector<T*> Scan(const World& world, bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* root : world.roots())
        for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
void ExpectSameAsScan(const World& world, const std::string& when) {
    for (bool includeInactive : {false, true}) {
        const std::vector<T*> scan = Scan<T>(world, includeInactive);
        EXPECT_EQ(world.FindObjectsOfType<T>(includeInactive), scan)
            << when << ", includeInactive " << includeInactive << ", " << typeid(T).name();
        EXPECT_EQ(world.FindFirstObjectOfType<T>(includeInactive), scan.empty() ? nullptr : scan.front())
            << when << ", includeInactive " << includeInactive << ", " << typeid(T).name();
    }
}

void ExpectAllSameAsScan(const World& world, const std::string& when) {
    ExpectSameAsScan<IndexMarker>(world, when);
    ExpectSameAsScan<IndexSubMarker>(world, when);
    ExpectSameAsScan<IMarked>(world, when);
    ExpectSameAsScan<IndexPlain>(world, when);
    ExpectSameAsScan<IndexOther>(world, when);
    ExpectSameAsScan<Behaviour>(world, when);
    ExpectSameAsScan<Transform>(world, when);
}

class ComponentIndexTest : public ::testing::Test {
protected:
    World world;
    std::mt19937 random{7};
    std::vector<GameObject*> objects;
    std::vector<Handle> handles;  // of each of `objects`

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    GameObject* Any() { return objects[static_cast<size_t>(Pick(static_cast<int>(objects.size())))]; }

    void AddSomeComponents(GameObject* o) {
        switch (Pick(5)) {
            case 0: o->AddComponent<IndexMarker>(); break;
            case 1: o->AddComponent<IndexSubMarker>(); break;
            case 2: o->AddComponent<IndexPlain>(); break;
            case 3: o->AddComponent<IndexOther>(); o->AddComponent<IndexMarker>(); break;
            default: break;
        }
    }
    // `n` objects, each a root or the child of one made before, most with a component or two.
    void Grow(int n) {
        for (int i = 0; i < n; ++i) {
            GameObject* parent = objects.empty() || Pick(4) == 0 ? nullptr : Any();
            GameObject* o = world.CreateGameObject("o" + std::to_string(objects.size()), parent);
            AddSomeComponents(o);
            objects.push_back(o);
            handles.push_back(o->handle());
        }
    }
    // Drops the objects that were destroyed (by their handles: a destroyed object is not read).
    void Forget() {
        size_t kept = 0;
        for (size_t i = 0; i < objects.size(); ++i) {
            if (!Object::IsAlive(handles[i])) continue;
            objects[kept] = objects[i];
            handles[kept++] = handles[i];
        }
        objects.resize(kept);
        handles.resize(kept);
    }
};

TEST_F(ComponentIndexTest, LookUpsMatchTheWalkOverTheHierarchyThroughEveryChange) {
    Grow(300);
    ExpectAllSameAsScan(world, "after creation");

    // Reparenting (to roots too) and reordering siblings change the order things are found in.
    for (int i = 0; i < 60; ++i) {
        GameObject* o = Any();
        GameObject* to = Pick(3) == 0 ? nullptr : Any();
        bool cycle = false;
        for (Transform* t = to ? &to->transform() : nullptr; t; t = t->parent()) cycle = cycle || t == &o->transform();
        if (!cycle) o->transform().SetParent(to ? &to->transform() : nullptr);
    }
    for (int i = 0; i < 30; ++i) Any()->transform().SetSiblingIndex(Pick(4));
    ExpectAllSameAsScan(world, "after reparenting");

    for (int i = 0; i < 40; ++i) Any()->SetActive(false);
    ExpectAllSameAsScan(world, "after deactivation");
    for (int i = 0; i < 15; ++i) Any()->SetActive(true);
    ExpectAllSameAsScan(world, "after reactivation");

    for (int i = 0; i < 20; ++i) world.Destroy(Any());
    ExpectAllSameAsScan(world, "with destruction asked for (still live until the frame ends)");
    world.Step(1.0f / 60);
    Forget();
    ExpectAllSameAsScan(world, "after deferred destruction");

    for (int i = 0; i < 20; ++i) {
        world.DestroyImmediate(Any());
        Forget();
    }
    for (int i = 0; i < 30; ++i) {
        GameObject* o = Any();
        const auto& cs = o->components();
        if (cs.size() > 1) world.DestroyImmediate(cs[static_cast<size_t>(Pick(static_cast<int>(cs.size()) - 1)) + 1].get());
    }
    ExpectAllSameAsScan(world, "after immediate destruction of objects and components");

    Grow(100);
    ExpectAllSameAsScan(world, "after more creation");
}

TEST_F(ComponentIndexTest, ObjectsMadeInsideACreationBatchAreFoundBeforeTheyWake) {
    world.BeginCreationBatch();
    GameObject* o = world.CreateGameObject("made");
    auto* marker = o->AddComponent<IndexMarker>();
    EXPECT_EQ(world.FindFirstObjectOfType<IndexMarker>(), marker);
    world.EndCreationBatch();
    EXPECT_EQ(world.FindObjectsOfType<IndexMarker>(), std::vector<IndexMarker*>{marker});
}

// An interface first looked for while none of its classes has a live member is still found once
// one is made: the class is judged when it next has a member.
TEST_F(ComponentIndexTest, ALookUpMadeWhileAClassHasNoMembersFindsItsLaterOnes) {
    GameObject* o = world.CreateGameObject("o");
    world.DestroyImmediate(o->AddComponent<IndexPlain>());
    EXPECT_TRUE(world.FindObjectsOfType<IMarked>().empty());
    auto* later = world.CreateGameObject("later")->AddComponent<IndexPlain>();
    EXPECT_EQ(world.FindObjectsOfType<IMarked>(), std::vector<IMarked*>{later});
    // A class first seen after the look-up is judged when it appears.
    auto* sub = world.CreateGameObject("sub")->AddComponent<IndexSubMarker>();
    EXPECT_EQ(world.FindObjectsOfType<IMarked>(), (std::vector<IMarked*>{later, sub}));
    EXPECT_TRUE(world.FindObjectsOfType<IndexOther>().empty());
}

}  // namespace
