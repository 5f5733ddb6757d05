#pragma once
#include "action/KelPtr.h"
#include "action/KelResourceCache.h"
#include "services/AnimatedBitmap.h"

#include <windows.h>

#include <memory>
#include <string>

// A picture shared through the image cache: a local file, an http:// URL
// fetched through the file cache, or a GDI bitmap handed over by a caller.
// It loads lazily; a remote image stays empty until its file has arrived.
class CKelImage : public CKelCachedObject {
public:
    static constexpr DWORD kErrorFromBitmap = 0x80000001;
    static constexpr DWORD kErrorRefused = 0x80000003;
    static constexpr DWORD kErrorLoad = 0x80000004;
    static constexpr int kGiveUpAttempts = 10;
    static constexpr DWORD kGiveUpAfterMs = 10000;
    static constexpr COLORREF kColourKey = 0xFF00FF;

    using Clock = DWORD(WINAPI*)();

    CKelImage();
    ~CKelImage() override;

    bool EnsureLoaded();
    HBITMAP GetHBITMAP(COLORREF background = kColourKey);
    BOOL DrawAt(HDC hdc, int x, int y);
    BOOL DrawStretched(HDC hdc, const Gdiplus::Rect& dest, const Gdiplus::Rect& src,
                       Gdiplus::Unit unit = Gdiplus::UnitPixel, const Gdiplus::ImageAttributes* attributes = nullptr,
                       Gdiplus::InterpolationMode interpolation = Gdiplus::InterpolationModeDefault);
    int Width();
    int Height();
    int FrameCount();
    int CurrentFrame();
    void SetFrame(int index);
    BOOL Animate(double speed, bool selectFrame);
    BOOL AnimateAndDraw(HDC hdc, int x, int y, double speed);
    BOOL AnimateAndDrawStretched(HDC hdc, const Gdiplus::Rect& dest, const Gdiplus::Rect& src, Gdiplus::Unit unit,
                                 const Gdiplus::ImageAttributes* attributes, Gdiplus::InterpolationMode interpolation,
                                 double speed);

    bool IsLoaded() const { return bitmap_ != nullptr; }
    DWORD Error() const { return error_; }
    int LoadAttempts() const { return loadAttempts_; }
    const std::string& SourceName() const { return source_; }
    const std::string& LocalPath() const { return localPath_; }
    AnimatedBitmap* Bitmap() const { return bitmap_.get(); }

    static CKelResourceCache<CKelImage>& Cache();
    // Replaces the clock of the give-up rule and of animation (null: the system's).
    static void SetClock(Clock clock);

private:
    friend CKelPtr<CKelImage> LoadImage(const char*, HWND, UINT, WPARAM, LPARAM, DWORD, BOOL, BOOL, int, int);
    friend CKelPtr<CKelImage> LoadImageFromBitmap(HBITMAP, BOOL, BOOL, int, int);

    bool LoadFile(const std::string& path);
    void WaitLoaded(DWORD waitMs);

    int loadAttempts_ = 0;
    int cellCount_ = 0;
    int cellDelay_ = 0;
    DWORD created_ = 0;
    DWORD error_ = 0;
    std::string source_;
    std::string localPath_;
    std::unique_ptr<AnimatedBitmap> bitmap_;
};

// The image named by a path or an http:// URL, through the image cache.
// unique gives a private copy; a window and message are told when a remote
// image arrives (wparam 0 passes the image's source name text); waitMs > 0
// waits that long for it. Empty when the name is empty or the image failed.
CKelPtr<CKelImage> LoadImage(const char* name, HWND hwnd = nullptr, UINT message = 0, WPARAM wparam = 0,
                             LPARAM lparam = 0, DWORD waitMs = 0, BOOL unique = FALSE, BOOL pin = FALSE,
                             int cellCount = 0, int cellDelay = 0);

// The image made from a GDI bitmap (the caller keeps the handle).
CKelPtr<CKelImage> LoadImageFromBitmap(HBITMAP bitmap, BOOL unique = FALSE, BOOL pin = FALSE, int cellCount = 0,
                                       int cellDelay = 0);
