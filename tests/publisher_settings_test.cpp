// The publisher settings record, its lookup, the retention count that picks the ad unit level, and the
// leveled logger.
#include <optional>

#include "tests/publisher_fixture.h"

namespace {

using Quorvel::AdUnitLevel;
using Quorvel::LogLevel;

class PublisherSettings : public pubtest::PublisherTest {};

// ---- retention and unit levels ----

struct RetentionCase {
    const char* name;
    std::optional<int> storedDaysAgo;  // a date this many days before today (negative: in the future)
    // With both fields unset nothing is stored, as in NoStoredDate. If both were set, the date
    // from storedDaysAgo would win, because the test writes it second.
    const char* storedText;            // or this text, when set
    // An unparsable or future date counts as 0, neither a failure nor a negative number.
    int days;
    AdUnitLevel level;
};

class RetentionDays : public pubtest::PublisherTest, public ::testing::WithParamInterface<RetentionCase> {};

// Whole elapsed days count, not changes of date: from 23:30 on 31 May to 1 June less than a day
// has passed, so YesterdayLateEvening gives 0 while Yesterday gives 1. The level turns from
// Default to Backup between 1 and 2 days.
TEST_P(RetentionDays, CountsDaysSinceThePreviousLaunchAndPicksTheUnitIds) {
    const RetentionCase& c = GetParam();
    settings["adSettings"]["AOS_RV_Backup_AdUnitID"] = "";  // an empty backup id falls back to the main id
    // The date has to be in the store before the first retention query, which replaces it with
    // today's date and fixes the count for the run. Hence it is written in the start script.
    Start(false, [&] {
        if (c.storedText) store().SetString(Quorvel::Retention::LAST_LAUNCH_DATE, c.storedText);
        if (c.storedDaysAgo)
            store().SetString(Quorvel::Retention::LAST_LAUNCH_DATE,
                              pubtest::DaysAgo(clock().NowLocal(), *c.storedDaysAgo));
    });
    // Start(false) leaves the unit levels uncomputed; this call picks them from the retention
    // count.
    ads().Initialize(game());

    // The count still refers to the previous launch, although the stored date is already today's.
    EXPECT_EQ(Quorvel::Retention::Days(game()), c.days);
    std::string today = clock().NowLocal().Date().ToIso();
    EXPECT_EQ(today, "2026-06-01T00:00:00.0000000");
    // Opens the store anew from the save path instead of asking the live one, so the check covers
    // what was flushed and would be found by the next launch.
    auto flushed = plat::KeyValueStore::OpenFlushedView(savePath(), log());
    ASSERT_TRUE(flushed);
    EXPECT_EQ(flushed->GetString(Quorvel::Retention::LAST_LAUNCH_DATE), today);

    EXPECT_EQ(ads().interstitialAdUnitLevel, c.level);
    EXPECT_EQ(ads().rewardedAdUnitLevel, c.level);
    EXPECT_EQ(ads().bannerAdUnitLevel, c.level);
    // The ids run crosswise to the level names: level Backup uses the main ids, and level Default
    // uses the backup ids. Swapping them to match the names would break these expectations.
    bool backup = c.level == AdUnitLevel::Backup;
    EXPECT_EQ(ads().interstitialAdUnitId(), backup ? "is-main" : "is-backup");
    // Rewarded gives the main id at both levels: at Backup directly, at Default through the
    // fallback set up above.
    EXPECT_EQ(ads().rewardedAdUnitId(), "rv-main");
    EXPECT_EQ(ads().bannerAdUnitId(), backup ? "bn-main" : "bn-backup");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, RetentionDays,
    ::testing::Values(RetentionCase{"NoStoredDate", std::nullopt, nullptr, 0, AdUnitLevel::Default},
                      RetentionCase{"UnparsableText", std::nullopt, "01/06/2026 00:00:00", 0, AdUnitLevel::Default},
                      RetentionCase{"Today", 0, nullptr, 0, AdUnitLevel::Default},
                      RetentionCase{"Yesterday", 1, nullptr, 1, AdUnitLevel::Default},
                      RetentionCase{"YesterdayLateEvening", std::nullopt, "2026-05-31T23:30:00", 0, AdUnitLevel::Default},
                      RetentionCase{"TwoDaysAgo", 2, nullptr, 2, AdUnitLevel::Backup},
                      RetentionCase{"TenDaysAgo", 10, nullptr, 10, AdUnitLevel::Backup},
                      RetentionCase{"InTheFuture", -3, nullptr, 0, AdUnitLevel::Default}),
    testkit::ParamName());
// clang-format on

TEST_F(PublisherSettings, RetentionIsFixedByTheFirstQueryOfARun) {
    lastLaunchDaysAgo = 2;
    Start(false);
    EXPECT_EQ(Quorvel::Retention::Days(game()), 2);
    // Counted from this date the result would be 2343 days, so the 2 below shows that the second
    // query does not read the store again.
    store().SetString(Quorvel::Retention::LAST_LAUNCH_DATE, "2020-01-01T00:00:00");
    EXPECT_EQ(Quorvel::Retention::Days(game()), 2);
    // Nor does the second query write: today's date would otherwise have replaced this text.
    EXPECT_EQ(store().GetString(Quorvel::Retention::LAST_LAUNCH_DATE), "2020-01-01T00:00:00");
}

TEST_F(PublisherSettings, RetentionCountsDaysOfTheLocalCalendar) {
    // 09:00 UTC on 1 June is 23:00 on 31 May ten hours west of Greenwich.
    setup.zone = plat::TimeZone::Fixed(-600, "W10");
    // By the UTC date, 1 June, this would be two days ago. By the local date, 31 May, it is one,
    // and the local date is also the one stored.
    Start(false, [&] { store().SetString(Quorvel::Retention::LAST_LAUNCH_DATE, "2026-05-30T00:00:00.0000000"); });
    EXPECT_EQ(Quorvel::Retention::Days(game()), 1);
    EXPECT_EQ(store().GetString(Quorvel::Retention::LAST_LAUNCH_DATE), "2026-05-31T00:00:00.0000000");
}

// The fixture's record does hold unit ids, but without a level there is no choice between main and
// backup. Both the ids and the has... queries therefore answer as if nothing were configured until
// Initialize has run.
TEST_F(PublisherSettings, UnitIdsAreEmptyBeforeTheLevelsAreComputed) {
    Start(false);
    EXPECT_EQ(ads().interstitialAdUnitId(), "");
    EXPECT_EQ(ads().rewardedAdUnitId(), "");
    EXPECT_EQ(ads().bannerAdUnitId(), "");
    EXPECT_FALSE(ads().hasInterstitial() || ads().hasRewarded() || ads().hasBanner());
}

// ---- header-bidding keys ----

struct ApsCase {
    const char* name;
    bool appId;
    // May also be a combination of types, which HasAPSKey must refuse.
    Quorvel::AdType type;
    bool expected;
};

class HeaderBiddingKeys : public pubtest::PublisherTest, public ::testing::WithParamInterface<ApsCase> {};

// The slots of all three types are filled in each case, so the outcome depends on the app id and
// the type alone. All and Combined fail although each type they cover has its slot.
TEST_P(HeaderBiddingKeys, NeedTheAppIdAndTheSlotOfExactlyOneType) {
    settings["adSettings"]["AOS_APS_AppID"] = GetParam().appId ? "aps-app" : "";
    settings["adSettings"]["AOS_APS_IS_SlotID"] = "aps-is";
    settings["adSettings"]["AOS_APS_RV_SlotID"] = "aps-rv";
    settings["adSettings"]["AOS_APS_BN_SlotID"] = "aps-bn";
    Start(false);
    EXPECT_EQ(ads().HasAPSKey(GetParam().type), GetParam().expected);
    // The overload without a type asks for the app id alone, so it stays true in the All and
    // Combined cases, where the typed query is false.
    EXPECT_EQ(ads().HasAPSKey(), GetParam().appId);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, HeaderBiddingKeys,
                         ::testing::Values(ApsCase{"Banner", true, Quorvel::AdType::Banner, true},
                                           ApsCase{"Interstitial", true, Quorvel::AdType::Interstitial, true},
                                           ApsCase{"Rewarded", true, Quorvel::AdType::Rewarded, true},
                                           ApsCase{"All", true, Quorvel::AdType::All, false},
                                           ApsCase{"Combined", true, Quorvel::AdType::Banner | Quorvel::AdType::Rewarded, false},
                                           ApsCase{"NoAppId", false, Quorvel::AdType::Interstitial, false}),
                         testkit::ParamName());
// clang-format on

// ---- the lookup ----

struct LookupCase {
    const char* name;
    // Each name gets the same JSON, so the cases differ only in where the records lie and how many
    // there are.
    std::vector<const char*> recordNames;
    bool found;
    // The search through all resources is a second pass, made when nothing lies under the expected
    // name. Two records under the name end in the error without it.
    bool searchedAll;
    bool error;
};

class SettingsLookup : public pubtest::PublisherTest, public ::testing::WithParamInterface<LookupCase> {};

// The odd plural belongs to the expected text. The start-up tests match a shorter piece of the
// same message, so a change of wording touches both places.
constexpr const char* kLookupError =
    "[AMBREL][ERROR] Found 0 or multiple AmbrelSettingss in Resources folder. There should only be one.";

TEST_P(SettingsLookup, FindsExactlyOneRecordOrLogsTheError) {
    // Keeps the fixture from adding its own record, which would count as one more candidate.
    withSettings = false;
    Start(false);
    auto& resources = game().Get<plat::Resources>();
    // The asserted 1 makes sure the record was really added; otherwise a bad record would look
    // like a failed lookup.
    for (const char* name : GetParam().recordNames) ASSERT_EQ(resources.AddJson(name, settings.dump()), 1);
    lines.clear();

    Quorvel::AmbrelSettings* found = Quorvel::AmbrelSettings::Instance(game());
    EXPECT_EQ(found != nullptr, GetParam().found);
    EXPECT_EQ(log().Contains(plat::LogType::Info, "NOT found, search all"), GetParam().searchedAll);
    EXPECT_EQ(log().Contains(plat::LogType::Error, kLookupError), GetParam().error);
    if (found) {
        // Without a record the level is Warning, so Info shows that the JSON was read.
        EXPECT_EQ(found->logLevel, LogLevel::Info);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsLookup,
    ::testing::Values(LookupCase{"NoRecord", {}, false, true, true},
                      LookupCase{"OneUnderTheName", {"AmbrelSettings"}, true, false, false},
                      LookupCase{"OneInAFolderOfTheName", {"AmbrelSettings/Main"}, true, false, false},
                      LookupCase{"OneElsewhere", {"Publisher/Config"}, true, true, false},
                      LookupCase{"TwoUnderTheName", {"AmbrelSettings", "AmbrelSettings/Other"}, false, false, true},
                      LookupCase{"TwoElsewhere", {"A/Config", "B/Config"}, false, true, true}),
    testkit::ParamName());
// clang-format on

TEST_F(PublisherSettings, ASecondRecordLeavesTheOneFoundBefore) {
    Start(false);
    Quorvel::AmbrelSettings* first = Quorvel::AmbrelSettings::Instance(game());
    ASSERT_NE(first, nullptr);
    first->adSettings.showBannerOnLoad = false;  // a change made during the run stays with the record
    EXPECT_EQ(Quorvel::AmbrelSettings::Instance(game()), first);
    EXPECT_FALSE(Quorvel::AmbrelSettings::Instance(game())->adSettings.showBannerOnLoad);

    // The error line shows that a later call searches again even with a record in hand. Two
    // candidates then leave the earlier pointer in place, whereas in TwoUnderTheName, with nothing
    // found before, the result is null.
    game().Get<plat::Resources>().AddJson("AmbrelSettings/Copy", settings.dump());
    EXPECT_EQ(Quorvel::AmbrelSettings::Instance(game()), first);
    EXPECT_TRUE(log().Contains(plat::LogType::Error, kLookupError));
}

// A null record must be bearable everywhere: the logger falls back to Warning, which drops the
// info line, and ShowRewarded returns false without writing interTimer to the store.
TEST_F(PublisherSettings, WithoutARecordIdsAreEmptyAndTheLoggerKeepsItsDefaultLevel) {
    withSettings = false;
    Start(false);
    EXPECT_EQ(Quorvel::AdSettingsOf(game()), nullptr);
    Quorvel::AmbrelLogger::Info(game(), "an info line");
    Quorvel::AmbrelLogger::Warn(game(), "a warning");
    EXPECT_FALSE(log().Contains("an info line"));
    EXPECT_TRUE(log().Contains(plat::LogType::Warning, "[AMBREL][WARN] a warning"));
    EXPECT_FALSE(Quorvel::AdsManager::ShowRewarded(game(), [] {}));
    EXPECT_FALSE(store().HasKey("interTimer"));
}

TEST_F(PublisherSettings, TheShippedRecordHasEmptyKeysAndTestUnitIds) {
    withSettings = false;
    Start(false);
    // Loads the real record from the source tree, so editing that resource can break the
    // expectations below. The folder must yield exactly one record.
    ASSERT_EQ(game().Get<plat::Resources>().AddFolder(std::string(VANTARO_SOURCE_DIR) + "/app/resources"), 1);
    Quorvel::AmbrelSettings* s = Quorvel::AmbrelSettings::Instance(game());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->logLevel, LogLevel::Warning);
    EXPECT_EQ(s->keys.mediationSdkKey, "");
    EXPECT_EQ(s->keys.attributionApiKey, "");
    EXPECT_EQ(s->keys.attributionSecret, "");
    EXPECT_EQ(s->adSettings.AOS_PlayOnApiKey, "");
    EXPECT_EQ(s->adSettings.AOS_AdvertyApiKey, "");
    EXPECT_EQ(s->adSettings.adInitializationOrder, Quorvel::AdInitializationOrder::Banner_Inter_Reward);
    // Needed before the has... checks, which are false until the levels are computed.
    s->adSettings.Initialize(game());
    EXPECT_TRUE(s->adSettings.hasInterstitial());
    EXPECT_TRUE(s->adSettings.hasRewarded());
    EXPECT_EQ(s->adSettings.playOnPosition.playOnLogoOffset.y, 150);
}

// ---- the logger ----

enum class LineKind { Info, Warn, Error };

// Indexes kinds by the enum's value, so the array must keep the order of LineKind. The name joins
// level and kind, which keeps it unique for each combination.
std::string LoggerCaseName(LogLevel level, LineKind kind) {
    static const char* const kinds[] = {"Info", "Warn", "Error"};
    return std::string(Quorvel::LogLevelName(level)) + "Level" + kinds[static_cast<int>(kind)] + "Line";
}

class LoggerLevels : public pubtest::PublisherTest,
                     public ::testing::WithParamInterface<std::tuple<LogLevel, LineKind>> {};

TEST_P(LoggerLevels, PrintsLinesAtOrBelowTheLevelWithTheirPrefix) {
    auto [level, kind] = GetParam();
    // The level travels as a number through the JSON record, so the test covers its parsing as
    // well as the logger's filter.
    settings["logLevel"] = static_cast<int>(level);
    Start(false);
    // Drops what the start logged, because the number of lines is checked exactly below.
    log().Clear();
    struct Expected {
        void (*write)(plat::Game&, const std::string&);
        LogLevel threshold;
        plat::LogType type;
        const char* prefix;
    };
    // Indexed by LineKind, so the rows must stay in the order Info, Warn, Error.
    const Expected all[] = {{Quorvel::AmbrelLogger::Info, LogLevel::Info, plat::LogType::Info, "[AMBREL][INFO] "},
                            {Quorvel::AmbrelLogger::Warn, LogLevel::Warning, plat::LogType::Warning, "[AMBREL][WARN] "},
                            {Quorvel::AmbrelLogger::Error, LogLevel::Error, plat::LogType::Error, "[AMBREL][ERROR] "}};
    const Expected& e = all[static_cast<int>(kind)];
    e.write(game(), "the message");
    // A higher level lets more through: at Warning, Warn and Error lines are printed and Info
    // lines are not.
    bool printed = static_cast<int>(level) >= static_cast<int>(e.threshold);
    auto logged = log().Lines();
    ASSERT_EQ(logged.size(), printed ? 1u : 0u);
    if (printed) {
        EXPECT_EQ(logged[0].type, e.type);
        EXPECT_EQ(logged[0].text, std::string(e.prefix) + "the message");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoggerLevels,
    ::testing::Combine(::testing::Values(LogLevel::None, LogLevel::Error, LogLevel::Warning, LogLevel::Info),
                       ::testing::Values(LineKind::Info, LineKind::Warn, LineKind::Error)),
    [](const auto& info) { return LoggerCaseName(std::get<0>(info.param), std::get<1>(info.param)); });

}  // namespace
