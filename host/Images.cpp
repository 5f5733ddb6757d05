// Screen captures and PNG files for the `kel` table. An image object holds its
// pixels decoded in memory, so a check that reads many pixels pays for one
// capture or one decode instead of one per pixel.
#include "host/HostState.h"
#include "host/LuaApi.h"
#include "host/LuaVariant.h"
#include "host/WindowHelpers.h"
#include "wnd/KelDC.h"

#include "host/LuaHeaders.h"

#include <windows.h>
#include <objidl.h>  // gdiplus.h needs it and the lean Windows headers leave it out
#include <gdiplus.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace kelhost {

namespace {

constexpr const char* kImageType = "kel.image";

// Pixels as 0x00RRGGBB, rows top-down: the layout of a 32-bpp top-down DIB and
// of GDI+'s 32-bpp formats, so captures and files copy straight in and out.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// GDI+ lives for the helpers that need it.
class GdiPlus {
public:
    GdiPlus()
    {
        Gdiplus::GdiplusStartupInput input;
        ok_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
    }
    ~GdiPlus()
    {
        if (ok_) Gdiplus::GdiplusShutdown(token_);
    }
    GdiPlus(const GdiPlus&) = delete;
    GdiPlus& operator=(const GdiPlus&) = delete;
    bool Ok() const { return ok_; }

private:
    ULONG_PTR token_ = 0;
    bool ok_ = false;
};

std::wstring Wide(const char* text)
{
    const int size = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring out(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, out.data(), size);
    out.resize(static_cast<size_t>(size > 0 ? size - 1 : 0));
    return out;
}

bool PngEncoder(CLSID* clsid)
{
    UINT count = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    if (!size) return false;
    std::vector<BYTE> buffer(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    Gdiplus::GetImageEncoders(count, size, codecs);
    for (UINT i = 0; i < count; ++i) {
        if (std::wstring(codecs[i].MimeType) == L"image/png") {
            *clsid = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

struct DcDeleter {
    void operator()(HDC dc) const { DeleteDC(dc); }
};

// Both sources leave their unused top byte (alpha) in the pixels.
void KeepColour(Image& image)
{
    for (std::uint32_t& pixel : image.pixels) pixel &= 0xFFFFFF;
}

// What the screen shows over the window's rectangle (handle 0: the whole
// screen). The window is repainted first.
Image CaptureScreen(lua_State* L, int index)
{
    RECT rect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (CheckHandle(L, index)) {
        HWND hwnd = CheckWindow(L, index);
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpBriefly();
        RaisePending(L);
        GetWindowRect(hwnd, &rect);
    }
    Image image;
    image.width = rect.right - rect.left;
    image.height = rect.bottom - rect.top;
    if (image.width <= 0 || image.height <= 0) luaL_error(L, "nothing to capture (empty rectangle)");

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image.width;
    info.bmiHeader.biHeight = -image.height;  // negative: rows top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const CKelClientDC screen(nullptr);
    const std::unique_ptr<HDC__, DcDeleter> memory(CreateCompatibleDC(screen.Get()));
    const CKelGdiHandle<HBITMAP> bitmap(CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!memory || !bitmap) luaL_error(L, "cannot capture %dx%d pixels", image.width, image.height);
    {
        const CKelSelectObject selected(memory.get(), bitmap.Get());
        BitBlt(memory.get(), 0, 0, image.width, image.height, screen.Get(), rect.left, rect.top, SRCCOPY);
    }
    GdiFlush();
    const auto* first = static_cast<const std::uint32_t*>(bits);
    image.pixels.assign(first, first + static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    KeepColour(image);
    return image;
}

Image ReadPng(lua_State* L, const char* path)
{
    GdiPlus gdiplus;
    if (!gdiplus.Ok()) luaL_error(L, "GDI+ is not available");
    Gdiplus::Bitmap bitmap(Wide(path).c_str());
    if (bitmap.GetLastStatus() != Gdiplus::Ok) luaL_error(L, "cannot read %s", path);
    Image image;
    image.width = static_cast<int>(bitmap.GetWidth());
    image.height = static_cast<int>(bitmap.GetHeight());
    image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    // Decoded straight into the image's own rows.
    Gdiplus::BitmapData data{};
    data.Width = static_cast<UINT>(image.width);
    data.Height = static_cast<UINT>(image.height);
    data.Stride = image.width * 4;
    data.PixelFormat = PixelFormat32bppARGB;
    data.Scan0 = image.pixels.data();
    Gdiplus::Rect whole(0, 0, image.width, image.height);
    if (bitmap.LockBits(&whole, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                        PixelFormat32bppARGB, &data) != Gdiplus::Ok) {
        luaL_error(L, "cannot decode %s", path);
    }
    bitmap.UnlockBits(&data);
    KeepColour(image);
    return image;
}

void SavePng(lua_State* L, Image& image, const char* path)
{
    GdiPlus gdiplus;
    CLSID png;
    if (!gdiplus.Ok() || !PngEncoder(&png)) luaL_error(L, "no PNG encoder available");
    Gdiplus::Bitmap bitmap(image.width, image.height, image.width * 4, PixelFormat32bppRGB,
                           reinterpret_cast<BYTE*>(image.pixels.data()));
    if (bitmap.Save(Wide(path).c_str(), &png, nullptr) != Gdiplus::Ok) luaL_error(L, "cannot write %s", path);
}

// The pixel at the coordinates at index and index + 1, as 0xRRGGBB.
std::uint32_t PixelAt(lua_State* L, const Image& image, int index)
{
    const lua_Integer x = luaL_checkinteger(L, index);
    const lua_Integer y = luaL_checkinteger(L, index + 1);
    if (x < 0 || y < 0 || x >= image.width || y >= image.height)
        luaL_error(L, "pixel (%I, %I) is outside the %dx%d image", x, y, image.width, image.height);
    return image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)];
}

// The image moves into a userdata that Lua owns; its __gc ends the image.
void PushImage(lua_State* L, Image image)
{
    new (lua_newuserdatauv(L, sizeof(Image), 0)) Image(std::move(image));
    luaL_setmetatable(L, kImageType);
}

Image& CheckImage(lua_State* L)
{
    return *static_cast<Image*>(luaL_checkudata(L, 1, kImageType));
}

int ImagePixel(lua_State* L)
{
    lua_pushinteger(L, PixelAt(L, CheckImage(L), 2));
    return 1;
}

int ImageSize(lua_State* L)
{
    const Image& image = CheckImage(L);
    lua_pushinteger(L, image.width);
    lua_pushinteger(L, image.height);
    return 2;
}

int ImageSave(lua_State* L)
{
    Image& image = CheckImage(L);
    SavePng(L, image, luaL_checkstring(L, 2));
    return 0;
}

int ImageRelease(lua_State* L)
{
    CheckImage(L).~Image();
    return 0;
}

int Capture(lua_State* L)
{
    PushImage(L, CaptureScreen(L, 1));
    return 1;
}

int OpenImage(lua_State* L)
{
    PushImage(L, ReadPng(L, luaL_checkstring(L, 1)));
    return 1;
}

int Screenshot(lua_State* L)
{
    const char* path = luaL_checkstring(L, 2);
    Image image = CaptureScreen(L, 1);
    SavePng(L, image, path);
    return 0;
}

int Pixel(lua_State* L)
{
    lua_pushinteger(L, PixelAt(L, ReadPng(L, luaL_checkstring(L, 1)), 2));
    return 1;
}

} // namespace

void AddImageHelpers(lua_State* L)
{
    luaL_newmetatable(L, kImageType);
    const luaL_Reg methods[] = {
        {"pixel", ImagePixel}, {"size", ImageSize}, {"save", ImageSave}, {nullptr, nullptr},
    };
    luaL_newlib(L, methods);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, ImageRelease);
    lua_setfield(L, -2, "__gc");
    // Hidden from scripts, which could otherwise call __gc themselves.
    lua_pushstring(L, kImageType);
    lua_setfield(L, -2, "__metatable");
    lua_pop(L, 1);

    const luaL_Reg helpers[] = {
        {"capture", Capture}, {"image", OpenImage}, {"screenshot", Screenshot}, {"pixel", Pixel},
        {nullptr, nullptr},
    };
    luaL_setfuncs(L, helpers, 0);
}

} // namespace kelhost
