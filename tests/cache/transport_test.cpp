#include "services/HttpTransport.h"
#include "services/SocketHttpTransport.h"
#include "services/WinInetHttpTransport.h"
#include "tests/cache/http_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <thread>

namespace {

constexpr DWORD kShortTimeoutMs = 1500;

std::string TempTarget(const char* name)
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + "kel_transport_" + name;
    DeleteFileA(path.c_str());
    DeleteFileA((path + ".__T").c_str());
    return path;
}

std::string Body(HttpTransport& transport)
{
    std::string body;
    char piece[4096];
    for (int got; (got = transport.Read(piece, sizeof piece)) > 0;) body.append(piece, static_cast<size_t>(got));
    return body;
}

// Requests url and reads its body to the end; false when either fails.
bool Fetch(HttpTransport& transport, const std::string& url, std::string* body)
{
    if (!transport.Request(url.c_str())) return false;
    body->clear();
    char piece[4096];
    int got;
    while ((got = transport.Read(piece, sizeof piece)) > 0) body->append(piece, static_cast<size_t>(got));
    return got == 0;
}

// The two transports by kind: 0 the socket one, 1 WinINet.
constexpr const char* kTransportNames[] = {"socket", "wininet"};
std::unique_ptr<HttpTransport> MakeTransport(int kind)
{
    if (kind == 0) return std::make_unique<SocketHttpTransport>();
    return std::make_unique<WinInetHttpTransport>();
}

// What /conn answers: the connection's serial number and how many requests
// it has carried.
struct ConnectionUse {
    int serial = 0;
    int requests = 0;
};

ConnectionUse ParseConnectionUse(const std::string& body)
{
    ConnectionUse use;
    std::sscanf(body.c_str(), "%d %d", &use.serial, &use.requests);
    return use;
}

} // namespace

TEST(HttpUrl, SplitsHostPortAndPath)
{
    struct Case {
        const char* url;
        const char* host;
        int port;
        const char* path;
    } const cases[] = {
        {"http://host:8080/x/y.png", "host", 8080, "/x/y.png"},
        {"http://host", "host", 80, "/"},
        {"HTTP://Host/a/b?c=d", "Host", 80, "/a/b?c=d"},
        {"host/only/path", "host", 80, "/only/path"},
        {"http://host:81", "host", 81, "/"},
        {"", "", 80, "/"},
        // What may not go raw into a request line is encoded; the fragment stays home.
        {"http://host/a b/c.png#part", "host", 80, "/a%20b/c.png"},
        {"http://host/\"<\xE9>\\{|}^`", "host", 80, "/%22%3C%E9%3E%5C%7B%7C%7D%5E%60"},
        {"http://host/already%20escaped?q=1&r=~", "host", 80, "/already%20escaped?q=1&r=~"},
        {"http://host#only-fragment", "host", 80, "/"},
        // A control character anywhere (a CR LF from "&#13;&#10;" would start a
        // header of its own) leaves no host to connect to.
        {"http://host/x\r\nX-Injected: 1\r\n/a.png", "", 80, "/"},
        {"http://ho\tst/a.png", "", 80, "/"},
        {"http://host/a.png\x7F", "", 80, "/"},
        {"http://bad host/a.png", "", 80, "/a.png"},
        {"http://host:99999/a", "host", 0, "/a"},
    };
    for (const Case& c : cases) {
        const HttpUrl parsed = ParseHttpUrl(c.url);
        EXPECT_EQ(parsed.host, c.host) << c.url;
        EXPECT_EQ(parsed.port, c.port) << c.url;
        EXPECT_EQ(parsed.path, c.path) << c.url;
    }
    EXPECT_EQ(ParseHttpUrl(nullptr).host, "");
}

TEST(SocketHttpTransport, BuildsTheRequestLineByLine)
{
    HttpUrl url;
    url.host = "h";
    url.path = "/p";
    const std::string head = "HTTP/1.0\r\nConnection: Close\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 5.0; KelVan)\r\nHost: h";
    struct Case {
        const char* body;
        int length;
        int range;
        std::string expected;
    } const cases[] = {
        {nullptr, 0, 0, "GET /p " + head + "\r\n\r\n"},
        {nullptr, 0, 12, "GET /p " + head + "\r\nRange: bytes=12-\r\n\r\n"},
        {"a=1&b=2", 7, 0, "POST /p " + head + "\r\nContent-Type: text/plain\r\nContent-Length: 7\r\n\r\na=1&b=2"},
        // The body ends at its first zero byte, and the length says so.
        {"ab\0cd", 5, 0, "POST /p " + head + "\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n\r\nab"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SocketHttpTransport::BuildRequest(url, c.body, c.length, c.range), c.expected);
    }
}

TEST(SocketHttpTransport, SendsTheRequestToTheUrlsPortAndPath)
{
    ASSERT_FALSE(ServerBase().empty()) << "loopback server not running";
    SocketHttpTransport transport;
    int start = 7;
    ASSERT_TRUE(transport.Request(ServerUrl("/echo").c_str(), nullptr, 0, &start));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(Body(transport), "GET /echo HTTP/1.0\r\nConnection: Close\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE "
                               "5.0; KelVan)\r\nHost: 127.0.0.1\r\nRange: bytes=7-\r\n\r\n");

    ASSERT_TRUE(transport.Request(ServerUrl("/echo").c_str(), "x=1", 3));
    const std::string echoed = Body(transport);
    EXPECT_EQ(echoed.substr(0, 10), "POST /echo");
    EXPECT_NE(echoed.find("Content-Length: 3\r\n\r\nx=1"), std::string::npos) << echoed;

    // More than the socket takes at once: the rest goes as the server reads.
    const std::string large(8 << 20, 'b');
    ASSERT_TRUE(transport.Request(ServerUrl("/echo").c_str(), large.c_str(), static_cast<int>(large.size())));
    EXPECT_TRUE(Body(transport).ends_with("Content-Length: 8388608\r\n\r\n" + large));
}

TEST(SocketHttpTransport, PartialAnswerNeedsARangeVariable)
{
    SocketHttpTransport transport;
    int start = 0;
    ASSERT_TRUE(transport.Request(ServerUrl("/partial").c_str(), nullptr, 0, &start));
    EXPECT_EQ(start, 5);
    EXPECT_EQ(Body(transport), "fghij");
    EXPECT_FALSE(transport.Request(ServerUrl("/partial").c_str()));
    EXPECT_FALSE(transport.IsOpen());
}

// Close from another thread ends the wait for the server at once, whether the
// head or the body is awaited; only the timeout would end it otherwise.
TEST(SocketHttpTransport, CloseEndsAWaitForTheServer)
{
    ASSERT_FALSE(ServerBase().empty()) << "loopback server not running";
    const std::string holdKey = HeldKey("socket-close");
    const struct {
        std::string path;
        bool headComes;
    } cases[] = {{"/held/" + holdKey + "/file/held", false}, {"/stall", true}};
    for (const auto& c : cases) {
        SocketHttpTransport transport;
        transport.SetTimeout(30000);
        const int hitsBefore = ServerHits(c.path);
        std::atomic<bool> ended{false};
        int result = 0;
        std::thread worker([&] {
            result = transport.Request(ServerUrl(c.path).c_str());
            if (result && c.headComes) {
                char piece[64];
                while ((result = transport.Read(piece, sizeof piece)) > 0) {}
            }
            ended = true;
        });
        EXPECT_TRUE(PumpUntil(std::chrono::seconds(10), [&] { return ServerHits(c.path) > hitsBefore; })) << c.path;
        transport.Close();
        EXPECT_TRUE(PumpUntil(std::chrono::seconds(10), [&] { return ended.load(); })) << c.path;
        worker.join();
        EXPECT_EQ(result, c.headComes ? -1 : 0) << c.path;
        EXPECT_FALSE(transport.IsOpen()) << c.path;
    }
    EXPECT_TRUE(ReleaseHeld(holdKey));
}

TEST(WinInetHttpTransport, SendsItsAgentName)
{
    ASSERT_FALSE(ServerBase().empty()) << "loopback server not running";
    WinInetHttpTransport transport;
    ASSERT_TRUE(transport.Request(ServerUrl("/echo").c_str()));
    const std::string echoed = Body(transport);
    EXPECT_EQ(echoed.substr(0, 20), "GET /echo HTTP/1.0\r\n") << echoed;
    EXPECT_NE(echoed.find("User-Agent: Kelvan\r\n"), std::string::npos) << echoed;
    EXPECT_EQ(echoed.find("Accept-Encoding"), std::string::npos) << "asks for no coding it cannot undo";
}

// Every server behaviour, through both transports: the target holds exactly
// the body after a success and does not exist after a failure, and the
// temporary file never stays behind.
TEST(HttpTransport, DownloadsOrFailsCleanly)
{
    ASSERT_FALSE(ServerBase().empty()) << "loopback server not running";
    struct Case {
        const char* path;
        bool socketOk;
        bool winInetOk;
        std::string expected;
        bool socketOnly = false;
    } const cases[] = {
        {"/file/plain?size=9000", true, true, ExpectedContent("plain", 9000)},
        {"/nolength/open?size=3000", true, true, ExpectedContent("open", 3000)},
        {"/trickle/slow?size=300", true, true, ExpectedContent("slow", 300)},
        {"/status/404", false, false, ""},
        {"/status/500", false, false, ""},
        {"/partial", false, false, ""},
        {"/dropped", false, false, ""},
        {"/stall", false, false, ""},
        // Redirects are followed by the system library only.
        {"/redirect/moved", false, true, ExpectedContent("moved", 1000)},
        {"/longer", false, false, ""},
        {"/many-headers", false, false, ""},
        // The system library reads an endless head for minutes before it gives up.
        {"/endless-headers", false, false, "", true},
        {"/long-line", false, true, "body"},
        // HTTP/1.1 servers send chunked bodies: decoded, not saved raw.
        {"/chunked/c?size=5000", true, true, ExpectedContent("c", 5000)},
        // A coded body is not the file.
        {"/gzip/g?size=3000", false, false, ""},
        // A byte at a time, each wait short: only the least rate ends it.
        {"/drip/d", false, false, ""},
        // No Content-Length and no end, or more than a cached file may hold.
        {"/flood", false, false, ""},
        {"/sized/2000000/big", false, false, ""},
    };
    HttpLimits limits;
    limits.rateGraceMs = 1000;
    limits.minBytesPerSecond = 1000;
    limits.maxBodyBytes = 1 << 20;
    for (int kind = 0; kind < 2; ++kind) {
        for (const Case& c : cases) {
            if (kind == 1 && c.socketOnly) continue;
            const std::unique_ptr<HttpTransport> transport = MakeTransport(kind);
            transport->SetTimeout(kShortTimeoutMs);
            transport->SetLimits(limits);
            const std::string target = TempTarget("download.bin");
            const bool ok = kind == 0 ? c.socketOk : c.winInetOk;
            const char* name = kTransportNames[kind];
            EXPECT_EQ(transport->DownloadToFile(ServerUrl(c.path).c_str(), target.c_str()) != FALSE, ok)
                << name << " " << c.path;
            EXPECT_FALSE(FileExistsAt(target + ".__T")) << name << " " << c.path;
            if (ok) {
                EXPECT_EQ(ReadWholeFile(target), c.expected) << name << " " << c.path;
            } else {
                EXPECT_FALSE(FileExistsAt(target)) << name << " " << c.path;
            }
            DeleteFileA(target.c_str());
        }
    }
}

// A body takes the target's own name, also past ASCII, and replaces what was
// there; a failed one leaves what was there alone.
TEST(HttpTransport, SavesOverWhatWasThere)
{
    ASSERT_FALSE(ServerBase().empty()) << "loopback server not running";
    struct Case {
        const char* name;
        const char* path;
        bool ok;
    } const cases[] = {
        {"replaced.bin", "/file/saved?size=3000", true},
        {"caf\xE9 \xC0.bin", "/file/saved?size=3000", true},
        {"kept.bin", "/status/404", false},
    };
    for (int kind = 0; kind < 2; ++kind) {
        for (const Case& c : cases) {
            const std::unique_ptr<HttpTransport> transport = MakeTransport(kind);
            const std::string target = TempTarget(c.name);
            std::ofstream(target, std::ios::binary) << "stale";
            const char* name = kTransportNames[kind];
            EXPECT_EQ(transport->DownloadToFile(ServerUrl(c.path).c_str(), target.c_str()) != FALSE, c.ok)
                << name << " " << c.name;
            EXPECT_EQ(ReadWholeFile(target), c.ok ? ExpectedContent("saved", 3000) : "stale") << name << " " << c.name;
            EXPECT_FALSE(FileExistsAt(target + ".__T")) << name << " " << c.name;
            DeleteFileA(target.c_str());
        }
    }
}

TEST(HttpTransport, RefusesHostsThatCannotBeReached)
{
    for (const char* url : {"http://", "http://127.0.0.1:1/x", "http://127.0.0.1:99999/x", "http://:80/x"}) {
        SocketHttpTransport socket;
        socket.SetTimeout(kShortTimeoutMs);
        EXPECT_FALSE(socket.Request(url)) << url;
        WinInetHttpTransport wininet;
        wininet.SetTimeout(kShortTimeoutMs);
        EXPECT_FALSE(wininet.Request(url)) << url;
    }
}

// From a server that keeps connections when asked: WinINet asks and sends
// requests in a row over one connection, the socket transport asks for a
// close and opens one per request.
TEST(HttpTransport, OnlyWinInetKeepsItsConnection)
{
    ASSERT_FALSE(ServerBase().empty()) << "loopback server not running";
    SocketHttpTransport socket;
    WinInetHttpTransport wininet;
    const struct {
        HttpTransport* transport;
        const char* name;
        bool kept;
    } cases[] = {{&socket, "socket", false}, {&wininet, "wininet", true}};
    for (const auto& c : cases) {
        // WinINet may also take a connection it kept from before.
        ConnectionUse first;
        for (int i = 0; i < 5; ++i) {
            std::string body;
            ASSERT_TRUE(Fetch(*c.transport, ServerUrl("/conn/row" + std::to_string(i)), &body)) << c.name << " " << i;
            c.transport->EndTransfer();
            const ConnectionUse use = ParseConnectionUse(body);
            if (i == 0) first = use;
            if (c.kept) {
                EXPECT_EQ(use.serial, first.serial) << c.name << " " << i;
                EXPECT_EQ(use.requests, first.requests + i) << c.name << " " << i;
            } else {
                EXPECT_EQ(use.requests, 1) << c.name << " " << i;
            }
        }
    }
}
