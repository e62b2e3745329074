/*
 * Keeps written lines in memory until Clear, can echo them to stderr, and hands them to
 * subscribers. Write stores a line before it calls anyone, so a subscriber that queries the log
 * finds that line already there. One mutex guards the lines, the subscribers, the next id and the
 * echo switch, and Lines returns a copy that later writes do not change.
 */
#include "platform/log.h"

#include <algorithm>
#include <cstdio>

namespace plat {

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Info: return "info";
        case LogType::Warning: return "warning";
        case LogType::Error: return "error";
        case LogType::Exception: return "exception";
    }
    return "?";
}

void Log::Write(LogType type, const std::string& text, const std::string& stackTrace) {
    // Callbacks are copied under the lock and called after it is released, so one that uses the
    // log again does not wait on a mutex its own thread holds.
    std::vector<Subscriber> subs;
    {
        std::lock_guard lock(mutex_);
        lines_.push_back({type, text, stackTrace});
        if (echo_) std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), text.c_str());
        for (auto& s : subscribers_)
            if (!s.owner.Gone()) subs.push_back(s.subscriber);
    }
    LogLine line{type, text, stackTrace};
    for (auto& s : subs) s(line);
}

int Log::Subscribe(Owner owner, Subscriber subscriber) {
    std::lock_guard lock(mutex_);
    subscribers_.push_back({nextId_, std::move(owner), std::move(subscriber)});
    // Ids count up and are not reused after Unsubscribe, so an old id cannot remove a later
    // subscriber.
    return nextId_++;
}

void Log::Unsubscribe(int id) {
    std::lock_guard lock(mutex_);
    std::erase_if(subscribers_, [id](auto& s) { return s.id == id; });
}

void Log::SetEcho(bool echo) {
    std::lock_guard lock(mutex_);
    echo_ = echo;
}

std::vector<LogLine> Log::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

size_t Log::Count(LogType type) const {
    std::lock_guard lock(mutex_);
    return std::count_if(lines_.begin(), lines_.end(), [type](auto& l) { return l.type == type; });
}

bool Log::Contains(const std::string& fragment) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](auto& l) { return l.text.find(fragment) != std::string::npos; });
}

bool Log::Contains(LogType type, const std::string& fragment) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](auto& l) { return l.type == type && l.text.find(fragment) != std::string::npos; });
}

void Log::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace plat
