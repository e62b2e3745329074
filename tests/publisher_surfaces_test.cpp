// The banner, the audio-logo ad with its anchor, and the in-world ads, started as the app starts them.
#include "platform/input.h"
#include "publisher/ad_surfaces.h"
#include "tests/publisher_fixture.h"

namespace {

using Quorvel::AdsManager;
using Kind = plat::LocalAdMediation::Kind;

// Shared access to the audio-logo and in-world services. unit() takes the last record of the list,
// so it needs a unit to exist, as it does once StartWithAudioLogo has run.
class AdSurfaces : public pubtest::PublisherTest {
protected:
    plat::LocalAudioLogoAds& audio() { return plat::LocalAudioLogoAdsOf(game()); }
    plat::LocalInWorldAds& inWorld() { return plat::LocalInWorldAdsOf(game()); }
    // The newest audio-logo ad unit's record.
    plat::LocalAudioLogoAds::UnitRecord& unit() { return *audio().units.back(); }

    // Starts with the hooks and the audio-logo key; the audio logo's service is ready after 8 s
    // (banner, interstitial and rewarded ad each take a 2 s pause first).
    void StartWithAudioLogo(const std::function<void()>& script = {}) {
        // Has to be set before Start, because the audio logo reads its key during start-up.
        settings["adSettings"]["AOS_PlayOnApiKey"] = "audio-logo-key";
        Start(true, script);
        StepSeconds(8);
    }
    // Raises the hidden event directly, so closes can follow each other at once, with no ad to
    // load, no waiting time and no revenue.
    void CloseInterstitial() {
        mediation().OnInterstitialHidden.Raise("is-backup", {"is-backup", "INTER", "net-i", "", 0.01});
    }
};

// ---- the audio logo after closed interstitials ----

struct LogoCase {
    const char* name;
    // With 0 the count shows nothing by itself, and requests from elsewhere are accepted. With any
    // other value in the cases below such requests are refused.
    int count;                    // playOnInterstitialCount
    std::vector<bool> available;  // whether an ad is available at each close
    std::vector<int> withLogo;    // the closes (from 1) followed by a logo
    int refusals;                 // warnings that a manual request is refused
};

class AudioLogoAfterInterstitials : public AdSurfaces, public ::testing::WithParamInterface<LogoCase> {};

// Two paths meet at each close: the count shows a logo by itself, and start-up asks for one at
// each second close. With a count of 2 the logo comes at closes 1, 3 and 5, and the requests at 2,
// 4 and 6 are refused. With a count of 0 those same requests are what shows it.
TEST_P(AudioLogoAfterInterstitials, ShowsTheLogoByTheCountAndTriesAgainWhenNoneIsAvailable) {
    const LogoCase& c = GetParam();
    settings["adSettings"]["playOnInterstitialCount"] = c.count;
    StartWithAudioLogo();
    ASSERT_TRUE(AdsManager::IsPlayOnReady(game()));
    std::vector<int> withLogo, adcount;
    for (int close = 1; close <= static_cast<int>(c.available.size()); ++close) {
        // Set before the close, which is when availability matters. In NoneAvailableAtTheFirst the
        // first close gets no logo, the next one tries again, and the rhythm moves to 2, 4, 6.
        audio().adAvailable = c.available[close - 1];
        // shows is a running total, so a logo at this close appears as an increase.
        int before = unit().shows;
        CloseInterstitial();
        if (unit().shows > before) withLogo.push_back(close);
        adcount.push_back(store().GetInt("adcount"));
    }
    EXPECT_EQ(withLogo, c.withLogo);
    // adcount alternates whether or not a logo was shown. The fixed list means that a new case
    // needs six closes as well.
    EXPECT_EQ(adcount, (std::vector<int>{1, 0, 1, 0, 1, 0}));
    EXPECT_EQ(CountLines("PlayOn is set to show after " + std::to_string(c.count) +
                         ". Do you really want to manually show PlayOn?"),
              c.refusals);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioLogoAfterInterstitials,
    ::testing::Values(LogoCase{"EveryOtherFromTheFirst", 2, {true, true, true, true, true, true}, {1, 3, 5}, 3},
                      LogoCase{"NoneAvailableAtTheFirst", 2, {false, true, true, true, true, true}, {2, 4, 6}, 3},
                      LogoCase{"CountZeroOnlyTheStartUpsRequests", 0, {true, true, true, true, true, true}, {2, 4, 6}, 0},
                      LogoCase{"CountOneAfterEvery", 1, {true, true, true, true, true, true}, {1, 2, 3, 4, 5, 6}, 3}),
    testkit::ParamName());
// clang-format on

TEST_F(AdSurfaces, AFailedAudioServiceStartLeavesTheLogoUnavailable) {
    StartWithAudioLogo([&] { audio().startFails = true; });
    EXPECT_TRUE(
        log().Contains(plat::LogType::Error,
                       "[AMBREL][ERROR] PlayOn initialization failed with error code 3 and message invalid key"));
    // With any other count the manual request would be refused for that reason, and the check for
    // the failed start would not be reached.
    ads().playOnInterstitialCount = 0;
    EXPECT_FALSE(AdsManager::ShowPlayOn(game()));
    EXPECT_EQ(CountLines("PlayOn is not initialized"), 1);
    CloseInterstitial();
    // The unit exists even though the service did not start, so its record can be read here.
    EXPECT_EQ(unit().shows, 0);
}

// ---- consent, revenue and the pause ----

class ConsentToTheAdServices : public AdSurfaces, public ::testing::WithParamInterface<bool> {};

// One answer reaches two services in different forms: the audio logo gets the consent and its
// opposite as do-not-sell, the in-world ads get the opposite as restricted. The privacy string
// does not vary with the answer.
TEST_P(ConsentToTheAdServices, ReachesTheAudioLogoAndTheInWorldStart) {
    bool consent = GetParam();
    settings["adSettings"]["AOS_AdvertyApiKey"] = "in-world-key";
    StartWithAudioLogo([&] { plat::LocalTrackingOf(game()).answers = {consent}; });
    StepSeconds(1);  // the in-world ads come 2 s after the audio logo
    EXPECT_EQ(audio().gdprConsent, consent);
    EXPECT_EQ(audio().doNotSell, !consent);
    EXPECT_EQ(audio().usPrivacyString, "1---");
    EXPECT_FALSE(audio().childDirected);
    // Asserted first because the checks below read the entry at index 0.
    ASSERT_EQ(inWorld().StartCount(), 1);
    EXPECT_EQ(inWorld().startsMade[0].restricted, !consent);
    // The record notes just that a key was given, not the key itself.
    EXPECT_TRUE(inWorld().startsMade[0].keyGiven);
    EXPECT_EQ(inWorld().startsMade[0].mode, plat::InWorldMode::Mobile);
    EXPECT_EQ(inWorld().startsMade[0].userData.ageSegment, plat::AgeSegment::Undisclosed);
    EXPECT_EQ(inWorld().startsMade[0].userData.gender, plat::Gender::Undisclosed);
    EXPECT_EQ(inWorld().camera.get(), scene().MainCamera());
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsentToTheAdServices, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Consent" : "NoConsent"; });

TEST_F(AdSurfaces, AnImpressionReportsItsRevenuePerAdAndThePauseReachesTheService) {
    StartWithAudioLogo();
    // The amount is given per thousand impressions: 2.5 becomes 0.0025 for this one. Mediation
    // revenues, by contrast, are reported unscaled.
    audio().Impression({2.5, "placement-7", "AudioLogo"});
    Step();
    auto& revenues = plat::LocalAttributionOf(game()).revenues;
    ASSERT_EQ(revenues.size(), 1u);
    EXPECT_DOUBLE_EQ(revenues[0].revenue, 0.0025);
    EXPECT_EQ(revenues[0].currency, "USD");
    EXPECT_EQ(revenues[0].source, Quorvel::PlayOn::AD_PLATFORM);
    EXPECT_EQ(revenues[0].placement, "placement-7");
    EXPECT_EQ(revenues[0].adUnit, "AudioLogo");

    // A frame runs after each change, so that the pause and the return are each passed on once and
    // in this order.
    game().Get<plat::Input>().SetPaused(true);
    Step();
    game().Get<plat::Input>().SetPaused(false);
    Step();
    EXPECT_EQ(audio().pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(CountLines("OnApplicationPause: True"), 1);
    EXPECT_EQ(CountLines("OnApplicationPause: False"), 1);
    // The service's keys stay out of the log and the journal.
    EXPECT_FALSE(log().Contains("audio-logo-key"));
    for (auto& e : journal().entries()) EXPECT_EQ(e.detail.find("audio-logo-key"), std::string::npos);
}

// ---- the banner ----

struct BannerCase {
    const char* name;
    bool showOnLoad;
    int daysAgo;              // the previous launch; 2 or more picks the main unit ids
    // Later loads are not listed: in FailureAtDefaultIsReplacedAndShown the one entry is for the
    // first banner, and the replacement loads without a logged failure.
    std::vector<bool> loads;  // outcomes of the banner loads
    int creates;              // banners created
    std::string lastUnit;     // the unit id of the last one
    // Tells whether the banner was told to show, not whether an ad loaded:
    // FailureAtBackupDoesNothingMore expects true although its load fails.
    bool displayed;
};

class BannerStart : public AdSurfaces, public ::testing::WithParamInterface<BannerCase> {};

// A failed load at the Default level creates a second banner with the main id. At the Backup level
// the main id is already in use, so there is nothing to change to and the count stays at 1.
TEST_P(BannerStart, CreatesShowsAndReplacesOnlyAtTheDefaultLevel) {
    const BannerCase& c = GetParam();
    settings["adSettings"]["showBannerOnLoad"] = c.showOnLoad;
    lastLaunchDaysAgo = c.daysAgo;
    // Queued in the start script because the first banner is created and loaded during start-up.
    Start(true, [&] { mediation().QueueLoads(Kind::Banner, c.loads); });
    StepSeconds(5);
    auto created = journal().Details("mediation", "CreateBanner");
    ASSERT_EQ(static_cast<int>(created.size()), c.creates);
    // The journal detail begins with the unit id, followed by a space and more text, so it is cut
    // at the first space. The assertion above keeps back() from being called on an empty list.
    EXPECT_EQ(created.back().substr(0, created.back().find(' ')), c.lastUnit);
    EXPECT_EQ(AdsManager::IsBannerDisplayed(game()), c.displayed);
    auto shown = journal().Details("mediation", "ShowBanner");
    EXPECT_EQ(!shown.empty() && shown.back() == c.lastUnit, c.displayed);
    // One line for each failed load, so a failure that was retried and failed again would show up
    // here.
    EXPECT_EQ(CountLines("Banner ad failed to load with error code: NoFill, and message: No fill"),
              static_cast<int>(std::count(c.loads.begin(), c.loads.end(), false)));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, BannerStart,
    ::testing::Values(BannerCase{"ShownOnLoad", true, -1, {true}, 1, "bn-backup", true},
                      BannerCase{"HiddenUntilShown", false, -1, {true}, 1, "bn-backup", false},
                      BannerCase{"FailureAtDefaultIsReplacedAndShown", true, -1, {false}, 2, "bn-main", true},
                      BannerCase{"FailureAtBackupDoesNothingMore", true, 2, {false}, 1, "bn-main", true}),
    testkit::ParamName());
// clang-format on

class BannerBid : public AdSurfaces, public ::testing::WithParamInterface<bool> {};

// The header bid must be answered before the banner exists, because its result is handed over as
// an extra parameter for the banner's unit. A failed bid does not stop the banner: the error is
// passed in place of the response.
TEST_P(BannerBid, PassesTheBidOrItsErrorThenCreatesTheBanner) {
    bool bid = GetParam();
    settings["adSettings"]["AOS_APS_AppID"] = "aps-app";
    settings["adSettings"]["AOS_APS_BN_SlotID"] = "bn-slot";
    Start(true, [&] { plat::LocalHeaderBiddingOf(game()).bids = {bid}; });
    StepSeconds(1);
    EXPECT_EQ(journal().Details("headerBidding", "RequestBanner"), (std::vector<std::string>{"320x50 bn-slot"}));
    const char* key = bid ? plat::AdMediation::kBidResponseKey : plat::AdMediation::kBidErrorKey;
    EXPECT_EQ(mediation().localExtras.count(std::string("bn-backup/") + key), 1u);
    // Finds the first of each call. The check that extra is not -1, together with extra < create,
    // also proves that the banner was created.
    int extra = -1, create = -1;
    auto& entries = journal().entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].call == "SetBannerLocalExtraParameter" && extra < 0) extra = static_cast<int>(i);
        if (entries[i].call == "CreateBanner" && create < 0) create = static_cast<int>(i);
    }
    EXPECT_GE(extra, 0);
    EXPECT_LT(extra, create);
}

INSTANTIATE_TEST_SUITE_P(Cases, BannerBid, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "BidWins" : "BidFails"; });

// ---- the anchor of the logo ----

class LogoAnchor : public AdSurfaces {
protected:
    // An anchor under a canvas (or under nothing), made in the running scene.
    plat::GameObject& MakeAnchor(bool underCanvas) {
        // Stays null when there is no canvas, and the anchor is then a root object.
        plat::GameObject* parent = nullptr;
        if (underCanvas) {
            parent = &scene().CreateObject("Canvas");
            parent->AddComponent<plat::Canvas>();
        }
        plat::GameObject& anchor = scene().CreateObject("LogoAnchor", parent);
        anchor.AddComponent<plat::RectTransform>();
        // Set before the object is spawned, because the anchor may link in its first frame and
        // would otherwise use another position.
        anchor.AddComponent<Quorvel::PlayOnAnchor>()._anchor = Quorvel::PlayOnLogoAnchor::TopLeft;
        // Spawns the root of the small tree: the canvas with the anchor beneath it, or the anchor
        // alone.
        scene().Spawn(parent ? *parent : anchor);
        return anchor;
    }
};

// The anchor waits for the service's finished event, links its rectangle to the logo and then
// removes its own component. The game object itself stays, so the reference is still good at the
// end.
TEST_F(LogoAnchor, MadeBeforeTheAudioLogoItLinksWhenTheServiceHasStarted) {
    settings["adSettings"]["AOS_PlayOnApiKey"] = "audio-logo-key";
    Start(true);
    plat::GameObject& anchor = MakeAnchor(true);
    StepSeconds(1);
    // Still present after 1 s, since the service has not started and nothing could be linked.
    EXPECT_NE(anchor.GetComponent<Quorvel::PlayOnAnchor>(), nullptr);
    StepSeconds(7);
    ASSERT_EQ(unit().links.size(), 1u);
    EXPECT_EQ(unit().links[0].rect.get(), anchor.GetComponent<plat::RectTransform>());
    EXPECT_TRUE(unit().links[0].canvas);
    EXPECT_TRUE(unit().links[0].flexibleSizing);
    EXPECT_EQ(unit().links[0].position, plat::LogoAnchor::TopLeft);
    EXPECT_EQ(anchor.GetComponent<Quorvel::PlayOnAnchor>(), nullptr);
    // The anchor's handler and the audio logo's own are both gone after the event.
    EXPECT_EQ(audio().OnInitializationFinished.Count(), 0u);
}

// The service has already started, so there is no event left to wait for. The link is made in the
// first frame, and the removal is checked after a second one.
TEST_F(LogoAnchor, MadeAfterTheAudioLogoItLinksInItsFirstFrameAndRemovesItself) {
    StartWithAudioLogo();
    plat::GameObject& anchor = MakeAnchor(true);
    Step();
    ASSERT_EQ(unit().links.size(), 1u);
    Step();
    EXPECT_EQ(anchor.GetComponent<Quorvel::PlayOnAnchor>(), nullptr);
}

// The settings win over the anchor: it asks for TopLeft, but the logo ends up at BottomRight with
// the offset and size given here, and no link is made.
TEST_F(LogoAnchor, TheLegacyPositioningPlacesTheLogoByTheSettingsInstead) {
    settings["adSettings"]["playOnPosition"] = {{"useScreenPositioning", true},
                                                {"playOnLogoAnchor", "BottomRight"},
                                                {"playOnLogoOffset", {{"x", 12}, {"y", 34}}},
                                                {"playOnLogoSize", 80}};
    StartWithAudioLogo();
    MakeAnchor(true);
    Step();
    EXPECT_TRUE(unit().links.empty());
    EXPECT_EQ(CountLines("Using legacy PlayOn positioning! Do not use PlayOnAnchor"), 1);
    EXPECT_TRUE(unit().logoSet);
    EXPECT_EQ(unit().logoAnchor, plat::LogoAnchor::BottomRight);
    EXPECT_EQ(unit().offsetX, 12);
    EXPECT_EQ(unit().offsetY, 34);
    EXPECT_EQ(unit().size, 80);
}

// A missing canvas is reported as an error but does not stop the anchor: it links without a canvas
// and removes itself as usual.
TEST_F(LogoAnchor, OutsideACanvasItSaysSoAndStillLinksWithoutOne) {
    StartWithAudioLogo();
    plat::GameObject& anchor = MakeAnchor(false);
    Step(2);
    EXPECT_TRUE(log().Contains(plat::LogType::Error, "[AMBREL][ERROR] PlayOnAnchor must be a descendant of Canvas!"));
    ASSERT_EQ(unit().links.size(), 1u);
    EXPECT_FALSE(unit().links[0].canvas);
    EXPECT_EQ(anchor.GetComponent<Quorvel::PlayOnAnchor>(), nullptr);
}

// The anchor is destroyed while it still waits, so it must take its handler off the event.
// Otherwise the later start of the service would call into a component that no longer exists.
TEST_F(LogoAnchor, AnAnchorWhoseSceneUnloadsBeforeTheServiceStartsLeavesNoHandler) {
    settings["adSettings"]["AOS_PlayOnApiKey"] = "audio-logo-key";
    Start(true);
    MakeAnchor(true);
    Step();
    // At this point the one handler is the anchor's; the audio logo's turn in the start-up
    // sequence has not come yet.
    EXPECT_EQ(audio().OnInitializationFinished.Count(), 1u);
    game().scenes().Register(kTestScene + 1, "next",
                             [](plat::Scene& s) { s.CreateObject("Main Camera").SetTag("MainCamera"); });
    game().LoadScene(kTestScene + 1);
    Step();
    StepSeconds(8);  // the service starts; only the audio logo's own handler ran
    EXPECT_TRUE(unit().links.empty());
}

}  // namespace
