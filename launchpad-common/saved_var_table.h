// The launch-pad modules' table of named saved variables: member variables
// of a vessel registered once by name, written to a scenario as one item
// each ("NAME value") and read back from the scenario's lines.
#pragma once

#include "corvane/types.h"

// Sizes of the table and of the module-wide work buffer.
enum : int {
    SavedVarCapacity = 1000, // entries per table
    SavedVarNameSize = 16,   // characters per name, NUL included
    SavedVarMinName = 4,     // shortest name accepted
    SavedVarWorkSize = 1024, // work buffer, NUL included
};

// Value type of an entry.
enum SavedVarType : unsigned char {
    SavedVarNone = 0,   // empty slot
    SavedVarInt = 1,    // int, written "%i"
    SavedVarDouble = 2, // double, written "%.2f"
};

struct SavedVarTable {
    char names[SavedVarCapacity][SavedVarNameSize]; // NUL-terminated, at most 15 characters
    void* pointers[SavedVarCapacity];               // the registered variables, not owned
    unsigned char types[SavedVarCapacity];          // SavedVarType of each slot
    int count;                                      // entries in use, 0..SavedVarCapacity

    // Empties every slot and clears the work buffer. Must run before use.
    void Reset();
    // Appends an entry when there is room, the pointer is not null and the
    // name has at least 4 characters; otherwise does nothing. Only the
    // first 15 characters of the name are kept.
    void AddInt(const char* name, int* variable);
    void AddDouble(const char* name, double* variable);
    // Writes one scenario item per entry, in registration order. [save]
    void WriteScenario(FILEHANDLE scn);
    // 1 when the line belongs to the table (a "SAVEVAR" line, or a line
    // starting with an entry's name, any case) and has been consumed; 0 when
    // it is left to the host. The value's conversion never fails: text that
    // is not a decimal number gives 0, an integer beyond int saturates, a
    // number beyond a double gives an infinity of its sign (never NaN).
    int ReadLine(const char* line);
};
