/*
 * Answers the game's calls to outside services locally, from fields that can be set beforehand.
 * The service methods below write an entry to the game's journal before they answer, fail or call
 * back, so the journal shows attempts as well as successes. Results then come back in one of three
 * ways: directly, through the game's Post, or through its workers. The Services constructor makes
 * one local object for each service, and the accessors that take a Game give these back as their
 * concrete types, so that their settings and records can be reached.
 */
#include "engine/services.h"

#include <sstream>
#include <stdexcept>

#include "platform/workers.h"

namespace plat {

namespace {

// Both parameters are taken by value because the coroutine outlives the call that made it: they
// are moved into its frame and are still there after the wait. A reference could dangle by then.
Routine RunAfterRealSeconds(double seconds, std::function<void()> work) {
    co_await WaitRealSeconds(seconds);
    work();
}

// The cast is unchecked: the service must really be a T, as those made by the Services constructor
// are. The auto parameter takes whichever interface type the getter returns.
template <class T>
T& As(auto& service) {
    return static_cast<T&>(service);
}

}  // namespace

// The work must hold a callable, since it is called after the wait without a test. The handle
// returned is the one for the waiting routine.
RoutineHandle AfterRealSeconds(Game& game, double seconds, std::function<void()> work) {
    return game.StartAsync(RunAfterRealSeconds(seconds, std::move(work)));
}

Services::Services(Game& game)
    : mediation_(std::make_unique<LocalAdMediation>(game)),
      headerBidding_(std::make_unique<LocalHeaderBidding>(game)),
      attribution_(std::make_unique<LocalAttribution>(game)),
      social_(std::make_unique<LocalSocial>(game)),
      tracking_(std::make_unique<LocalTracking>(game)),
      androidRuntime_(std::make_unique<LocalAndroidRuntime>(game)),
      network_(std::make_unique<LocalNetwork>(game)),
      analytics_(std::make_unique<LocalAnalytics>(game)),
      notifications_(std::make_unique<LocalNotifications>(game)),
      storeReview_(std::make_unique<LocalStoreReview>(game)),
      audioLogoAds_(std::make_unique<LocalAudioLogoAds>(game)),
      inWorldAds_(std::make_unique<LocalInWorldAds>(game)) {}

Services::~Services() = default;

LocalAdMediation& LocalMediationOf(Game& game) { return As<LocalAdMediation>(ServicesOf(game).mediation()); }
LocalHeaderBidding& LocalHeaderBiddingOf(Game& game) {
    return As<LocalHeaderBidding>(ServicesOf(game).headerBidding());
}
LocalAttribution& LocalAttributionOf(Game& game) { return As<LocalAttribution>(ServicesOf(game).attribution()); }
LocalSocial& LocalSocialOf(Game& game) { return As<LocalSocial>(ServicesOf(game).social()); }
LocalTracking& LocalTrackingOf(Game& game) { return As<LocalTracking>(ServicesOf(game).tracking()); }
LocalAndroidRuntime& LocalAndroidRuntimeOf(Game& game) {
    return As<LocalAndroidRuntime>(ServicesOf(game).androidRuntime());
}
LocalNetwork& LocalNetworkOf(Game& game) { return As<LocalNetwork>(ServicesOf(game).network()); }
LocalAnalytics& LocalAnalyticsOf(Game& game) { return As<LocalAnalytics>(ServicesOf(game).analytics()); }

LocalNotifications& LocalNotificationsOf(Game& game) {
    return As<LocalNotifications>(ServicesOf(game).notifications());
}
LocalStoreReview& LocalStoreReviewOf(Game& game) { return As<LocalStoreReview>(ServicesOf(game).storeReview()); }
LocalAudioLogoAds& LocalAudioLogoAdsOf(Game& game) { return As<LocalAudioLogoAds>(ServicesOf(game).audioLogoAds()); }
LocalInWorldAds& LocalInWorldAdsOf(Game& game) { return As<LocalInWorldAds>(ServicesOf(game).inWorldAds()); }

// ---- journal ----

void ServiceJournal::Note(std::string service, std::string call, std::string detail) {
    // Entries are appended, so they stay in call order. The time is that of the call, not of a
    // callback that comes later.
    entries_.push_back({game_.time().realtimeSinceStartup, std::move(service), std::move(call), std::move(detail)});
}

// Both names must match exactly; each comparison adds 0 or 1. After Init, ActivateApp, Init on
// "social", the count for "social" and "Init" is 2.
int ServiceJournal::Count(std::string_view service, std::string_view call) const {
    int n = 0;
    for (auto& e : entries_) n += e.service == service && e.call == call;
    return n;
}

// Uses the same filter and order as Details, so the same index in both results means the same
// call, provided nothing was noted in between.
std::vector<double> ServiceJournal::Times(std::string_view service, std::string_view call) const {
    std::vector<double> out;
    for (auto& e : entries_)
        if (e.service == service && e.call == call) out.push_back(e.time);
    return out;
}

std::vector<std::string> ServiceJournal::Details(std::string_view service, std::string_view call) const {
    std::vector<std::string> out;
    for (auto& e : entries_)
        if (e.service == service && e.call == call) out.push_back(e.detail);
    return out;
}

// ---- header bidding ----

void LocalHeaderBidding::Initialize(const std::string& appId) {
    (void)appId;
    // The app id is neither stored nor written to the entry.
    JournalOf(game_).Note("headerBidding", "Initialize");
}

void LocalHeaderBidding::UseMediationAsAdNetwork() {
    JournalOf(game_).Note("headerBidding", "UseMediationAsAdNetwork");
}

void LocalHeaderBidding::SetUseGeoLocation(bool use) {
    useGeoLocation = use;
    JournalOf(game_).Note("headerBidding", "SetUseGeoLocation", use ? "true" : "false");
}

void LocalHeaderBidding::RequestVideo(int width, int height, const std::string& slotId,
                                      std::function<void(const BidResponse&)> onSuccess,
                                      std::function<void(const BidError&)> onFailure) {
    Request("RequestVideo", width, height, slotId, std::move(onSuccess), std::move(onFailure));
}

void LocalHeaderBidding::RequestBanner(int width, int height, const std::string& slotId,
                                       std::function<void(const BidResponse&)> onSuccess,
                                       std::function<void(const BidError&)> onFailure) {
    Request("RequestBanner", width, height, slotId, std::move(onSuccess), std::move(onFailure));
}

void LocalHeaderBidding::Request(const char* call, int width, int height, const std::string& slotId,
                                 std::function<void(const BidResponse&)> onSuccess,
                                 std::function<void(const BidError&)> onFailure) {
    // A 320 by 50 request for slot "home" is noted as "320x50 home".
    JournalOf(game_).Note("headerBidding", call, std::to_string(width) + "x" + std::to_string(height) + " " + slotId);
    // Planned outcomes are used up in request order, and video and banner requests share the one
    // queue. With bids holding true, false, a video request gets a bid and the banner request
    // after it fails; from then on the queue is empty and requests succeed.
    bool bid = true;
    if (!bids.empty()) {
        bid = bids.front();
        bids.pop_front();
    }
    // The outcome is settled before the post, so later changes to bids do not alter it. The slot
    // id is copied because the caller's string may be gone when the answer is delivered.
    game_.Post(Owner::RunningGame(this),
               [bid, slotId, onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)] {
                   // At most one of the two callbacks runs, and one that was not given is skipped.
                   if (bid) {
                       if (onSuccess) onSuccess(BidResponse{"bid for " + slotId});
                   } else if (onFailure) {
                       onFailure(BidError{204, "no bid"});
                   }
               });
}

// ---- attribution ----

void LocalAttribution::Start(const std::string& key, const std::string& secretText) {
    // The key and the secret are kept in fields only; the journal entry carries no detail.
    apiKey = key;
    secret = secretText;
    JournalOf(game_).Note("attribution", "Start");
}

void LocalAttribution::RegisterAppForAdNetworkAttribution() {
    JournalOf(game_).Note("attribution", "RegisterAppForAdNetworkAttribution");
}

void LocalAttribution::TrackAdRevenue(const AdRevenueReport& report) {
    revenues.push_back(report);
    // The stream's default format gives a floating-point number six significant digits (1234.5678
    // becomes 1234.57), so exact values should be read from revenues.
    std::ostringstream detail;
    detail << report.source << " " << report.currency << " " << report.revenue << " " << report.adUnit;
    JournalOf(game_).Note("attribution", "TrackAdRevenue", detail.str());
}

void LocalAttribution::TrackEvent(const std::string& name) {
    events.push_back(name);
    JournalOf(game_).Note("attribution", "TrackEvent", name);
}

// ---- social ----

void LocalSocial::Init(std::function<void()> onInitComplete) {
    JournalOf(game_).Note("social", "Init");
    // Thrown after the note but before the post: the attempt is counted, yet onInitComplete is not
    // called.
    if (throwOnInit) throw std::runtime_error("the social service is not available");
    game_.Post(Owner::RunningGame(this), [this, onInitComplete = std::move(onInitComplete)] {
        // Set before the callback so that the callback sees the new state. startWorks is read
        // here, at delivery, and when it is false the callback still runs: completion does not
        // mean success.
        initialized_ = startWorks;
        if (onInitComplete) onInitComplete();
    });
}

void LocalSocial::ActivateApp() { JournalOf(game_).Note("social", "ActivateApp"); }

// ---- tracking authorisation ----

void LocalTracking::Request(std::function<void(bool allowed)> onAnswer) {
    JournalOf(game_).Note("tracking", "Request");
    // Without a callback the request is still noted, but no answers are given.
    if (!onAnswer) return;
    // The callback runs once for each entry: answers of false, true give two calls in that order,
    // and an empty list gives none.
    for (bool allowed : answers) {
        // On Android the answer arrives inside this call, before Request returns, so the caller's
        // state must be ready beforehand. Elsewhere it is posted, with its own copy of the
        // callback.
        if (game_.platform() == RuntimePlatform::Android)
            onAnswer(allowed);
        else
            game_.Post(Owner::RunningGame(this), [onAnswer, allowed] { onAnswer(allowed); });
    }
}

// ---- Android runtime ----

void LocalAndroidRuntime::CallStatic(const std::string& className, const std::string& method,
                                     const std::vector<NativeArg>& args) {
    // Class "a.B", method "run" and the arguments 5 and a list of two strings give "a.B.run(5, [2
    // texts])".
    std::string detail = className + "." + method + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) detail += ", ";
        // Anything that is not an integer is read as a list of strings, and std::get throws for
        // other kinds, so a new kind of NativeArg needs its own branch here.
        if (auto* n = std::get_if<int32_t>(&args[i]))
            detail += std::to_string(*n);
        else
            detail += "[" + std::to_string(std::get<std::vector<std::string>>(args[i]).size()) + " texts]";
    }
    detail += ")";
    JournalOf(game_).Note("androidRuntime", "CallStatic", detail);
    // The check comes after the note, so a call to a missing class is in the journal too.
    if (missingClasses.count(className)) throw NativeCallError("java.lang.ClassNotFoundException: " + className);
}

// ---- network ----

NetworkReachability LocalNetwork::Reachability() const {
    const char* answer = reachability == NetworkReachability::NotReachable                     ? "none"
                         : reachability == NetworkReachability::ReachableViaCarrierDataNetwork ? "carrier"
                                                                                               : "local";
    // Even this const query leaves an entry, so the journal also tells how often the game asked.
    JournalOf(game_).Note("network", "Reachability", answer);
    return reachability;
}

// ---- analytics ----

void LocalAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    // The typed parameters are kept here; the journal gets only their text, such as "level_up
    // level=3".
    events.push_back({name, parameters});
    std::ostringstream detail;
    detail << name;
    for (const auto& p : parameters) {
        detail << " " << p.name << "=";
        // The lambda is compiled for every type the value can hold, so each of them must be
        // printable to a stream.
        std::visit([&detail](const auto& v) { detail << v; }, p.value);
    }
    JournalOf(game_).Note("analytics", "LogEvent", detail.str());
}

void LocalAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> onChecked) {
    JournalOf(game_).Note("analytics", "CheckAndFixDependencies", DependencyStatusName(dependencyStatus));
    // Copied now, so the work handed to the workers does not read this object and reports the same
    // status as the journal.
    DependencyStatus status = dependencyStatus;
    // Goes to the workers, not through Post as the bid and social callbacks do, so onChecked
    // should not rely on being called in the same way as those.
    WorkersOf(game_).Run([status, onChecked = std::move(onChecked)] {
        if (onChecked) onChecked(status);
    });
}

// The names are string literals, so the pointer stays valid and must not be freed.
const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the listed ones. With no default case above, a compiler can
    // warn when a new status lacks a name.
    return "UnavailableOther";
}

// Counts the stored events, not the journal, by exact name and whatever their parameters.
int LocalAnalytics::Count(std::string_view name) const {
    int n = 0;
    for (const auto& e : events) n += e.name == name;
    return n;
}

}  // namespace plat
