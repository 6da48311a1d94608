// The tower's connector to CorvaneSound, a separately installed sound
// library that must already be loaded into the host's process: lookup of
// the library and its entry points, the guarded calls the tower makes, and
// the connector's own log file "CorvaneSound_Log.txt" in the host's working
// directory.
#pragma once

#include <cstdint>

#include "corvane/types.h"

// The library's entry points, in the order in which they are looked up.
enum class CorvaneSoundEntry : int {
    LoadVesselWaveCVSound3 = 0,
    PlayVesselWaveCVSound3,
    PlayVesselExclusiveWaveCVSound3,
    StopVesselWave3,
    IsPlayingVesselWave3,
    IsPlayingRadioVesselWave,
    SoundOption3,
    SetFrequency,
    GetVesselSoundID3,
    ReplaceStockCVSound3,
    GetVersionCVSound3,
};
const int CorvaneSoundEntryCount = 11;

// Module-wide state, shared by every tower of the loaded module and never
// reset: filled again by every connection attempt, the counter runs for the
// life of the loaded module. Only the host's simulation thread touches it.
struct CorvaneSoundEntries {
    HINSTANCE module = nullptr;                 // the library, null until found
    void* address[CorvaneSoundEntryCount] = {}; // by CorvaneSoundEntry, null when absent
    int32_t logCount = 0;                       // log entries written so far

    void* operator[](CorvaneSoundEntry e) const { return address[static_cast<int>(e)]; }
};
extern CorvaneSoundEntries corvaneSound;

// The module name the library is found by, and its entry names by
// CorvaneSoundEntry.
extern const char* const CorvaneSoundModuleName; // "CorvaneSound.dll"
extern const char* const CorvaneSoundEntryNames[CorvaneSoundEntryCount];
// The log file, in the host's working directory.
extern const char* const CorvaneSoundLogFile; // "CorvaneSound_Log.txt"

// Finds the already loaded library (never loading it), looks up its eleven
// entry points and asks it for the vessel's sound id. Returns the id the
// library gives, or -1 after logging why the connection failed.
int ConnectToCorvaneSoundDLL3(OBJHANDLE hVessel);

// ReplaceStockCVSound3(soundId, wavePath, stockSound) when the entry is
// known, the id lies in 0..59 and the path is not null; else 0.
int GuardedReplaceStockCVSound3(int soundId, const char* wavePath, int stockSound);

// SoundOption3(soundId, option, value) when the entry is known, the option
// lies in 1..17 and the id in 0..59; else 0.
int GuardedSoundOption3(int soundId, int option, int value);

// Appends one entry to the log file: a line of 38 hyphens, then the message
// and the detail on lines of their own when they are not null. The file
// gets its header when this creates it. At most 101 entries per load of the
// module; an entry whose file cannot be opened is lost, nothing else.
void WriteSoundLog(const char* message, const char* detail);

// A sound id the library may be asked about: 0..59, compared as unsigned so
// that any negative id fails.
inline bool SoundIdInRange(int soundId) {
    return static_cast<uint32_t>(soundId) < 60u;
}

// An option number SoundOption3 may be called with: 1..17.
inline bool SoundOptionInRange(int option) {
    return option >= 1 && option <= 17;
}
