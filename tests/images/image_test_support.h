#pragma once
#include "controls/KelCustomControl.h"
#include "module/ModuleEnvironment.h"
#include "services/KelColorSet.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

// A 32-bit top-down DIB section selected into its own memory DC, for drawing
// and reading back exact pixels.
class Dib {
public:
    Dib(int width, int height, COLORREF fill = RGB(255, 255, 255));
    ~Dib();
    Dib(const Dib&) = delete;
    Dib& operator=(const Dib&) = delete;

    HDC Dc() const { return dc_; }
    // The bitmap, deselected from the DC while a caller holds it through Release.
    HBITMAP Bitmap() const { return bitmap_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    COLORREF Pixel(int x, int y) const;
    void SetPixelColour(int x, int y, COLORREF colour);
    void Fill(COLORREF colour);
    // Selects the bitmap out of the DC (for calls that need it unselected) and back.
    void Deselect();
    void Reselect();
    // The colours of every pixel (alpha left out).
    std::string Bytes() const;

private:
    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    uint32_t* bits_ = nullptr;
};

// A 24-bit BMP file whose pixels come from colourAt(x, y).
std::string WriteBmp(const std::string& name, int width, int height, const std::function<COLORREF(int, int)>& colourAt);
// A two-frame 1 x 1 GIF, red then blue, each frame delayed by delay hundredths.
std::string WriteTwoFrameGif(const std::string& name, int delay);
// A 1 x 1 GIF of `frames` frames, red and blue in turn.
// Frames of width x height in one colour each, alternating red and blue.
std::string WriteGif(const std::string& name, int delay, int frames, int width = 1, int height = 1);
std::string TempFile(const std::string& name);

bool NearColour(COLORREF a, COLORREF b, int tolerance);

// What the screen shows of a window's client area from its top left corner,
// as much as into holds.
void CaptureClient(HWND hwnd, Dib& into);

// A colour set holding the given colours; the others are black.
CKelColorSet ColorSetOf(std::initializer_list<std::pair<KelColor, COLORREF>> colours);

// The module environment (file cache, GDI+, caches) for a whole test run; a
// test program registers it once with testing::AddGlobalTestEnvironment.
class ModuleEnvironmentScope : public testing::Environment {
public:
    void SetUp() override { ModuleEnvironment::Instance()->Init(nullptr); }
    void TearDown() override { ModuleEnvironment::Release(); }
};

// The module environment with COM, OLE and the rich-edit library brought up
// as the application object brings them up, for OLE-hosted controls.
class OleEnvironmentScope : public ModuleEnvironmentScope {
public:
    void SetUp() override
    {
        ModuleEnvironmentScope::SetUp();
        CKelCustomControl::Instance()->Init();
    }
    void TearDown() override
    {
        CKelCustomControl::Release();
        ModuleEnvironmentScope::TearDown();
    }
};
