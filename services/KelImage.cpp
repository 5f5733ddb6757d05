/*
 * Loads, caches and draws images whose pixels come from a local file, from a remote address
 * through the file cache, or from an existing bitmap. LoadImage and LoadImageFromBitmap fetch a
 * shared instance from a process-wide cache by name or handle, set it up on first use, and then
 * load it at once, register a window message for when the download is done, or poll until a
 * timeout. Every accessor goes through EnsureLoaded, which loads lazily once the file is on disk
 * and otherwise returns a neutral value. One replaceable clock drives both the give-up timer and
 * animation timing.
 */
#include "services/KelImage.h"

#include "services/FileCacheSystem.h"
#include "services/HttpUrl.h"

#include <mmsystem.h>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kPathBufferSize = 2048;
constexpr DWORD kWaitPollMs = 10;

// One clock for the whole process, read atomically; null means the system tick counters.
std::atomic<CKelImage::Clock> g_clock{nullptr};
std::atomic<unsigned> g_uniqueNames{0};
std::atomic<unsigned> g_uniqueBitmaps{0};

DWORD CreationTick()
{
    const CKelImage::Clock clock = g_clock.load();
    return clock ? clock() : GetTickCount();
}

// Animation falls back to the multimedia timer rather than GetTickCount when no clock is set.
DWORD AnimationTick()
{
    const CKelImage::Clock clock = g_clock.load();
    return clock ? clock() : timeGetTime();
}

std::wstring Widen(const std::string& text)
{
    // The first call sizes the buffer in the ANSI code page, terminator included; the terminator
    // is trimmed afterwards.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    if (length <= 0) return std::wstring();
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), length);
    wide.resize(static_cast<size_t>(length - 1));
    return wide;
}

// Schemes are case-insensitive: "HTTP://" names a remote image too.
bool IsRemote(const char* name)
{
    return HasHttpScheme(name);
}

} // namespace

CKelImage::CKelImage() : created_(CreationTick()) {}

CKelImage::~CKelImage() = default;

CKelResourceCache<CKelImage>& CKelImage::Cache()
{
    static CKelResourceCache<CKelImage> cache;
    return cache;
}

void CKelImage::SetClock(Clock clock)
{
    g_clock = clock;
}

bool CKelImage::LoadFile(const std::string& path)
{
    ++loadAttempts_;
    // Gives up only when both limits are passed, at least kGiveUpAttempts tries and kGiveUpAfterMs
    // since creation; unsigned subtraction keeps the elapsed time right when the tick counter
    // wraps.
    if (loadAttempts_ >= kGiveUpAttempts && CreationTick() - created_ >= kGiveUpAfterMs) {
        error_ = kErrorLoad;
        return false;
    }
    // Remembering the path lets later EnsureLoaded calls retry the file directly, without asking
    // the file cache again.
    localPath_ = path;
    bitmap_ = AnimatedBitmap::FromFile(Widen(path).c_str(), cellCount_, cellDelay_);
    return bitmap_ != nullptr;
}

bool CKelImage::EnsureLoaded()
{
    if (bitmap_) return true;
    // A recorded error stops every further attempt.
    if (error_) return false;
    if (!localPath_.empty()) return LoadFile(localPath_);
    if (source_.empty()) return false;
    FileCacheSystem* cache = FileCacheSystem::Instance();
    // Any answer other than refused or on disk only reports that the image is not loaded yet.
    switch (cache->IsCached(source_.c_str())) {
    case FileCacheSystem::kRefused:
        error_ = kErrorRefused;
        return false;
    case FileCacheSystem::kOnDisk: {
        char path[kPathBufferSize];
        if (!cache->LocalPathFor(source_.c_str(), path, sizeof path)) return false;
        return LoadFile(path);
    }
    default:
        return false;
    }
}

void CKelImage::WaitLoaded(DWORD waitMs)
{
    const DWORD start = GetTickCount();
    while (!EnsureLoaded() && !error_ && GetTickCount() - start < waitMs) Sleep(kWaitPollMs);
}

HBITMAP CKelImage::GetHBITMAP(COLORREF background)
{
    return EnsureLoaded() ? bitmap_->GetHBITMAP(background) : nullptr;
}

BOOL CKelImage::DrawAt(HDC hdc, int x, int y)
{
    return EnsureLoaded() && bitmap_->DrawAt(hdc, x, y) == Gdiplus::Ok;
}

BOOL CKelImage::DrawStretched(HDC hdc, const Gdiplus::Rect& dest, const Gdiplus::Rect& src, Gdiplus::Unit unit,
                              const Gdiplus::ImageAttributes* attributes, Gdiplus::InterpolationMode interpolation)
{
    return EnsureLoaded() && bitmap_->DrawStretched(hdc, dest, src, unit, attributes, interpolation) == Gdiplus::Ok;
}

int CKelImage::Width()
{
    return EnsureLoaded() ? bitmap_->Width() : 0;
}

int CKelImage::Height()
{
    return EnsureLoaded() ? bitmap_->Height() : 0;
}

int CKelImage::FrameCount()
{
    return EnsureLoaded() ? bitmap_->FrameCount() : -1;
}

int CKelImage::CurrentFrame()
{
    return EnsureLoaded() ? bitmap_->CurrentFrame() : 0;
}

void CKelImage::SetFrame(int index)
{
    if (EnsureLoaded()) bitmap_->SetFrame(index);
}

BOOL CKelImage::Animate(double speed, bool selectFrame)
{
    return EnsureLoaded() && bitmap_->Animate(speed, selectFrame, AnimationTick());
}

BOOL CKelImage::AnimateAndDraw(HDC hdc, int x, int y, double speed)
{
    // Differs from the stretched variant only in passing selectFrame false.
    Animate(speed, false);
    return DrawAt(hdc, x, y);
}

BOOL CKelImage::AnimateAndDrawStretched(HDC hdc, const Gdiplus::Rect& dest, const Gdiplus::Rect& src,
                                        Gdiplus::Unit unit, const Gdiplus::ImageAttributes* attributes,
                                        Gdiplus::InterpolationMode interpolation, double speed)
{
    Animate(speed, true);
    return DrawStretched(hdc, dest, src, unit, attributes, interpolation);
}

CKelPtr<CKelImage> LoadImage(const char* name, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, DWORD waitMs,
                             BOOL unique, BOOL pin, int cellCount, int cellDelay)
{
    // A null or empty name gives a null pointer.
    if (!name || !*name) return CKelPtr<CKelImage>();
    std::string key = name;
    // unique appends a counter so every call gets its own cache entry, such as "a.png:1" then
    // "a.png:2".
    if (unique) key += ":" + std::to_string(++g_uniqueNames);
    CKelPtr<CKelImage> image = CKelImage::Cache().Get(key, pin != FALSE);
    // The image's own name text outlives the message that carries it.
    auto messageParam = [&] { return wparam ? wparam : reinterpret_cast<WPARAM>(image->source_.c_str()); };

    // A non-empty source means an earlier call set this entry up; only the waiting is done here.
    if (!image->source_.empty()) {
        if (!image->IsLoaded()) {
            // With a window and message the caller is told later; otherwise it may block for up to
            // waitMs.
            if (hwnd && message) {
                FileCacheSystem::Instance()->AddWaiter(name, nullptr, hwnd, message, messageParam(), lparam);
            } else if (waitMs) {
                image->WaitLoaded(waitMs);
            }
        }
        return image;
    }

    image->source_ = name;
    image->cellCount_ = cellCount;
    image->cellDelay_ = cellDelay;
    if (!IsRemote(name)) {
        // A local file loads at once; on failure the entry keeps the error and the caller gets
        // null.
        if (!image->LoadFile(name)) {
            image->error_ = CKelImage::kErrorLoad;
            return CKelPtr<CKelImage>();
        }
        return image;
    }

    char path[kPathBufferSize];
    // A ready file loads straight away, and a refusal marks the entry and returns null.
    switch (FileCacheSystem::Instance()->RequestFile(name, path, sizeof path, hwnd, message, messageParam(), lparam,
                                                     FALSE, TRUE)) {
    case FileCacheSystem::kRequestFailed:
        image->error_ = CKelImage::kErrorRefused;
        return CKelPtr<CKelImage>();
    case FileCacheSystem::kFileReady:
        image->LoadFile(path);
        break;
    default:
        if (waitMs) image->WaitLoaded(waitMs);
        break;
    }
    return image;
}

CKelPtr<CKelImage> LoadImageFromBitmap(HBITMAP bitmap, BOOL unique, BOOL pin, int cellCount, int cellDelay)
{
    if (!bitmap) return CKelPtr<CKelImage>();
    char key[64];
    // Only the low 32 bits of the handle form the key.
    const auto handle = static_cast<unsigned>(reinterpret_cast<UINT_PTR>(bitmap));
    if (unique) {
        std::snprintf(key, sizeof key, "image_bitmap_handle_%u:%u", handle, ++g_uniqueBitmaps);
    } else {
        std::snprintf(key, sizeof key, "image_bitmap_handle_%u", handle);
    }
    bool created = false;
    CKelPtr<CKelImage> image = CKelImage::Cache().Get(key, pin != FALSE, &created);
    // New means just created, so a pinned image (counted twice) is made too.
    if (created) {
        image->cellCount_ = cellCount;
        image->cellDelay_ = cellDelay;
        image->bitmap_ = AnimatedBitmap::FromHBITMAP(bitmap, cellCount, cellDelay);
        // A failed conversion marks the entry with an error, but the pointer is still returned.
        if (!image->bitmap_) image->error_ = CKelImage::kErrorFromBitmap;
    }
    return image;
}
