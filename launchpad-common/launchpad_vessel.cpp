/*
 * Shared scenario handling and key filter of the launch-pad vessels: saving writes the host's
 * default lines before the table's items, and loading offers each line to the table first and
 * hands the rest to the host's parser.
 */
#include "launchpad_vessel.h"

#include "units_and_keys.h"

namespace launchpad {

void saveState(VESSEL2& vessel, FILEHANDLE scn, SavedVarTable& table) {
    vessel.VESSEL2::clbkSaveState(scn);
    table.WriteScenario(scn);
}

void loadState(VESSEL2& vessel, FILEHANDLE scn, void* status, SavedVarTable& table) {
    char* line = nullptr;
    while (cvapiReadScenario_nextline(scn, line)) {
        if (table.ReadLine(line) != 1)
            vessel.ParseScenarioLineEx(line, status);
    }
}

int modifierKey(DWORD key, bool down, const char* kstate) {
    if (!down)
        return 0;
    // Shift is checked before Ctrl, so with both held only P is taken.
    if (frame::keyHeld(kstate, CVK_LSHIFT) || frame::keyHeld(kstate, CVK_RSHIFT))
        return key == CVK_P ? 1 : 0;
    if (frame::keyHeld(kstate, CVK_LCONTROL) || frame::keyHeld(kstate, CVK_RCONTROL))
        return (key == CVK_E || key == CVK_SPACE) ? 1 : 0;
    return -1;
}

} // namespace launchpad
