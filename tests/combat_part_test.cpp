// The player's Combat on its own: the floating damage numbers going round their window of four in
// the pool, whatever window the save holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/player_parts_fixture.h"

namespace testkit {
namespace {

// Builds a single player and calls its Combat directly, without a game scene's fight around it.
class CombatPart : public PlayerPartsTest {};

struct NumberCase {
    const char* name;
    int firstEntry;          // the window's first entry as the save holds it
    std::vector<int> shown;  // the pool entries five blows show, in turn
};

class DamageNumberWindow : public CombatPart, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(DamageNumberWindow, FiveBlowsGoRoundTheWindowAndNeverLeaveThePool) {
    const NumberCase& c = GetParam();
    Build(::kLion);
    Growth& growth = P().growth;
    // Set after Build, so these stand in for whatever the save held, including windows outside the
    // pool.
    growth.damageParticleMinIdex = growth.damageParticleIndex = c.firstEntry;
    growth.damageParticleMaxIndex = c.firstEntry + 3;
    Combat& combat = P().combat;
    // Each number starts switched off, so one found active after a blow is the one that blow
    // showed. The window's entries are taken round the pool of 40: 100 lands on 100 - 2 * 40 = 20,
    // and -3 on 37, whose window runs 37, 38, 39, 0. The fifth blow is back at the first entry.
    for (int i = 0; i < 40; ++i) {
        plat::GameObject& number = scene().CreateObject("DamageNumber" + std::to_string(i));
        number.SetActive(false);
        combat.damageParticles.push_back(&number);
    }
    plat::Transform& struck = scene().CreateObject("Struck").transform();
    struck.SetPosition(plat::Vec3(2, 1, 5));

    std::vector<int> shown;
    for (int blow = 1; blow <= 5; ++blow) {
        combat.PlayDamageParticle(&struck);
        for (size_t i = 0; i < combat.damageParticles.size(); ++i) {
            plat::GameObject* number = combat.damageParticles[i];
            if (!number->activeSelf()) continue;
            shown.push_back(static_cast<int>(i));
            // The number floats 3.5 above the struck object, which stands at a height of 1.
            EXPECT_NEAR(number->transform().position().y, 1 + 3.5f, 1e-4);
            // Switched off by hand, or the next blow's scan would count it again.
            number->SetActive(false);
        }
    }
    EXPECT_EQ(shown, c.shown);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, DamageNumberWindow,
                         ::testing::Values(NumberCase{"FirstRunWindow", 0, {0, 1, 2, 3, 0}},
                                           NumberCase{"SecondWindow", 4, {4, 5, 6, 7, 4}},
                                           NumberCase{"LastWindow", 36, {36, 37, 38, 39, 36}},
                                           NumberCase{"BeyondThePool", 100, {20, 21, 22, 23, 20}},
                                           NumberCase{"Negative", -3, {37, 38, 39, 0, 37}}),
                         testkit::ParamName());
// clang-format on

TEST_F(CombatPart, NoPoolOrNothingStruckShowsNoNumberAndKeepsTheWindow) {
    Build(::kBear);
    Combat& combat = P().combat;
    // The pool is still empty here, so the call has no entry to pick and must simply return.
    combat.PlayDamageParticle(&scene().CreateObject("Struck").transform());
    combat.damageParticles.push_back(&scene().CreateObject("DamageNumber0"));
    combat.damageParticles[0]->SetActive(false);
    combat.PlayDamageParticle(nullptr);
    EXPECT_FALSE(combat.damageParticles[0]->activeSelf());
    // Neither call may move the window on, or the next real blow would skip a number.
    EXPECT_EQ(P().growth.damageParticleIndex, 0);
}

}  // namespace
}  // namespace testkit
