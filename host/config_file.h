// Class configuration files: one "Key = value" per line. See
// docs/formats.md for the syntax of numbers, booleans, vectors and strings.
#pragma once

#include <map>
#include <string>

#include "corvane/types.h"

namespace host {

class ConfigFile {
public:
    // Reads a file; throws host::Error "path:line: what" on a malformed line.
    static ConfigFile load(const std::string& path);
    static ConfigFile parse(const std::string& text, const std::string& path);

    const std::string& path() const { return file; }
    bool has(const std::string& key) const { return items.count(key) != 0; }
    // The raw value text of a key and its line number; null when absent.
    const std::string* raw(const std::string& key, int* line = nullptr) const;

    // Typed readers: true and the value when present and well formed.
    // A present but malformed value gives false and an error text.
    bool number(const std::string& key, double& out, std::string* error = nullptr) const;
    bool integer(const std::string& key, int& out, std::string* error = nullptr) const;
    bool boolean(const std::string& key, bool& out, std::string* error = nullptr) const;
    bool vector(const std::string& key, VECTOR3& out, std::string* error = nullptr) const;

private:
    struct Item {
        std::string value;
        int line;
    };
    std::string file;
    std::map<std::string, Item> items;
    std::string where(const Item& item) const;
};

} // namespace host
