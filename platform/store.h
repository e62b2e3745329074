#pragma once
// The game's key-value store: integers, 32-bit floats and strings under string keys, one flat key space.
//
// Every write is visible to later reads at once; only Flush makes the writes since the last flush durable,
// all together in one transaction. An orderly close flushes; a process that dies loses its unflushed writes,
// all of them, and keeps every flushed one. Used from the main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/log.h"

namespace plat {

class KeyValueStore {
public:
    // Opens (creates) the store file. A file that cannot be opened or read as a store is moved aside to
    // "<path>.corrupt-<n>" (with its journal files), an error line goes to the log and the store starts
    // empty; nothing is deleted. If even a fresh file cannot be used, the store keeps its values in memory
    // only and says so in the log.
    static std::unique_ptr<KeyValueStore> Open(const std::string& path, Log& log);
    // A store without a file, for code that does not care about durability.
    static std::unique_ptr<KeyValueStore> InMemory(Log& log);
    // A detached snapshot of what is durable in the file right now (read through its own read-only
    // connection, so unflushed writes of an open store are not in it); nullptr if the file cannot be read.
    // Writes to the snapshot stay in memory.
    static std::unique_ptr<KeyValueStore> OpenFlushedView(const std::string& path, Log& log);
    // SQLite's integrity check of the file: "ok", or what is wrong with it.
    static std::string IntegrityCheck(const std::string& path);

    ~KeyValueStore();  // flushes
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // A missing key, or one holding another type or a value that cannot be read, reads as the default.
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0.f) const;
    std::string GetString(std::string_view key, const std::string& def = "") const;

    // A write replaces whatever the key held, of any type.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, const std::string& value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Makes all writes since the last flush durable in one transaction. On failure the log gets an error
    // line and the writes stay pending for the next flush.
    void Flush();
    bool HasUnflushedChanges() const;
    // Called after every flush that made writes durable, the moment a killed process would leave that
    // state on disk. One hook at a time; an empty one removes it.
    void OnFlushed(std::function<void()> hook);

    // The file's path; empty for an in-memory store.
    const std::string& Path() const;

private:
    struct Impl;
    explicit KeyValueStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat
