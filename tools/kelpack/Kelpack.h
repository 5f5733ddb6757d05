#pragma once
#include <cstddef>
#include <vector>

// Exit codes shared by every command.
enum KelpackExit { kKelpackOk = 0, kKelpackFailed = 1, kKelpackUsage = 2 };

// Whole files as raw bytes; false (after a message on stderr) on failure.
bool KelpackReadFile(const char* path, std::vector<char>& data);
bool KelpackWriteFile(const char* path, const void* data, size_t size);
