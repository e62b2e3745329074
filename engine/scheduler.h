#pragma once
// Routines and delayed calls of the running game (internal to the engine).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/routine.h"

namespace plat {

class Component;
class GameObject;
class Game;

struct RoutineEntry {
    Routine::Handle h;
    Component* host = nullptr;  // null: a host-less routine of the running game
    std::weak_ptr<LifeState> hostToken;
    std::string_view name;  // a name from its class's method table (it lasts as long as the table)
    RoutineWait wait;
    double until = 0;
    int64_t sinceFrame = 0;
    int64_t sinceStep = 0;
    bool done = false;
    bool running = false;
    RoutineScheduler* scheduler = nullptr;
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(Game& game) : game_(game) {}
    ~RoutineScheduler();

    // Entries and frames come from reused storage; a name must outlast the routine (a table's key).
    RoutineHandle Start(Component* host, Routine routine, std::string_view name);
    void Suspend(RoutineEntry& e, RoutineWait wait);
    void Stop(RoutineEntry& e);
    void StopHost(const Component* host);
    void StopHostNamed(const Component* host, std::string_view name);
    void StopObject(const GameObject& obj);  // every host on this object (not its children)
    void StopAll();                          // hosted and host-less

    void ResumeFrame();    // step 5: hosted routines
    void ResumeAsync();    // step 1: host-less routines
    void ResumePhysics();  // after each physics step
    size_t Count() const;

private:
    bool Due(RoutineEntry& e, bool async);
    enum class Standing { Live, Paused, Gone };
    Standing StandingOf(const RoutineEntry& e) const;
    std::string Describe(const RoutineEntry& e) const;
    void Resume(const std::shared_ptr<RoutineEntry>& e);
    void Finish(RoutineEntry& e);
    void Compact();

    Game& game_;
    std::vector<std::shared_ptr<RoutineEntry>> entries_;
    int resumeDepth_ = 0;
};

struct InvokeEntry {
    Component* target;
    std::weak_ptr<LifeState> token;
    std::string_view name;  // the key of its method table (it lasts as long as the table)
    double due;
    uint64_t seq;
    int64_t frame;
    bool late;  // scheduled during or after step 6 of its frame
    bool cancelled = false;
    bool ran = false;
};

class InvokeScheduler {
public:
    explicit InvokeScheduler(Game& game) : game_(game) {}
    // The name must outlast the call (a method table's key).
    void Schedule(Component& target, std::string_view name, double delay);
    void Cancel(const Component& target, const std::string_view* name);
    bool IsInvoking(const Component& target, const std::string_view* name) const;
    void Run();  // step 6
    size_t Count() const { return entries_.size(); }

private:
    Game& game_;
    std::vector<std::shared_ptr<InvokeEntry>> entries_;
    std::vector<std::shared_ptr<InvokeEntry>> due_;
    uint64_t seq_ = 0;
};

}  // namespace plat
