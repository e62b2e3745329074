/*
 * Turns JSON text into typed records and finds them again by name and type. Folder loading feeds
 * each file to AddJson, which checks the whole document, converts it through FromJson into a tree
 * of values and appends the records to one list. Lookups scan that list in insertion order and
 * hand out pointers to records that the list still owns.
 */
#include "platform/resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace plat {

ResourceValue ResourceValue::Bool(bool b) {
    ResourceValue v;
    v.kind_ = Kind::Bool;
    v.bool_ = b;
    return v;
}
ResourceValue ResourceValue::Number(double n) {
    ResourceValue v;
    v.kind_ = Kind::Number;
    v.number_ = n;
    return v;
}
ResourceValue ResourceValue::Text(std::string s) {
    ResourceValue v;
    v.kind_ = Kind::Text;
    v.text_ = std::move(s);
    return v;
}
ResourceValue ResourceValue::List() {
    ResourceValue v;
    v.kind_ = Kind::List;
    return v;
}
ResourceValue ResourceValue::Record() {
    ResourceValue v;
    v.kind_ = Kind::Record;
    return v;
}

// Linear search by exact name; null means the field is absent, which differs from a field holding
// an empty value.
const ResourceValue* ResourceValue::Field(std::string_view name) const {
    for (auto& [k, v] : fields_)
        if (k == name) return &v;
    return nullptr;
}

// Names stay unique: setting an existing one replaces its value in place and keeps its position.
void ResourceValue::Set(std::string name, ResourceValue v) {
    for (auto& [k, old] : fields_)
        if (k == name) {
            old = std::move(v);
            return;
        }
    fields_.emplace_back(std::move(name), std::move(v));
}

namespace {

// Recurses through arrays and objects. Every JSON number becomes a double, so integers beyond 2^53
// can lose their low digits; null becomes a default-constructed value.
ResourceValue FromJson(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::boolean: return ResourceValue::Bool(j.get<bool>());
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float: return ResourceValue::Number(j.get<double>());
        case nlohmann::json::value_t::string: return ResourceValue::Text(j.get<std::string>());
        case nlohmann::json::value_t::array: {
            ResourceValue v = ResourceValue::List();
            for (auto& item : j) v.Push(FromJson(item));
            return v;
        }
        case nlohmann::json::value_t::object: {
            ResourceValue v = ResourceValue::Record();
            for (auto it = j.begin(); it != j.end(); ++it) v.Set(it.key(), FromJson(it.value()));
            return v;
        }
        default: return {};
    }
}

// Matches whole path segments: "enemies" accepts "enemies" and "enemies/orc" but not "enemies2",
// because the character after the prefix must be a slash.
bool UnderName(const std::string& recordName, std::string_view name) {
    if (recordName == name) return true;
    return recordName.size() > name.size() && recordName.compare(0, name.size(), name) == 0 &&
           recordName[name.size()] == '/';
}

}  // namespace

// Accepts one object or an array of objects and returns how many records were added. Adding a name
// again appends further records and leaves the earlier ones.
int Resources::AddJson(const std::string& name, std::string_view json) {
    // With exceptions turned off, a syntax error comes back as a discarded value.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded()) {
        game_.log().Error("Resource " + name + " is not valid JSON");
        return 0;
    }
    std::vector<const nlohmann::json*> items;
    if (doc.is_array())
        for (auto& item : doc) items.push_back(&item);
    else
        items.push_back(&doc);
    // Checks every item before storing the first, so one bad record rejects the document and
    // leaves records_ unchanged.
    for (auto* item : items) {
        if (!item->is_object() || !item->contains("type") || !(*item)["type"].is_string()) {
            game_.log().Error("Resource " + name + " holds a record without a type");
            return 0;
        }
    }
    for (auto* item : items) {
        ResourceValue fields = FromJson(*item);
        records_.push_back(
            std::make_unique<ResourceRecord>(name, (*item)["type"].get<std::string>(), std::move(fields)));
    }
    return static_cast<int>(items.size());
}

int Resources::AddFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        game_.log().Error("No resource folder at " + folder);
        return 0;
    }
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    // Directory iteration has no specified order; sorting makes the record order, and so the order
    // of LoadAll results, repeatable.
    std::sort(files.begin(), files.end());
    int count = 0;
    for (auto& file : files) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        // The record name is the path below the folder without its extension, with forward slashes
        // on each platform: "ui/menu.json" becomes "ui/menu".
        std::string name = fs::relative(file, folder).replace_extension().generic_string();
        count += AddJson(name, text.str());
    }
    return count;
}

std::vector<const ResourceRecord*> Resources::LoadAll(std::string_view name, std::string_view type) const {
    std::vector<const ResourceRecord*> out;
    LoadAll(name, type, out);
    return out;
}

std::vector<const ResourceRecord*> Resources::LoadAll(std::string_view type) const {
    std::vector<const ResourceRecord*> out;
    LoadAll(type, out);
    return out;
}

// Clears out first, so a caller can reuse one vector without mixing results. Each record has its
// own allocation, so the pointers survive growth of records_.
void Resources::LoadAll(std::string_view name, std::string_view type, std::vector<const ResourceRecord*>& out) const {
    out.clear();
    for (auto& r : records_)
        if (r->type() == type && UnderName(r->name(), name)) out.push_back(r.get());
}

void Resources::LoadAll(std::string_view type, std::vector<const ResourceRecord*>& out) const {
    out.clear();
    for (auto& r : records_)
        if (r->type() == type) out.push_back(r.get());
}

}  // namespace plat
