#pragma once
// The in-world ad service: ads drawn on surfaces inside the 3D scene, seen through one camera.
#include <optional>
#include <string>

#include "platform/handle.h"

namespace plat {

class GameObject;

enum class InWorldMode { Mobile, Desktop };
enum class AgeSegment { Undisclosed, Under18, Adult };
enum class Gender { Undisclosed, Female, Male, Other };

struct InWorldUserData {
    AgeSegment ageSegment = AgeSegment::Undisclosed;
    Gender gender = Gender::Undisclosed;
};

class InWorldAds {
public:
    virtual ~InWorldAds() = default;
    // Starts the service; without a key it uses the key of its own configuration.
    virtual void Init(const std::optional<std::string>& apiKey, InWorldMode mode, bool restrictUserData,
                      const InWorldUserData& userData) = 0;
    // The camera the ads are seen through; one that is gone is ignored.
    virtual void SetMainCamera(Handle<GameObject> camera) = 0;
    virtual void Terminate() = 0;
    virtual bool IsStarted() const = 0;
    // How many times it was started in this run.
    virtual int StartCount() const = 0;
};

}  // namespace plat
