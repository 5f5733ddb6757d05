/*
 * Helpers for the cache and transport tests: they find the loopback server's port in its state
 * file, ask that server over the socket transport for hit counts or the release of held answers,
 * make hold keys unique per run, read and probe files, and rebuild the bytes the server sends.
 */
#include "tests/cache/http_test_support.h"

#include "services/SocketHttpTransport.h"

#include <cstdio>
#include <fstream>
#include <sstream>

std::string ServerBase()
{
    std::ifstream state(KEL_HTTP_SERVER_STATE);
    int port = 0;
    // An unreadable state file or a port of zero or below gives an empty base, which the tests
    // read as no server.
    if (!(state >> port) || port <= 0) return "";
    return "http://127.0.0.1:" + std::to_string(port);
}

std::string ServerUrl(const std::string& path)
{
    return ServerBase() + path;
}

int ServerHits(const std::string& path)
{
    SocketHttpTransport transport;
    if (!transport.Request(ServerUrl("/hits" + path).c_str())) return -1;
    char buffer[64] = {};
    const int got = transport.Read(buffer, sizeof buffer - 1);
    // -1 means the count could not be fetched; at most 63 bytes are read, so the buffer stays
    // zero-terminated.
    return got > 0 ? std::atoi(buffer) : -1;
}

std::string HeldKey(const std::string& name)
{
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    // Process id plus the performance counter keeps keys apart across runs and repeats.
    return name + "-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(now.QuadPart);
}

bool ReleaseHeld(const std::string& key)
{
    SocketHttpTransport transport;
    return transport.Request(ServerUrl("/release/" + key).c_str()) != 0;
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool FileExistsAt(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES;
}

std::string ExpectedContent(const std::string& name, size_t size)
{
    const std::string seed = name.empty() ? "x" : name;
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        // Byte i is the seed's character at i modulo its length plus 7*i, cut to 8 bits: for "c",
        // byte 1 is 99+7=106.
        data[i] = static_cast<char>((static_cast<unsigned char>(seed[i % seed.size()]) + i * 7) & 0xFF);
    }
    return data;
}
