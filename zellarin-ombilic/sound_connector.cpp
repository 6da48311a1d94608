// The tower's connection to the sound library, made after creation.
#include "zellarin_ombilic.h"

// Not connected yet: the tower keeps its sound id at -1.
void ZellarinOmbilic::clbkPostCreation() {}
