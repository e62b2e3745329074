// The stand-ins of the services beside the ads: notifications, the store review, the audio-logo ads
// and the in-world ads.
#include <atomic>
#include <stdexcept>

#include "engine/services.h"
#include "platform/scene.h"

namespace plat {

namespace {
// Answers for notifications, the store review, audio-logo ads and in-world ads from settings a
// test makes, and keeps what was asked in readable fields and the journal. A review goes from
// manager to request to launch, and each step hands back an operation that the caller polls. The
// audio-logo start and its impressions come back as posted events, while notifications and
// in-world ads finish inside the call. An audio ad unit belongs to its caller but shares a record
// with the service, which stays readable after the unit is gone. Keys are journalled only as given
// or empty, not as text.
const char* Given(bool given) { return given ? "key given" : "key empty"; }
const char* Flag(bool on) { return on ? "true" : "false"; }
}  // namespace

const char* ReviewErrorCodeName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError: return "NoError";
        case ReviewErrorCode::Unspecified: return "Unspecified";
        case ReviewErrorCode::PlayStoreNotFound: return "PlayStoreNotFound";
        case ReviewErrorCode::ErrorNoInternet: return "ErrorNoInternet";
        case ReviewErrorCode::ErrorRequestFlow: return "ErrorRequestFlow";
        case ReviewErrorCode::ErrorLaunchFlow: return "ErrorLaunchFlow";
    }
    return "Unspecified";
}

// ---- notifications ----

void LocalNotifications::CancelAllDisplayedNotifications() {
    // SendNotification does not raise this count, so a test sets it to give this call something to
    // clear.
    displayed = 0;
    JournalOf(game_).Note("notifications", "CancelAllDisplayedNotifications");
}

void LocalNotifications::RegisterNotificationChannel(const NotificationChannel& channel) {
    // Removing the old entry first keeps each id unique. Registering a, b and then a again leaves
    // b, a with the newer settings for a.
    std::erase_if(channels, [&](const NotificationChannel& c) { return c.id == channel.id; });
    channels.push_back(channel);
    JournalOf(game_).Note("notifications", "RegisterNotificationChannel", channel.id);
}

void LocalNotifications::RequestPermission(const std::string& permission) {
    // Asking grants nothing: HasPermission reads the granted set, which the test fills to play the
    // user's answer.
    requests.push_back(permission);
    JournalOf(game_).Note("notifications", "RequestPermission", permission);
}

void LocalNotifications::CancelAllScheduledNotifications() {
    pending.clear();
    JournalOf(game_).Note("notifications", "CancelAllScheduledNotifications");
}

void LocalNotifications::SendNotification(const ScheduledNotification& notification) {
    // Nothing here watches the fire time, so an entry stays pending until the scheduled
    // notifications are cancelled.
    pending.push_back(notification);
    JournalOf(game_).Note("notifications", "SendNotification",
                          notification.channelId + " " + notification.title + " @ " + notification.fireTime.ToIso());
}

// ---- store review ----

namespace {

class LocalReviewOperation final : public ReviewOperation {
public:
    LocalReviewOperation(int doneAtPoll, ReviewErrorCode error, ReviewInfo info)
        : doneAtPoll_(doneAtPoll), error_(error), info_(std::move(info)) {}
    // Reading the flag is what moves the operation on. With doneAtPoll 3 the reads give false,
    // false, true, and true from then on; with 0 or less it is done at once and no poll is
    // counted.
    bool IsDone() const override { return doneAtPoll_ <= 0 || ++polls_ >= doneAtPoll_; }
    // Error and result are fixed at construction and do not wait for completion, so a caller has
    // to check IsDone first.
    ReviewErrorCode Error() const override { return error_; }
    ReviewInfo Result() const override { return info_; }

private:
    int doneAtPoll_;
    // Mutable because IsDone is const yet counts its reads; atomic so that reads from several
    // threads are not lost.
    mutable std::atomic<int> polls_{0};
    ReviewErrorCode error_;
    ReviewInfo info_;
};

}  // namespace

// Stays outside the unnamed namespace because LocalStoreReview befriends a class of this name in
// plat; inside it, this would be a different class without access to game_. It keeps a reference,
// so the store must outlive it.
class LocalReviewManager final : public ReviewManager {
public:
    explicit LocalReviewManager(LocalStoreReview& store) : store_(store) {}
    std::shared_ptr<ReviewOperation> RequestReviewFlow() override {
        JournalOf(store_.game_).Note("storeReview", "RequestReviewFlow");
        // Thrown after the journal entry, so the failed attempt still shows up there.
        if (store_.throwOnRequest) throw std::runtime_error("the review service is not available");
        ReviewInfo info;
        // A failed request leaves the token untouched. Since the launch journals the token it
        // receives, a test can see whether the result of a good request was passed on.
        if (store_.requestError == ReviewErrorCode::NoError) info.token = "review-info";
        return std::make_shared<LocalReviewOperation>(store_.requestDoneAtPoll, store_.requestError, info);
    }
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override {
        JournalOf(store_.game_).Note("storeReview", "LaunchReviewFlow", info.token);
        // Poll count and error are copied now, so changing the script later affects only
        // operations made afterwards.
        return std::make_shared<LocalReviewOperation>(store_.launchDoneAtPoll, store_.launchError, ReviewInfo{});
    }

private:
    LocalStoreReview& store_;
};

std::unique_ptr<ReviewManager> LocalStoreReview::CreateReviewManager() {
    ++managersMade;
    JournalOf(game_).Note("storeReview", "CreateReviewManager");
    return std::make_unique<LocalReviewManager>(*this);
}

// ---- audio-logo ads ----

class LocalAudioLogoAdUnit final : public AudioLogoAdUnit {
public:
    // Ties the record to this live unit; the shared pointer lets the service go on reading the
    // record once the unit is released.
    LocalAudioLogoAdUnit(LocalAudioLogoAds& service, std::shared_ptr<LocalAudioLogoAds::UnitRecord> record)
        : service_(service), record_(std::move(record)) {
        record_->unit = this;
    }
    ~LocalAudioLogoAdUnit() override {
        // Clearing the pointer makes Impression skip this unit. The destructor still journals
        // through the service, so the service and the game must outlive each unit.
        record_->unit = nullptr;
        JournalOf(service_.game_).Note("audioLogoAds", "ReleaseAdUnit");
    }
    bool IsAdAvailable() const override { return service_.adAvailable; }
    void ShowAd() override {
        ++record_->shows;
        JournalOf(service_.game_).Note("audioLogoAds", "ShowAd");
    }
    void CloseAd() override {
        ++record_->closes;
        JournalOf(service_.game_).Note("audioLogoAds", "CloseAd");
    }
    // Keeps only the latest placement, whereas links to rect transforms are added one after
    // another.
    void SetLogo(LogoAnchor anchor, int offsetX, int offsetY, int size) override {
        record_->logoSet = true;
        record_->logoAnchor = anchor;
        record_->offsetX = offsetX;
        record_->offsetY = offsetY;
        record_->size = size;
        JournalOf(service_.game_).Note("audioLogoAds", "SetLogo");
    }
    void LinkLogoToRectTransform(LogoAnchor position, Handle<RectTransform> rect, Handle<Canvas> canvas,
                                 bool flexibleSizing) override {
        record_->links.push_back({position, rect, canvas, flexibleSizing});
        JournalOf(service_.game_).Note("audioLogoAds", "LinkLogoToRectTransform", canvas ? "canvas" : "no canvas");
    }

private:
    LocalAudioLogoAds& service_;
    std::shared_ptr<LocalAudioLogoAds::UnitRecord> record_;
};

void LocalAudioLogoAds::Impression(AudioAdImpression impression) {
    game_.Post(Owner::RunningGame(), [this, impression] {
        // The unit is chosen when the callback runs, not when the impression was asked for.
        // Walking backwards finds the newest live one: with three units and the third released,
        // the second gets it. With none alive nothing is raised or journalled.
        for (auto it = units.rbegin(); it != units.rend(); ++it)
            if ((*it)->unit) {
                JournalOf(game_).Note("audioLogoAds", "event Impression");
                (*it)->unit->OnImpression.Raise(impression);
                // Leaving right after the event matters beyond stopping at one unit: a handler may
                // create another unit, and growing the vector would invalidate the iterator.
                return;
            }
    });
}

void LocalAudioLogoAds::Initialize(const std::string& apiKey, const std::string& storeId) {
    (void)storeId;
    // An empty key is only noted; whether the start fails is decided by startFails alone.
    keyGiven = !apiKey.empty();
    ++starts;
    JournalOf(game_).Note("audioLogoAds", "Initialize", Given(keyGiven));
    game_.Post(Owner::RunningGame(), [this] {
        // Read when the callback runs, so a test can still change it after Initialize returns. A
        // failure leaves initialized_ as it was, and a later call can succeed.
        if (startFails) {
            JournalOf(game_).Note("audioLogoAds", "event InitializationFailed");
            OnInitializationFailed.Raise(failCode, failMessage);
            return;
        }
        initialized_ = true;
        JournalOf(game_).Note("audioLogoAds", "event InitializationFinished");
        OnInitializationFinished.Raise();
    });
}

std::unique_ptr<AudioLogoAdUnit> LocalAudioLogoAds::CreateAudioLogoAdUnit() {
    JournalOf(game_).Note("audioLogoAds", "CreateAudioLogoAdUnit");
    // Records are appended and not removed on release, so their order is the order of creation,
    // which Impression relies on.
    units.push_back(std::make_shared<UnitRecord>());
    return std::make_unique<LocalAudioLogoAdUnit>(*this, units.back());
}

void LocalAudioLogoAds::SetGdprConsent(bool consent) {
    gdprConsent = consent;
    JournalOf(game_).Note("audioLogoAds", "SetGdprConsent", Flag(consent));
}

void LocalAudioLogoAds::SetDoNotSell(bool doNotSellFlag, const std::string& privacyString) {
    doNotSell = doNotSellFlag;
    usPrivacyString = privacyString;
    JournalOf(game_).Note("audioLogoAds", "SetDoNotSell", std::string(Flag(doNotSellFlag)) + " " + privacyString);
}

void LocalAudioLogoAds::SetIsChildDirected(bool childDirectedFlag) {
    childDirected = childDirectedFlag;
    JournalOf(game_).Note("audioLogoAds", "SetIsChildDirected", Flag(childDirectedFlag));
}

void LocalAudioLogoAds::OnApplicationPause(bool paused) {
    // Kept as a history, so a test can check the order of pauses and resumes.
    pauses.push_back(paused);
    JournalOf(game_).Note("audioLogoAds", "OnApplicationPause", Flag(paused));
}

GameObject* LocalAudioLogoAds::DispatcherObject() {
    // The object is made on first use and reused while the handle still yields it; otherwise a new
    // one is made.
    if (GameObject* kept = dispatcher_.get()) return kept;
    Scene* scene = game_.scene();
    // Without a scene there is nowhere to put the object. Callers must accept null, and the next
    // call tries again.
    if (!scene) return nullptr;
    GameObject& obj = scene->CreateObject("AudioLogoDispatcher");
    game_.DontDestroyOnLoad(obj);
    scene->Spawn(obj);
    dispatcher_ = &obj;
    return &obj;
}

// ---- in-world ads ----

void LocalInWorldAds::Init(const std::optional<std::string>& apiKey, InWorldMode mode, bool restrictUserData,
                           const InWorldUserData& userData) {
    // An empty string counts as a given key here; only a missing one means the configured key. The
    // journal tells all three apart: configured key, key empty, key given.
    bool keyGiven = apiKey.has_value();
    // Every call is recorded, even when already started, and Terminate does not clear the list, so
    // StartCount covers the whole run.
    startsMade.push_back({keyGiven, mode, restrictUserData, userData});
    started_ = true;
    JournalOf(game_).Note("inWorldAds", "Init",
                          std::string(keyGiven ? (apiKey->empty() ? "key empty" : "key given") : "configured key") +
                              " restricted=" + Flag(restrictUserData));
}

void LocalInWorldAds::SetMainCamera(Handle<GameObject> newCamera) {
    // An empty handle keeps the previous camera and leaves no journal entry, only a warning. The
    // check also protects the name lookup below.
    if (!newCamera) {
        game_.log().Warning("In-world ads: the camera is gone; the camera stays as it was");
        return;
    }
    camera = newCamera;
    JournalOf(game_).Note("inWorldAds", "SetMainCamera", newCamera->name());
}

void LocalInWorldAds::Terminate() {
    // Counts calls, including those made when nothing was started.
    ++terminations;
    started_ = false;
    JournalOf(game_).Note("inWorldAds", "Terminate");
}

}  // namespace plat
