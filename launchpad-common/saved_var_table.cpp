#include "saved_var_table.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "corvane/cvapi.h"

namespace {

// Scratch text shared by every table of this module; it carries nothing
// from one call to the next. The host calls the modules from one thread.
char workBuffer[SavedVarWorkSize];

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Whether the first n characters of text equal those of prefix, ignoring
// the case of ASCII letters. A text shorter than n never matches.
bool startsWithNoCase(const char* text, const char* prefix, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (text[i] == '\0' || lowerAscii(text[i]) != lowerAscii(prefix[i]))
            return false;
    }
    return true;
}

// Decimal integer conversion: leading blanks, an optional sign, the digits
// that follow; 0 when there are none. Values beyond the range of int
// saturate at its limits.
int readInteger(const char* text) {
    while (isBlank(*text))
        ++text;
    const bool negative = *text == '-';
    if (*text == '+' || *text == '-')
        ++text;
    long long magnitude = 0;
    for (; isDigit(*text); ++text) {
        if (magnitude <= static_cast<long long>(INT_MAX) + 1)
            magnitude = magnitude * 10 + (*text - '0');
    }
    if (negative)
        return magnitude > static_cast<long long>(INT_MAX) ? INT_MIN : static_cast<int>(-magnitude);
    return magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
}

// Decimal floating conversion of a writable text: leading blanks, an
// optional sign, digits with an optional decimal point, an optional
// exponent. Only that decimal form is read: words such as "nan" or "inf"
// and hexadecimal forms are text that is not a number and give 0. The
// text is cut after the number it starts with. The conversion never
// fails: a number beyond the range of a double gives an infinity of its
// sign (HUGE_VAL), one too small for a double gives 0 or a subnormal; the
// result is never NaN. The owners bring values into their own range.
double readDouble(char* text) {
    char* p = text;
    while (isBlank(*p))
        ++p;
    char* start = p;
    if (*p == '+' || *p == '-')
        ++p;
    bool digits = false;
    for (; isDigit(*p); ++p)
        digits = true;
    if (*p == '.') {
        ++p;
        for (; isDigit(*p); ++p)
            digits = true;
    }
    if (!digits)
        return 0.0;
    if (*p == 'e' || *p == 'E') {
        char* q = p + 1;
        if (*q == '+' || *q == '-')
            ++q;
        if (isDigit(*q)) {
            while (isDigit(*q))
                ++q;
            p = q;
        }
    }
    *p = '\0';
    return std::strtod(start, nullptr);
}

void addEntry(SavedVarTable& table, const char* name, void* variable, SavedVarType type) {
    if (table.count < 0 || table.count >= SavedVarCapacity || !variable || !name)
        return;
    size_t length = 0;
    while (length < SavedVarMinName && name[length] != '\0')
        ++length;
    if (length < SavedVarMinName)
        return;
    char* slot = table.names[table.count];
    std::memset(slot, 0, SavedVarNameSize);
    for (size_t i = 0; i < SavedVarNameSize - 1 && name[i] != '\0'; ++i)
        slot[i] = name[i];
    table.pointers[table.count] = variable;
    table.types[table.count] = type;
    ++table.count;
}

} // namespace

void SavedVarTable::Reset() {
    std::memset(names, 0, sizeof names);
    for (void*& p : pointers)
        p = nullptr;
    std::memset(types, SavedVarNone, sizeof types);
    count = 0;
    workBuffer[0] = '\0';
}

void SavedVarTable::AddInt(const char* name, int* variable) {
    addEntry(*this, name, variable, SavedVarInt);
}

void SavedVarTable::AddDouble(const char* name, double* variable) {
    addEntry(*this, name, variable, SavedVarDouble);
}

void SavedVarTable::WriteScenario(FILEHANDLE scn) {
    workBuffer[0] = '\0';
    for (int i = 0; i < count && i < SavedVarCapacity; ++i) {
        if (types[i] == SavedVarInt)
            std::snprintf(workBuffer, sizeof workBuffer, "%i", *static_cast<const int*>(pointers[i]));
        else if (types[i] == SavedVarDouble)
            std::snprintf(workBuffer, sizeof workBuffer, "%.2f", *static_cast<const double*>(pointers[i]));
        else
            continue;
        cvapiWriteScenario_string(scn, names[i], workBuffer);
    }
}

int SavedVarTable::ReadLine(const char* line) {
    if (!line)
        return 0;
    if (startsWithNoCase(line, "SAVEVAR", 7))
        return 1;
    for (int i = 0; i < count && i < SavedVarCapacity; ++i) {
        const size_t length = std::strlen(names[i]);
        if (!startsWithNoCase(line, names[i], length))
            continue;
        // The character after the name separates it from the value, whatever
        // it is; a line that ends with the name has an empty value.
        const char* value = line + length;
        if (*value != '\0')
            ++value;
        std::snprintf(workBuffer, sizeof workBuffer, "%s", value);
        if (types[i] == SavedVarInt) {
            *static_cast<int*>(pointers[i]) = readInteger(workBuffer);
        } else if (types[i] == SavedVarDouble) {
            *static_cast<double*>(pointers[i]) = readDouble(workBuffer);
        }
        return 1;
    }
    return 0;
}
