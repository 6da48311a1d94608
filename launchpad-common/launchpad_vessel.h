// What the two launch-pad vessels do alike: their scenario block (the
// host's own lines, then their saved-variable table) and the modifier keys
// they take away from the host while they have the focus.
#pragma once

#include "corvane.h"
#include "saved_var_table.h"

namespace launchpad {

// Writes the vessel's scenario block: the host's default lines, then the
// table's.
void saveState(VESSEL2& vessel, FILEHANDLE scn, SavedVarTable& table);

// Reads the vessel's scenario block: every line the table does not take
// goes to the host's own parser.
void loadState(VESSEL2& vessel, FILEHANDLE scn, void* status, SavedVarTable& table);

// A key let go is left to the host (0). With Shift held, P is taken (1)
// and any other key left (0); with Ctrl held, E and Space are taken and any
// other key left. -1 when neither Shift nor Ctrl is held: the vessel's own
// keys decide.
int modifierKey(DWORD key, bool down, const char* kstate);

} // namespace launchpad
