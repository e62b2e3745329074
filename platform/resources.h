#pragma once
// The app's resources: records read from JSON files, found by name (0, 1 or more records) or by type.
//
// A resource file <folder>/<path>.json holds one record (an object) or several (an array of objects);
// each record names its type in its "type" field. Its records are stored under the name <path>
// (slashes between folders, no extension). A lookup by name finds the records stored under that name
// or in a folder of that name.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/game.h"

namespace plat {

// A read-only tree of values: null, true/false, numbers, texts, lists and records of named fields.
class ResourceValue {
public:
    enum class Kind { Null, Bool, Number, Text, List, Record };

    ResourceValue() = default;
    static ResourceValue Bool(bool b);
    static ResourceValue Number(double n);
    static ResourceValue Text(std::string s);
    static ResourceValue List();
    static ResourceValue Record();

    Kind kind() const { return kind_; }
    // The value when it has that kind, else the default.
    bool AsBool(bool def = false) const { return kind_ == Kind::Bool ? bool_ : def; }
    double AsNumber(double def = 0) const { return kind_ == Kind::Number ? number_ : def; }
    std::string AsText(const std::string& def = {}) const { return kind_ == Kind::Text ? text_ : def; }
    // A field of a record; nullptr when absent or when this is not a record.
    const ResourceValue* Field(std::string_view name) const;
    const std::vector<ResourceValue>& items() const { return items_; }
    const std::vector<std::pair<std::string, ResourceValue>>& fields() const { return fields_; }

    // Building (the engine's reader).
    void Push(ResourceValue v) { items_.push_back(std::move(v)); }
    void Set(std::string name, ResourceValue v);

private:
    Kind kind_ = Kind::Null;
    bool bool_ = false;
    double number_ = 0;
    std::string text_;
    std::vector<ResourceValue> items_;
    std::vector<std::pair<std::string, ResourceValue>> fields_;
};

class ResourceRecord {
public:
    ResourceRecord(std::string name, std::string type, ResourceValue fields)
        : name_(std::move(name)), type_(std::move(type)), fields_(std::move(fields)) {}
    ResourceRecord(const ResourceRecord&) = delete;
    ResourceRecord& operator=(const ResourceRecord&) = delete;

    const std::string& name() const { return name_; }
    const std::string& type() const { return type_; }
    const ResourceValue& fields() const { return fields_; }

    // The record read as a T (made once by T::FromResource(const ResourceRecord&) and kept with the
    // record, so later lookups are cheap and changes made to it last for the run). Main thread only.
    template <class T>
    T& As() const {
        if (!object_ || objectType_ != std::type_index(typeid(T))) {
            object_ = std::make_shared<T>(T::FromResource(*this));
            objectType_ = std::type_index(typeid(T));
        }
        return *static_cast<T*>(object_.get());
    }

private:
    std::string name_;
    std::string type_;
    ResourceValue fields_;
    mutable std::shared_ptr<void> object_;
    mutable std::type_index objectType_ = std::type_index(typeid(void));
};

class Resources : public GameSystem {
public:
    explicit Resources(Game& game) : game_(game) {}

    // Reads every .json file below the folder. Returns the number of records read; a file that does
    // not parse is skipped with an error line.
    int AddFolder(const std::string& folder);
    // Adds the records of one JSON text under a name. Returns the number added (none, with an error
    // line, when the text does not parse or a record has no type).
    int AddJson(const std::string& name, std::string_view json);

    // The records of this type stored under this name (or in a folder of this name).
    std::vector<const ResourceRecord*> LoadAll(std::string_view name, std::string_view type) const;
    // Every record of this type.
    std::vector<const ResourceRecord*> LoadAll(std::string_view type) const;
    // The same into a list the caller keeps for reuse (emptied first).
    void LoadAll(std::string_view name, std::string_view type, std::vector<const ResourceRecord*>& out) const;
    void LoadAll(std::string_view type, std::vector<const ResourceRecord*>& out) const;

private:
    Game& game_;
    std::vector<std::unique_ptr<ResourceRecord>> records_;
};

}  // namespace plat
