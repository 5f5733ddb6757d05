#pragma once
#include <cstddef>
#include <vector>

// Exit codes shared by every command.
enum KelpackExit { kKelpackOk = 0, kKelpackFailed = 1, kKelpackUsage = 2 };

// Whole files as raw bytes; false (after a message on stderr) on failure.
bool KelpackReadFile(const char* path, std::vector<char>& data);
bool KelpackWriteFile(const char* path, const void* data, size_t size);
// The plain content of a file, enciphered or plain, and an enciphered write;
// false after a message naming the command (a damaged file is refused).
bool KelpackReadPlain(const char* command, const char* path, std::vector<char>& plain);
bool KelpackWriteEnciphered(const char* command, const char* path, const void* data, size_t size);

// The options of the commands that load a configuration: --common DIR,
// --specific DIR and `count` positional arguments, all required.
struct KelpackResourceOptions {
    const char* common = nullptr;
    const char* specific = nullptr;
    std::vector<const char*> positional;
};
bool KelpackParseResourceOptions(int argc, char** argv, size_t count, KelpackResourceOptions& options);
