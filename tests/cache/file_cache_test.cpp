#include "module/ModuleEnvironment.h"
#include "services/FileCacheSystem.h"
#include "tests/cache/http_test_support.h"
#include "xml/XmlConfigSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr UINT kReady = WM_USER + 1000;
// SetTransportChoice: anything but 0 is WinINet.
constexpr int kWinInet = 1;
constexpr char kAvatarServer[] = "http://avatars.test";

std::atomic<DWORD> g_clockOffset{0};
DWORD WINAPI ShiftedClock()
{
    return GetTickCount() + g_clockOffset.load();
}

std::string PathFor(FileCacheSystem& cache, const std::string& url)
{
    char buffer[1024];
    return cache.LocalPathFor(url.c_str(), buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

// Attempts and their retries against the loopback server.
constexpr std::chrono::seconds kAttemptsDeadline{20};

class FileCacheTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(ServerBase().empty()) << "loopback server not running";
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        installRoot_ = std::string(temp) + "kel_install";
        CreateDirectoryA(installRoot_.c_str(), nullptr);
        HKEY key;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Kelvan\\Torva\\Install", 0, nullptr, 0, KEY_WRITE,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(key, "root", 0, REG_SZ, reinterpret_cast<const BYTE*>(installRoot_.c_str()),
                       static_cast<DWORD>(installRoot_.size() + 1));
        RegCloseKey(key);
        g_clockOffset = 0;
        cache_ = std::make_unique<FileCacheSystem>();
        cache_->SetAvatarServer([] { return std::string(kAvatarServer); });
        cache_->SetTickSource(&ShiftedClock);
    }

    void TearDown() override { cache_.reset(); }

    // A URL on the loopback server whose cached copy is removed first.
    std::string FreshUrl(const std::string& path)
    {
        const std::string url = ServerUrl(path);
        const std::string local = PathFor(*cache_, url);
        DeleteFileA(local.c_str());
        return url;
    }

    int Request(const std::string& url, HWND hwnd = nullptr, WPARAM wparam = 0, BOOL force = FALSE)
    {
        char path[1024];
        return cache_->RequestFile(url.c_str(), path, sizeof path, hwnd, kReady, wparam, 0, force, TRUE);
    }

    std::string installRoot_;
    std::unique_ptr<FileCacheSystem> cache_;
};

} // namespace

TEST_F(FileCacheTest, MapsUrlsIntoTheCacheFolders)
{
    const std::string avatars = installRoot_ + "\\Avatar\\";
    EXPECT_EQ(cache_->AvatarRoot(), avatars);
    const std::string base = std::string(kAvatarServer) + FileCacheSystem::kAvatarPath;
    struct Case {
        std::string url;
        std::string expected;
    } const cases[] = {
        {base + "a", avatars + "33\\a"},
        {base + "ab", avatars + "37\\ab"},
        {base + "sub/dir/b.png", avatars + std::to_string((98 + 2 * 46 + 3 * 112 + 4 * 110 + 5 * 103) % 64) + "\\b.png"},
        {"http://host:81/a_b\\c", cache_->CacheFolder() + "hostA81CaTbBc"},
        {"http://other.test/charimg/item_real2/a", cache_->CacheFolder() + "other.testCcharimgCitemTreal2Ca"},
        {"ftp://x/y", cache_->CacheFolder() + "Cy"},
    };
    for (const Case& c : cases) EXPECT_EQ(PathFor(*cache_, c.url), c.expected) << c.url;
}

// Characters that URLs carry but file names cannot hold are escaped as "_XX";
// every other name stays as stored caches know it, and no two URLs share a
// file: an escape never spells another URL's plain name.
TEST_F(FileCacheTest, EscapesWhatFileNamesCannotHold)
{
    const std::string files = cache_->CacheFolder();
    const std::string avatars = installRoot_ + "\\Avatar\\";
    const std::string base = std::string(kAvatarServer) + FileCacheSystem::kAvatarPath;
    struct Case {
        std::string url;
        std::string expected;
    } const cases[] = {
        {"http://h/p.png?v=2", files + "hCp.png_3Fv=2"},
        {"http://h/a*b", files + "hCa_2Ab"},
        {"http://h/\"<q>|", files + "hC_22_3Cq_3E_7C"},
        {"http://h/a?", files + "hCa_3F"},
        {"http://h/a_3F", files + "hCaT3F"},
        {"http://h/a%3F", files + "hCa%3F"},
        {"http://h/100%25?x", files + "hC100%25_3Fx"},
        // Escaped avatar names take buckets 64 and up (the sum of the escaped name, plus 64).
        {base + "p.png?v=2", avatars + "84\\p.png_3Fv=2"},
        {base + "a?", avatars + "80\\a_3F"},
        {base + "a_3F", avatars + "16\\a_3F"},
        {base + "a_?", avatars + "77\\a_5F_3F"},
        {base + "a%3F", avatars + "28\\a%3F"},
    };
    std::set<std::string> paths;
    for (const Case& c : cases) {
        EXPECT_EQ(PathFor(*cache_, c.url), c.expected) << c.url;
        paths.insert(c.expected);
    }
    EXPECT_EQ(paths.size(), std::size(cases)) << "two URLs share a file";
}

// Names that would leave the cache folder, name a device or collide after
// the system trims them are refused, escaped or not: no path, no download.
TEST_F(FileCacheTest, RefusesNamesThatAreNotPlainFiles)
{
    const std::string base = std::string(kAvatarServer) + FileCacheSystem::kAvatarPath;
    const std::string hostile[] = {
        base + "..",          base + "x\\..\\..\\evil.png", base + "C:evil.png", base + "CON",
        base + "nul.png",     base + "com1",                base + "LPT9.txt",   base + "stream.png:hidden",
        base + "trailing.",   base + "",                    base + "tab\there",  base + "nul.png?v=2",
        base + "..\\x?",      base + "trailing?.",          "http://CON",        "http://nul.txt",
        "http://nul.txt?v=2", "http:/",                     "",                  std::string(2000, 'h'),
        // A CR LF before the name (from "&#13;&#10;" in a window file) would
        // have gone into the request head.
        base + "x\r\nX-Injected: 1/a.png", "http://h/a\r\nX: 1/b.png", "http://h/a.png\x7F",
    };
    for (const std::string& url : hostile) {
        EXPECT_EQ(PathFor(*cache_, url), "") << url;
        EXPECT_EQ(Request(url), FileCacheSystem::kRequestFailed) << url;
        EXPECT_EQ(cache_->IsCached(url.c_str()), FileCacheSystem::kRefused) << url;
    }
    char buffer[16];
    EXPECT_FALSE(cache_->LocalPathFor(nullptr, buffer, sizeof buffer));
    EXPECT_EQ(cache_->RequestFile(nullptr, buffer, sizeof buffer, nullptr, 0, 0, 0, FALSE, TRUE), 0);
}

// A path that does not fit the caller's buffer is refused instead of being cut
// (two URLs would otherwise share one file).
TEST_F(FileCacheTest, RefusesPathsLongerThanTheBuffer)
{
    const std::string url = "http://host/long_name_that_is_cut";
    const std::string path = PathFor(*cache_, url);
    ASSERT_FALSE(path.empty());
    std::string buffer(path.size() + 1, 'x');
    EXPECT_TRUE(cache_->LocalPathFor(url.c_str(), buffer.data(), static_cast<int>(path.size() + 1)));
    EXPECT_EQ(std::string(buffer.c_str()), path);
    EXPECT_FALSE(cache_->LocalPathFor(url.c_str(), buffer.data(), static_cast<int>(path.size())));
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(cache_->RequestFile(url.c_str(), buffer.data(), static_cast<int>(path.size()), nullptr, 0, 0, 0, FALSE,
                                  TRUE),
              FileCacheSystem::kRequestFailed);
}

TEST_F(FileCacheTest, DownloadsAndPostsTheWaitersMessage)
{
    for (int choice : {0, 1}) {
        cache_->SetTransportChoice(choice);
        const std::string name = "posted" + std::to_string(choice);
        const std::string plain = FreshUrl("/file/" + name);
        MessageSink sink;
        EXPECT_EQ(cache_->IsCached(plain.c_str()), FileCacheSystem::kMissing);
        ASSERT_EQ(Request(plain, sink.Handle(), 77), FileCacheSystem::kQueued);
        ASSERT_TRUE(sink.WaitFor(1)) << "transport " << choice;
        ASSERT_EQ(sink.Received().size(), 1u);
        EXPECT_EQ(sink.Received()[0].message, kReady);
        EXPECT_EQ(sink.Received()[0].wparam, 77u);
        const std::string local = PathFor(*cache_, plain);
        EXPECT_EQ(ReadWholeFile(local), ExpectedContent(name, 1000));
        EXPECT_FALSE(FileExistsAt(local + ".__T"));
        EXPECT_EQ(cache_->IsCached(plain.c_str()), FileCacheSystem::kOnDisk);
        EXPECT_EQ(Request(plain, sink.Handle(), 77), FileCacheSystem::kFileReady);
        sink.Drain(50);
        EXPECT_EQ(sink.Received().size(), 1u);
    }
}

TEST_F(FileCacheTest, MergesWaitersForOnePath)
{
    const std::string url = FreshUrl("/trickle/merged");
    const int hitsBefore = ServerHits("/trickle/merged");
    MessageSink first, second;
    ASSERT_EQ(Request(url, first.Handle(), 1), FileCacheSystem::kQueued);
    EXPECT_EQ(Request(url, second.Handle(), 2), FileCacheSystem::kQueued);
    EXPECT_EQ(Request(url, first.Handle(), 1), FileCacheSystem::kQueued);
    EXPECT_TRUE(cache_->AddWaiter(url.c_str(), nullptr, second.Handle(), kReady, 3, 0));
    EXPECT_TRUE(cache_->AddWaiter(url.c_str(), nullptr, second.Handle(), kReady, 3, 0));
    ASSERT_TRUE(first.WaitFor(1));
    ASSERT_TRUE(second.WaitFor(2));
    first.Drain(100);
    ASSERT_EQ(first.Received().size(), 1u);
    EXPECT_EQ(first.Received()[0].wparam, 1u);
    ASSERT_EQ(second.Received().size(), 2u);
    EXPECT_EQ(second.Received()[0].wparam, 2u);
    EXPECT_EQ(second.Received()[1].wparam, 3u);
    EXPECT_EQ(ServerHits("/trickle/merged"), hitsBefore + 1);

    // Once the file is there, a waiter is told at once; with no file and no job it is refused.
    EXPECT_TRUE(cache_->AddWaiter(url.c_str(), nullptr, first.Handle(), kReady, 4, 0));
    ASSERT_TRUE(first.WaitFor(2));
    EXPECT_EQ(first.Received()[1].wparam, 4u);
    EXPECT_FALSE(cache_->AddWaiter(FreshUrl("/file/never-asked").c_str(), nullptr, first.Handle(), kReady, 5, 0));
}

TEST_F(FileCacheTest, ForceReloadFetchesAgain)
{
    const std::string url = FreshUrl("/file/reloaded");
    MessageSink sink;
    ASSERT_EQ(Request(url, sink.Handle()), FileCacheSystem::kQueued);
    ASSERT_TRUE(sink.WaitFor(1));
    const std::string local = PathFor(*cache_, url);
    std::ofstream(local, std::ios::binary | std::ios::trunc) << "stale";
    EXPECT_EQ(Request(url, sink.Handle()), FileCacheSystem::kFileReady);
    EXPECT_EQ(ReadWholeFile(local), "stale");
    ASSERT_EQ(Request(url, sink.Handle(), 0, TRUE), FileCacheSystem::kQueued);
    ASSERT_TRUE(sink.WaitFor(2));
    EXPECT_EQ(ReadWholeFile(local), ExpectedContent("reloaded", 1000));
}

// Three attempts, then the path is refused for five minutes; the waiter hears nothing.
TEST_F(FileCacheTest, GivesUpAfterThreeAttemptsForFiveMinutes)
{
    cache_->SetTransportTimeout(1500);
    struct Case {
        const char* path;
    } const cases[] = {{"/status/404"}, {"/dropped"}, {"/stall"}};
    for (const Case& c : cases) {
        g_clockOffset = 0;
        const std::string url = FreshUrl(c.path);
        const std::string local = PathFor(*cache_, url);
        const int hitsBefore = ServerHits(c.path);
        MessageSink sink;
        ASSERT_EQ(Request(url, sink.Handle()), FileCacheSystem::kQueued) << c.path;
        ASSERT_TRUE(PumpUntil(kAttemptsDeadline,
                              [&] { return cache_->IsCached(url.c_str()) == FileCacheSystem::kRefused; }))
            << c.path;
        EXPECT_EQ(ServerHits(c.path), hitsBefore + 3) << c.path;
        EXPECT_EQ(Request(url, sink.Handle()), FileCacheSystem::kRequestFailed) << c.path;
        EXPECT_FALSE(cache_->AddWaiter(url.c_str(), nullptr, sink.Handle(), kReady, 0, 0)) << c.path;
        sink.Drain(100);
        EXPECT_TRUE(sink.Received().empty()) << c.path;
        EXPECT_FALSE(FileExistsAt(local)) << c.path;
        EXPECT_FALSE(FileExistsAt(local + ".__T")) << c.path;

        g_clockOffset = FileCacheSystem::kRefusalMs - 1000;
        EXPECT_EQ(Request(url, sink.Handle()), FileCacheSystem::kRequestFailed) << c.path;
        g_clockOffset = FileCacheSystem::kRefusalMs + 1;
        EXPECT_EQ(cache_->IsCached(url.c_str()), FileCacheSystem::kMissing) << c.path;
        EXPECT_EQ(Request(url, sink.Handle()), FileCacheSystem::kQueued) << c.path;
        ASSERT_TRUE(PumpUntil(kAttemptsDeadline, [&] { return ServerHits(c.path) == hitsBefore + 6; })) << c.path;
    }
}

// With every slot taken a new path is not queued and says so; shutdown then
// closes the stalled transfers instead of waiting for the server.
TEST_F(FileCacheTest, FullJobTableRefusesAndShutdownStopsStalledWorkers)
{
    cache_->SetTransportTimeout(600000);
    std::string first;
    for (int i = 0; i < FileCacheSystem::kJobSlots; ++i) {
        const std::string url = FreshUrl("/stall/slot" + std::to_string(i));
        if (i == 0) first = url;
        ASSERT_EQ(Request(url), FileCacheSystem::kQueued) << i;
    }
    EXPECT_EQ(Request(FreshUrl("/stall/one-too-many")), FileCacheSystem::kRequestFailed);
    EXPECT_EQ(Request(first), FileCacheSystem::kQueued);
    ASSERT_TRUE(
        PumpUntil(kAttemptsDeadline, [] { return ServerHits("/stall/slot2") + ServerHits("/stall/slot1") >= 2; }));
    cache_.reset();
}

// A query string no longer keeps a file from loading: it arrives under its
// escaped name.
TEST_F(FileCacheTest, DownloadsUrlsWithQueryStrings)
{
    const std::string url = FreshUrl("/file/avatar.png?v=2");
    const std::string local = PathFor(*cache_, url);
    EXPECT_TRUE(local.ends_with("CfileCavatar.png_3Fv=2")) << local;
    MessageSink sink;
    ASSERT_EQ(Request(url, sink.Handle()), FileCacheSystem::kQueued);
    ASSERT_TRUE(sink.WaitFor(1));
    EXPECT_EQ(ReadWholeFile(local), ExpectedContent("avatar.png", 1000));
    EXPECT_EQ(cache_->IsCached(url.c_str()), FileCacheSystem::kOnDisk);
}

// Through WinINet, which asks servers to keep connections, each worker keeps
// its connection from one file to the next: no more connections are opened
// than there are workers. (The socket transport asks for a close.)
TEST_F(FileCacheTest, WinInetWorkersKeepTheirConnections)
{
    constexpr int kFiles = 30;
    cache_->SetTransportChoice(kWinInet);
    std::vector<std::string> urls;
    MessageSink sink;
    for (int i = 0; i < kFiles; ++i) {
        urls.push_back(FreshUrl("/conn/kept-" + std::to_string(i)));
        ASSERT_EQ(Request(urls.back(), sink.Handle(), i), FileCacheSystem::kQueued);
    }
    ASSERT_TRUE(sink.WaitFor(kFiles));
    // A file answered as the first request of its connection marks a new one.
    int opened = 0;
    for (const std::string& url : urls) {
        int serial = 0;
        int requests = 0;
        ASSERT_EQ(std::sscanf(ReadWholeFile(PathFor(*cache_, url)).c_str(), "%d %d", &serial, &requests), 2) << url;
        if (requests == 1) ++opened;
    }
    EXPECT_LE(opened, FileCacheSystem::kWorkerCount);
}

// A server that closes kept connections, after an answer or when the next
// request comes, costs WinINet no attempt: every file arrives whole from one
// request.
TEST_F(FileCacheTest, ClosedKeptConnectionsCostWinInetNoAttempt)
{
    constexpr int kFiles = 12;
    constexpr size_t kSize = 2000;
    cache_->SetTransportChoice(kWinInet);
    std::vector<std::string> paths;
    std::vector<std::string> names;
    std::vector<int> hitsBefore;
    MessageSink sink;
    for (int i = 0; i < kFiles; ++i) {
        static const char* const kKinds[] = {"/drop-next/", "/close-idle/", "/file/"};
        names.push_back("closing-" + std::to_string(i));
        paths.push_back(kKinds[i % 3] + names.back());
        hitsBefore.push_back(ServerHits(paths.back()));
        ASSERT_EQ(Request(FreshUrl(paths.back() + "?size=" + std::to_string(kSize)), sink.Handle(), i),
                  FileCacheSystem::kQueued);
    }
    ASSERT_TRUE(sink.WaitFor(kFiles));
    for (int i = 0; i < kFiles; ++i) {
        const std::string url = ServerUrl(paths[i] + "?size=" + std::to_string(kSize));
        EXPECT_EQ(ReadWholeFile(PathFor(*cache_, url)), ExpectedContent(names[i], kSize)) << url;
        EXPECT_EQ(ServerHits(paths[i]), hitsBefore[i] + 1) << url;
    }
}

// Hostile servers neither hold the workers, nor fill the disk, nor leave a
// coded body behind as the file; chunked bodies are decoded.
TEST_F(FileCacheTest, DownloadsKeepToTheirLimits)
{
    HttpLimits limits;
    limits.rateGraceMs = 1000;
    limits.minBytesPerSecond = 1000;
    limits.maxBodyBytes = 1 << 20;
    cache_->SetDownloadLimits(limits);
    // Three servers dripping a byte every 0.3 s held all three workers.
    const std::string hostile[] = {FreshUrl("/drip/a"), FreshUrl("/drip/b"), FreshUrl("/drip/c"),
                                   FreshUrl("/gzip/g?size=3000"), FreshUrl("/flood"), FreshUrl("/sized/2000000/big")};
    for (const std::string& url : hostile) ASSERT_EQ(Request(url), FileCacheSystem::kQueued) << url;
    MessageSink sink;
    const std::string chunked = FreshUrl("/chunked/c?size=5000");
    ASSERT_EQ(Request(chunked, sink.Handle()), FileCacheSystem::kQueued);
    ASSERT_TRUE(sink.WaitFor(1)) << "a worker was free for another file";
    EXPECT_EQ(ReadWholeFile(PathFor(*cache_, chunked)), ExpectedContent("c", 5000));
    // Each fails its attempts and is then refused; nothing of it was kept.
    ASSERT_TRUE(PumpUntil(std::chrono::seconds(60), [&] {
        return std::all_of(std::begin(hostile), std::end(hostile), [&](const std::string& url) {
            return cache_->IsCached(url.c_str()) == FileCacheSystem::kRefused;
        });
    }));
    for (const std::string& url : hostile) EXPECT_FALSE(FileExistsAt(PathFor(*cache_, url))) << url;
}

// The server is asked at each mapping, so one configured after start-up counts.
TEST(FileCacheConfig, AvatarServerIsAskedAtEachMapping)
{
    std::string server;
    FileCacheSystem cache;
    cache.SetAvatarServer([&server] { return server; });
    const std::string url = "http://configured.test/charimg/item_real2/a";
    const std::string plain = cache.CacheFolder() + "configured.testCcharimgCitemTreal2Ca";
    struct Step {
        const char* server;
        std::string expected;
    } const steps[] = {{"", plain}, {"http://configured.test", cache.AvatarRoot() + "33\\a"}, {"http://other.test", plain}};
    for (const Step& step : steps) {
        server = step.server;
        EXPECT_EQ(PathFor(cache, url), step.expected) << step.server;
    }
}

// Without the install setting avatar folders go under the cache folder, not
// under whatever the current directory is.
TEST(FileCacheConfig, AvatarFoldersStayInTheCacheWithoutTheInstallSetting)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Kelvan\\Torva\\Install", 0, KEY_SET_VALUE, &key) ==
        ERROR_SUCCESS) {
        RegDeleteValueA(key, "root");
        RegCloseKey(key);
    }
    FileCacheSystem cache;
    cache.SetAvatarServer([] { return std::string(kAvatarServer); });
    const std::string avatars = cache.CacheFolder() + "Avatar\\";
    EXPECT_EQ(cache.AvatarRoot(), avatars);
    EXPECT_EQ(PathFor(cache, std::string(kAvatarServer) + FileCacheSystem::kAvatarPath + "a"), avatars + "33\\a");
}

TEST(FileCacheConfig, TheModuleTakesTheAvatarServerFromItsConfiguration)
{
    ModuleEnvironment::Instance()->Init(nullptr);
    FileCacheSystem& cache = *FileCacheSystem::Instance();
    XmlConfigSystem::Instance()->SetConfigInfo("AVATARIMAGESERVER.value", "http://configured.test");
    EXPECT_EQ(PathFor(cache, "http://configured.test/charimg/item_real2/a"), cache.AvatarRoot() + "33\\a");
    XmlConfigSystem::Release();
    ModuleEnvironment::Release();
}
