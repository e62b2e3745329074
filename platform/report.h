#pragma once
// The account of a run: named values and the things that happened, read by the app once per second.
#include <map>
#include <string>
#include <vector>

#include "platform/game.h"

namespace plat {

class Report : public GameSystem {
public:
    struct Event {
        double time;
        std::string text;
    };
    void Happened(double time, std::string text) { events_.push_back({time, std::move(text)}); }
    void Set(const std::string& key, std::string value) { values_[key] = std::move(value); }
    const std::map<std::string, std::string>& values() const { return values_; }
    const std::vector<Event>& events() const { return events_; }
    // Events since the last call.
    std::vector<Event> TakeNew() {
        std::vector<Event> out(events_.begin() + static_cast<long>(taken_), events_.end());
        taken_ = events_.size();
        return out;
    }

private:
    std::map<std::string, std::string> values_;
    std::vector<Event> events_;
    size_t taken_ = 0;
};

// Notes something that happened in the running game's account.
inline void ReportEvent(Game& game, std::string text) {
    game.Get<Report>().Happened(game.time().time, std::move(text));
}

}  // namespace plat
