#pragma once
// The store's in-app review flow: request it (the answer is the review information), then launch it
// with that information. Each step is an operation whose done flag may be read from any thread.
#include <memory>
#include <string>

namespace plat {

enum class ReviewErrorCode {
    NoError,
    Unspecified,
    PlayStoreNotFound,
    ErrorNoInternet,
    ErrorRequestFlow,
    ErrorLaunchFlow
};
const char* ReviewErrorCodeName(ReviewErrorCode code);

struct ReviewInfo {
    std::string token;
};

class ReviewOperation {
public:
    virtual ~ReviewOperation() = default;
    // Safe from any thread.
    virtual bool IsDone() const = 0;
    virtual ReviewErrorCode Error() const = 0;
    // The review information (a launch's result is empty).
    virtual ReviewInfo Result() const = 0;
};

// One review client.
class ReviewManager {
public:
    virtual ~ReviewManager() = default;
    virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
    virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

class StoreReview {
public:
    virtual ~StoreReview() = default;
    virtual std::unique_ptr<ReviewManager> CreateReviewManager() = 0;
};

}  // namespace plat
