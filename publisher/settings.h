#pragma once
// The publisher layer's settings record, the ad unit ids by unit level, the retention count that picks
// the level, and the leveled logger every part of the layer writes through.
//
// The record comes with the app's resources (app/resources/AmbrelSettings.json). Service keys and ad
// unit ids live there, never in code and never in a log line.
#include <cstdint>
#include <map>
#include <string>

#include "platform/ad_mediation.h"
#include "platform/game.h"
#include "platform/resources.h"

namespace Quorvel {

enum class LogLevel : int32_t { None = 0, Error = 1, Warning = 2, Info = 4 };
const char* LogLevelName(LogLevel level);

enum class AdType : uint8_t { Banner = 1, Interstitial = 2, Rewarded = 4, All = 7 };
constexpr AdType operator|(AdType a, AdType b) {
    return static_cast<AdType>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr AdType operator&(AdType a, AdType b) {
    return static_cast<AdType>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
constexpr AdType Without(AdType set, AdType flag) {
    return static_cast<AdType>(static_cast<uint8_t>(set) & ~static_cast<uint8_t>(flag));
}
constexpr bool HasFlag(AdType set, AdType flag) { return (set & flag) == flag; }

enum class AdUnitLevel : int32_t { Default = 0, Backup = 1 };
const char* AdUnitLevelName(AdUnitLevel level);

// The creation order of banner, interstitial and rewarded: first x 64 + second x 8 + third, each term
// the type's AdType value.
enum class AdInitializationOrder : int16_t {
    Banner_Inter_Reward = 84,
    Banner_Reward_Inter = 98,
    Inter_Banner_Reward = 140,
    Inter_Reward_Banner = 161,
    Reward_Banner_Inter = 266,
    Reward_Inter_Banner = 273,
};

enum class PlayOnLogoAnchor {
    TopLeft,
    TopCenter,
    TopRight,
    CenterLeft,
    Centered,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};

// Where the audio-logo ad's logo sits.
struct PlayOnPosition {
    bool useScreenPositioning = false;
    PlayOnLogoAnchor playOnLogoAnchor = PlayOnLogoAnchor::TopLeft;
    struct Offset {
        int x = 0, y = 150;
    } playOnLogoOffset;
    int playOnLogoSize = 64;
};

// The keys the start-up hands to the outside services.
struct Keys {
    std::string mediationSdkKey;
    std::string attributionApiKey;
    std::string attributionSecret;
};

class AdSettings {
public:
    static constexpr int BACKUP_RETENTION_THRESHOLD = 2;

    bool initializeOnLoad = true;
    bool showBannerOnLoad = true;
    AdInitializationOrder adInitializationOrder = AdInitializationOrder::Banner_Inter_Reward;
    float adInitializationDelay = 2;
    float interstitialInterval = 30;
    bool resetTimerOnRewarded = true;
    plat::BannerPosition bannerPosition = plat::BannerPosition::BottomCenter;

    std::string AOS_IS_AdUnitID, AOS_RV_AdUnitID, AOS_BN_AdUnitID;
    std::string AOS_IS_Backup_AdUnitID, AOS_RV_Backup_AdUnitID, AOS_BN_Backup_AdUnitID;
    std::string AOS_APS_AppID, AOS_APS_IS_SlotID, AOS_APS_RV_SlotID, AOS_APS_BN_SlotID;
    std::string AOS_PlayOnApiKey, AOS_AdvertyApiKey;

    std::string iOS_IS_AdUnitID, iOS_RV_AdUnitID, iOS_BN_AdUnitID;
    std::string iOS_IS_Backup_AdUnitID, iOS_RV_Backup_AdUnitID, iOS_BN_Backup_AdUnitID;
    std::string iOS_APS_AppID, iOS_APS_IS_SlotID, iOS_APS_RV_SlotID, iOS_APS_BN_SlotID;
    std::string iOS_PlayOnApiKey, iOS_storeID, iOS_AdvertyApiKey;
    // The unit id of the game's own banner (BannerManager), 16 hexadecimal digits.
    std::string gameBannerAdUnitID;

    bool showPlayOnAfterInterstitial = true;
    int playOnInterstitialCount = 2;
    PlayOnPosition playOnPosition;
    bool initializeAdvertyOnAwake = true;

    // Computed by Initialize (ChangeAdUnitLevel of AdsManager also writes the levels).
    AdUnitLevel interstitialAdUnitLevel = AdUnitLevel::Backup;
    AdUnitLevel rewardedAdUnitLevel = AdUnitLevel::Backup;
    AdUnitLevel bannerAdUnitLevel = AdUnitLevel::Backup;
    std::map<AdUnitLevel, std::string> interstitialAdUnitIDs, rewardedAdUnitIDs, bannerAdUnitIDs;

    // The unit levels from the retention count, and the id of each level.
    void Initialize(plat::Game& game);

    // The id of the kind's current level; empty before Initialize.
    const std::string& interstitialAdUnitId() const { return IdAt(interstitialAdUnitIDs, interstitialAdUnitLevel); }
    const std::string& rewardedAdUnitId() const { return IdAt(rewardedAdUnitIDs, rewardedAdUnitLevel); }
    const std::string& bannerAdUnitId() const { return IdAt(bannerAdUnitIDs, bannerAdUnitLevel); }
    bool hasInterstitial() const { return !interstitialAdUnitId().empty(); }
    bool hasRewarded() const { return !rewardedAdUnitId().empty(); }
    bool hasBanner() const { return !bannerAdUnitId().empty(); }
    const std::string& playOnAPIKey() const { return AOS_PlayOnApiKey; }
    const std::string& advertyApiKey() const { return AOS_AdvertyApiKey; }
    const std::string& apsAppId() const { return AOS_APS_AppID; }
    const std::string& apsInterstitialSlotId() const { return AOS_APS_IS_SlotID; }
    const std::string& apsRewardedSlotId() const { return AOS_APS_RV_SlotID; }
    const std::string& apsBannerSlotId() const { return AOS_APS_BN_SlotID; }

    bool HasAPSKey() const { return !AOS_APS_AppID.empty(); }
    // Only for exactly Banner, Interstitial or Rewarded: the app id and that type's slot id are set.
    bool HasAPSKey(AdType type) const;

    static AdSettings FromResource(const plat::ResourceValue& fields);

private:
    static const std::string& IdAt(const std::map<AdUnitLevel, std::string>& ids, AdUnitLevel level) {
        static const std::string none;
        auto it = ids.find(level);
        return it == ids.end() ? none : it->second;
    }
};

// The ids that AccessData's factories hand out, kept with the settings.
struct AccessIds {
    std::string bundleId;
    std::string storeId;
    std::string testAudioAdKey;
    std::string testAdvertyKey;
    struct UnitIds {
        std::string interstitial, banner, rewarded;
    } androidBackup, iosBackup;
};

// A built-in set of ids for one platform.
struct AccessData {
    std::string BundleId;
    int Platform = 1;  // 1 Android, 2 iOS
    int InterstitialInterval = 30;
    std::string InterstitialAdUnitId, BannerAdUnitId, RewardedAdUnitId;
    std::string AudioAdKey;
    std::string StoreId;
    bool AdvertySandboxMode = false;
    std::string AdvertyKey;
    std::string Extra;

    static AccessData TestSetup(plat::Game& game);
    static AccessData BackupSetup(plat::Game& game, plat::RuntimePlatform platform);
};

class AmbrelSettings {
public:
    static constexpr const char* kResourceName = "AmbrelSettings";
    static constexpr const char* kTypeName = "AmbrelSettings";

    LogLevel logLevel = LogLevel::Warning;
    bool isTestMode = false;
    AdSettings adSettings;
    std::string appId;
    std::string companyLogo;
    std::string gameSceneName;
    Keys keys;
    AccessIds accessIds;

    // The record among the app's resources, looked up anew on each call; when there is not exactly
    // one, an error line and the record found last (or nothing).
    static AmbrelSettings* Instance(plat::Game& game);

    static AmbrelSettings FromResource(const plat::ResourceRecord& record);
};

// The days since the previous launch, fixed by the first query of a run.
class Retention {
public:
    static constexpr const char* LAST_LAUNCH_DATE = "QRVL_LastLaunchDate";
    static int Days(plat::Game& game);
};

// Lines at or below the settings' log level, with the layer's prefixes. The level is kept when the
// record is looked up (on the main thread); a worker thread writes through a WorkerLog, made on the
// main thread, which touches nothing but the engine log.
class AmbrelLogger {
public:
    class WorkerLog {
    public:
        WorkerLog(plat::Log& log, LogLevel level) : log_(&log), level_(level) {}
        void Info(const std::string& message) const;
        void Warn(const std::string& message) const;
        void Error(const std::string& message) const;

    private:
        plat::Log* log_;
        LogLevel level_;
    };
    // On the main thread: a logger for worker threads with the current level.
    static WorkerLog ForWorkers(plat::Game& game);

    static constexpr const char* kInfoPrefix = "[AMBREL][INFO] ";
    static constexpr const char* kWarnPrefix = "[AMBREL][WARN] ";
    static constexpr const char* kErrorPrefix = "[AMBREL][ERROR] ";
    static void Info(plat::Game& game, const std::string& message);
    static void Warn(plat::Game& game, const std::string& message);
    static void Error(plat::Game& game, const std::string& message);
};

// The ad settings of the settings record, or nullptr without a record.
AdSettings* AdSettingsOf(plat::Game& game);

}  // namespace Quorvel
