/*
 * Turns host operations into JSON text and keeps or streams them. jsonNumber and jsonString render
 * single values, and JsonArgs builds an argument array by appending comma-separated values to its
 * body, counting non-finite numbers in one counter shared by all of them. journalLine wraps an
 * entry in one JSON object. Journal::record writes that line to the stream, when one is set, and
 * adds the entry to the list only while keeping is on, so find and count see nothing recorded
 * while keeping was off.
 */
#include "host/journal.h"

#include <charconv>
#include <cmath>

namespace host {

std::string jsonNumber(double v) {
    // NaN and infinities have no JSON form, so they become null.
    if (!std::isfinite(v))
        return "null";
    if (v == 0)
        return std::signbit(v) ? "-0" : "0";
    char buf[32];
    // Without a format argument to_chars gives the shortest text that reads back to the same
    // double. 32 bytes holds the longest such text, e.g. -1.2345678901234567e-308 at 24
    // characters.
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c >= 0x80) {
                // Bytes of the host's single-byte texts, kept one to one.
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

// Called before each value so the first one gets no comma: num(1).num(2) leaves body as 1,2.
void JsonArgs::sep() {
    if (!body.empty())
        body += ",";
}

namespace {
// Shared by every JsonArgs in the program and never reset here.
long nonFiniteCount = 0;
} // namespace

long nonFiniteNumbers() {
    return nonFiniteCount;
}

JsonArgs& JsonArgs::num(double v) {
    sep();
    if (!std::isfinite(v))
        ++nonFiniteCount;
    body += jsonNumber(v);
    return *this;
}

JsonArgs& JsonArgs::num(long long v) {
    sep();
    body += std::to_string(v);
    return *this;
}

JsonArgs& JsonArgs::str(const char* s) {
    sep();
    body += s ? jsonString(s) : "null";
    return *this;
}

JsonArgs& JsonArgs::boolean(bool b) {
    sep();
    body += b ? "true" : "false";
    return *this;
}

JsonArgs& JsonArgs::vec(const VECTOR3& v) {
    sep();
    // One increment per vector however many components are non-finite: a vector with two NaNs adds
    // 1.
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
        ++nonFiniteCount;
    body += "[" + jsonNumber(v.x) + "," + jsonNumber(v.y) + "," + jsonNumber(v.z) + "]";
    return *this;
}

JsonArgs& JsonArgs::raw(const std::string& json) {
    // The text is inserted unchecked, so the caller must pass valid JSON.
    sep();
    body += json;
    return *this;
}

std::string journalLine(const JournalEntry& e) {
    // args is pasted as it is, so it must already be a JSON array, such as the result of
    // JsonArgs::text().
    return "{\"t\":" + jsonNumber(e.t) + ",\"vessel\":" + jsonString(e.vessel) + ",\"op\":" + jsonString(e.op) +
           ",\"args\":" + e.args + "}";
}

void Journal::record(double t, const std::string& vessel, const char* op, const std::string& args) {
    JournalEntry e{t, vessel, op, args};
    // The line is written whether or not entries are kept, and nothing here flushes the stream.
    if (file) {
        std::string line = journalLine(e);
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), file);
    }
    if (keep)
        list.push_back(std::move(e));
}

std::vector<JournalEntry> Journal::find(const std::string& op, const std::string& vessel) const {
    std::vector<JournalEntry> out;
    // An empty vessel argument matches every entry, including entries with no vessel.
    for (const JournalEntry& e : list)
        if (e.op == op && (vessel.empty() || e.vessel == vessel))
            out.push_back(e);
    return out;
}

size_t Journal::count(const std::string& op, const std::string& vessel) const {
    size_t n = 0;
    for (const JournalEntry& e : list)
        if (e.op == op && (vessel.empty() || e.vessel == vessel))
            ++n;
    return n;
}

} // namespace host
