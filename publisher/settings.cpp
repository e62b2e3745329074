/*
 * Finds the publisher's settings record, builds typed settings from its fields, and serves the
 * values that depend on them: the log level, the retention days and the access data. Lookup is the
 * centre: Instance calls it and reports problems, while the logger calls it quietly and only until
 * a level is known. SettingsState holds what lasts for the run, namely the last good record, its
 * level and the day count. Reading starts from the structs' defaults and overwrites only what the
 * record supplies, so a partial record still gives usable settings.
 */
#include "publisher/settings.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <initializer_list>
#include <utility>

namespace Quorvel {

namespace {

// The record found last, and the retention count of this run.
struct SettingsState : plat::GameSystem {
    // Not owned: it is the address of the object the record hands out. A failed lookup leaves it
    // unchanged.
    AmbrelSettings* instance = nullptr;
    // -1 until Retention::Days first runs, then zero or more and fixed for the run.
    int days = -1;
    // The log level of the record found last, kept when it is looked up (-1: none found yet).
    std::atomic<int32_t> level{-1};
    std::vector<const plat::ResourceRecord*> found;  // the last lookup's records (storage reused)
};

// Searches by resource name and type, then by type alone if that found nothing. Only a single hit
// is accepted. With none, or with two, the record from an earlier lookup is returned, which is
// null if there never was one, so callers must test for null. The quiet flag silences the log
// lines but changes nothing in the search.
AmbrelSettings* Lookup(plat::Game& game, bool quiet) {
    auto& resources = game.Get<plat::Resources>();
    auto& state = game.Get<SettingsState>();
    std::vector<const plat::ResourceRecord*>& found = state.found;
    resources.LoadAll(AmbrelSettings::kResourceName, AmbrelSettings::kTypeName, found);
    // Two records under the expected name do not lead to the wider search; they go straight to the
    // error below.
    if (found.empty()) {
        if (!quiet) game.log().Info("NOT found, search all");
        resources.LoadAll(AmbrelSettings::kTypeName, found);
    }
    if (found.size() == 1) {
        state.instance = &found.front()->As<AmbrelSettings>();
        // Copied so that the logger need not search for every line. A level changed in the record
        // afterwards takes effect at the next successful lookup.
        state.level = static_cast<int32_t>(state.instance->logLevel);
        return state.instance;
    }
    // Written straight to the game's log. AmbrelLogger would ask CurrentLevel first, which can run
    // this lookup again, and its level could hide the line.
    if (!quiet)
        game.log().Error(std::string(AmbrelLogger::kErrorPrefix) + "Found 0 or multiple " + AmbrelSettings::kTypeName +
                         "s in Resources folder. There should only be one.");
    return state.instance;
}

// The logger reads the level kept at the last lookup; before any record was found it looks (quietly,
// so the lookup's error line is not repeated on every line it writes) and otherwise keeps the default.
LogLevel CurrentLevel(plat::Game& game) {
    int32_t kept = game.Get<SettingsState>().level;
    // Any kept level ends the search here; -1 means that no lookup has succeeded yet.
    if (kept >= 0) return static_cast<LogLevel>(kept);
    AmbrelSettings* s = Lookup(game, true);
    return s ? s->logLevel : LogLevel::Warning;
}

// Compares the numeric values, so LogLevel has to rise with the amount of output: at Warning an
// error line passes and an info line does not.
bool AtLeast(LogLevel level, LogLevel threshold) {
    return static_cast<int32_t>(level) >= static_cast<int32_t>(threshold);
}

// ---- reading the record ----

void Read(const plat::ResourceValue& fields, const char* name, bool& out) {
    // The Read overloads share one rule: an absent field leaves out as it was, and the current
    // value is also passed as the fallback for the conversion. A default set before the call
    // therefore survives.
    if (auto* v = fields.Field(name)) out = v->AsBool(out);
}
void Read(const plat::ResourceValue& fields, const char* name, float& out) {
    if (auto* v = fields.Field(name)) out = static_cast<float>(v->AsNumber(out));
}
void Read(const plat::ResourceValue& fields, const char* name, int& out) {
    // The cast drops a fraction, so 2.9 is read as 2.
    if (auto* v = fields.Field(name)) out = static_cast<int>(v->AsNumber(out));
}
void Read(const plat::ResourceValue& fields, const char* name, std::string& out) {
    if (auto* v = fields.Field(name)) out = v->AsText(out);
}

// An enumeration written by name or by number.
template <class E>
void ReadEnum(const plat::ResourceValue& fields, const char* name, E& out,
              std::initializer_list<std::pair<const char*, E>> names) {
    const plat::ResourceValue* v = fields.Field(name);
    if (!v) return;
    if (v->kind() == plat::ResourceValue::Kind::Number) {
        // A fraction is cut before the comparison, so 2.7 counts as 2. A number that matches no
        // listed value leaves out unchanged, which keeps an invalid enumerator from being stored.
        auto n = static_cast<long long>(v->AsNumber());
        for (auto& [text, value] : names)
            if (static_cast<long long>(value) == n) out = value;
        return;
    }
    std::string text = v->AsText();
    // The match is exact, including case: "info" does not select Info, and the earlier value
    // stays.
    for (auto& [label, value] : names)
        if (text == label) out = value;
}

const plat::ResourceValue& Section(const plat::ResourceValue& fields, const char* name) {
    // Stands in for a missing section, so callers can go on reading without a null check and keep
    // their defaults. It is static because the function returns a reference to it.
    static const plat::ResourceValue none;
    const plat::ResourceValue* v = fields.Field(name);
    return v ? *v : none;
}

void ReadUnitIds(const plat::ResourceValue& fields, AccessIds::UnitIds& ids) {
    Read(fields, "interstitial", ids.interstitial);
    Read(fields, "banner", ids.banner);
    Read(fields, "rewarded", ids.rewarded);
}

const char* PlatformName(plat::RuntimePlatform p) {
    switch (p) {
        case plat::RuntimePlatform::Android: return "Android";
        case plat::RuntimePlatform::IPhone: return "IPhonePlayer";
        case plat::RuntimePlatform::Desktop: return "Desktop";
    }
    return "Unknown";
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::None: return "None";
        case LogLevel::Error: return "Error";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Info: return "Info";
    }
    // Reached only by a value outside the named enumerators, such as one cast from a number.
    return "None";
}

const char* AdUnitLevelName(AdUnitLevel level) { return level == AdUnitLevel::Backup ? "Backup" : "Default"; }

// Searches on every call and logs each failure, so code that needs several settings should keep
// the pointer it gets.
AmbrelSettings* AmbrelSettings::Instance(plat::Game& game) { return Lookup(game, false); }

// Points into the record's own settings, not to a copy, so a change made through it is seen by
// others who hold the same record. Null when no record was ever found.
AdSettings* AdSettingsOf(plat::Game& game) {
    AmbrelSettings* s = AmbrelSettings::Instance(game);
    return s ? &s->adSettings : nullptr;
}

AmbrelSettings AmbrelSettings::FromResource(const plat::ResourceRecord& record) {
    const plat::ResourceValue& f = record.fields();
    AmbrelSettings s;
    ReadEnum(f, "logLevel", s.logLevel,
             {{"None", LogLevel::None},
              {"Error", LogLevel::Error},
              {"Warning", LogLevel::Warning},
              {"Info", LogLevel::Info}});
    Read(f, "isTestMode", s.isTestMode);
    Read(f, "appId", s.appId);
    Read(f, "companyLogo", s.companyLogo);
    Read(f, "gameSceneName", s.gameSceneName);
    // A record without this section still passes through AdSettings::FromResource, which then
    // returns its defaults.
    s.adSettings = AdSettings::FromResource(Section(f, "adSettings"));

    const plat::ResourceValue& keys = Section(f, "keys");
    Read(keys, "mediationSdkKey", s.keys.mediationSdkKey);
    Read(keys, "attributionApiKey", s.keys.attributionApiKey);
    Read(keys, "attributionSecret", s.keys.attributionSecret);

    const plat::ResourceValue& ids = Section(f, "accessIds");
    Read(ids, "bundleId", s.accessIds.bundleId);
    Read(ids, "storeId", s.accessIds.storeId);
    Read(ids, "testAudioAdKey", s.accessIds.testAudioAdKey);
    Read(ids, "testAdvertyKey", s.accessIds.testAdvertyKey);
    ReadUnitIds(Section(ids, "androidBackup"), s.accessIds.androidBackup);
    ReadUnitIds(Section(ids, "iosBackup"), s.accessIds.iosBackup);
    return s;
}

AdSettings AdSettings::FromResource(const plat::ResourceValue& f) {
    using P = plat::BannerPosition;
    using A = PlayOnLogoAnchor;
    AdSettings a;
    Read(f, "initializeOnLoad", a.initializeOnLoad);
    Read(f, "showBannerOnLoad", a.showBannerOnLoad);
    ReadEnum(f, "adInitializationOrder", a.adInitializationOrder,
             {{"Banner_Inter_Reward", AdInitializationOrder::Banner_Inter_Reward},
              {"Banner_Reward_Inter", AdInitializationOrder::Banner_Reward_Inter},
              {"Inter_Banner_Reward", AdInitializationOrder::Inter_Banner_Reward},
              {"Inter_Reward_Banner", AdInitializationOrder::Inter_Reward_Banner},
              {"Reward_Banner_Inter", AdInitializationOrder::Reward_Banner_Inter},
              {"Reward_Inter_Banner", AdInitializationOrder::Reward_Inter_Banner}});
    Read(f, "adInitializationDelay", a.adInitializationDelay);
    Read(f, "interstitialInterval", a.interstitialInterval);
    Read(f, "resetTimerOnRewarded", a.resetTimerOnRewarded);
    ReadEnum(f, "bannerPosition", a.bannerPosition,
             {{"TopLeft", P::TopLeft},
              {"TopCenter", P::TopCenter},
              {"TopRight", P::TopRight},
              {"Centered", P::Centered},
              {"CenterLeft", P::CenterLeft},
              {"CenterRight", P::CenterRight},
              {"BottomLeft", P::BottomLeft},
              {"BottomCenter", P::BottomCenter},
              {"BottomRight", P::BottomRight}});
    // Pairs each field name in the record with the member it fills, so one loop reads all the ids.
    // A new id needs an entry here, or it silently keeps its default.
    for (auto [name, field] : std::initializer_list<std::pair<const char*, std::string AdSettings::*>>{
             {"AOS_IS_AdUnitID", &AdSettings::AOS_IS_AdUnitID},
             {"AOS_RV_AdUnitID", &AdSettings::AOS_RV_AdUnitID},
             {"AOS_BN_AdUnitID", &AdSettings::AOS_BN_AdUnitID},
             {"AOS_IS_Backup_AdUnitID", &AdSettings::AOS_IS_Backup_AdUnitID},
             {"AOS_RV_Backup_AdUnitID", &AdSettings::AOS_RV_Backup_AdUnitID},
             {"AOS_BN_Backup_AdUnitID", &AdSettings::AOS_BN_Backup_AdUnitID},
             {"AOS_APS_AppID", &AdSettings::AOS_APS_AppID},
             {"AOS_APS_IS_SlotID", &AdSettings::AOS_APS_IS_SlotID},
             {"AOS_APS_RV_SlotID", &AdSettings::AOS_APS_RV_SlotID},
             {"AOS_APS_BN_SlotID", &AdSettings::AOS_APS_BN_SlotID},
             {"AOS_PlayOnApiKey", &AdSettings::AOS_PlayOnApiKey},
             {"AOS_AdvertyApiKey", &AdSettings::AOS_AdvertyApiKey},
             {"iOS_IS_AdUnitID", &AdSettings::iOS_IS_AdUnitID},
             {"iOS_RV_AdUnitID", &AdSettings::iOS_RV_AdUnitID},
             {"iOS_BN_AdUnitID", &AdSettings::iOS_BN_AdUnitID},
             {"iOS_IS_Backup_AdUnitID", &AdSettings::iOS_IS_Backup_AdUnitID},
             {"iOS_RV_Backup_AdUnitID", &AdSettings::iOS_RV_Backup_AdUnitID},
             {"iOS_BN_Backup_AdUnitID", &AdSettings::iOS_BN_Backup_AdUnitID},
             {"iOS_APS_AppID", &AdSettings::iOS_APS_AppID},
             {"iOS_APS_IS_SlotID", &AdSettings::iOS_APS_IS_SlotID},
             {"iOS_APS_RV_SlotID", &AdSettings::iOS_APS_RV_SlotID},
             {"iOS_APS_BN_SlotID", &AdSettings::iOS_APS_BN_SlotID},
             {"iOS_PlayOnApiKey", &AdSettings::iOS_PlayOnApiKey},
             {"iOS_storeID", &AdSettings::iOS_storeID},
             {"iOS_AdvertyApiKey", &AdSettings::iOS_AdvertyApiKey},
             {"gameBannerAdUnitID", &AdSettings::gameBannerAdUnitID}})
        Read(f, name, a.*field);
    Read(f, "showPlayOnAfterInterstitial", a.showPlayOnAfterInterstitial);
    Read(f, "playOnInterstitialCount", a.playOnInterstitialCount);
    Read(f, "initializeAdvertyOnAwake", a.initializeAdvertyOnAwake);

    const plat::ResourceValue& pos = Section(f, "playOnPosition");
    Read(pos, "useScreenPositioning", a.playOnPosition.useScreenPositioning);
    ReadEnum(pos, "playOnLogoAnchor", a.playOnPosition.playOnLogoAnchor,
             {{"TopLeft", A::TopLeft},
              {"TopCenter", A::TopCenter},
              {"TopRight", A::TopRight},
              {"CenterLeft", A::CenterLeft},
              {"Centered", A::Centered},
              {"CenterRight", A::CenterRight},
              {"BottomLeft", A::BottomLeft},
              {"BottomCenter", A::BottomCenter},
              {"BottomRight", A::BottomRight}});
    // The offset is nested inside playOnPosition, so it is looked up in pos and not in f. If the
    // outer section is missing, this one comes back empty too and both coordinates keep their
    // defaults.
    const plat::ResourceValue& offset = Section(pos, "playOnLogoOffset");
    Read(offset, "x", a.playOnPosition.playOnLogoOffset.x);
    Read(offset, "y", a.playOnPosition.playOnLogoOffset.y);
    Read(pos, "playOnLogoSize", a.playOnPosition.playOnLogoSize);
    return a;
}

void AdSettings::Initialize(plat::Game& game) {
    // The first Days call of a run also overwrites the stored launch date.
    int days = Retention::Days(game);
    AdUnitLevel level = days >= BACKUP_RETENTION_THRESHOLD ? AdUnitLevel::Backup : AdUnitLevel::Default;
    interstitialAdUnitLevel = rewardedAdUnitLevel = bannerAdUnitLevel = level;
    auto ids = [](const std::string& main, const std::string& backup) {
        return std::map<AdUnitLevel, std::string>{{AdUnitLevel::Backup, main},
                                                  {AdUnitLevel::Default, backup.empty() ? main : backup}};
    };
    interstitialAdUnitIDs = ids(AOS_IS_AdUnitID, AOS_IS_Backup_AdUnitID);
    rewardedAdUnitIDs = ids(AOS_RV_AdUnitID, AOS_RV_Backup_AdUnitID);
    bannerAdUnitIDs = ids(AOS_BN_AdUnitID, AOS_BN_Backup_AdUnitID);
}

// The general check has to pass first, then the slot id for the type must be filled in. A type
// other than these three gives false.
bool AdSettings::HasAPSKey(AdType type) const {
    if (!HasAPSKey()) return false;
    switch (type) {
        case AdType::Banner: return !AOS_APS_BN_SlotID.empty();
        case AdType::Interstitial: return !AOS_APS_IS_SlotID.empty();
        case AdType::Rewarded: return !AOS_APS_RV_SlotID.empty();
        default: return false;
    }
}

// Counts the calendar days since the previous launch day, not since the first launch: after 3
// March, a launch on 5 March gives 2, and one on 6 March then gives 1.
int Retention::Days(plat::Game& game) {
    auto& state = game.Get<SettingsState>();
    // The stored date is replaced below, so a second calculation in the same run would give 0.
    // Keeping the first answer prevents that, and it also holds when the game runs past midnight.
    if (state.days >= 0) return state.days;
    // Stays 0 for a first launch, an unreadable date, a second launch on the same day or a clock
    // that was set back.
    state.days = 0;
    plat::KeyValueStore& store = game.store();
    // The time of day is cut off, so a launch at 23:50 and the next at 00:10 are one day apart.
    plat::DateTime today = game.clock().NowLocal().Date();
    // The date is kept in the invariant ISO form, so the phone's language cannot change the count.
    if (auto last = plat::DateTime::ParseIso(store.GetString(LAST_LAUNCH_DATE, ""))) {
        int64_t days = (today.ticks - last->ticks) / plat::kTicksPerDay;
        // Limited before the cast, because a very old stored date could exceed what an int holds.
        if (days > 0) state.days = static_cast<int>(std::min<int64_t>(days, INT_MAX));
    }
    // Must follow the read above; stored earlier, it would make the difference 0 every time.
    store.SetString(LAST_LAUNCH_DATE, today.ToIso());
    store.Flush();
    return state.days;
}

void AmbrelLogger::Info(plat::Game& game, const std::string& message) {
    if (AtLeast(CurrentLevel(game), LogLevel::Info)) game.log().Info(kInfoPrefix + message);
}

void AmbrelLogger::Warn(plat::Game& game, const std::string& message) {
    if (AtLeast(CurrentLevel(game), LogLevel::Warning)) game.log().Warning(kWarnPrefix + message);
}

void AmbrelLogger::Error(plat::Game& game, const std::string& message) {
    if (AtLeast(CurrentLevel(game), LogLevel::Error)) game.log().Error(kErrorPrefix + message);
}

// Takes the level once, on the calling thread, because CurrentLevel may search the resources and
// change game state. The worker's log then keeps that level, even if a later lookup finds another.
AmbrelLogger::WorkerLog AmbrelLogger::ForWorkers(plat::Game& game) { return WorkerLog(game.log(), CurrentLevel(game)); }

void AmbrelLogger::WorkerLog::Info(const std::string& message) const {
    if (AtLeast(level_, LogLevel::Info)) log_->Info(kInfoPrefix + message);
}

void AmbrelLogger::WorkerLog::Warn(const std::string& message) const {
    if (AtLeast(level_, LogLevel::Warning)) log_->Warning(kWarnPrefix + message);
}

void AmbrelLogger::WorkerLog::Error(const std::string& message) const {
    if (AtLeast(level_, LogLevel::Error)) log_->Error(kErrorPrefix + message);
}

// Fills the ad unit ids with fixed labels and takes only the bundle id, store id and test keys
// from the record. Without a record those come from an empty AccessIds, so the caller still gets a
// complete object.
AccessData AccessData::TestSetup(plat::Game& game) {
    AmbrelLogger::Info(game, "TestSetup");
    AmbrelSettings* s = AmbrelSettings::Instance(game);
    AccessIds ids = s ? s->accessIds : AccessIds{};
    AccessData d;
    d.BundleId = ids.bundleId;
    d.Platform = 1;
    d.InterstitialInterval = 30;
    d.InterstitialAdUnitId = "InterstitialAdUnitID";
    d.BannerAdUnitId = "BannerAdUnitID";
    d.RewardedAdUnitId = "RewardedAdUnitID";
    d.AudioAdKey = ids.testAudioAdKey;
    d.StoreId = ids.storeId;
    d.AdvertySandboxMode = true;
    d.AdvertyKey = ids.testAdvertyKey;
    return d;
}

AccessData AccessData::BackupSetup(plat::Game& game, plat::RuntimePlatform platform) {
    AmbrelLogger::Info(game, std::string("BackupSetup for ZK - ") + PlatformName(platform));
    // Desktop has no backup ids, so it gets the test data instead, with Platform 1 and the sandbox
    // on.
    if (platform == plat::RuntimePlatform::Desktop) {
        AmbrelLogger::Info(game, "BackupSetup failed");
        return TestSetup(game);
    }
    AmbrelSettings* s = AmbrelSettings::Instance(game);
    AccessIds ids = s ? s->accessIds : AccessIds{};
    // Refers into the local copy made above, so it is valid only inside this function. Desktop has
    // already left, and whatever is not IPhone takes the Android ids.
    const AccessIds::UnitIds& unitIds = platform == plat::RuntimePlatform::IPhone ? ids.iosBackup : ids.androidBackup;
    AccessData d;
    d.BundleId = ids.bundleId;
    d.Platform = platform == plat::RuntimePlatform::IPhone ? 2 : 1;
    d.InterstitialInterval = 30;
    d.InterstitialAdUnitId = unitIds.interstitial;
    d.BannerAdUnitId = unitIds.banner;
    d.RewardedAdUnitId = unitIds.rewarded;
    // The audio ad key, store id and Adverty key are not set here, unlike in TestSetup, and keep
    // AccessData's defaults.
    d.AdvertySandboxMode = false;
    return d;
}

}  // namespace Quorvel
