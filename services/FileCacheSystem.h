#pragma once
#include "action/KelLock.h"
#include "action/KelSingleton.h"
#include "services/HttpTransport.h"

#include <windows.h>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// A window to tell when a file has arrived.
struct DownloadWaiter {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wparam = 0;
    LPARAM lparam = 0;

    bool operator==(const DownloadWaiter&) const = default;
};

// One file to fetch and the windows waiting for it.
struct DownloadJob {
    enum State { kNew = 0, kDownloading = 1, kFailed = 2 };

    std::string url;
    std::string path;
    int state = kNew;
    int retries = 0;
    HttpTransport* transport = nullptr;  // while downloading, so shutdown can close it
    std::vector<DownloadWaiter> waiters;
};

// Maps http:// URLs to files on the local disk and fetches missing files with
// three worker threads, posting each waiting window its message on arrival.
//
// Avatar pictures live under the avatar root (registry value "root" of
// HKCU\Software\Kelvan\Torva\Install, plus "Avatar\") in 64 buckets; their
// server's scheme and host come from the source SetAvatarServer gave (the
// module hands in its configuration); without the registry value the root is
// "Avatar\" in the cache folder. Every other URL maps into "cachefiles\"
// beside the host executable. URLs holding a control character map nowhere.
//
// Characters a URL may carry but a file name cannot (? * " < > |, as in query
// strings) are written as "_XX" with the byte in upper-case hex. Other URLs
// keep the names they always had. Escaped names never meet those: in
// "cachefiles\" no other name holds "_" (it becomes "T"), and escaped avatar
// names, where "_" is escaped too, take buckets 64 to 127 of their own.
class FileCacheSystem : public CKelSingletonEx<FileCacheSystem> {
public:
    static constexpr int kWorkerCount = 3;
    static constexpr int kJobSlots = 512;
    static constexpr int kMaxAttempts = 3;
    static constexpr DWORD kRefusalMs = 300000;
    static constexpr size_t kMaxTextLength = 1024;
    static constexpr char kAvatarPath[] = "/charimg/item_real2/";

    // Results of RequestFile.
    enum { kRequestFailed = 0, kFileReady = 1, kQueued = 2 };
    // Results of IsCached.
    enum { kRefused = 0, kOnDisk = 1, kMissing = 2 };

    using TickSource = DWORD(WINAPI*)();
    // Scheme and host of the avatar image server, without the path; empty when
    // there is none.
    using AvatarServerSource = std::function<std::string()>;

    FileCacheSystem();
    virtual ~FileCacheSystem();
    FileCacheSystem(const FileCacheSystem&) = delete;
    FileCacheSystem& operator=(const FileCacheSystem&) = delete;

    BOOL LocalPathFor(const char* url, char* buffer, int size) const;
    int IsCached(const char* url);
    int RequestFile(const char* url, char* pathBuffer, int pathSize, HWND hwnd, UINT message, WPARAM wparam,
                    LPARAM lparam, BOOL forceReload, BOOL computePath);
    BOOL AddWaiter(const char* url, const char* path, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

    // Asked at each mapping, on the caller's thread, so a server configured
    // after start-up still counts.
    void SetAvatarServer(AvatarServerSource source);
    // 0: the socket transport (the default); anything else: WinINet.
    void SetTransportChoice(int choice) { transportChoice_ = choice; }
    void SetTransportTimeout(DWORD milliseconds) { timeoutMs_ = milliseconds; }
    // Bounds of every download: its deadline, its least rate and the largest
    // file kept. A download past them fails (and is retried like any other).
    void SetDownloadLimits(const HttpLimits& limits);
    // The clock of the failure map (GetTickCount by default).
    void SetTickSource(TickSource source) { tickSource_ = source ? source : &GetTickCount; }

    const std::string& AvatarRoot() const { return avatarRoot_; }
    const std::string& CacheFolder() const { return cacheFolder_; }

private:
    std::string LocalPath(const char* url) const;
    std::string AvatarBase() const;
    bool IsRefusedLocked(const std::string& path);
    // A worker's transport, kept from one download to the next so that its
    // session and buffers are made once.
    struct WorkerTransport {
        std::unique_ptr<HttpTransport> transport;
        int choice = 0;
    };

    void WorkerLoop();
    int PickJobLocked() const;
    bool Download(int slot, const std::string& url, const std::string& path, WorkerTransport& own);
    // Makes own's transport when it has none or another choice is set now, and
    // hands it the current timeout and limits.
    void PrepareTransport(WorkerTransport& own) const;
    void Finish(int worker, int slot, bool succeeded);

    mutable CKelCriticalSection lock_;
    HANDLE wake_ = nullptr;  // manual-reset: set when a job is queued or on shutdown
    bool wakeSet_ = false;   // under lock_: wake_ is set, queuing need not set it again
    std::array<std::unique_ptr<DownloadJob>, kJobSlots> jobs_;
    std::array<int, kWorkerCount> current_;
    std::map<std::string, DWORD> failures_;
    std::vector<std::thread> workers_;
    std::atomic<int> running_{0};
    std::atomic<bool> stop_{false};
    std::atomic<int> transportChoice_{0};
    std::atomic<DWORD> timeoutMs_;
    std::atomic<TickSource> tickSource_{&GetTickCount};
    AvatarServerSource avatarServer_;
    HttpLimits limits_;  // under lock_
    std::string avatarRoot_;
    std::string cacheFolder_;
};
