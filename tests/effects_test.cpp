// The small presentation kinds that keep their state for tests: audio, particles, trails,
// renderers and shared materials, haptics, camera shake and the spine bender.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/effects.h"
#include "tests/harness.h"

namespace {

using plat::Material;

class EffectsTest : public testkit::GameTest {
protected:
    // Builds the props most of these tests share; they are looked up by object name afterwards, so
    // the names must match those used in the tests.
    void PlayProps() {
        Play([](plat::Scene& s) {
            auto& player = s.CreateObject("Player");
            player.AddComponent<plat::AudioSource>();
            player.AddComponent<plat::SpineBender>();
            auto& wind = s.CreateObject("Wind", &player);
            auto& ps = wind.AddComponent<plat::ParticleSystem>();
            ps.loop = true;
            // Kept silent at the start, so that the test decides when this looping effect begins.
            ps.playOnAwake = false;
            auto& hit = s.CreateObject("HitParticle");
            // Play on awake is left at its default, so this burst starts with the scene and counts
            // as its first play.
            hit.AddComponent<plat::ParticleSystem>().duration = 0.5f;
            auto& glow = s.CreateObject("ZoneGlow");
            // The object is off when the scene starts, so its effect has to wait until the object
            // is switched on.
            glow.SetActive(false);
            glow.AddComponent<plat::ParticleSystem>().loop = true;
            s.CreateObject("Stone").AddComponent<plat::Renderer>();
            // Has no material at first: one test uses it as a second holder of a shared material,
            // another checks what an empty renderer returns.
            s.CreateObject("Stone2").AddComponent<plat::Renderer>();
            auto& cam = s.CreateObject("Main Camera");
            cam.SetTag("MainCamera");
            cam.AddComponent<plat::CameraShake>();
        });
    }
};

TEST_F(EffectsTest, OneShotsAreRecordedInOrder) {
    PlayProps();
    auto& audio = Get<plat::AudioSource>("Player");
    const plat::AudioClip tick{"tick"}, appear{"appear"};
    audio.PlayOneShot(tick);
    audio.PlayOneShot(appear);
    audio.PlayOneShot(tick);
    // The repeated clip is listed again in its place, so the record shows order as well as number.
    EXPECT_EQ(audio.played(), (std::vector<std::string>{"tick", "appear", "tick"}));
    EXPECT_EQ(audio.PlayCount("tick"), 2);
    audio.PlayOneShot(plat::AudioClip{});
    // A source given an empty clip warns and records nothing, so the list stays at three.
    EXPECT_EQ(audio.played().size(), 3u);
    EXPECT_TRUE(log().Contains(plat::LogType::Warning, "no clip"));
    Get("Player").SetActive(false);
    audio.PlayOneShot(tick);
    EXPECT_EQ(audio.played().size(), 3u) << "an inactive source plays nothing";
}

TEST_F(EffectsTest, ParticleEffectsPlayStopAndEndTheirBurstInGameTime) {
    PlayProps();
    auto& wind = Get<plat::ParticleSystem>("Wind");
    auto& hit = Get<plat::ParticleSystem>("HitParticle");
    auto& glow = Get<plat::ParticleSystem>("ZoneGlow");
    EXPECT_FALSE(wind.isPlaying()) << "not played on awake";
    EXPECT_TRUE(hit.isPlaying()) << "played on awake";
    EXPECT_FALSE(glow.isPlaying()) << "its object is off";
    // At 60 frames a second, 30 frames are the half second of the burst; one more puts the check
    // past its end.
    Step(31);
    EXPECT_FALSE(hit.isPlaying()) << "a half-second burst is over";
    wind.Play();
    Step(600);
    EXPECT_TRUE(wind.isPlaying()) << "a looping effect plays until stopped";
    wind.Stop();
    EXPECT_FALSE(wind.isPlaying());
    Get("ZoneGlow").SetActive(true);
    EXPECT_TRUE(glow.isPlaying()) << "an effect object switched on plays";
    Get("ZoneGlow").SetActive(false);
    EXPECT_FALSE(glow.isPlaying());
    // At time scale 0 a burst stands still.
    hit.Play();
    // Stopped time is tested with the half-second burst, which would end well within these 120
    // frames if it ran on real time.
    game().SetTimeScale(0);
    Step(120);
    EXPECT_TRUE(hit.isPlaying());
    // One play on awake and one by the call above.
    EXPECT_EQ(hit.playCount(), 2);
}

TEST_F(EffectsTest, SharedMaterialChangesAreSeenByEveryHolderAndBlendsPersist) {
    PlayProps();
    auto noEmission = std::make_shared<Material>("ShrineNoEmission");
    noEmission->SetFloat("_Emission", 0);
    noEmission->SetFloat("_Glossiness", 0.2f);
    auto withEmission = std::make_shared<Material>("ShrineWithEmission");
    withEmission->SetFloat("_Emission", 2);
    withEmission->SetFloat("_Glossiness", 0.6f);
    withEmission->SetFloat("_Extra", 5);
    auto& stone = Get<plat::Renderer>("Stone");
    auto& stone2 = Get<plat::Renderer>("Stone2");
    // Both renderers get the same material object, so a change made through the pointer must show
    // in each of them without being set again.
    stone.SetSharedMaterial(noEmission);
    stone2.SetSharedMaterial(noEmission);
    // The tree's growth property on a shared material.
    noEmission->SetFloat("Vector1_d0a06acdc9684a7eaf3fbd33a30fde97", 0.7f);
    EXPECT_FLOAT_EQ(stone2.sharedMaterial()->GetFloat("Vector1_d0a06acdc9684a7eaf3fbd33a30fde97"), 0.7f);
    // Blending a material toward another by the frame time, frame after frame, as the shrine glows.
    for (int i = 0; i < 3; ++i) noEmission->Lerp(*noEmission, *withEmission, 0.5f);
    // Each pass covers half of what is left, because the result is the next start: 0, 1, 1.5,
    // 1.75. The material is source and destination at once, so a value has to be read before it is
    // overwritten.
    EXPECT_FLOAT_EQ(noEmission->GetFloat("_Emission"), 1.75f);
    // The same three halvings from 0.2 toward 0.6: 0.4, 0.5, 0.55.
    EXPECT_NEAR(noEmission->GetFloat("_Glossiness"), 0.55f, 1e-6f);
    // Taken over whole at the first blend; blended up from 0 it would be 4.375 after three passes.
    EXPECT_FLOAT_EQ(noEmission->GetFloat("_Extra"), 5) << "a property only the other has is taken";
    // A property that the target material lacks keeps its value and does not sink toward 0.
    EXPECT_FLOAT_EQ(noEmission->GetFloat("Vector1_d0a06acdc9684a7eaf3fbd33a30fde97"), 0.7f);
    EXPECT_FLOAT_EQ(withEmission->GetFloat("_Emission"), 2) << "the target is unchanged";
    // Reading a property that was never set gives 0.
    EXPECT_FLOAT_EQ(noEmission->GetFloat("_Missing"), 0);
    // Blend factors are clamped.
    Material m("m");
    m.Lerp(*noEmission, *withEmission, 7);
    // A factor of 7 counts as 1 and lands on the target's 2; unclamped, going from 1.75 toward 2
    // would give 3.5. The empty material takes its values from the two arguments, not from itself.
    EXPECT_FLOAT_EQ(m.GetFloat("_Emission"), 2);
}

TEST_F(EffectsTest, RendererSwapsMaterialsAndItsOwnCopyLeavesOthersAlone) {
    PlayProps();
    auto normal = std::make_shared<Material>("normal");
    auto shine = std::make_shared<Material>("shine");
    normal->SetFloat("_Tint", 0);
    shine->SetFloat("_Tint", 1);
    auto& r = Get<plat::Renderer>("Stone");
    r.SetMaterial(normal);
    r.SetMaterial(shine);
    EXPECT_EQ(r.materialName(), "shine");
    // Until the renderer is asked for its own material it holds the very object it was given, so
    // the pointers are equal.
    EXPECT_EQ(r.sharedMaterial(), shine);
    // Blending its own material toward the normal look changes only this renderer's copy.
    r.material()->Lerp(*r.material(), *normal, 0.5f);
    // The copy starts at the tint of 1 and goes halfway to 0, while the shared material keeps its
    // 1.
    EXPECT_FLOAT_EQ(r.material()->GetFloat("_Tint"), 0.5f);
    EXPECT_FLOAT_EQ(shine->GetFloat("_Tint"), 1);
    r.SetMaterial(normal);
    // Setting a material replaces the renderer's own copy as well, so the blended look does not
    // linger.
    EXPECT_EQ(r.sharedMaterial(), normal);
    r.SetEnabled(false);
    EXPECT_FALSE(r.enabled());
    // With no material set there is nothing to copy, so the result is null and not a new material.
    EXPECT_EQ(Get<plat::Renderer>("Stone2").material(), nullptr);
}

TEST_F(EffectsTest, HapticImpactsAreRecorded) {
    PlayProps();
    auto& h = game().Get<plat::Haptics>();
    h.LightImpact();
    h.MediumImpact();
    h.MediumImpact();
    EXPECT_EQ(h.Count(plat::HapticImpact::Light), 1);
    EXPECT_EQ(h.Count(plat::HapticImpact::Medium), 2);
    EXPECT_EQ(h.impacts().front(), plat::HapticImpact::Light);
}

TEST_F(EffectsTest, CameraShakeStressIsCappedAndDecaysInGameTime) {
    PlayProps();
    auto& shake = Get<plat::CameraShake>("Main Camera");
    // One unit a second makes the decay easy to follow: 30 frames take off 0.5.
    shake.decayPerSecond = 1;
    shake.AddStress(0.7f);
    EXPECT_FLOAT_EQ(shake.stress(), 0.7f);
    // The strength is the square of the stress, 0.7 times 0.7, so small stresses shake much less
    // than large ones.
    EXPECT_NEAR(shake.shakeStrength(), 0.49f, 1e-6f);
    shake.AddStress(0.7f);
    EXPECT_FLOAT_EQ(shake.stress(), 1.0f) << "capped at 1";
    Step(30);
    EXPECT_NEAR(shake.stress(), 0.5f, 1e-4f);
    Step(60);
    // The 60 frames would take off 1 from the remaining 0.5, so the stress has to stop at 0.
    EXPECT_FLOAT_EQ(shake.stress(), 0);
    // The total adds up what was asked for, 0.7 twice, and ignores both the cap and the decay.
    EXPECT_FLOAT_EQ(shake.totalStressAdded(), 1.4f);
    shake.AddStress(std::nanf(""));
    // A value that is not a number is dropped with a warning; once added, it would spoil each
    // later sum and comparison.
    EXPECT_FLOAT_EQ(shake.stress(), 0);
    EXPECT_TRUE(log().Contains(plat::LogType::Warning, "stress is not a number"));
}

TEST_F(EffectsTest, SpineBenderKeepsItsTwoValuesAndEnabledFlag) {
    PlayProps();
    auto& spine = Get<plat::SpineBender>("Player");
    spine.returnToPoseSpeed = plat::Lerp(spine.returnToPoseSpeed, 1, 0.5f);
    spine.slitherAmount = 1.7f;
    // One blend by a half from the starting value of 0 toward 1.
    EXPECT_FLOAT_EQ(spine.ReturnToPose(), 0.5f);
    // The field itself may hold 1.7, but the value read through the method is limited to 1.
    EXPECT_FLOAT_EQ(spine.Slither(), 1.0f);
    spine.SetEnabled(false);
    EXPECT_FALSE(spine.enabled());
}

TEST_F(EffectsTest, BrokenPropsPiecesBecomeDynamicAndFlyFromTheBlast) {
    Play([](plat::Scene& s) {
        auto& copy = s.CreateObject("RockBroken");
        copy.transform().SetPosition({0, 5, 0});
        copy.AddComponent<plat::BreakableProp>();
        const std::vector<plat::Vec3> at = {{1, 0, 0}, {-2, 0, 0}, {0, 0, 3}};
        for (size_t i = 0; i < at.size(); ++i) {
            auto& piece = s.CreateObject("Piece" + std::to_string(i), &copy);
            piece.transform().SetLocalPosition(at[i]);
            piece.AddComponent<plat::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
            auto& body = piece.AddComponent<plat::Rigidbody>();
            // The pieces hang still until the break, which has to clear this flag before a
            // velocity can move them.
            body.SetKinematic(true);
            body.SetUseGravity(false);
        }
        // The broken copy waits switched off, so Break must also switch it on.
        copy.SetActive(false);
    });
    auto& prop = Get<plat::BreakableProp>("RockBroken");
    // Stops the test on a wrong count, since the pieces are read by index below.
    ASSERT_EQ(prop.pieces().size(), 3u);
    prop.Break({0, 5, 0}, 2);
    EXPECT_TRUE(Get("RockBroken").activeInHierarchy());
    std::vector<plat::Vec3> v;
    for (plat::Rigidbody* b : prop.pieces()) {
        EXPECT_FALSE(b->isKinematic());
        v.push_back(b->velocity());
    }
    // The blast is at the prop's middle, so each velocity is the piece's offset times the force of
    // 2: 1 gives 2, -2 gives -4 and 3 gives 6.
    EXPECT_NEAR(v[0].x, 2, 1e-4f);
    EXPECT_NEAR(v[1].x, -4, 1e-4f) << "farther pieces fly harder";
    EXPECT_NEAR(v[2].z, 6, 1e-4f);
    prop.Break({0, 0, 0}, 100);
    // With another centre and a force of 100 a repeated break would change this velocity plainly,
    // so the unchanged 2 shows it was ignored.
    EXPECT_NEAR(prop.pieces()[0]->velocity().x, 2, 1e-4f) << "a second break does nothing";
    Step(30);
    // The third piece starts at z = 3 with a speed of 6, so half a second carries it well past 3.5
    // if the physics really moves it.
    EXPECT_GT(Get("Piece2").transform().position().z, 3.5f);
}

}  // namespace
