// The local stand-in of the ad-mediation service.
#include "engine/services.h"

namespace plat {

// Plays an ad-mediation service inside the running game: loads and shows are journalled at once,
// and their results come later as events. A load or show takes its scripted outcome from the queue
// of its kind when it is called, and a posted or timed callback then raises the matching events.
// Interstitials and rewarded ads share one path from load to show to close, steered by the event
// table of EventsOf. Banners load through their creation call instead and have no close step. A
// unit must have finished loading before it is shown, and each show uses that load up.
const char* AdErrorCodeName(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::Unspecified: return "Unspecified";
        case AdErrorCode::NoFill: return "NoFill";
        case AdErrorCode::AdLoadFailed: return "AdLoadFailed";
        case AdErrorCode::NetworkError: return "NetworkError";
        case AdErrorCode::NetworkTimeout: return "NetworkTimeout";
        case AdErrorCode::NoNetwork: return "NoNetwork";
        case AdErrorCode::AdNotReady: return "AdNotReady";
    }
    // Reached only by a value outside the listed codes, so the caller still gets a printable name.
    return "Unspecified";
}

LocalAdMediation::LocalAdMediation(Game& game) : game_(game) {}

void LocalAdMediation::Note(const std::string& call, const std::string& detail) {
    JournalOf(game_).Note("mediation", call, detail);
}

// The three ad kinds share one map, so setting the same unit and key again, even for another kind,
// replaces the value. The journal gets the unit and key only; the value has to be read from
// localExtras.
void LocalAdMediation::SetLocalExtra(const char* call, const std::string& adUnitId, const std::string& key,
                                     const std::string& value) {
    localExtras[adUnitId + "/" + key] = value;
    Note(call, adUnitId + " " + key);
}

// Bundles the events and names of one kind so that Load, Show and Close need no branch per kind.
// The references point into this object. A banner gets null for displayFailed, displayed and
// hidden, so it must not go through Show or Close, which dereference them unchecked.
LocalAdMediation::KindEvents LocalAdMediation::EventsOf(Kind kind) {
    switch (kind) {
        case Kind::Interstitial:
            return {OnInterstitialLoaded,
                    OnInterstitialLoadFailed,
                    &OnInterstitialDisplayFailed,
                    &OnInterstitialDisplayed,
                    &OnInterstitialHidden,
                    OnInterstitialRevenuePaid,
                    "Interstitial",
                    "INTER"};
        case Kind::Rewarded:
            return {OnRewardedLoaded,
                    OnRewardedLoadFailed,
                    &OnRewardedDisplayFailed,
                    &OnRewardedDisplayed,
                    &OnRewardedHidden,
                    OnRewardedRevenuePaid,
                    "Rewarded",
                    "REWARDED"};
        case Kind::Banner: break;
    }
    return {OnBannerLoaded, OnBannerLoadFailed, nullptr, nullptr, nullptr, OnBannerRevenuePaid, "Banner", "BANNER"};
}

// Revenue stays 0 except in the info sent with the RevenuePaid event, where Show passes the
// scripted amount.
AdInfo LocalAdMediation::Info(Kind kind, const std::string& adUnitId, double revenue) {
    return AdInfo{adUnitId, EventsOf(kind).format, "local-network", "", revenue};
}

// Outcomes are added behind those still waiting: queueing {false}, then {true, false}, gives fail,
// load, fail. The kind is the index into kinds_, so the enumerators must stay within 0 to 2.
void LocalAdMediation::QueueLoads(Kind kind, std::vector<bool> succeeds) {
    auto& q = kinds_[static_cast<int>(kind)].loads;
    q.insert(q.end(), succeeds.begin(), succeeds.end());
}

void LocalAdMediation::QueueShows(Kind kind, std::vector<ShowScript> shows) {
    auto& q = kinds_[static_cast<int>(kind)].shows;
    q.insert(q.end(), shows.begin(), shows.end());
}

// True from the moment a load has succeeded until the unit is shown or its banner destroyed; a
// load still running does not count.
bool LocalAdMediation::IsLoaded(Kind kind, const std::string& adUnitId) const {
    return kinds_[static_cast<int>(kind)].loaded.count(adUnitId) != 0;
}

void LocalAdMediation::SetHasUserConsent(bool consent) {
    hasUserConsent = consent;
    Note("SetHasUserConsent", consent ? "true" : "false");
}

void LocalAdMediation::SetDoNotSell(bool value) {
    doNotSell = value;
    Note("SetDoNotSell", value ? "true" : "false");
}

void LocalAdMediation::SetSdkKey(const std::string& key) {
    sdkKey = key;
    Note("SetSdkKey");
}

void LocalAdMediation::InitializeSdk() {
    Note("InitializeSdk");
    // With readyOnInitialize off, nothing more happens until the test calls SignalSdkReady itself.
    if (readyOnInitialize) SignalSdkReady();
}

void LocalAdMediation::SignalSdkReady() {
    // Posted rather than raised here, so a caller that subscribes just after InitializeSdk still
    // hears the event. The flag is set before the event is raised, so a handler already sees
    // IsInitialized as true.
    game_.Post(Owner::RunningGame(this), [this] {
        initialized_ = true;
        Note("event SdkInitialized");
        OnSdkInitialized.Raise(Configuration());
    });
}

void LocalAdMediation::Load(Kind kind, const std::string& adUnitId) {
    KindEvents ev = EventsOf(kind);
    // Noted before the duplicate check, so the journal counts requests, not loads started. A
    // refused duplicate also takes no outcome from the queue.
    Note(std::string("Load") + ev.name, adUnitId);
    KindState& state = kinds_[static_cast<int>(kind)];
    if (state.loading.count(adUnitId)) return;  // one load of a unit at a time
    state.loading.insert(adUnitId);
    // The outcome is fixed at the request, not at completion. With {false, true} queued, the first
    // accepted request fails and the second loads, and later ones load because the queue is empty.
    bool works = true;
    if (!state.loads.empty()) {
        works = state.loads.front();
        state.loads.pop_front();
    }
    // The unit id is captured by value because the caller's string may be gone when the timer
    // fires.
    AfterRealSeconds(game_, loadSeconds, [this, kind, adUnitId, works] {
        KindState& s = kinds_[static_cast<int>(kind)];
        KindEvents e = EventsOf(kind);
        // Cleared before the events are raised, so a handler can ask for the same unit again at
        // once; otherwise its retry would be dropped as a duplicate.
        s.loading.erase(adUnitId);
        if (works) {
            // Inserted before the event, so a handler that checks readiness or shows the ad
            // straight away finds it loaded.
            s.loaded.insert(adUnitId);
            Note(std::string("event ") + e.name + "Loaded", adUnitId);
            e.loaded.Raise(adUnitId, Info(kind, adUnitId));
        } else {
            Note(std::string("event ") + e.name + "LoadFailed", adUnitId);
            e.loadFailed.Raise(adUnitId, AdError{AdErrorCode::NoFill, "No fill"});
        }
    });
}

void LocalAdMediation::Show(Kind kind, const std::string& adUnitId) {
    KindEvents ev = EventsOf(kind);
    Note(std::string("Show") + ev.name, adUnitId);
    KindState& state = kinds_[static_cast<int>(kind)];
    // Without a queued script the ad displays, earns its reward and pays 0.01. A queued script is
    // used up even when the unit turns out not to be loaded.
    ShowScript script;
    if (!state.shows.empty()) {
        script = state.shows.front();
        state.shows.pop_front();
    }
    // The load is spent here, not at display, so a second show before a reload fails with
    // AdNotReady. A scripted display failure spends it too.
    bool wasLoaded = state.loaded.erase(adUnitId) != 0;
    game_.Post(Owner::RunningGame(this), [this, kind, adUnitId, script, wasLoaded] {
        KindEvents e = EventsOf(kind);
        if (!wasLoaded || script.displayFails) {
            Note(std::string("event ") + e.name + "DisplayFailed", adUnitId);
            // A missing load takes precedence over a scripted failure: AdNotReady if nothing was
            // loaded, Unspecified if the script made the display fail.
            AdError error{wasLoaded ? AdErrorCode::Unspecified : AdErrorCode::AdNotReady, "The ad could not be shown"};
            e.displayFailed->Raise(adUnitId, error, Info(kind, adUnitId));
            return;
        }
        Note(std::string("event ") + e.name + "Displayed", adUnitId);
        e.displayed->Raise(adUnitId, Info(kind, adUnitId));
        Note(std::string("event ") + e.name + "RevenuePaid", adUnitId);
        e.revenuePaid.Raise(adUnitId, Info(kind, adUnitId, script.revenue));
        // The closing time runs from the display, not from the Show call, and closeSeconds is read
        // only now.
        AfterRealSeconds(game_, closeSeconds, [this, kind, adUnitId, script] { Close(kind, adUnitId, script); });
    });
}

// The reward is raised before Hidden, so a listener can settle at Hidden whether one was earned.
// The kind is checked as well because rewardEarned defaults to true for interstitials too.
void LocalAdMediation::Close(Kind kind, std::string adUnitId, ShowScript script) {
    KindEvents e = EventsOf(kind);
    if (kind == Kind::Rewarded && script.rewardEarned) {
        Note("event RewardedReceivedReward", adUnitId);
        OnRewardedReceivedReward.Raise(adUnitId, AdReward{"coins", 1}, Info(kind, adUnitId));
    }
    Note(std::string("event ") + e.name + "Hidden", adUnitId);
    e.hidden->Raise(adUnitId, Info(kind, adUnitId));
}

void LocalAdMediation::SetInterstitialLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                                          const std::string& value) {
    SetLocalExtra("SetInterstitialLocalExtraParameter", adUnitId, key, value);
}

void LocalAdMediation::SetRewardedLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                                      const std::string& value) {
    SetLocalExtra("SetRewardedLocalExtraParameter", adUnitId, key, value);
}

// Takes its outcome from the banner load queue and uses the same delay as other loads, but does
// not consult the loading set: each call draws an outcome and starts a timer of its own.
void LocalAdMediation::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    Note("CreateBanner", adUnitId + " " + std::to_string(static_cast<int>(position)));
    KindState& state = kinds_[static_cast<int>(Kind::Banner)];
    bool works = true;
    if (!state.loads.empty()) {
        works = state.loads.front();
        state.loads.pop_front();
    }
    AfterRealSeconds(game_, loadSeconds, [this, adUnitId, works] {
        if (works) {
            kinds_[static_cast<int>(Kind::Banner)].loaded.insert(adUnitId);
            Note("event BannerLoaded", adUnitId);
            OnBannerLoaded.Raise(adUnitId, Info(Kind::Banner, adUnitId));
        } else {
            Note("event BannerLoadFailed", adUnitId);
            OnBannerLoadFailed.Raise(adUnitId, AdError{AdErrorCode::NoFill, "No fill"});
        }
    });
}

// Showing and hiding change no state, so a test can follow them only through the journal.
void LocalAdMediation::ShowBanner(const std::string& adUnitId) { Note("ShowBanner", adUnitId); }
void LocalAdMediation::HideBanner(const std::string& adUnitId) { Note("HideBanner", adUnitId); }
void LocalAdMediation::DestroyBanner(const std::string& adUnitId) {
    kinds_[static_cast<int>(Kind::Banner)].loaded.erase(adUnitId);
    Note("DestroyBanner", adUnitId);
}

void LocalAdMediation::SetBannerLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                                    const std::string& value) {
    SetLocalExtra("SetBannerLocalExtraParameter", adUnitId, key, value);
}

void LocalAdMediation::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                               const std::string& value) {
    // Unlike the local extras, the value itself is journalled and is not kept in localExtras.
    Note("SetBannerExtraParameter", adUnitId + " " + key + "=" + value);
}

void LocalAdMediation::SetBannerBackgroundColor(const std::string& adUnitId, const Vec4& rgba) {
    // For floating-point components std::to_string writes six decimals, so 0.5 appears as 0.500000
    // in the journal.
    Note("SetBannerBackgroundColor", adUnitId + " " + std::to_string(rgba.x) + "," + std::to_string(rgba.y) + "," +
                                         std::to_string(rgba.z) + "," + std::to_string(rgba.w));
}

}  // namespace plat
