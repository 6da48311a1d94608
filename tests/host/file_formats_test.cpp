// The host's file formats: configuration files, meshes, scenarios, dates.
#include <gtest/gtest.h>

#include <cmath>

#include "corvane.h"
#include "host/config_file.h"
#include "host/error.h"
#include "host/mesh.h"
#include "host/simulation.h"

namespace {

// Shows the reader's rules on one text. Lines starting with ';' or '#' and blank lines are
// skipped. Blanks around keys and values are trimmed. A ';' after a value stays part of the value,
// as "Text" shows. TRUE and FALSE match in any case, and a key with nothing after '=' holds the
// empty string.
TEST(ConfigFile, ReadsTypedValues) {
    host::ConfigFile cfg = host::ConfigFile::parse("; a comment\n"
                                                   "# another\n"
                                                   "\n"
                                                   "  Mass = 1.5e3  \n"
                                                   "Count=-3\n"
                                                   "On = true\n"
                                                   "Off = FALSE\n"
                                                   "Where = 1 -2 3.5\n"
                                                   "Text =  two words ; kept\n"
                                                   "Empty =\n",
                                                   "car.cfg");
    double d = 0;
    int i = 0;
    bool b = false;
    VECTOR3 v{};
    EXPECT_TRUE(cfg.number("Mass", d));
    // 1.5e3 reads as exactly 1500.0, so an exact comparison of doubles is sound here.
    EXPECT_EQ(d, 1500.0);
    EXPECT_TRUE(cfg.integer("Count", i));
    EXPECT_EQ(i, -3);
    EXPECT_TRUE(cfg.boolean("On", b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(cfg.boolean("Off", b));
    EXPECT_FALSE(b);
    EXPECT_TRUE(cfg.vector("Where", v));
    EXPECT_EQ(v.x, 1.0);
    EXPECT_EQ(v.y, -2.0);
    EXPECT_EQ(v.z, 3.5);
    // ASSERT rather than EXPECT, so the dereference on the next line is never reached when raw
    // returns null.
    ASSERT_NE(cfg.raw("Text"), nullptr);
    EXPECT_EQ(*cfg.raw("Text"), "two words ; kept");
    ASSERT_NE(cfg.raw("Empty"), nullptr);
    EXPECT_EQ(*cfg.raw("Empty"), "");
    EXPECT_FALSE(cfg.has("mass")) << "keys are case-sensitive";
}

// Every value here is well-formed text that fails the typed read asked of it. "fast" and "1 2" are
// not one number, 1e999 overflows, nan is not finite, 2.5 is not whole, and "maybe" is no boolean.
// Each error starts with "file:line:".
TEST(ConfigFile, MalformedValuesAreRefusedWithTheirLine) {
    host::ConfigFile cfg =
        host::ConfigFile::parse("A = fast\nB = 1 2\nC = maybe\nD = 1e999\nE = nan\nF = 2.5\n", "x.cfg");
    struct Case {
        const char* key;
        char type;           // n number, i integer, b boolean, v vector
        const char* message; // start of the error text
    };
    const Case cases[] = {
        // key type message
        {"A", 'n', "x.cfg:1: 'A' is not a finite number"}, {"B", 'n', "x.cfg:2: 'B' is not a finite number"},
        {"C", 'b', "x.cfg:3: 'C' is not TRUE or FALSE"},   {"D", 'n', "x.cfg:4: 'D' is not a finite number"},
        {"E", 'n', "x.cfg:5: 'E' is not a finite number"}, {"F", 'i', "x.cfg:6: 'F' is not a whole number"},
        {"B", 'v', "x.cfg:2: 'B' is not three numbers"},
    };
    for (const Case& c : cases) {
        std::string error;
        // Seeded with 7 and true, so the check below can tell whether a failed read wrote to its
        // output.
        double d = 7;
        int i = 7;
        bool b = true;
        VECTOR3 v{7, 7, 7};
        // The type letter picks the reader, and any letter other than n, i or b falls through to
        // vector.
        bool ok = c.type == 'n'   ? cfg.number(c.key, d, &error)
                  : c.type == 'i' ? cfg.integer(c.key, i, &error)
                  : c.type == 'b' ? cfg.boolean(c.key, b, &error)
                                  : cfg.vector(c.key, v, &error);
        EXPECT_FALSE(ok) << c.key;
        // rfind(message, 0) == 0 holds only when the error text begins with the expected message,
        // so text after it is allowed.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
        // Only v.x stands for the vector; its y and z are not checked.
        EXPECT_TRUE(d == 7 && i == 7 && b && v.x == 7) << "output untouched for " << c.key;
    }
}

TEST(ConfigFile, MalformedLinesNameFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        // text                         error
        {"A = 1\nno equals sign\n", "c.cfg:2: expected 'Key = value'"},
        {"= 3\n", "c.cfg:1: expected one word before '='"},
        {"Two words = 3\n", "c.cfg:1: expected one word before '='"},
        {"A = 1\n\nA = 2\n", "c.cfg:3: 'A' given twice (first on line 1)"},
    };
    for (const Case& c : cases) {
        try {
            host::ConfigFile::parse(c.text, "c.cfg");
            // Reached only when parse returns instead of throwing.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const host::Error& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
    // The explicit length of 8 keeps the NUL byte that a plain literal would end at, so the text
    // really contains a NUL, and parse must refuse it.
    EXPECT_THROW(host::ConfigFile::parse(std::string("A = 1\0x\n", 8), "c.cfg"), host::Error);
}

// Each group holds only the vertices its own faces use, each kept once, in order of first use. The
// quad's indices 4/1/1, 2//2, -4 and 1 name vertex 4, vertex 2, vertex 1 (-4 counts back from the
// last of the four) and vertex 1 again. Only the part before the first '/' is a vertex index, and
// the others are accepted although no vt or vn lines exist.
TEST(Mesh, GroupsHoldTheVerticesTheirFacesUse) {
    host::Mesh mesh = host::Mesh::parse("# two groups\n"
                                        "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\n"
                                        "g first\n"
                                        "f 1 2 3\n"
                                        "g second\n"
                                        "f 4/1/1 2//2 -4 1\n" // a quad, mixed index forms
                                        "g empty\n",
                                        "m.obj", "m");
    // A group with no faces still counts, so there are three groups.
    ASSERT_EQ(mesh.groups.size(), 3u);
    EXPECT_EQ(mesh.groups[0].ex.nVtx, 3u);
    EXPECT_EQ(mesh.groups[0].ex.nIdx, 3u);
    const MESHGROUPEX& second = mesh.groups[1].ex;
    ASSERT_EQ(second.nVtx, 3u) << "vertex 1 is used twice, kept once";
    // Vertex 4, (0,0,1), is used first and comes first; vertex 2, (1,0,0), comes second.
    EXPECT_EQ(second.Vtx[0].z, 1.0f);
    EXPECT_EQ(second.Vtx[1].x, 1.0f);
    EXPECT_EQ(second.nIdx, 6u) << "a quad is two triangles";
    EXPECT_EQ(mesh.groups[2].ex.nVtx, 0u);
    // An empty group has no vertex array at all, not an empty one.
    EXPECT_EQ(mesh.groups[2].ex.Vtx, nullptr);
}

// Index 0 is reported as a bad index rather than out of range, since indices count from 1. With a
// single vertex, 2 and -2 are both out of range.
TEST(Mesh, ErrorsNameFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        // text                              error
        {"v 1 2\n", "m.obj:1: a vertex needs three numbers"},
        {"v 1 2 x\n", "m.obj:1: a vertex needs three numbers"},
        {"v 0 0 0\nf 1 1\n", "m.obj:2: a face needs at least three vertices"},
        {"v 0 0 0\nf 1 2 1\n", "m.obj:2: vertex index 2 out of range"},
        {"v 0 0 0\nf 1 -2 1\n", "m.obj:2: vertex index -2 out of range"},
        {"v 0 0 0\nf 1 a 1\n", "m.obj:2: bad vertex index 'a'"},
        {"v 0 0 0\nf 1 0 1\n", "m.obj:2: bad vertex index '0'"},
    };
    for (const Case& c : cases) {
        try {
            host::Mesh::parse(c.text, "m.obj", "m");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const host::Error& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

// Header items come first, then one block per vessel from "VESSEL name class" to END. A block
// keeps its lines trimmed, without comment lines. Each kept line remembers its number in the file.
TEST(Scenario, ReadsHeaderAndVesselBlocks) {
    host::Scenario s = host::Scenario::parse("; demo\n"
                                             "DESCRIPTION A test drive\n"
                                             "BODY Moon 1737400 7.342e22\n"
                                             "FOCUS Car2\n"
                                             "VESSEL Car1 RoverkinCar\n"
                                             "  POS 1 2\n"
                                             "  ; a comment inside\n"
                                             "  TARGET   Some Name  \n"
                                             "END\n"
                                             "VESSEL Car2 RoverkinCar\n"
                                             "END\n",
                                             "demo.scn");
    EXPECT_EQ(s.description, "A test drive");
    EXPECT_EQ(s.body.name, "Moon");
    EXPECT_EQ(s.body.radius, 1737400.0);
    EXPECT_EQ(s.focus, "Car2");
    ASSERT_EQ(s.vessels.size(), 2u);
    EXPECT_EQ(s.vessels[0].name, "Car1");
    EXPECT_EQ(s.vessels[0].className, "RoverkinCar");
    ASSERT_EQ(s.vessels[0].lines.size(), 2u);
    EXPECT_EQ(s.vessels[0].lines[1], "TARGET   Some Name") << "leading and trailing blanks removed";
    EXPECT_EQ(s.vessels[0].lineNumbers[1], 8);
    EXPECT_TRUE(s.vessels[1].lines.empty());
}

// Relative paths in RUN_KEYS and RUN_LABELS are joined to the scenario's folder, and absolute ones
// are kept. RUN_PICTURES is kept as written, blanks included. A scenario with no folder leaves the
// keys path unchanged, and without RUN_TIME the time stays empty.
TEST(Scenario, RunSettingsReadFromBesideTheScenarioAndWriteWhereTheCommandRuns) {
    const char* text = "RUN_TIME 90\nRUN_KEYS show.keys\nRUN_LABELS /abs/show.labels\nRUN_PICTURES out dir\n";
    host::Scenario s = host::Scenario::parse(text, "examples/Scenarios/show.scn");
    EXPECT_EQ(s.run.time, 90.0);
    EXPECT_EQ(s.run.keys, "examples/Scenarios/show.keys");
    EXPECT_EQ(s.run.labels, "/abs/show.labels");
    EXPECT_EQ(s.run.pictures, "out dir");
    host::Scenario here = host::Scenario::parse("RUN_KEYS show.keys\n", "show.scn");
    EXPECT_EQ(here.run.keys, "show.keys");
    EXPECT_FALSE(here.run.time.has_value());
}

TEST(Scenario, ErrorsNameFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        // text                                          error
        {"VESSEL A\nEND\n", "s.scn:1: expected 'VESSEL name class'"},
        {"VESSEL A C\nPOS 1 2\n", "s.scn:1: the block of vessel 'A' has no END"},
        {"VESSEL A C\nVESSEL B C\nEND\n", "s.scn:2: VESSEL inside the block of 'A' (missing END for line 1?)"},
        {"VESSEL A C\nEND\nVESSEL A C\nEND\n", "s.scn:3: a second vessel named 'A'"},
        {"END\n", "s.scn:1: END without VESSEL"},
        {"SPEED 3\n", "s.scn:1: unknown item 'SPEED'"},
        {"FOCUS Nobody\nVESSEL A C\nEND\n", "s.scn:1: FOCUS names no vessel of the scenario: 'Nobody'"},
        {"BODY Moon -1 5\n", "s.scn:1: expected 'BODY name radius-in-m mass-in-kg' with positive numbers"},
        {"RUN_TIME soon\n", "s.scn:1: expected 'RUN_TIME seconds' with 0 <= seconds <= 1e7"},
        {"RUN_TIME -1\n", "s.scn:1: expected 'RUN_TIME seconds' with 0 <= seconds <= 1e7"},
        {"RUN_TIME 5\nRUN_TIME 6\n", "s.scn:2: a second RUN_TIME"},
        {"RUN_KEYS\n", "s.scn:1: expected 'RUN_KEYS path' (relative to the scenario's folder)"},
        {"RUN_PICTURES a\nRUN_PICTURES b\n", "s.scn:2: a second RUN_PICTURES"},
    };
    for (const Case& c : cases) {
        try {
            host::Scenario::parse(c.text, "s.scn");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const host::Error& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

// Texts in the "Mmm dd yyyy" form (the day may be space-padded) become year*10000 + month*100 +
// day. For example, "Feb 29 2016" gives 2016*10000 + 2*100 + 29 = 20160229. An unknown month, a
// day of 0 or 32, a two-digit or missing year, and the empty text all give 0.
TEST(Date2Int, ConvertsDateTexts) {
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {
        // text            yyyymmdd (0: not a date)
        {"Aug 28 2016", 20160828},
        {"Apr 25 2006", 20060425},
        {"Dec 11 2010", 20101211},
        {"Feb 29 2016", 20160229},
        {"Jan  1 2000", 20000101},
        {"Foo 28 2016", 0},
        {"Aug 32 2016", 0},
        {"Aug 0 2016", 0},
        {"Aug 28 16", 0},
        {"Aug 28", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Date2Int(c.text), c.value) << c.text;
    // A null pointer also gives 0 rather than failing.
    EXPECT_EQ(Date2Int(nullptr), 0);
}

} // namespace
