/*
 * Checks stepping through the weapon list to the right and left, by direct calls and by the keys e
 * and q. A change moves the index, sets the current weapon to match and announces it, and the
 * tests compare all three. The scene starts at index 0 with the pistol, followed by the rifle and
 * the bat. While the character is busy, or when the list is empty, a request must change nothing
 * and stay silent.
 */
#include "CombatTestScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/World.h"

using combattest::CombatScene;
using combattest::kDt;
using DefaultNamespace::WeaponBase;

namespace {

// Notes every weapon announced by the selection.
struct Announcements {
    std::vector<WeaponBase*> seen;
    // The handler holds a pointer to this object, so it must stay where it was built. It hears
    // only the changes made after it was created.
    explicit Announcements(CombatScene& s) {
        s.selection->OnWeaponChange.Add("test", [this](WeaponBase* w) { seen.push_back(w); });
    }
};

}  // namespace

TEST(WeaponSelection, ChangesCycleThroughTheListAndWrapAround) {
    struct Case {
        int start;
        bool right;
        int expected;
    };
    // With three weapons, right from 2 wraps to 0 and left from 0 wraps to 2; the other cases are
    // plain steps.
    const Case cases[] = {{2, true, 0}, {0, false, 2}, {0, true, 1}, {1, false, 0}, {1, true, 2}};
    for (const Case& c : cases) {
        CombatScene s;
        // Index and weapon are set together, because the selection keeps both and the start has to
        // be consistent.
        s.selection->indexSelected = c.start;
        s.selection->currentWeapon = s.selection->weaponBases[c.start];
        Announcements heard(s);
        if (c.right) s.selection->ChangeWeaponToTheRight();
        else s.selection->ChangeWeaponToTheLeft();
        EXPECT_EQ(s.selection->indexSelected, c.expected) << c.start << (c.right ? " right" : " left");
        EXPECT_EQ(s.selection->currentWeapon.Get(), s.selection->weaponBases[c.expected].Get());
        EXPECT_EQ(heard.seen, std::vector<WeaponBase*>{s.selection->weaponBases[c.expected].Get()});
    }
}

TEST(WeaponSelection, AOneWeaponListStillAnnouncesTheChange) {
    CombatScene s;
    s.selection->weaponBases = {s.pistol};
    Announcements heard(s);
    s.selection->ChangeWeaponToTheRight();
    s.selection->ChangeWeaponToTheLeft();
    EXPECT_EQ(s.selection->indexSelected, 0);
    // Both steps wrap back onto index 0, so the weapon stays the same and is still announced
    // twice.
    EXPECT_EQ(heard.seen, (std::vector<WeaponBase*>{s.pistol, s.pistol}));
}

TEST(WeaponSelection, KeysEAndQChangeWeaponBothInOneFrame) {
    CombatScene s;
    Announcements heard(s);
    s.Press("e");
    EXPECT_EQ(s.selection->indexSelected, 1);
    s.world.StepFrames(1, kDt);  // a held key changes once
    EXPECT_EQ(heard.seen.size(), 1u);

    s.world.input().SetKey("e", true);
    s.world.input().SetKey("q", true);
    s.world.StepFrames(1, kDt);
    // From the rifle at 1, e leads to the bat at 2 and q back to 1. The index alone would look as
    // if no key had been read, so the announcements below are what show both changes.
    EXPECT_EQ(s.selection->indexSelected, 1);  // right, then left
    EXPECT_EQ(heard.seen, (std::vector<WeaponBase*>{s.rifle, s.bat, s.rifle}));
}

TEST(WeaponSelection, ChangesAreIgnoredWhileTheCharacterIsBusy) {
    struct Busy {
        const char* name;
        std::function<void(CombatScene&)> apply;
    };
    const Busy cases[] = {
        {"dead", [](CombatScene& s) { s.Kill(); }},
        {"rolling", [](CombatScene& s) { s.player->isRolling = true; }},
        {"held by a script", [](CombatScene& s) { s.player->StopPlayer(true); }},
        {"throwing", [](CombatScene& s) { s.combat->ThrowGrenade(); }},
        {"swinging the bat", [](CombatScene& s) { s.pistol->allowToAttack = false; }},
    };
    for (const Busy& b : cases) {
        CombatScene s;
        // The state is applied before listening starts, and then both ways in, the call and the
        // key, are tried against it.
        b.apply(s);
        Announcements heard(s);
        s.selection->ChangeWeaponToTheRight();
        s.Press("q");
        EXPECT_EQ(s.selection->indexSelected, 0) << b.name;
        EXPECT_EQ(s.selection->currentWeapon.Get(), s.pistol) << b.name;
        EXPECT_TRUE(heard.seen.empty()) << b.name;
    }
}

TEST(WeaponSelection, AnEmptyListIgnoresChanges) {
    CombatScene s;
    s.selection->weaponBases.clear();
    Announcements heard(s);
    s.selection->ChangeWeaponToTheRight();
    s.Press("q");
    EXPECT_TRUE(heard.seen.empty());
    // The weapon in hand is kept in the combat component, so clearing the list does not take it
    // away.
    EXPECT_EQ(s.combat->weapon.Get(), s.pistol);
}

