#pragma once
// A running game with the publisher layer's settings record among its resources, an empty scene with a
// main camera, the service stand-ins, and the log lines kept with the real time they were written at.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/services.h"
#include "platform/resources.h"
#include "publisher/ads_manager.h"
#include "publisher/ambrel.h"
#include "publisher/settings.h"
#include "tests/harness.h"

namespace pubtest {

// Service keys that a test can look for in the log (they must never be there).
inline const char* kSdkKey = "Qm9ndXMtbWVkaWF0aW9uLWtleS1mb3ItdGVzdHMtb25seS1ub3QtYS1yZWFsLWtleS0wMTIzNDU2Nzg5YWJjZA";
inline const char* kAttributionKey = "bogusapp_0a1b2c3d";
inline const char* kAttributionSecret = "0123456789abcdef0123456789abcdef";

// A record at the Info level with main and backup ids for every kind and no header-bidding ids.
inline nlohmann::json DefaultSettings() {
    return {{"type", "AmbrelSettings"},
            {"logLevel", "Info"},
            {"isTestMode", false},
            {"keys",
             {{"mediationSdkKey", kSdkKey},
              {"attributionApiKey", kAttributionKey},
              {"attributionSecret", kAttributionSecret}}},
            {"adSettings",
             {{"AOS_IS_AdUnitID", "is-main"},
              {"AOS_RV_AdUnitID", "rv-main"},
              {"AOS_BN_AdUnitID", "bn-main"},
              {"AOS_IS_Backup_AdUnitID", "is-backup"},
              {"AOS_RV_Backup_AdUnitID", "rv-backup"},
              {"AOS_BN_Backup_AdUnitID", "bn-backup"}}}};
}

inline std::string DaysAgo(const plat::DateTime& now, int days) { return now.Date().AddDays(-days).ToIso(); }

struct TimedLine {
    double time;
    plat::LogType type;
    std::string text;
};

class PublisherTest : public testkit::GameTest {
protected:
    using Kind = plat::LocalAdMediation::Kind;

    nlohmann::json settings = DefaultSettings();
    int lastLaunchDaysAgo = -1;  // -1: no stored launch date
    bool withSettings = true;
    // false: no banner is made, so the full-screen ads are created without the banner's pause first.
    bool withBanner = true;

    // Starts a game with the settings (and, with hooks, the publisher's load hooks) and loads the first
    // scene. Before the scene, `beforeLoad` may script the stand-ins.
    void Start(bool hooks, const std::function<void()>& beforeLoad = {}) {
        StartGame(registry, setup);
        Quorvel::InstallAdSurfaces(game());
        if (!withBanner) Quorvel::AdsManager::SurfaceMakers(game()).banner = nullptr;
        game().log().Subscribe(plat::Owner::RunningGame(), [this](const plat::LogLine& l) {
            lines.push_back({game().time().realtimeSinceStartup, l.type, l.text});
        });
        if (withSettings) game().Get<plat::Resources>().AddJson("AmbrelSettings", settings.dump());
        if (lastLaunchDaysAgo >= 0)
            store().SetString(Quorvel::Retention::LAST_LAUNCH_DATE, DaysAgo(clock().NowLocal(), lastLaunchDaysAgo));
        if (hooks) Quorvel::InstallLoadHooks(game());
        if (beforeLoad) beforeLoad();
        Play(sceneBuilder ? sceneBuilder : [](plat::Scene& s) { s.CreateObject("Main Camera").SetTag("MainCamera"); });
    }

    // Without the start-up: the unit levels from the retention count, then the staged creation.
    void StartAdsManager(Quorvel::AdType types = Quorvel::AdType::All) {
        Start(false);
        Quorvel::AdSettingsOf(game())->Initialize(game());
        Quorvel::AdsManager::Initialize(game(), types);
    }

    plat::LocalAdMediation& mediation() { return plat::LocalMediationOf(game()); }
    plat::ServiceJournal& journal() { return plat::JournalOf(game()); }
    Quorvel::AdSettings& ads() { return *Quorvel::AdSettingsOf(game()); }
    double now() { return game().time().realtimeSinceStartup; }

    int CountLines(const std::string& fragment) const {
        int n = 0;
        for (auto& l : lines) n += l.text.find(fragment) != std::string::npos;
        return n;
    }
    // The time of the first line holding the fragment; -1 when there is none.
    double TimeOf(const std::string& fragment) const {
        for (auto& l : lines)
            if (l.text.find(fragment) != std::string::npos) return l.time;
        return -1;
    }
    // The index of the first line holding the fragment; -1 when there is none.
    int IndexOf(const std::string& fragment) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text.find(fragment) != std::string::npos) return static_cast<int>(i);
        return -1;
    }

    testkit::GameSetup setup;
    // The scenes the game knows besides the first one, and the first one's builder (default: an empty
    // scene with a main camera).
    plat::SceneRegistry registry;
    plat::SceneBuilder sceneBuilder;
    std::vector<TimedLine> lines;
};

}  // namespace pubtest
