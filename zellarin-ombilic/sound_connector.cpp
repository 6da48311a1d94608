// The connector to the sound library CorvaneSound.
#include "sound_connector.h"

#include <cstdio>
#include <cstring>

#include "platform.h"

CorvaneSoundEntries corvaneSound;

const char* const CorvaneSoundModuleName = "CorvaneSound.dll";
const char* const CorvaneSoundEntryNames[CorvaneSoundEntryCount] = {
    "LoadVesselWaveCVSound3", "PlayVesselWaveCVSound3", "PlayVesselExclusiveWaveCVSound3",
    "StopVesselWave3",        "IsPlayingVesselWave3",   "IsPlayingRadioVesselWave",
    "SoundOption3",           "SetFrequency",           "GetVesselSoundID3",
    "ReplaceStockCVSound3",   "GetVersionCVSound3",
};
const char* const CorvaneSoundLogFile = "CorvaneSound_Log.txt";

namespace {

// The entries the tower calls, as the library defines them: plain
// functions, 32-bit signed integers, a zero-terminated path.
typedef int (*GetVesselSoundID3Entry)(OBJHANDLE hVessel);
typedef int (*ReplaceStockCVSound3Entry)(int soundId, const char* wavePath, int stockSound);
typedef int (*SoundOption3Entry)(int soundId, int option, int value);

// Whether an entry must be present for the connection (GetVesselSoundID3
// is tested on its own, GetVersionCVSound3 not at all).
bool required(CorvaneSoundEntry e) {
    return e != CorvaneSoundEntry::GetVesselSoundID3 && e != CorvaneSoundEntry::GetVersionCVSound3;
}

const char NullHandle[] =
    "ERR01= Vessel->ConnectToCorvaneSoundDLL3: A vessel passed a NULL handle to this function";
const char NotLoaded[] =
    "ERR01= Vessel->ConnectToCorvaneSoundDLL3: Unable to connect to CorvaneSound 3.5 - not installed or activated";
const char MissingRoutines[] =
    "ERR02= ConnectToCorvaneSoundDLL3: Unable to find routines missing CorvaneSound3.5 ?";
const char MissingGetId[] = "ERR03= unable to connect to GetMyID, Older CorvaneSound.dll ?";

// The most characters of a message or a detail text written to the log:
// the texts are read no further than that, whether or not they end before.
const size_t MaxLogText = 1024;
const char LogHeader[] = "Corvane Sound Log Started\n*****************************\n\n";
const char LogRule[] = "--------------------------------------"; // 38 hyphens
const int32_t LastLogEntry = 100;                                // entries 0..100 are written: 101 per load

// Writes the text (at most MaxLogText characters) and a line end; false
// when the file took less.
bool writeLine(FILE* file, const char* text) {
    size_t n = strnlen(text, MaxLogText);
    return std::fwrite(text, 1, n, file) == n && std::fputc('\n', file) != EOF;
}

} // namespace

int ConnectToCorvaneSoundDLL3(OBJHANDLE hVessel) {
    if (!hVessel) {
        WriteSoundLog(NullHandle, "");
        return -1;
    }
    corvaneSound.module = platform::findLoadedModule(CorvaneSoundModuleName);
    if (!corvaneSound.module) {
        // No library, no addresses into it: whatever a previous attempt
        // found is forgotten with it.
        std::memset(corvaneSound.address, 0, sizeof corvaneSound.address);
        WriteSoundLog(NotLoaded, "");
        return -1;
    }
    for (int i = 0; i < CorvaneSoundEntryCount; ++i)
        corvaneSound.address[i] = platform::moduleExport(corvaneSound.module, CorvaneSoundEntryNames[i]);
    for (int i = 0; i < CorvaneSoundEntryCount; ++i)
        if (required(static_cast<CorvaneSoundEntry>(i)) && !corvaneSound.address[i]) {
            WriteSoundLog(MissingRoutines, "");
            return -1;
        }
    void* getId = corvaneSound[CorvaneSoundEntry::GetVesselSoundID3];
    if (!getId) {
        WriteSoundLog(MissingGetId, "");
        return -1;
    }
    return reinterpret_cast<GetVesselSoundID3Entry>(getId)(hVessel);
}

int GuardedReplaceStockCVSound3(int soundId, const char* wavePath, int stockSound) {
    void* entry = corvaneSound[CorvaneSoundEntry::ReplaceStockCVSound3];
    if (!entry || !SoundIdInRange(soundId) || !wavePath)
        return 0;
    return reinterpret_cast<ReplaceStockCVSound3Entry>(entry)(soundId, wavePath, stockSound);
}

int GuardedSoundOption3(int soundId, int option, int value) {
    void* entry = corvaneSound[CorvaneSoundEntry::SoundOption3];
    if (!entry || !SoundOptionInRange(option) || !SoundIdInRange(soundId))
        return 0;
    return reinterpret_cast<SoundOption3Entry>(entry)(soundId, option, value);
}

void WriteSoundLog(const char* message, const char* detail) {
    if (corvaneSound.logCount > LastLogEntry)
        return;
    // The header goes into a file this creates, and only then: an existing
    // log, readable or not, is never emptied and gets no second header.
    if (FILE* created = platform::createNewFile(CorvaneSoundLogFile)) {
        // A header that does not fit costs the header; the entry is tried.
        std::fwrite(LogHeader, 1, sizeof LogHeader - 1, created);
        std::fclose(created);
    }
    FILE* file = std::fopen(CorvaneSoundLogFile, "a");
    if (!file)
        return; // the entry is lost, and does not count
    // The first write that fails ends the entry.
    bool ok = writeLine(file, LogRule);
    if (ok && message)
        ok = writeLine(file, message);
    if (ok && detail)
        writeLine(file, detail);
    ++corvaneSound.logCount;
    std::fclose(file);
}
