#pragma once
#include "sound_files.h"

#include <string>

// Checks that captured holds source exactly once, whole and in order, with only
// silence before and after it: aligned on the first sound, every frame within a
// small tolerance (the device converts through floating point). Returns an
// empty text on success, else what went wrong and where.
std::string CheckPlayedOnce(const Pcm& source, const Pcm& captured);
