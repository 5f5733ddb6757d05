#pragma once
// Portable (no <windows.h>): also built natively for the fuzz targets.
#include <cstdio>

// libvorbis allocates its codebook tables from the sizes a setup header
// declares and does not check those allocations: a few kilobytes declaring 255
// books of 2^23 entries drive it past 1.8 GB and then through a null pointer.
// So before vorbisfile sees a stream, the codebooks of every link are read here
// and what they would cost the decoder is summed.
constexpr unsigned long kVorbisSetupBudget = 32ul << 20;

// Reads the Ogg stream from the file's current position to its end and says
// whether the codebooks of all its Vorbis links together stay within the
// budget. Headers that vorbisfile itself will refuse are left for it to
// refuse. The file position is left at the end.
bool VorbisSetupFits(std::FILE* file, unsigned long budget = kVorbisSetupBudget);

// The decoder memory the codebooks of one setup header (the third Vorbis
// header packet) would take. A header whose books libvorbis would refuse gives
// kVorbisSetupRefused: refusing it here ends the same way and leaves no book
// unread behind it.
constexpr unsigned long long kVorbisSetupRefused = ~0ull;
unsigned long long VorbisSetupCost(const unsigned char* packet, long bytes);
