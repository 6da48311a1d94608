// The journal's record of what a module drew on its head-up display and of
// which buffered key events it consumed.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "corvane/keys.h"
#include "host/drawing.h"
#include "host/journaled_sketchpad.h"
#include "host_fixture.h"

namespace {

using nlohmann::json;

// One group, "body", holding one triangle of three vertices.
const char* const kMesh = "g body\nv -1 0 -2\nv 1 0 -2\nv 0 1 2\nf 1 2 3\n";

class JournalTest : public HostFixture {
protected:
    // A Roverkin car with the focus: it draws a display and takes
    // Ctrl+L (lights) and Ctrl+G (towing).
    host::Vessel& makeCar() {
        writeMesh("Test/Box", kMesh);
        writeConfig("RK_Car", "Roverkin", "Mesh = Test/Box\n");
        // The status lines place the car and set its heading, as a scenario block would.
        host::Vessel& car = create("Car", "RK_Car", {"POS 10 20", "HEADING 0"});
        sim().setFocus(&car);
        return car;
    }
};

// A JournaledSketchpad wraps a surface. Each call on it adds one journal entry (op name, vessel
// name, arguments as JSON) and is passed once to the surface. Colours are recorded as unsigned
// numbers: 0x80112233 is 2148606515 and 0x0000ff00 is 65280. A null pen or brush is recorded as
// null. PutText records its text only up to the given length or the first NUL, whichever comes
// first. A null text or a negative length records null while keeping the length.
TEST_F(JournalTest, EachDrawingCallIsRecordedWithItsArgumentsAndPassedOn) {
    cvapi::Pen dashed;
    dashed.style = 2, dashed.width = 3, dashed.colour = 0x80112233;
    cvapi::Brush green;
    green.colour = 0x0000ff00;
    // No terminating NUL: the only NUL lies inside the five counted bytes, and the journal's text
    // stops there at "AB".
    const char withNul[] = {'A', 'B', '\0', 'C', 'D'};

    struct Row {
        std::function<void(cvapi::Sketchpad&)> call;
        const char* op;
        json args; // as the journal line has them, parsed
    };
    const std::vector<Row> rows = {
        // call                                                  op               args
        {[&](cvapi::Sketchpad& s) { s.SelectPen(&dashed); }, "SelectPen",
         json::parse(R"([{"style":2,"width":3,"colour":2148606515}])")},
        {[](cvapi::Sketchpad& s) { s.SelectPen(nullptr); }, "SelectPen", json::parse("[null]")},
        {[&](cvapi::Sketchpad& s) { s.SelectBrush(&green); }, "SelectBrush", json::parse(R"([{"colour":65280}])")},
        {[](cvapi::Sketchpad& s) { s.SelectBrush(nullptr); }, "SelectBrush", json::parse("[null]")},
        {[](cvapi::Sketchpad& s) { s.SetTextColour(0x000000ff); }, "SetTextColour", json::parse("[255]")},
        // Bytes above 0x7f are one character each (\u00XX), not decoded.
        {[](cvapi::Sketchpad& s) { s.PutText(5, 6, "Ab\xe9", 3); }, "PutText",
         json::parse(R"([5,6,"Ab\u00e9",3])")},
        {[&](cvapi::Sketchpad& s) { s.PutText(0, 0, withNul, 5); }, "PutText", json::parse(R"([0,0,"AB",5])")},
        {[](cvapi::Sketchpad& s) { s.PutText(0, 0, "xyz", 2); }, "PutText", json::parse(R"([0,0,"xy",2])")},
        {[](cvapi::Sketchpad& s) { s.PutText(1, 2, nullptr, 3); }, "PutText", json::parse("[1,2,null,3]")},
        {[](cvapi::Sketchpad& s) { s.PutText(1, 2, "xyz", -1); }, "PutText", json::parse("[1,2,null,-1]")},
        {[](cvapi::Sketchpad& s) { s.DrawLine(1, 2, 3, 4); }, "DrawLine", json::parse("[1,2,3,4]")},
        {[](cvapi::Sketchpad& s) { s.DrawRectangle(-5, 0, 2000, 10); }, "DrawRectangle",
         json::parse("[-5,0,2000,10]")},
    };
    makeCar();
    host::Vessel* car = sim().find("Car");
    for (size_t i = 0; i < rows.size(); ++i) {
        // A fresh surface and wrapper for every row, and the journal is cleared, so each count
        // below sees only this row's call.
        host::RecordingSketchpad surface;
        host::JournaledSketchpad journaled(sim(), car, surface);
        sim().journal().clear();
        rows[i].call(journaled);
        const std::vector<host::JournalEntry>& entries = sim().journal().entries();
        ASSERT_EQ(entries.size(), 1u) << "row " << i;
        EXPECT_EQ(entries[0].op, rows[i].op) << "row " << i;
        EXPECT_EQ(entries[0].vessel, "Car") << "row " << i;
        // On failure, the raw args string of the entry is shown beside the parsed comparison.
        EXPECT_EQ(corvane::testing::arguments(entries[0]), rows[i].args) << "row " << i << ": " << entries[0].args;
        EXPECT_EQ(surface.ops().size(), 1u) << "row " << i << ": not passed on";
    }
}

// The drawing entries, picked from the journal by op name, must pair one-to-one and in order with
// the calls the real surface received. Each pair must carry the same arguments.
TEST_F(JournalTest, AModulesDisplayIsJournaledCallByCallAsItDrewIt) {
    makeCar();
    sim().journal().clear();
    const std::vector<host::Op> drawn = drawHud();
    ASSERT_FALSE(drawn.empty());

    // The journal's drawing entries are the calls the surface got, in order.
    const char* const names[] = {"SelectPen", "SelectBrush", "SetTextColour",
                                 "PutText",   "DrawLine",    "DrawRectangle"};
    std::vector<host::JournalEntry> journaled;
    for (const host::JournalEntry& e : sim().journal().entries())
        for (const char* name : names)
            if (e.op == name)
                journaled.push_back(e);
    ASSERT_EQ(journaled.size(), drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        const host::Op& op = drawn[i];
        const json args = corvane::testing::arguments(journaled[i]);
        // The op kind indexes names, so the array must list the names in the order of
        // host::OpKind's values.
        EXPECT_EQ(journaled[i].op, names[static_cast<int>(op.kind)]) << "call " << i;
        EXPECT_EQ(journaled[i].vessel, "Car");
        switch (op.kind) {
        case host::OpKind::SelectPen:
            if (op.pen)
                EXPECT_EQ(args[0], (json{{"style", op.style}, {"width", op.width}, {"colour", op.colour}})) << i;
            else
                EXPECT_TRUE(args[0].is_null()) << i;
            break;
        case host::OpKind::SelectBrush:
            if (op.brush)
                EXPECT_EQ(args[0], (json{{"colour", op.colour}})) << i;
            else
                EXPECT_TRUE(args[0].is_null()) << i;
            break;
        case host::OpKind::SetTextColour:
            EXPECT_EQ(args, json::array({op.colour})) << i;
            break;
        case host::OpKind::PutText:
            EXPECT_EQ(args[0], op.x0) << i;
            EXPECT_EQ(args[1], op.y0) << i;
            EXPECT_EQ(args[2], op.text) << i; // the display's texts are ASCII
            break;
        case host::OpKind::DrawLine:
        case host::OpKind::DrawRectangle:
            EXPECT_EQ(args, json::array({op.x0, op.y0, op.x1, op.y1})) << i;
            break;
        }
    }
    // Then the callback itself: mode, viewport size (pixels), drew.
    std::vector<json> done = callArguments("clbkDrawHUD", "Car");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0], json::parse("[1,1024,768,true]"));
}

// For every row the key is set down and its press and release are queued before a single frame.
// The callback then sees the key held for both events. Both journal entries must carry the same
// consumed flag. Ctrl on either side with L or G is taken, while no Ctrl, an extra Shift, or Space
// is not.
TEST_F(JournalTest, EachBufferedKeyEventIsJournaledWithWhetherItWasConsumed) {
    struct Row {
        DWORD key;
        std::vector<DWORD> modifiers;
        bool consumed;
    };
    const std::vector<Row> rows = {
        // key    modifiers held                consumed
        {CVK_L, {CVK_LCONTROL}, true},
        {CVK_L, {CVK_RCONTROL}, true},
        {CVK_L, {}, false},
        {CVK_L, {CVK_LCONTROL, CVK_LSHIFT}, false},
        {CVK_G, {CVK_LCONTROL}, true},
        {CVK_SPACE, {CVK_LCONTROL}, false},
    };
    makeCar();
    for (const Row& row : rows) {
        sim().journal().clear();
        for (DWORD m : row.modifiers)
            holdKey(m);
        sim().setKey(static_cast<int>(row.key), true);
        sim().queueKey(row.key, true);
        sim().queueKey(row.key, false);
        frames(1);
        // The key and modifiers are let go after the frame, so the next row starts with nothing
        // held.
        sim().setKey(static_cast<int>(row.key), false);
        for (DWORD m : row.modifiers)
            releaseKey(m);
        // Roverkin decides by the key state alone: the release, sent while
        // the keys are still held, is taken alike.
        std::vector<json> events = callArguments("clbkConsumeBufferedKey", "Car");
        ASSERT_EQ(events.size(), 2u) << "key " << row.key;
        EXPECT_EQ(events[0], json::array({row.key, true, row.consumed})) << "key " << row.key;
        EXPECT_EQ(events[1], json::array({row.key, false, row.consumed})) << "key " << row.key;
    }
}

// pressKey returns the consumed flag. A key already held before the press (RShift) stays held
// afterwards, and the keys the press held itself are let go. With the extra Shift, Ctrl+L is not
// taken, as in the key-event rows above.
TEST_F(JournalTest, TheKitsPressReportsTheConsumedFlagAndLetsGoOfItsKeys) {
    makeCar();
    holdKey(CVK_RSHIFT); // held before: stays held
    EXPECT_FALSE(pressKey(CVK_L, {CVK_LCONTROL, CVK_RSHIFT}));
    // Bit 0x80 of a keyState entry marks the key as down.
    EXPECT_TRUE(sim().keyState()[CVK_RSHIFT] & 0x80);
    releaseKey(CVK_RSHIFT);
    EXPECT_TRUE(pressKey(CVK_L, {CVK_LCONTROL}));
    for (DWORD k : {CVK_L, CVK_LCONTROL, CVK_RSHIFT})
        EXPECT_FALSE(sim().keyState()[k] & 0x80) << "key " << k << " still held";
}

} // namespace
