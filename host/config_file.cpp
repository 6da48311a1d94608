/*
 * Parses configuration text into a map from key to trimmed value and line number, then answers
 * typed reads of single keys. load reads the whole file and hands the text to parse. parse throws
 * an Error tagged "path:line:" on a line that is binary, lacks '=', has a bad key or repeats a
 * key. The typed readers look a key up in that map, report absence by returning false, and build
 * their error text through where, so that each message names the line the key came from.
 */
#include "host/config_file.h"

#include "host/error.h"
#include "host/text.h"

namespace host {

ConfigFile ConfigFile::load(const std::string& path) {
    return parse(readFile(path), path);
}

ConfigFile ConfigFile::parse(const std::string& text, const std::string& path) {
    ConfigFile cfg;
    cfg.file = path;
    // Every line is counted, blank and comment lines included, so the numbers in messages and in
    // Item match the file's own lines.
    int number = 0;
    for (const std::string& raw : splitLines(text)) {
        ++number;
        std::string line = trim(raw);
        // Only a leading ';' or '#' marks a comment; the text after '=' is not searched, so "A = 1
        // ; x" keeps "1 ; x" as its value.
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line.find('\0') != std::string::npos)
            throw Error(path + ":" + std::to_string(number) + ": binary data in a configuration line");
        // The split is at the first '=', so "Name = a=b" gives key "Name" and value "a=b".
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            throw Error(path + ":" + std::to_string(number) + ": expected 'Key = value'");
        std::string key = trim(line.substr(0, eq));
        if (key.empty() || words(key).size() != 1)
            throw Error(path + ":" + std::to_string(number) + ": expected one word before '='");
        // A repeated key is an error, never an override, and the message points at the line of the
        // first one.
        auto found = cfg.items.find(key);
        if (found != cfg.items.end())
            throw Error(path + ":" + std::to_string(number) + ": '" + key + "' given twice (first on line " +
                        std::to_string(found->second.line) + ")");
        // An empty right side such as "Key =" is accepted and stored as an empty value.
        cfg.items[key] = Item{trim(line.substr(eq + 1)), number};
    }
    return cfg;
}

std::string ConfigFile::where(const Item& item) const {
    return file + ":" + std::to_string(item.line) + ": ";
}

// The pointer refers into the map and lasts as long as this object.
const std::string* ConfigFile::raw(const std::string& key, int* line) const {
    auto it = items.find(key);
    if (it == items.end())
        return nullptr;
    if (line)
        *line = it->second.line;
    return &it->second.value;
}

// Each typed reader has three outcomes: an absent key gives false with error untouched, a
// malformed value gives false with error set, and a good value gives true.
bool ConfigFile::number(const std::string& key, double& out, std::string* error) const {
    auto it = items.find(key);
    if (it == items.end())
        return false;
    if (parseDouble(it->second.value, out))
        return true;
    if (error)
        *error = where(it->second) + "'" + key + "' is not a finite number: '" + shown(it->second.value) + "'";
    return false;
}

bool ConfigFile::integer(const std::string& key, int& out, std::string* error) const {
    auto it = items.find(key);
    if (it == items.end())
        return false;
    if (parseInt(it->second.value, out))
        return true;
    if (error)
        *error = where(it->second) + "'" + key + "' is not a whole number: '" + shown(it->second.value) + "'";
    return false;
}

bool ConfigFile::boolean(const std::string& key, bool& out, std::string* error) const {
    auto it = items.find(key);
    if (it == items.end())
        return false;
    const std::string& v = it->second.value;
    // Only TRUE or FALSE in any letter case, or exactly "1" or "0", are accepted; "yes" or "2" is
    // an error.
    if (equalsIgnoreCase(v, "TRUE") || v == "1") {
        out = true;
        return true;
    }
    if (equalsIgnoreCase(v, "FALSE") || v == "0") {
        out = false;
        return true;
    }
    if (error)
        *error = where(it->second) + "'" + key + "' is not TRUE or FALSE: '" + shown(v) + "'";
    return false;
}

bool ConfigFile::vector(const std::string& key, VECTOR3& out, std::string* error) const {
    auto it = items.find(key);
    if (it == items.end())
        return false;
    std::vector<std::string> parts = words(it->second.value);
    // The value is parsed into a local, so out keeps its old value when only some parts parse, as
    // with "1 2 x".
    VECTOR3 v{};
    if (parts.size() == 3 && parseDouble(parts[0], v.x) && parseDouble(parts[1], v.y) &&
        parseDouble(parts[2], v.z)) {
        out = v;
        return true;
    }
    if (error)
        *error = where(it->second) + "'" + key + "' is not three numbers: '" + shown(it->second.value) + "'";
    return false;
}

} // namespace host
