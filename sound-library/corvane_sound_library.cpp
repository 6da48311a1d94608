// Our stand-in for the sound library CorvaneSound. It plays nothing: it
// hands out sound ids, keeps what is set for each, and records every call.
//
// Test variants are built from this file with compile definitions:
//   CVSOUND_OMIT_<entry name>   leaves that entry point out (e.g.
//                               CVSOUND_OMIT_GetVesselSoundID3);
//   CVSOUND_FIRST_ID=N          the first sound id handed out (default 0).
//
// Plain C-style state in fixed arrays: nothing here needs the C++ runtime's
// unique symbols, so the library really goes away when it is unloaded and
// a new load starts afresh.
#include "corvane_sound_api.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "corvane/cvapi.h"
#include "corvane/vessel.h"

#ifndef CVSOUND_FIRST_ID
// Sound ids start here. vesselOf subtracts this value, so with FirstId 100 the first vessel gets
// id 100 and id 0 is rejected.
#define CVSOUND_FIRST_ID 0
#endif

namespace {

const int FirstId = CVSOUND_FIRST_ID;
const int MaxVessels = 60;    // sound ids FirstId .. FirstId + 59
const int MaxWaves = 60;      // wave numbers 0..59 of each vessel
const int MaxStock = 64;      // stock sound numbers 0..63
const int MaxOption = 17;     // options 1..17
const int MaxReplaced = 8;    // stock sounds replaced per vessel
// A kept path holds at most 259 characters; pathLength never reads further into a caller's string.
const size_t MaxPath = 260;   // characters of a path kept, end included
const size_t MaxName = 64;    // characters of a vessel name kept, end included
// Once 1000 lines are recorded, later calls only raise droppedCount.
const int MaxRecorded = 1000; // calls kept
// vsnprintf cuts each recorded line at 399 characters.
const size_t LineSize = 400;

// One replaced stock sound: its number and the path kept for it, truncated to 259 characters.
struct Replacement {
    int stock;
    char path[MaxPath];
};

// The state of one sound id, at index soundId - FirstId. The option arrays have MaxOption + 1
// entries so that option numbers 1..17 index them directly; entry 0 is unused. loaded and playing
// are indexed by wave number.
struct Vessel {
    OBJHANDLE handle;
    char name[MaxName];
    bool loaded[MaxWaves];
    bool playing[MaxWaves];
    Replacement replaced[MaxReplaced];
    int replacedCount;
    bool optionSet[MaxOption + 1];
    int option[MaxOption + 1];
};

// Entries 0..vesselCount-1 are in use. Only GetVesselSoundID3 appends, and nothing removes, so an
// id keeps its vessel until the library is unloaded.
Vessel vessels[MaxVessels];
int vesselCount = 0;

char recorded[MaxRecorded][LineSize];
int recordedCount = 0;
int droppedCount = 0; // calls beyond MaxRecorded
// This is shared by the dropped-calls line and vesselLine. Each cvhostReportLine call past the
// recorded lines overwrites it, so a returned pointer holds its text only until the next such
// call.
char reportLine[1024];

#if defined(__GNUC__)
// Lets GCC and Clang check the arguments of record and append against their format strings.
#define CVSOUND_PRINTF(f, a) __attribute__((format(printf, f, a)))
#else
#define CVSOUND_PRINTF(f, a)
#endif

void record(const char* format, ...) CVSOUND_PRINTF(1, 2);
void record(const char* format, ...) {
    // For example, 1005 calls leave 1000 lines and a report line "(5 more calls not recorded)".
    if (recordedCount >= MaxRecorded) {
        ++droppedCount;
        return;
    }
    va_list args;
    va_start(args, format);
    std::vsnprintf(recorded[recordedCount++], LineSize, format, args);
    va_end(args);
}

// The vessel of a sound id, or null.
Vessel* vesselOf(int soundId) {
    // Rejects negative ids as well as ids not yet handed out. For example, with FirstId 0 and
    // vesselCount 2, id 2 gives null.
    long index = static_cast<long>(soundId) - FirstId;
    return index >= 0 && index < vesselCount ? &vessels[index] : nullptr;
}

bool waveInRange(int waveNumber) {
    return waveNumber >= 0 && waveNumber < MaxWaves;
}

// A caller's path, read no further than MaxPath - 1 characters.
int pathLength(const char* path) {
    // A longer path is treated as its first 259 characters, both when recorded and when stored.
    return path ? static_cast<int>(strnlen(path, MaxPath - 1)) : 0;
}

// `"path"` or `null`, for the record.
const char* quoted(const char* path, char* buffer, size_t size) {
    // A null path is recorded as bare null, and any other as quoted text. The callers' buffers of
    // MaxPath + 8 fit 259 characters, two quotes and the end.
    if (!path)
        std::snprintf(buffer, size, "null");
    else
        std::snprintf(buffer, size, "\"%.*s\"", pathLength(path), path);
    return buffer;
}

// This has no caller in a build that defines CVSOUND_OMIT_GetVesselSoundID3, hence maybe_unused. A
// handle with no vessel interface is named "(not a vessel)".
[[maybe_unused]] void copyName(OBJHANDLE handle, char* name) {
    VESSEL* v = cvapiGetVesselInterface(handle);
    const char* text = v ? v->GetName() : nullptr;
    std::snprintf(name, MaxName, "%s", text ? text : "(not a vessel)");
}

// The play call of either kind.
int play(const char* entry, int soundId, int waveNumber, int loop, int volume, int frequency, bool exclusive) {
    Vessel* v = vesselOf(soundId);
    int result = 0;
    // Only a loaded wave of a known sound id can play. loop, volume and frequency are only
    // recorded.
    if (v && waveInRange(waveNumber) && v->loaded[waveNumber]) {
        if (exclusive)
            std::memset(v->playing, 0, sizeof v->playing);
        v->playing[waveNumber] = true;
        result = 1;
    }
    record("%s(%d, %d, %d, %d, %d) -> %d", entry, soundId, waveNumber, loop, volume, frequency, result);
    return result;
}

// Appends to reportLine, which ends the text where it is full.
void append(size_t& used, const char* format, ...) CVSOUND_PRINTF(2, 3);
void append(size_t& used, const char* format, ...) {
    // Once `used` reaches the buffer size, later appends are skipped.
    if (used >= sizeof reportLine)
        return;
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(reportLine + used, sizeof reportLine - used, format, args);
    va_end(args);
    // vsnprintf returns the length the text would have had. After a cut, `used` therefore reaches
    // or passes 1024, and the guard above stops the rest. For example, used 1000 plus a
    // 50-character part gives 1050.
    used += n > 0 ? static_cast<size_t>(n) : 0;
}

// "sound ID: vessel NAME; stock sound N = PATH; ...; option N = V; ..."
const char* vesselLine(int index) {
    // cvhostReportLine passes only indices below vesselCount.
    const Vessel& v = vessels[index];
    size_t used = 0;
    append(used, "sound %d: vessel %s", FirstId + index, v.name);
    for (int i = 0; i < v.replacedCount; ++i)
        append(used, "; stock sound %d = %s", v.replaced[i].stock, v.replaced[i].path);
    for (int option = 1; option <= MaxOption; ++option)
        if (v.optionSet[option])
            append(used, "; option %d = %d", option, v.option[option]);
    for (int wave = 0; wave < MaxWaves; ++wave)
        if (v.loaded[wave])
            append(used, "; wave %d loaded%s", wave, v.playing[wave] ? ", playing" : "");
    return reportLine;
}

} // namespace

#ifndef CVSOUND_OMIT_LoadVesselWaveCVSound3
// Any non-null path counts as loaded, and loading a wave again marks it stopped.
CVSOUND_API int LoadVesselWaveCVSound3(int soundId, int waveNumber, const char* wavePath, int extendedPlay) {
    Vessel* v = vesselOf(soundId);
    int result = 0;
    if (v && waveInRange(waveNumber) && wavePath) {
        v->loaded[waveNumber] = true;
        v->playing[waveNumber] = false;
        result = 1;
    }
    char path[MaxPath + 8];
    record("LoadVesselWaveCVSound3(%d, %d, %s, %d) -> %d", soundId, waveNumber,
           quoted(wavePath, path, sizeof path), extendedPlay, result);
    return result;
}
#endif

#ifndef CVSOUND_OMIT_PlayVesselWaveCVSound3
CVSOUND_API int PlayVesselWaveCVSound3(int soundId, int waveNumber, int loop, int volume, int frequency) {
    return play("PlayVesselWaveCVSound3", soundId, waveNumber, loop, volume, frequency, false);
}
#endif

#ifndef CVSOUND_OMIT_PlayVesselExclusiveWaveCVSound3
CVSOUND_API int PlayVesselExclusiveWaveCVSound3(int soundId, int waveNumber, int loop, int volume, int frequency) {
    return play("PlayVesselExclusiveWaveCVSound3", soundId, waveNumber, loop, volume, frequency, true);
}
#endif

#ifndef CVSOUND_OMIT_StopVesselWave3
// Stopping succeeds for any wave in range, loaded or not.
CVSOUND_API int StopVesselWave3(int soundId, int waveNumber) {
    Vessel* v = vesselOf(soundId);
    int result = 0;
    if (v && waveInRange(waveNumber)) {
        v->playing[waveNumber] = false;
        result = 1;
    }
    record("StopVesselWave3(%d, %d) -> %d", soundId, waveNumber, result);
    return result;
}
#endif

#ifndef CVSOUND_OMIT_IsPlayingVesselWave3
CVSOUND_API int IsPlayingVesselWave3(int soundId, int waveNumber) {
    Vessel* v = vesselOf(soundId);
    int result = v && waveInRange(waveNumber) && v->playing[waveNumber] ? 1 : 0;
    record("IsPlayingVesselWave3(%d, %d) -> %d", soundId, waveNumber, result);
    return result;
}
#endif

#ifndef CVSOUND_OMIT_IsPlayingRadioVesselWave
CVSOUND_API int IsPlayingRadioVesselWave(int soundId) {
    Vessel* v = vesselOf(soundId);
    int result = 0;
    // The `v` in the condition makes an unknown id skip the loop and give 0.
    for (int wave = 0; v && wave < MaxWaves; ++wave)
        result = result || v->playing[wave];
    record("IsPlayingRadioVesselWave(%d) -> %d", soundId, result);
    return result;
}
#endif

#ifndef CVSOUND_OMIT_SoundOption3
CVSOUND_API int SoundOption3(int soundId, int option, int value) {
    Vessel* v = vesselOf(soundId);
    int result = 0;
    // The value is stored as given, so nonzero values are not reduced to 1.
    if (v && option >= 1 && option <= MaxOption) {
        v->optionSet[option] = true;
        v->option[option] = value;
        result = 1;
    }
    record("SoundOption3(%d, %d, %d) -> %d", soundId, option, value, result);
    return result;
}
#endif

#ifndef CVSOUND_OMIT_SetFrequency
CVSOUND_API int SetFrequency(int soundId, int waveNumber, int frequency) {
    Vessel* v = vesselOf(soundId);
    // The frequency is not stored; the call succeeds only for a loaded wave.
    int result = v && waveInRange(waveNumber) && v->loaded[waveNumber] ? 1 : 0;
    record("SetFrequency(%d, %d, %d) -> %d", soundId, waveNumber, frequency, result);
    return result;
}
#endif

#ifndef CVSOUND_OMIT_GetVesselSoundID3
CVSOUND_API int GetVesselSoundID3(OBJHANDLE hVessel) {
    // Starting from "null" makes a null handle record as "GetVesselSoundID3(null) -> -1".
    char name[MaxName] = "null";
    int id = -1;
    if (hVessel) {
        copyName(hVessel, name);
        // The first entry with the same handle gives its id back, so asking again adds no vessel.
        for (int i = 0; i < vesselCount && id < 0; ++i)
            if (vessels[i].handle == hVessel)
                id = FirstId + i;
        if (id < 0 && vesselCount < MaxVessels) {
            Vessel& v = vessels[vesselCount];
            // The new slot is zeroed, so it starts with no waves, options or replacements.
            std::memset(&v, 0, sizeof v);
            v.handle = hVessel;
            std::memcpy(v.name, name, sizeof v.name);
            // The post-increment gives the id of the slot just filled. For example, with FirstId 0
            // and vesselCount 3, the id is 3 and the count becomes 4.
            id = FirstId + vesselCount++;
        }
    }
    record("GetVesselSoundID3(%s) -> %d", name, id);
    return id;
}
#endif

#ifndef CVSOUND_OMIT_ReplaceStockCVSound3
CVSOUND_API int ReplaceStockCVSound3(int soundId, const char* wavePath, int stockSound) {
    Vessel* v = vesselOf(soundId);
    int result = 0;
    if (v && wavePath && stockSound >= 0 && stockSound < MaxStock) {
        Replacement* r = nullptr;
        // A stock number that is already replaced gets its path overwritten in place and keeps its
        // position. A ninth distinct stock number finds no slot and returns 0.
        for (int i = 0; i < v->replacedCount && !r; ++i)
            if (v->replaced[i].stock == stockSound)
                r = &v->replaced[i];
        if (!r && v->replacedCount < MaxReplaced)
            r = &v->replaced[v->replacedCount++];
        if (r) {
            r->stock = stockSound;
            std::snprintf(r->path, sizeof r->path, "%.*s", pathLength(wavePath), wavePath);
            result = 1;
        }
    }
    char path[MaxPath + 8];
    record("ReplaceStockCVSound3(%d, %s, %d) -> %d", soundId, quoted(wavePath, path, sizeof path), stockSound,
           result);
    return result;
}
#endif

#ifndef CVSOUND_OMIT_GetVersionCVSound3
CVSOUND_API int GetVersionCVSound3() {
    record("GetVersionCVSound3() -> 350");
    return 350;
}
#endif

// Index order: the recorded calls, then one dropped-calls line when droppedCount > 0, then one
// line per vessel, then null. For example, 3 calls, none dropped and 2 vessels give calls at 0-2,
// vessels at 3-4 and null at 5.
CVSOUND_API const char* cvhostReportLine(int index) {
    if (index < 0)
        return nullptr;
    if (index < recordedCount)
        return recorded[index];
    index -= recordedCount;
    if (droppedCount > 0) {
        if (index == 0) {
            std::snprintf(reportLine, sizeof reportLine, "(%d more calls not recorded)", droppedCount);
            return reportLine;
        }
        --index;
    }
    return index < vesselCount ? vesselLine(index) : nullptr;
}
