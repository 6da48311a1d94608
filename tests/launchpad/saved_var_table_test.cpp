// The saved-variable table on its own: what it writes for its entries and
// how it reads scenario lines back into them.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "host/reading.h"
#include "saved_var_table.h"

namespace {

// A table with four integers and four doubles, registered in the order
// int, double, int, double, ...; plus two names longer than 15 characters.
struct Owner {
    int i1 = 0, i2 = 0, i3 = 0, i4 = 0;
    double d1 = 0, d2 = 0, d3 = 0, d4 = 0;
    double longName = 0, exact15 = 0;
    std::unique_ptr<SavedVarTable> table = std::make_unique<SavedVarTable>();

    Owner() {
        table->Reset();
        table->AddInt("OmbHT_STATUS", &i1);
        table->AddDouble("OmbHT_PROC", &d1);
        table->AddInt("OmbBT_STATUS", &i2);
        table->AddDouble("OmbBT_PROC", &d2);
        table->AddInt("OmbHF_STATUS", &i3);
        table->AddDouble("OmbHF_PROC", &d3);
        table->AddInt("OmbBF_STATUS", &i4);
        table->AddDouble("OmbBF_PROC", &d4);
        table->AddDouble("Portique_REQUEST", &longName); // 16 characters
        table->AddDouble("PlatSat_REQUEST", &exact15);   // 15 characters
    }

    // What WriteScenario hands to the host, as the host writes it.
    std::string written() {
        std::string out;
        host::ScenarioWriting writing{&out, nullptr};
        table->WriteScenario(&writing);
        return out;
    }
};

TEST(SavedVarTable, WritesEveryEntryInRegistrationOrderWithItsFormat) {
    Owner o;
    o.i1 = 3, o.i2 = -2, o.i3 = 0, o.i4 = 2147483647;
    o.d1 = 1.0, o.d2 = 0.123, o.d3 = 0.456, o.d4 = -0.25;
    o.longName = 0.5, o.exact15 = 12345.678;
    EXPECT_EQ(o.written(), "  OmbHT_STATUS 3\n"
                           "  OmbHT_PROC 1.00\n"
                           "  OmbBT_STATUS -2\n"
                           "  OmbBT_PROC 0.12\n"
                           "  OmbHF_STATUS 0\n"
                           "  OmbHF_PROC 0.46\n"
                           "  OmbBF_STATUS 2147483647\n"
                           "  OmbBF_PROC -0.25\n"
                           "  Portique_REQUES 0.50\n"
                           "  PlatSat_REQUEST 12345.68\n");
}

TEST(SavedVarTable, AValueLongerThanUsualIsWrittenWhole) {
    Owner o;
    o.d1 = -1e300; // "%.2f" gives 305 characters
    char text[400];
    std::snprintf(text, sizeof text, "%.2f", o.d1);
    ASSERT_EQ(std::strlen(text), 305u);
    const std::string out = o.written();
    EXPECT_NE(out.find(std::string("  OmbHT_PROC ") + text + "\n"), std::string::npos) << out.substr(0, 80);
}

// Lines offered to ReadLine one by one, each on a fresh table whose
// variables all hold 9 (ints) or 9.5 (doubles) before the line.
struct ReadCase {
    const char* line;
    int result;         // ReadLine's result
    const char* target; // variable expected to change ("" for none)
    double value;       // its value afterwards
};

const ReadCase readCases[] = {
    // line                                 result target        value
    {"OmbHT_STATUS 2", 1, "i1", 2},
    {"OmbHT_PROC 0.25", 1, "d1", 0.25},
    {"OmbBF_PROC 0.12", 1, "d4", 0.12},
    {"ombht_status 1", 1, "i1", 1},                 // key in lower case
    {"OMBBT_PROC 0.75", 1, "d2", 0.75},             // key in upper case
    {"OmbHT_STATUS", 1, "i1", 0},                   // line ends right after the key
    {"OmbHT_PROC", 1, "d1", 0},                     //
    {"OmbHT_STATUS=5", 1, "i1", 5},                 // any character separates
    {"OmbHT_STATUS   -3", 1, "i1", -3},             // blanks before the value
    {"OmbHT_STATUS 12abc", 1, "i1", 12},            // digits up to the first other character
    {"OmbHT_STATUS abc", 1, "i1", 0},               // not a number
    {"OmbHT_STATUS 1.9", 1, "i1", 1},               //
    {"OmbHT_STATUS 99999999999", 1, "i1", INT_MAX}, // beyond int: saturates
    {"OmbHT_STATUS -99999999999", 1, "i1", INT_MIN},
    {"OmbHT_PROC 1.5e-1xyz", 1, "d1", 0.15},
    {"OmbHT_PROC -.5", 1, "d1", -0.5},
    {"OmbHT_PROC 2.", 1, "d1", 2.0},
    {"OmbHT_PROC 3e", 1, "d1", 3.0},                // exponent without digits is not part of it
    {"OmbHT_PROC nan", 1, "d1", 0},                 // words are not decimal numbers
    {"OmbHT_PROC inf", 1, "d1", 0},                 //
    {"OmbHT_PROC -infinity", 1, "d1", 0},           //
    {"OmbHT_PROC 0x10", 1, "d1", 0},                // nor are hexadecimal forms
    {"OmbHT_PROC 1e999", 1, "d1", HUGE_VAL},        // beyond a double: an infinity of its sign
    {"OmbHT_PROC -1e999", 1, "d1", -HUGE_VAL},      //
    {"OmbHT_PROC 1e308", 1, "d1", 1e308},           // large but a double: as read
    {"OmbHT_PROC -1e-999", 1, "d1", -0.0},          // too small for a double: zero
    {"Portique_REQUES 0.50", 1, "longName", 0.5},   // the stored 15 characters
    {"Portique_REQUEST 0.25", 1, "longName", 0.25}, // 16th character taken as separator
    {"PlatSat_REQUEST 0.33", 1, "exact15", 0.33},
    {"SAVEVAR", 1, "", 0},                // consumed, nothing changes
    {"savevar OmbHT_STATUS 2", 1, "", 0}, //
    {"SaveVar_anything", 1, "", 0},       //
    {"SAVEVA", 0, "", 0},                 // too short for SAVEVAR
    {"OmbHT", 0, "", 0},                  // shorter than the name
    {" OmbHT_STATUS 2", 0, "", 0},        // must start the line
    {"Unknown_KEY 1", 0, "", 0},          //
    {"", 0, "", 0},                       //
};

TEST(SavedVarTable, ReadsLinesIntoTheirVariables) {
    for (const ReadCase& c : readCases) {
        Owner o;
        int* ints[] = {&o.i1, &o.i2, &o.i3, &o.i4};
        double* doubles[] = {&o.d1, &o.d2, &o.d3, &o.d4, &o.longName, &o.exact15};
        const char* intNames[] = {"i1", "i2", "i3", "i4"};
        const char* doubleNames[] = {"d1", "d2", "d3", "d4", "longName", "exact15"};
        for (int* p : ints)
            *p = 9;
        for (double* p : doubles)
            *p = 9.5;

        EXPECT_EQ(o.table->ReadLine(c.line), c.result) << "line: " << c.line;
        for (int k = 0; k < 4; ++k) {
            const double expected = std::strcmp(c.target, intNames[k]) == 0 ? c.value : 9;
            EXPECT_EQ(*ints[k], expected) << "line: " << c.line << ", variable " << intNames[k];
        }
        for (int k = 0; k < 6; ++k) {
            const double expected = std::strcmp(c.target, doubleNames[k]) == 0 ? c.value : 9.5;
            EXPECT_EQ(*doubles[k], expected) << "line: " << c.line << ", variable " << doubleNames[k];
        }
    }
}

TEST(SavedVarTable, ReadsNothingBeyondTheEndOfTheLine) {
    Owner o;
    EXPECT_EQ(o.table->ReadLine(nullptr), 0);
    // Digits right after the line's end are no part of it.
    const char keyOnly[] = "OmbHT_STATUS\0"
                           "7";
    o.i1 = 9;
    EXPECT_EQ(o.table->ReadLine(keyOnly), 1);
    EXPECT_EQ(o.i1, 0);
    const char procOnly[] = "OmbHT_PROC\0"
                            "0.5";
    o.d1 = 9.5;
    EXPECT_EQ(o.table->ReadLine(procOnly), 1);
    EXPECT_EQ(o.d1, 0.0);
}

TEST(SavedVarTable, ValuesAreReadUpTo1023Characters) {
    Owner o;
    // 1023 characters after the separator are kept; a digit beyond them is not.
    std::string value = "0." + std::string(1021, '0');
    EXPECT_EQ(o.table->ReadLine(("OmbHT_PROC " + value + "5").c_str()), 1);
    EXPECT_EQ(o.d1, 0.0);
    // A very long line is read without harm.
    EXPECT_EQ(o.table->ReadLine(("OmbHT_STATUS 7" + std::string(5000, '1')).c_str()), 1);
    EXPECT_EQ(o.i1, INT_MAX);
    EXPECT_EQ(o.table->ReadLine(("OmbBT_PROC 0.5" + std::string(5000, 'x')).c_str()), 1);
    EXPECT_EQ(o.d2, 0.5);
}

TEST(SavedVarTable, ALeadingPartOfALongerKeyMatchesTheFirstEntryRegistered) {
    auto table = std::make_unique<SavedVarTable>();
    int shortOne = 9, longOne = 9;
    table->Reset();
    table->AddInt("Pads", &shortOne);
    table->AddInt("Pads_COUNT", &longOne);
    // "Pads" matches first; '_' is its separator and "COUNT 4" is no number.
    EXPECT_EQ(table->ReadLine("Pads_COUNT 4"), 1);
    EXPECT_EQ(shortOne, 0);
    EXPECT_EQ(longOne, 9);
}

TEST(SavedVarTable, TwoDecimalsAreKeptThroughAWriteAndRead) {
    Owner o;
    o.d1 = 0.123;
    o.d2 = 0.456;
    o.d3 = 0.999; // rounds up to the next unit
    std::string text = o.written();
    Owner back;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start + 2, end - start - 2);
        EXPECT_EQ(back.table->ReadLine(line.c_str()), 1) << line;
        start = end + 1;
    }
    EXPECT_EQ(back.d1, 0.12);
    EXPECT_EQ(back.d2, 0.46);
    EXPECT_EQ(back.d3, 1.0);
}

// Registrations the table refuses, and its capacity.
TEST(SavedVarTable, IgnoresRefusedRegistrationsAndStopsAtItsCapacity) {
    auto table = std::make_unique<SavedVarTable>();
    int v = 0;
    double d = 0;
    table->Reset();
    table->AddInt(nullptr, &v);
    table->AddInt("abc", &v); // 3 characters
    table->AddInt("", &v);
    table->AddDouble("Abcd", nullptr);
    EXPECT_EQ(table->count, 0);
    table->AddInt("Abcd", &v); // 4 characters: accepted
    EXPECT_EQ(table->count, 1);
    for (int i = 0; i < 1100; ++i)
        table->AddDouble("Many_values", &d);
    EXPECT_EQ(table->count, 1000);
    EXPECT_STREQ(table->names[999], "Many_values");

    table->Reset();
    EXPECT_EQ(table->count, 0);
    EXPECT_EQ(table->pointers[0], nullptr);
    EXPECT_EQ(table->types[0], SavedVarNone);
    EXPECT_EQ(table->names[999][0], '\0');
}

TEST(SavedVarTable, StoresAtMost15CharactersOfAName) {
    auto table = std::make_unique<SavedVarTable>();
    double d = 0;
    table->Reset();
    table->AddDouble("ABCDEFGHIJKLMNOPQRSTUVWXYZ", &d);
    EXPECT_STREQ(table->names[0], "ABCDEFGHIJKLMNO");
    EXPECT_EQ(table->names[0][15], '\0');
}

} // namespace
