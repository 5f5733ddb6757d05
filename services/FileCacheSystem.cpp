/*
 * Turns URLs into local file paths and fetches missing files on a fixed pool of worker threads.
 * Callers map a URL with LocalPathFor or IsCached, then queue it with RequestFile, which puts a
 * DownloadJob into one of kJobSlots slots and sets the manual-reset wake_ event. Each worker loop
 * picks a job under lock_, downloads it outside the lock through a transport it keeps, and hands
 * the outcome to Finish. Finish either posts every waiter its message or marks the job failed,
 * dropping it into the failures_ map after kMaxAttempts. The jobs_ table, current_, failures_,
 * wakeSet_ and limits_ are shared state and are only touched under lock_.
 */
#include "services/FileCacheSystem.h"

#include "services/HttpUrl.h"
#include "services/SocketHttpTransport.h"
#include "services/WinInetHttpTransport.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace {

constexpr char kAvatarRegistryKey[] = "Software\\Kelvan\\Torva\\Install";
constexpr char kCacheFolderName[] = "cachefiles\\";
constexpr DWORD kIdlePollMs = 100;
constexpr DWORD kShutdownPollMs = 10;
constexpr int kAvatarBuckets = 64;
constexpr size_t kMaxFileNameLength = 255;
// URLs carry these (query strings, wild cards); file names cannot.
constexpr std::string_view kUnfitInNames = "?*\"<>|";
constexpr char kEscape = '_';

// True only for an existing plain file; a folder of that name counts as missing.
bool FileExists(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Asking first is much cheaper than creating a folder that exists (under Wine
// a create is a round trip to the server process, a query is not), and paths
// are asked for on every request.
void MakeFolder(const std::string& folder)
{
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CreateDirectoryA(folder.c_str(), nullptr);
    }
}

// Takes the part before the first dot, trims trailing spaces and upper-cases it, so "nul .png"
// gives "NUL" and "com1.txt" gives "COM1". Both count as device names.
bool IsDeviceName(const std::string& name)
{
    std::string base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"};
    for (const char* device : kDevices) {
        if (base == device) return true;
    }
    return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
           base[3] >= '0' && base[3] <= '9';
}

// A name that stays one plain file inside its folder: no separators, no
// drive or stream colon, no relative component, no device.
bool IsSafeFileName(const std::string& name)
{
    // The length bound and the character check together keep the name to one component; a trailing
    // dot or space is refused as well.
    if (name.empty() || name.size() > kMaxFileNameLength) return false;
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || std::strchr("\\/:*?\"<>|", c)) return false;
    }
    if (name.back() == '.' || name.back() == ' ') return false;
    return !IsDeviceName(name);
}

// Writes each character of kUnfitInNames, and the escape character itself, as
// "_XX"; false, leaving the name as it was, when it holds none of the former.
bool EscapeName(std::string& name)
{
    // The escaped form is built in a copy and swapped in only at the end. For example, "a?b"
    // becomes "a_3Fb", because '?' is byte 0x3F.
    if (name.find_first_of(kUnfitInNames) == std::string::npos) return false;
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(name.size() + 8);
    for (const char c : name) {
        if (c == kEscape || kUnfitInNames.find(c) != std::string_view::npos) {
            const auto byte = static_cast<unsigned char>(c);
            escaped += kEscape;
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0x0F];
        } else {
            escaped += c;
        }
    }
    name.swap(escaped);
    return true;
}

std::string ReadAvatarRoot()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kAvatarRegistryKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return "";
    char value[MAX_PATH] = {};
    // One byte is held back so the zero-filled buffer stays terminated even when the stored string
    // has no terminator.
    DWORD size = sizeof value - 1;
    DWORD type = 0;
    const LONG status = RegQueryValueExA(key, "root", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return "";
    std::string root = value;
    if (type == REG_EXPAND_SZ) {
        char expanded[MAX_PATH] = {};
        const DWORD length = ExpandEnvironmentStringsA(value, expanded, sizeof expanded);
        // A result larger than the buffer is the size that would be needed, so the expansion did
        // not fit and the root is given up.
        if (length == 0 || length > sizeof expanded) return "";
        root = expanded;
    }
    if (root.empty()) return "";
    if (root.back() != '\\' && root.back() != '/') root += '\\';
    return root + "Avatar\\";
}

std::string ExecutableFolder()
{
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    // A length equal to the buffer size means the path was cut short, so no folder is returned.
    if (length == 0 || length >= sizeof path) return "";
    std::string folder(path, length);
    const size_t slash = folder.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

} // namespace

FileCacheSystem::FileCacheSystem()
    : timeoutMs_(HttpTransport::kDefaultTimeoutMs), avatarRoot_(ReadAvatarRoot())
{
    // A value of -1 marks a worker with no job; PickJobLocked and Finish depend on it.
    current_.fill(-1);
    const std::string folder = ExecutableFolder();
    if (!folder.empty()) cacheFolder_ = folder + kCacheFolderName;
    // Without the install setting the avatar folders go under the cache
    // folder, not wherever the current directory happens to be.
    if (avatarRoot_.empty() && !cacheFolder_.empty()) {
        CreateDirectoryA(cacheFolder_.c_str(), nullptr);
        avatarRoot_ = cacheFolder_ + "Avatar\\";
    }
    if (!avatarRoot_.empty()) CreateDirectoryA(avatarRoot_.c_str(), nullptr);

    // Manual reset, so one SetEvent wakes every idle worker; only an idle worker that finds no job
    // clears it.
    wake_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    for (int i = 0; i < kWorkerCount; ++i) workers_.emplace_back([this] { WorkerLoop(); });
    while (running_.load() == 0) Sleep(kShutdownPollMs);
}

FileCacheSystem::~FileCacheSystem()
{
    // Setting stop_ first makes every worker leave its loop, and it makes Download refuse to
    // register a new transport.
    stop_ = true;
    if (wake_) SetEvent(wake_);
    // Transports are closed again on each pass because a worker can register one between passes.
    // Closing makes its blocking Request or SaveBody return.
    while (running_.load() > 0) {
        {
            CKelLockGuard guard(lock_);
            for (auto& job : jobs_) {
                if (job && job->transport) job->transport->Close();
            }
        }
        Sleep(kShutdownPollMs);
    }
    for (auto& worker : workers_) worker.join();
    CKelLockGuard guard(lock_);
    // Any jobs still queued are dropped without posting their waiters.
    for (auto& job : jobs_) job.reset();
    if (wake_) CloseHandle(wake_);
}

void FileCacheSystem::SetDownloadLimits(const HttpLimits& limits)
{
    CKelLockGuard guard(lock_);
    limits_ = limits;
}

void FileCacheSystem::SetAvatarServer(AvatarServerSource source)
{
    CKelLockGuard guard(lock_);
    avatarServer_ = std::move(source);
}

std::string FileCacheSystem::AvatarBase() const
{
    AvatarServerSource source;
    {
        CKelLockGuard guard(lock_);
        source = avatarServer_;
    }
    // The source is called outside the lock, using a copy, so it can take its time or call back
    // without holding lock_.
    const std::string server = source ? source() : std::string();
    return server.empty() ? server : server + kAvatarPath;
}

std::string FileCacheSystem::LocalPath(const char* url) const
{
    if (!url) return "";
    const size_t length = strnlen(url, kMaxTextLength);
    if (length < 7 || length >= kMaxTextLength) return "";
    const std::string text(url, length);
    // A control character anywhere would reach the request head (a CR LF
    // starts a header of its own), not only in the file name checked below.
    if (HasControlCharacter(text)) return "";

    const std::string avatarBase = AvatarBase();
    std::string path;
    if (!avatarBase.empty() && text.compare(0, avatarBase.size(), avatarBase) == 0) {
        std::string name = text.substr(text.rfind('/') + 1);
        // Any plain name may be some avatar URL's own, so escaped names get
        // buckets of their own.
        const unsigned firstBucket = EscapeName(name) ? kAvatarBuckets : 0;
        if (!IsSafeFileName(name)) return "";
        unsigned sum = 0;
        for (size_t i = 0; i < name.size(); ++i) sum += static_cast<unsigned>(i + 1) * static_cast<unsigned char>(name[i]);
        const std::string bucket = avatarRoot_ + std::to_string(firstBucket + sum % kAvatarBuckets) + "\\";
        MakeFolder(bucket);
        path = bucket + name;
    } else {
        std::string name = text.substr(7);
        for (char& c : name) {
            switch (c) {
            case '/': c = 'C'; break;
            case ':': c = 'A'; break;
            case '\\': c = 'B'; break;
            case '_': c = 'T'; break;
            default: break;
            }
        }
        // No "_" is left, so an escaped name cannot spell another URL's name.
        EscapeName(name);
        if (cacheFolder_.empty() || !IsSafeFileName(name)) return "";
        MakeFolder(cacheFolder_);
        path = cacheFolder_ + name;
    }
    // The path must stay below kMaxTextLength, or RequestFile would reject it.
    return path.size() < kMaxTextLength ? path : std::string();
}

BOOL FileCacheSystem::LocalPathFor(const char* url, char* buffer, int size) const
{
    if (!buffer || size <= 0) return FALSE;
    buffer[0] = '\0';
    const std::string path = LocalPath(url);
    // A path cut to the buffer could name another URL's file.
    if (path.empty() || path.size() >= static_cast<size_t>(size)) return FALSE;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return TRUE;
}

bool FileCacheSystem::IsRefusedLocked(const std::string& path)
{
    auto found = failures_.find(path);
    if (found == failures_.end()) return false;
    // DWORD subtraction wraps, so the age stays right across a tick-counter rollover. An entry
    // older than kRefusalMs is erased and the path is allowed again.
    if (tickSource_.load()() - found->second < kRefusalMs) return true;
    failures_.erase(found);
    return false;
}

int FileCacheSystem::IsCached(const char* url)
{
    const std::string path = LocalPath(url);
    // An unmappable URL reports kRefused, the same as a recently failed one.
    if (path.empty()) return kRefused;
    {
        CKelLockGuard guard(lock_);
        if (IsRefusedLocked(path)) return kRefused;
    }
    return FileExists(path) ? kOnDisk : kMissing;
}

int FileCacheSystem::RequestFile(const char* url, char* pathBuffer, int pathSize, HWND hwnd, UINT message,
                                 WPARAM wparam, LPARAM lparam, BOOL forceReload, BOOL computePath)
{
    if (!url || !pathBuffer || pathSize <= 0 || strnlen(url, kMaxTextLength) >= kMaxTextLength) return kRequestFailed;
    // When computePath is false the caller has already put the path in pathBuffer, and it is read
    // from there unchanged.
    if (computePath && !LocalPathFor(url, pathBuffer, pathSize)) return kRequestFailed;
    const std::string path(pathBuffer, strnlen(pathBuffer, static_cast<size_t>(pathSize)));
    if (path.empty() || path.size() >= kMaxTextLength) return kRequestFailed;

    if (forceReload) {
        // A forced reload removes the file first, so Download's FileExists check does not stop the
        // fetch.
        DeleteFileA(path.c_str());
    } else if (FileExists(path)) {
        return kFileReady;
    }

    const DownloadWaiter waiter{hwnd, message, wparam, lparam};
    CKelLockGuard guard(lock_);
    if (IsRefusedLocked(path)) return kRequestFailed;
    int empty = -1;
    for (int slot = 0; slot < kJobSlots; ++slot) {
        DownloadJob* job = jobs_[slot].get();
        if (!job) {
            if (empty < 0) empty = slot;
            continue;
        }
        // A path that is already queued gets the caller added as one more waiter, not a second
        // job. An identical waiter is stored only once.
        if (!job->waiters.empty() && job->path == path) {
            if (std::find(job->waiters.begin(), job->waiters.end(), waiter) == job->waiters.end()) {
                job->waiters.push_back(waiter);
            }
            return kQueued;
        }
    }
    // A full table queues nothing, and the caller must not wait for a message.
    if (empty < 0) return kRequestFailed;
    auto job = std::make_unique<DownloadJob>();
    job->url = url;
    job->path = path;
    job->waiters.push_back(waiter);
    jobs_[empty] = std::move(job);
    // wakeSet_ skips repeat SetEvent calls until a worker finds the table empty and clears both.
    if (!wakeSet_) {
        SetEvent(wake_);
        wakeSet_ = true;
    }
    return kQueued;
}

BOOL FileCacheSystem::AddWaiter(const char* url, const char* path, HWND hwnd, UINT message, WPARAM wparam,
                                LPARAM lparam)
{
    // A given path is used as it is; only a missing path is mapped from the URL.
    const std::string local = path ? std::string(path) : LocalPath(url);
    if (local.empty()) return FALSE;
    if (FileExists(local)) {
        // The file is already there, so the message is posted at once and no job is needed.
        if (hwnd) PostMessageA(hwnd, message, wparam, lparam);
        return TRUE;
    }
    const DownloadWaiter waiter{hwnd, message, wparam, lparam};
    CKelLockGuard guard(lock_);
    for (auto& job : jobs_) {
        if (job && job->path == local) {
            if (std::find(job->waiters.begin(), job->waiters.end(), waiter) == job->waiters.end()) {
                job->waiters.push_back(waiter);
            }
            return TRUE;
        }
    }
    // FALSE means the file is missing and no job for it is queued, so no message will come.
    return FALSE;
}

int FileCacheSystem::PickJobLocked() const
{
    auto busy = [this](const std::string& path) {
        for (const int slot : current_) {
            if (slot >= 0 && jobs_[slot] && jobs_[slot]->path == path) return true;
        }
        return false;
    };
    // Every new job is tried before any failed one, so retries wait behind fresh requests. A job
    // whose path a worker is downloading now is skipped, so two workers never write the same file.
    for (const int wanted : {static_cast<int>(DownloadJob::kNew), static_cast<int>(DownloadJob::kFailed)}) {
        for (int slot = 0; slot < kJobSlots; ++slot) {
            const DownloadJob* job = jobs_[slot].get();
            if (job && job->state == wanted && !busy(job->path)) return slot;
        }
    }
    return -1;
}

void FileCacheSystem::WorkerLoop()
{
    int worker;
    {
        CKelLockGuard guard(lock_);
        // The value running_ had before the increment becomes this worker's index into current_.
        worker = running_++;
    }
    WorkerTransport own;
    while (!stop_) {
        std::string url;
        std::string path;
        int slot;
        {
            CKelLockGuard guard(lock_);
            slot = PickJobLocked();
            if (slot < 0) {
                // The event is cleared under the same lock RequestFile takes. A job queued after
                // this point therefore sets it again and is not missed.
                ResetEvent(wake_);
                wakeSet_ = false;
            } else {
                jobs_[slot]->state = DownloadJob::kDownloading;
                current_[worker] = slot;
                url = jobs_[slot]->url;
                path = jobs_[slot]->path;
            }
        }
        if (slot < 0) {
            // The timeout also lets the loop see stop_ on its own.
            WaitForSingleObject(wake_, kIdlePollMs);
            continue;
        }
        Finish(worker, slot, Download(slot, url, path, own));
    }
    own.transport.reset();
    --running_;
}

void FileCacheSystem::PrepareTransport(WorkerTransport& own) const
{
    // The atomic is read once, so the comparison and the choice of transport agree.
    const int choice = transportChoice_;
    if (!own.transport || own.choice != choice) {
        own.transport.reset();
        if (choice) {
            own.transport = std::make_unique<WinInetHttpTransport>();
        } else {
            own.transport = std::make_unique<SocketHttpTransport>();
        }
        own.choice = choice;
    }
    own.transport->SetTimeout(timeoutMs_);
    CKelLockGuard guard(lock_);
    own.transport->SetLimits(limits_);
}

bool FileCacheSystem::Download(int slot, const std::string& url, const std::string& path, WorkerTransport& own)
{
    PrepareTransport(own);
    // The file may have arrived since the job was queued, through another job or another path to
    // it. That counts as success and nothing is fetched.
    if (FileExists(path)) return true;
    HttpTransport* transport = own.transport.get();
    {
        // Registered before the request, so that shutdown can also stop a
        // transport that is still connecting or reading the head.
        CKelLockGuard guard(lock_);
        if (stop_) return false;
        jobs_[slot]->transport = transport;
    }
    const bool succeeded = transport->Request(url.c_str()) && transport->SaveBody(path.c_str());
    {
        CKelLockGuard guard(lock_);
        jobs_[slot]->transport = nullptr;
    }
    // Called whether the request succeeded or not, after the transport is unregistered, so
    // shutdown no longer closes it.
    transport->EndTransfer();
    return succeeded;
}

void FileCacheSystem::Finish(int worker, int slot, bool succeeded)
{
    std::unique_ptr<DownloadJob> done;
    {
        CKelLockGuard guard(lock_);
        current_[worker] = -1;
        std::unique_ptr<DownloadJob>& job = jobs_[slot];
        if (succeeded) {
            done = std::move(job);
        } else {
            job->state = DownloadJob::kFailed;
            // A failed job stays in its slot as kFailed for PickJobLocked to retry. On the third
            // failure the path is refused for kRefusalMs (300000 ms) and the job is dropped, and
            // its waiters are never posted.
            if (++job->retries >= kMaxAttempts) {
                failures_[job->path] = tickSource_.load()();
                job.reset();
            }
        }
    }
    // Posted outside the lock: each post is a round trip to the Wine server,
    // which the other workers picking their next job need not wait for. The
    // job is out of the table already, and the file is in place, so a waiter
    // added now is told by AddWaiter itself.
    if (!done) return;
    // The job was moved out of its slot, which frees the slot for RequestFile while these posts go
    // out.
    for (const DownloadWaiter& waiter : done->waiters) {
        if (waiter.hwnd) PostMessageA(waiter.hwnd, waiter.message, waiter.wparam, waiter.lparam);
    }
}
