#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

// Exit codes shared by every command.
enum KelpackExit { kKelpackOk = 0, kKelpackFailed = 1, kKelpackUsage = 2 };

// What a command reads whole: no more than the module itself reads of one
// file, so a huge file or a device that reads without end is refused with
// its name instead of exhausting memory.
inline constexpr size_t kKelpackMaxWholeFile = 64u << 20;

// How much of a file KelpackReadBytes got.
enum class KelpackRead { kWhole, kCut, kFailed };
// Up to limit bytes of a file, quietly: kCut when the file holds more.
KelpackRead KelpackReadBytes(const char* path, std::vector<char>& data, size_t limit = kKelpackMaxWholeFile);

// Whole files as raw bytes, no more than limit; false (after a message on
// stderr) on failure.
bool KelpackReadFile(const char* path, std::vector<char>& data, size_t limit = kKelpackMaxWholeFile);
bool KelpackWriteFile(const char* path, const void* data, size_t size);
// Copies a file of the listed size in pieces and checks the copy; false after
// a message naming the file (one that reads on past its size is no plain file).
bool KelpackCopyFile(const char* command, const char* from, const char* to, unsigned long long size);
// Whether path names a plain file of exactly size bytes (not a device, not a folder).
bool KelpackIsFileOfSize(const char* path, unsigned long long size);
// A Windows device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with any
// extension) in any part of the path: such a file opens the device.
bool KelpackNamesDevice(std::string_view path);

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
