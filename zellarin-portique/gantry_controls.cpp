// The gantry's keyboard: choosing a control, switching the language of the
// status line, driving the chosen part under the interlocks, and the status
// line itself.
#include <cstdio>
#include <cstring>

#include "launchpad_vessel.h"
#include "unit_range.h"
#include "units_and_keys.h"
#include "zellarin_portique.h"

namespace {

// A held key asks for a state this far beyond the current one each frame.
const double requestStep = 0.001;

// Number of controls chosen with Left and Right.
const int controlCount = 7;

// Status-line texts (Windows-1252 bytes: 0xB0 degree sign, 0xE9 e acute).
// A text with a conversion shows one value, the others stand as they are.
struct StatusText {
    const char* french;
    const char* english;
};

const StatusText towerMove = {"Transfert portique : %.1f metres", "Tower move : %.1f meters"};
const StatusText towerBlocked = {"Transfert portique impossible, monter et ouvrir les plateformes",
                                 "Tower move disable, ascent and open the platforms"};
const StatusText elevatorMove = {"Transfert ascenseur : %.1f metres", "Elevator move : %.1f meters"};
const StatusText ptf1Move = {"Transfert PTF1 : %.1f metres", "PTF1 move : %.1f meters"};
const StatusText ptf1Blocked = {"Descente PTF1 impossible, descendre PTF2", "PTF1 descent disable,lower PTF2"};
const StatusText ptf2Move = {"Transfert PTF2 : %.1f metres", "PTF2 move : %.1f meters"};
const StatusText ptf2Blocked = {"Descente PTF2 impossible, descendre PTF3", "PTF2 move disable,lower PTF3"};
const StatusText ptf2Turn = {"Rotation PTF2  : %.0f degres", "PTF2 rotation  : %.0f degrees"};
const StatusText ptf2CloseBlocked = {"Fermeture PTF2 impossible, PTF3 ouverte > 45"
                                     "\xB0"
                                     "ou trop haute",
                                     "PTF2 closing disable, PTF3 open > 45"
                                     "\xB0"
                                     " or too high"};
const StatusText ptf3Move = {"Transfert PTF3 : %.1f metres", "PTF3 move : %.1f meters"};
const StatusText ptf3RaiseBlocked = {"Mont"
                                     "\xE9"
                                     "e PTF3 impossible, PTF3 trop ouverte > 45"
                                     "\xB0",
                                     "PTF3 ascent disable, PTF3 open > 45"
                                     "\xB0"};
const StatusText ptf3Turn = {"Rotation PTF3 : %.0f degres", "PTF3 rotation : %.0f degrees"};
const StatusText ptf3OpenBlocked = {"Ouverture PTF3 impossible, ouvrir PTF2", "PTF3 open disable, open PTF2"};

} // namespace

int ZellarinPortique::clbkConsumeBufferedKey(DWORD key, bool down, char* kstate) {
    // Shift+P, Ctrl+E, Ctrl+Space and F are taken away from the host's own
    // handling while the gantry has the focus; they do nothing here.
    const int taken = launchpad::modifierKey(key, down, kstate);
    if (taken >= 0)
        return taken;
    switch (key) {
    case CVK_LEFT:
        Selection = Selection - 1 < 1 ? controlCount : Selection - 1;
        return 1;
    case CVK_RIGHT:
        Selection = Selection + 1 > controlCount ? 1 : Selection + 1;
        return 1;
    case CVK_L:
        Language = Language + 1 > English ? French : Language + 1;
        return 1;
    case CVK_F:
        return 1;
    default:
        return 0;
    }
}

void ZellarinPortique::StepUp(GantryPartId id) {
    parts[id].request = launchpad::clampToUnit(parts[id].proc + requestStep);
}

void ZellarinPortique::StepDown(GantryPartId id) {
    parts[id].request = launchpad::clampToUnit(parts[id].proc - requestStep);
}

int ZellarinPortique::clbkConsumeDirectKey(char* kstate) {
    const bool up = frame::keyHeld(kstate, CVK_UP);
    const bool down = frame::keyHeld(kstate, CVK_DOWN);

    // Positions in metres and degrees, from the current states only.
    const double ptf1Height = 3.5 * parts[PlatSat].proc + 19.5;
    const double ptf2Height = 4.25 * parts[PlatH].proc + 13.75;
    const double ptf3Height = 11.2 * parts[PlatB].proc + 4.8;
    const double ptf2Angle = 90.0 * parts[PlatHL].proc;
    const double ptf3Angle = 80.0 * parts[PlatBL].proc;
    const double upperGap = ptf1Height - ptf2Height;
    const double lowerGap = ptf2Height - ptf3Height;

    // Interlocks. Only the left halves stand for their platforms.
    const bool towerFree = 3.5 * parts[PlatSat].proc > 3.4 && 4.25 * parts[PlatH].proc > 4.2 && ptf2Angle > 89.0 &&
                           11.2 * parts[PlatB].proc > 11.1 && ptf3Angle > 79.0;
    const bool elevatorFree = upperGap > 3.5;
    const bool ptf1Lower = upperGap > 3.5;
    const bool ptf2Lower = lowerGap > 2.8;
    const bool ptf2Open = ptf1Height > 20.0;
    const bool ptf2Close = lowerGap > 2.8 || (lowerGap < 2.8 && ptf3Angle < 45.0);
    const bool ptf3Raise = lowerGap > 1.9 && (ptf3Angle < 45.0 || ptf2Angle > 89.0);
    const bool ptf3Open = lowerGap > 2.8 || ptf2Angle > 89.0;

    switch (Selection) {
    case 1: // tower: Up wins over Down
        if (towerFree) {
            if (up)
                StepUp(Portique);
            else if (down)
                StepDown(Portique);
        }
        break;
    case 2: // elevator
        if (elevatorFree) {
            if (up)
                StepUp(Bloc);
            else if (down)
                StepDown(Bloc);
        }
        break;
    case 3: // PTF1
        if (up)
            StepUp(PlatSat);
        else if (down && ptf1Lower)
            StepDown(PlatSat);
        break;
    case 4: // PTF2 deck: an allowed Down replaces Up
        if (up)
            StepUp(PlatH);
        if (down && ptf2Lower)
            StepDown(PlatH);
        break;
    case 5: { // PTF2 halves, left then right
        const GantryPartId halves[] = {PlatHL, PlatHR};
        for (GantryPartId half : halves) {
            if (up && ptf2Open)
                StepUp(half);
            if (down && ptf2Close)
                StepDown(half);
        }
        break;
    }
    case 6: // PTF3 deck
        if (up && ptf3Raise)
            StepUp(PlatB);
        if (down)
            StepDown(PlatB);
        break;
    case 7: { // PTF3 halves, left then right
        const GantryPartId halves[] = {PlatBL, PlatBR};
        for (GantryPartId half : halves) {
            if (up && ptf3Open)
                StepUp(half);
            if (down)
                StepDown(half);
        }
        break;
    }
    default:
        break;
    }

    // The status line: the chosen control's position, or why it is blocked.
    const StatusText* text = nullptr;
    double value = 0.0;
    switch (Selection) {
    case 1:
        text = towerFree ? &towerMove : &towerBlocked;
        value = 65.0 * parts[Portique].proc;
        break;
    case 2:
        text = &elevatorMove;
        value = 20.0 * parts[Bloc].proc + 3.0;
        break;
    case 3:
        text = ptf1Lower ? &ptf1Move : &ptf1Blocked;
        value = ptf1Height;
        break;
    case 4:
        text = ptf2Lower ? &ptf2Move : &ptf2Blocked;
        value = ptf2Height;
        break;
    case 5:
        text = ptf2Close ? &ptf2Turn : &ptf2CloseBlocked;
        value = ptf2Angle;
        break;
    case 6:
        text = ptf3Raise ? &ptf3Move : &ptf3RaiseBlocked;
        value = ptf3Height;
        break;
    case 7:
        text = ptf3Open ? &ptf3Turn : &ptf3OpenBlocked;
        value = ptf3Angle;
        break;
    default:
        break;
    }
    char* line = cvapiDebugString();
    if (text && line) {
        // The texts hold at most one conversion, of a double; those without
        // one ignore the value.
        const char* format = Language == English ? text->english : text->french;
        const char* formatted = portique::formatStatus(status, format, value);
        std::memcpy(line, formatted, std::strlen(formatted) + 1);
    }
    return 0;
}
