// The tower's sound set-up, made once the host has created it.
#include "sound_connector.h"
#include "zellarin_ombilic.h"

namespace {

// The tower's own wave file, put in place of two of the library's stock
// sounds for this vessel.
const char SilenceWave[] = "Sound\\Zellarin\\SilenceMoteur.wav";

} // namespace

// Connects to the sound library, replaces stock sounds 10 and 11 with
// silence and switches option 1 off. With no connection (sound id -1) the
// guarded calls do nothing; their results are not used.
void ZellarinOmbilic::clbkPostCreation() {
    soundId = ConnectToCorvaneSoundDLL3(GetHandle());
    GuardedReplaceStockCVSound3(soundId, SilenceWave, 10);
    GuardedReplaceStockCVSound3(soundId, SilenceWave, 11);
    GuardedSoundOption3(soundId, 1, 0);
}
