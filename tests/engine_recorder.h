#pragma once
// A component that writes every call it receives into a shared journal, for the engine's rule tests.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/game.h"

namespace testkit {

using Journal = std::shared_ptr<std::vector<std::string>>;

inline std::string Join(const std::vector<std::string>& v, size_t from = 0) {
    std::string s;
    for (size_t i = from; i < v.size(); ++i) s += (s.empty() ? "" : " ") + v[i];
    return s;
}

class CallRecorder : public plat::Component {
public:
    Journal journal;
    std::string id;
    std::function<void(CallRecorder&, const std::string& call)> hook;  // runs after each call is written

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Ping() { Note("Ping"); }
    void PingWith(int n) { Note("Ping" + std::to_string(n)); }
    plat::Routine Ticker(int frames) {
        for (int i = 0; i < frames; ++i) {
            Note("tick" + std::to_string(i));
            co_await plat::WaitFrame{};
        }
    }
    static const plat::MethodTable& Table() {
        static const plat::MethodTable t = plat::MethodTable()
                                               .Add("Ping", &CallRecorder::Ping)
                                               .Add("PingWith", &CallRecorder::PingWith)
                                               .AddRoutine("Ticker", &CallRecorder::Ticker);
        return t;
    }
    const plat::MethodTable* Methods() const override { return &Table(); }

    void Note(const std::string& call) {
        if (journal) journal->push_back(id + "." + call);
        if (hook) hook(*this, call);
    }
};

// A component with no per-frame calls (it must be on no call list).
class Idle : public plat::Component {};

}  // namespace testkit
