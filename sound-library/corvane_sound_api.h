// The entry points of our stand-in for CorvaneSound, the separately
// installed sound library that vessel modules look up in the host's process
// (the umbilical tower connects to it). Plain C functions;
// integer arguments and results are 32-bit signed. See docs/sound-library.md.
//
// The stand-in plays nothing: it hands out sound ids and records what it is
// asked, which the stand-in host prints through cvhostReportLine.
#pragma once

#include "corvane/types.h"

#if defined(_WIN32)
#define CVSOUND_API extern "C" __declspec(dllexport)
#else
#define CVSOUND_API extern "C" __attribute__((visibility("default")))
#endif

// Loads a wave file as wave `waveNumber` (0..59) of a vessel's sound id.
CVSOUND_API int LoadVesselWaveCVSound3(int soundId, int waveNumber, const char* wavePath, int extendedPlay);
// Plays a loaded wave; `loop` nonzero repeats it, volume 0..255, frequency in Hz (0: the wave's own).
CVSOUND_API int PlayVesselWaveCVSound3(int soundId, int waveNumber, int loop, int volume, int frequency);
// As PlayVesselWaveCVSound3, stopping the vessel's other waves first.
CVSOUND_API int PlayVesselExclusiveWaveCVSound3(int soundId, int waveNumber, int loop, int volume, int frequency);
CVSOUND_API int StopVesselWave3(int soundId, int waveNumber);
// 1 while the wave plays (from its play call to its stop call), else 0.
CVSOUND_API int IsPlayingVesselWave3(int soundId, int waveNumber);
// 1 while any wave of the vessel plays, else 0.
CVSOUND_API int IsPlayingRadioVesselWave(int soundId);
// Sets option `option` (1..17) of a sound id to `value` (0 off, else on).
CVSOUND_API int SoundOption3(int soundId, int option, int value);
CVSOUND_API int SetFrequency(int soundId, int waveNumber, int frequency);
// The vessel's sound id: the next free one for a new vessel, the same one
// for a vessel asked about before; -1 for a null handle or when all 60 are
// given.
CVSOUND_API int GetVesselSoundID3(OBJHANDLE hVessel);
// Puts a wave file in place of stock sound `stockSound` (0..63) for that sound id.
CVSOUND_API int ReplaceStockCVSound3(int soundId, const char* wavePath, int stockSound);
// 350: version 3.5.
CVSOUND_API int GetVersionCVSound3();

// What the library recorded, one line at a time (index 0 up); null past the
// last. First every call in order, as `Name(arguments) -> result`, then one
// line per sound id handed out with what is set for it. The stand-in host
// prints these lines for every library it preloaded.
CVSOUND_API const char* cvhostReportLine(int index);
