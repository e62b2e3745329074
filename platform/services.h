#pragma once
// What the outside services have in common: multicast events, the running game's set of services,
// and real-time delays for the publisher layer's timers.
//
// Every service is an interface (platform/ad_mediation.h, header_bidding.h, attribution.h, social.h,
// tracking.h, android_runtime.h, network.h, analytics.h, notifications.h, store_review.h,
// audio_logo_ads.h, in_world_ads.h) whose local stand-in the engine makes. Their callbacks come on the
// main thread, in step 1 of a frame, never inside the call that asked (the one exception: on Android
// the tracking-authorisation request answers inside the call).
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/game.h"

namespace plat {

// A multicast event. Handlers run in the order they were added; one added twice runs twice; a
// removal removes one registration. Every handler carries its owner and is skipped once the owner is
// gone. Adding and removing replace the handler list as a whole, so they are safe from any thread; a
// raise calls the handlers registered when it began, each one even when an earlier one threw (the
// first exception is thrown again after the last handler, for the caller's guard to report).
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Returns an id that removes this registration.
    uint64_t Add(Owner owner, Handler handler) { return Insert(std::move(owner), {}, std::move(handler)); }
    // A handler under a key (its owner and its name), removable by that key.
    uint64_t Add(Owner owner, std::string name, Handler handler) {
        return Insert(std::move(owner), std::move(name), std::move(handler));
    }

    // Each removes the last registration that matches; nothing when none does.
    bool Remove(uint64_t id) {
        return RemoveLast([id](const Entry& e) { return e.id == id; });
    }
    bool Remove(const void* owner, std::string_view name) {
        return RemoveLast([owner, name](const Entry& e) { return e.owner.key() == owner && e.name == name; });
    }

    void Clear() {
        std::lock_guard lock(mutex_);
        list_ = std::make_shared<const List>();
    }
    bool HasHandlers() const { return Count() != 0; }
    size_t Count() const { return Snapshot()->size(); }

    void Raise(Args... args) const {
        auto list = Snapshot();
        std::exception_ptr first;
        for (const Entry& e : *list) {
            if (e.owner.Gone()) continue;
            try {
                e.handler(args...);
            } catch (...) {
                if (!first) first = std::current_exception();
            }
        }
        if (first) std::rethrow_exception(first);
    }

private:
    struct Entry {
        uint64_t id;
        Owner owner;
        std::string name;
        Handler handler;
    };
    using List = std::vector<Entry>;

    std::shared_ptr<const List> Snapshot() const {
        std::lock_guard lock(mutex_);
        return list_;
    }
    uint64_t Insert(Owner owner, std::string name, Handler handler) {
        std::lock_guard lock(mutex_);
        auto next = std::make_shared<List>(*list_);
        uint64_t id = ++nextId_;
        next->push_back(Entry{id, std::move(owner), std::move(name), std::move(handler)});
        list_ = std::move(next);
        return id;
    }
    template <class Match>
    bool RemoveLast(Match match) {
        std::lock_guard lock(mutex_);
        for (size_t i = list_->size(); i-- > 0;) {
            if (!match((*list_)[i])) continue;
            auto next = std::make_shared<List>(*list_);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            list_ = std::move(next);
            return true;
        }
        return false;
    }

    mutable std::mutex mutex_;
    std::shared_ptr<const List> list_ = std::make_shared<const List>();
    uint64_t nextId_ = 0;
};

class AdMediation;
class HeaderBidding;
class Attribution;
class SocialService;
class TrackingAuthorization;
class AndroidRuntime;
class Network;
class Analytics;
class Notifications;
class StoreReview;
class AudioLogoAds;
class InWorldAds;

// The outside services of the running game, each made as the engine's local stand-in on first use.
class Services : public GameSystem {
public:
    explicit Services(Game& game);
    ~Services() override;

    AdMediation& mediation() { return *mediation_; }
    HeaderBidding& headerBidding() { return *headerBidding_; }
    Attribution& attribution() { return *attribution_; }
    SocialService& social() { return *social_; }
    TrackingAuthorization& tracking() { return *tracking_; }
    AndroidRuntime& androidRuntime() { return *androidRuntime_; }
    Network& network() { return *network_; }
    Analytics& analytics() { return *analytics_; }
    Notifications& notifications() { return *notifications_; }
    StoreReview& storeReview() { return *storeReview_; }
    AudioLogoAds& audioLogoAds() { return *audioLogoAds_; }
    InWorldAds& inWorldAds() { return *inWorldAds_; }

private:
    std::unique_ptr<AdMediation> mediation_;
    std::unique_ptr<HeaderBidding> headerBidding_;
    std::unique_ptr<Attribution> attribution_;
    std::unique_ptr<SocialService> social_;
    std::unique_ptr<TrackingAuthorization> tracking_;
    std::unique_ptr<AndroidRuntime> androidRuntime_;
    std::unique_ptr<Network> network_;
    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<Notifications> notifications_;
    std::unique_ptr<StoreReview> storeReview_;
    std::unique_ptr<AudioLogoAds> audioLogoAds_;
    std::unique_ptr<InWorldAds> inWorldAds_;
};

inline Services& ServicesOf(Game& game) { return game.Get<Services>(); }

// Runs the work after this many seconds of real time, in step 1 (it goes on at time scale 0 and
// survives scene loads). Stopping the handle cancels it.
RoutineHandle AfterRealSeconds(Game& game, double seconds, std::function<void()> work);

}  // namespace plat
