#pragma once
// Test helpers: fixture paths, PCM of WAV and Ogg files, files written from bytes.
#include <cstdint>
#include <string>
#include <vector>

struct Pcm {
    unsigned rate = 0;
    unsigned channels = 0;
    std::vector<int16_t> samples;  // interleaved
    size_t Frames() const { return channels ? samples.size() / channels : 0; }
};

std::string Fixture(const char* name);
std::vector<char> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<char>& bytes);

// 16-bit PCM of a WAV file. A data chunk whose size field is 0 or too large
// (a capture written through a pipe) runs to the end of the file.
bool ReadWav(const std::string& path, Pcm& pcm);
// Decodes a whole Ogg Vorbis file the way the player does (16-bit little-endian).
bool DecodeOgg(const std::string& path, Pcm& pcm);

// A ".psn" container holding ogg behind a gap of gapBytes after the header.
std::vector<char> MakePsn(const std::vector<char>& ogg, uint32_t gapBytes);

// The three header pages of an Ogg Vorbis stream whose setup header declares
// `books` codebooks of `entries` entries each (and ends after them).
std::vector<char> MakeOggHeaders(int books, uint32_t entries, int serial);
// The Ogg file with the sample rate in its identification header replaced.
std::vector<char> WithOggRate(std::vector<char> ogg, uint32_t rate);
