#pragma once
#include "bench/KelBenchClock.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

// What the two floor programs share, and nothing of the module: three threads
// take the files in turn, each body goes into a temporary file that is renamed
// once complete, and the report line is the one bench_download prints
// ("MS COUNT", from the first request to the last file in place).
//   PROGRAM.exe BASE COUNT SIZE     BASE as http://127.0.0.1:PORT

struct BareServer {
    std::string host;
    int port = 80;
};

// Fetcher(server) is made once per thread; Fetch(path, file) asks for path
// and writes the body to file, true when the whole body came.
template <class Fetcher>
int RunBareFloor(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s BASE COUNT SIZE\n", argv[0]);
        return 2;
    }
    const std::string base = argv[1];
    const int count = std::atoi(argv[2]);
    const std::string size = argv[3];
    BareServer server;
    const std::string authority = base.substr(base.find("//") + 2);
    const size_t colon = authority.find(':');
    server.host = authority.substr(0, colon);
    if (colon != std::string::npos) server.port = std::atoi(authority.c_str() + colon + 1);

    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string folder(exe);
    folder = folder.substr(0, folder.find_last_of("\\/") + 1) + "barefiles\\";
    CreateDirectoryA(folder.c_str(), nullptr);

    std::atomic<int> next{0};
    std::atomic<int> done{0};
    auto work = [&] {
        Fetcher fetcher(server);
        for (int i = next++; i < count; i = next++) {
            const std::string path = folder + "bench" + std::to_string(i);
            const std::string temp = path + ".__T";
            HANDLE file = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                      nullptr);
            if (file == INVALID_HANDLE_VALUE) continue;
            const bool whole = fetcher.Fetch("/sized/" + size + "/bench" + std::to_string(i), file);
            CloseHandle(file);
            if (whole && MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
                ++done;
            } else {
                DeleteFileA(temp.c_str());
            }
        }
    };
    const double start = KelBenchSeconds();
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) threads.emplace_back(work);
    for (std::thread& thread : threads) thread.join();
    const double ms = 1000.0 * (KelBenchSeconds() - start);
    std::printf("%.1f %d\n", ms, done.load());

    for (int i = 0; i < count; ++i) DeleteFileA((folder + "bench" + std::to_string(i)).c_str());
    RemoveDirectoryA(folder.c_str());
    return done == count ? 0 : 1;
}

inline bool BareWrite(HANDLE file, const char* data, DWORD size)
{
    DWORD written = 0;
    return WriteFile(file, data, size, &written, nullptr) && written == size;
}
