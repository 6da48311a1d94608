// Keeping a vessel's surface state on the body. Every place where the host
// sets a vessel's state (a module's DefSetStateEx, a vessel following its
// parent's hook, a scenario's vessel being made, the host's own classes)
// goes through settleState, so a vessel's state is always one that a saved
// scenario can hold: latitude within +-pi/2, longitude within +-pi, heading
// within 0..2pi, orientation angles within +-2pi, every number finite.
#pragma once

#include "corvane/records.h"

namespace host {

// Whether the surface numbers of a record (longitude, latitude, heading,
// height and orientation angles) are all finite.
bool isFiniteState(const VESSELSTATUS2& s);
// ... those but the orientation angles.
bool isFinitePlace(const VESSELSTATUS2& s);

// Brings a record with finite numbers onto the body: past a pole the
// latitude turns back, the longitude moves half a turn and the heading
// turns round; a longitude beyond half a turn and orientation angles beyond
// a turn lose whole turns; the heading is brought into 0..2pi. Values
// already in range are kept exactly, so a record read back from a scenario
// is the record that was saved.
void keepOnTheBody(VESSELSTATUS2& s);

// How settleState takes the orientation of the new record.
enum class Attitude {
    AsGiven, // the record's own orientation angles
    Level,   // standing level on the ground, facing the record's heading
};

// Makes `next`, brought onto the body, the vessel's state `kept`. A record
// with a number that is not finite would spoil the vessel's state for good:
// it is refused as a whole, `kept` stays as it was and false is returned.
// The two may be the same record.
bool settleState(VESSELSTATUS2& kept, const VESSELSTATUS2& next, Attitude attitude);

} // namespace host
