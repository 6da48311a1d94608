// The journal: every host operation a module calls, in order, with the
// simulation time, the vessel it concerns, the operation's name and its
// arguments rendered as a JSON array. Kept in memory for tests and/or
// streamed to a JSON Lines file for `corvane run --journal`.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "corvane/types.h"

namespace host {

struct JournalEntry {
    double t;           // s, simulation time of the call
    std::string vessel; // name of the vessel concerned, "" for none
    std::string op;     // operation, e.g. "SetEmptyMass", "cvapiGetSimStep"
    std::string args;   // JSON array, e.g. [1000] or ["Roverkin/Car",[0,0,0]]
};

// Builds the JSON array of an entry's arguments. Numbers are written in
// their shortest form that reads back to the same double.
class JsonArgs {
public:
    JsonArgs& num(double v);
    JsonArgs& num(long long v);
    JsonArgs& str(const char* s); // null is written as null
    JsonArgs& boolean(bool b);
    JsonArgs& vec(const VECTOR3& v);
    JsonArgs& raw(const std::string& json);
    std::string text() const { return "[" + body + "]"; }

private:
    void sep();
    std::string body;
};

class Journal {
public:
    // Recording costs nothing while neither sink is on: every host
    // operation asks this, so it is one flag.
    bool active() const { return on; }
    void keepInMemory(bool k) {
        keep = k;
        on = keep || file;
    }
    // Streams entries as JSON Lines to a file (null: stop). Not owned.
    void streamTo(FILE* f) {
        file = f;
        on = keep || file;
    }

    void record(double t, const std::string& vessel, const char* op, const std::string& args);

    const std::vector<JournalEntry>& entries() const { return list; }
    // Entries of one operation (and one vessel, when given), in order.
    std::vector<JournalEntry> find(const std::string& op, const std::string& vessel = "") const;
    size_t count(const std::string& op, const std::string& vessel = "") const;
    void clear() { list.clear(); }

private:
    bool keep = false;
    FILE* file = nullptr;
    bool on = false; // keep || file
    std::vector<JournalEntry> list;
};

// How many numbers given to JsonArgs so far were NaN or infinite (written
// as null): `corvane check` watches it while the journal records.
long nonFiniteNumbers();

// One JSON Lines record of an entry.
std::string journalLine(const JournalEntry& e);
// A JSON string literal of s (quoted, escaped; bytes >= 0x80 as \u00XX).
std::string jsonString(const std::string& s);
// Shortest round-trip text of a double; non-finite values as null.
std::string jsonNumber(double v);

} // namespace host
