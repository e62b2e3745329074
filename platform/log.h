#pragma once
// The engine log: info, warning, error and exception lines, whole lines from any thread.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/handle.h"

namespace plat {

enum class LogType { Info, Warning, Error, Exception };

const char* LogTypeName(LogType type);

struct LogLine {
    LogType type;
    std::string text;
    std::string stackTrace;  // set for exception lines
};

class Log {
public:
    using Subscriber = std::function<void(const LogLine&)>;

    void Info(const std::string& text) { Write(LogType::Info, text); }
    void Warning(const std::string& text) { Write(LogType::Warning, text); }
    void Error(const std::string& text) { Write(LogType::Error, text); }
    void Exception(const std::string& text, const std::string& stackTrace = {}) {
        Write(LogType::Exception, text, stackTrace);
    }
    void Write(LogType type, const std::string& text, const std::string& stackTrace = {});

    // Subscribers see every later line; the id removes the subscription.
    // A subscriber whose owner is gone gets no more lines.
    int Subscribe(Owner owner, Subscriber subscriber);
    void Unsubscribe(int id);

    // Lines also go to standard error when set (the app sets it; tests do not).
    void SetEcho(bool echo);

    // Every line written so far (tests read it).
    std::vector<LogLine> Lines() const;
    size_t Count(LogType type) const;
    bool Contains(const std::string& fragment) const;
    bool Contains(LogType type, const std::string& fragment) const;
    void Clear();

private:
    mutable std::recursive_mutex mutex_;
    std::vector<LogLine> lines_;
    struct Subscription {
        int id;
        Owner owner;
        Subscriber subscriber;
    };
    std::vector<Subscription> subscribers_;
    int nextId_ = 1;
    bool echo_ = false;
};

}  // namespace plat
