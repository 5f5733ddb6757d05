#include "ui/XmlResolve.h"

#include "action/KelGdiHandle.h"
#include "services/KelDiagnostics.h"
#include "services/KelDraw.h"
#include "ui/XmlDescriptor.h"
#include "xml/KelFileBlowFish.h"
#include "xml/XmlImageInfo.h"
#include "xml/XmlImageSystem.h"
#include "xml/XmlSoundSystem.h"
#include "xml/XmlStringTSystem.h"

#include <fstream>

namespace {

// Red and white squares: no skin colour, never the colour key, and visible in
// any cell of a strip the image stands in for.
constexpr int kPlaceholderSize = 128;
constexpr int kPlaceholderSquare = 8;
constexpr DWORD kPlaceholderRed = 0x00FF0000;
constexpr DWORD kPlaceholderWhite = 0x00FFFFFF;

// The definition whose window is being made, if any.
const XmlDescriptorProperty* g_askedBy = nullptr;

// " (asked for by Main.Ok at windows.xml:12)", or "" outside a window's making.
std::string Asker()
{
    if (!g_askedBy) return {};
    const std::string& place = g_askedBy->GetDefinedAt();
    return " (asked for by " + g_askedBy->GetName() + (place.empty() ? "" : " at " + place) + ")";
}

// Why the file at path gave no image.
std::string WhyNotLoaded(const std::string& path)
{
    if (path.compare(0, 7, "http://") == 0) return "could not be fetched";
    std::ifstream file(path, std::ios::binary);
    if (!file) return "is missing";
    char head[8] = {};
    file.read(head, sizeof head);
    if (CKelFileBlowFish::HasSignature(head, static_cast<size_t>(file.gcount())))
        return "is enciphered (images are read as they are)";
    return "cannot be decoded";
}

CKelPtr<CKelImage> Placeholder(const std::string& name, const XmlImageInfo* info)
{
    const std::string why = info ? ": file " + info->GetFullPath() + " " + WhyNotLoaded(info->GetFullPath())
                                 : " names no IMAGE, and the file " + WhyNotLoaded(name);
    KelDiagnostics::Report("image " + name + Asker() + why + "; drawn as a placeholder");
    const BITMAPINFO format = TopDownDibInfo(kPlaceholderSize, kPlaceholderSize);
    void* bits = nullptr;
    const CKelGdiHandle<HBITMAP> bitmap(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap) return {};
    auto* pixels = static_cast<DWORD*>(bits);
    for (int y = 0; y < kPlaceholderSize; ++y) {
        for (int x = 0; x < kPlaceholderSize; ++x) {
            const bool red = ((x / kPlaceholderSquare) + (y / kPlaceholderSquare)) % 2 == 0;
            pixels[y * kPlaceholderSize + x] = red ? kPlaceholderRed : kPlaceholderWhite;
        }
    }
    // A private copy: the handle goes when this returns.
    return LoadImageFromBitmap(bitmap.Get(), TRUE, FALSE, info ? info->GetCount() : 0, info ? info->GetDelay() : 0);
}

} // namespace

namespace XmlResolve {

std::string Text(const std::string& key)
{
    return key.empty() ? std::string() : XmlStringTSystem::Instance()->FindString(key.c_str());
}

std::string SoundFile(const std::string& name)
{
    return name.empty() ? std::string() : XmlSoundSystem::Instance()->FindSoundFile(name.c_str());
}

const XmlImageInfo* ImageInfo(const std::string& name)
{
    return name.empty() ? nullptr : XmlImageSystem::Instance()->FindImageInfo(name.c_str());
}

std::string ImageFile(const std::string& name)
{
    return name.empty() ? std::string() : XmlImageSystem::Instance()->FindImageFile(name.c_str());
}

CKelPtr<CKelImage> Image(const std::string& name, HWND hwnd, UINT message)
{
    if (name.empty()) return {};
    const XmlImageInfo* info = ImageInfo(name);
    CKelPtr<CKelImage> image = info ? LoadImage(info->GetFullPath().c_str(), hwnd, message, 0, 0, 0, FALSE, FALSE,
                                                info->GetCount(), info->GetDelay())
                                    : LoadImage(name.c_str(), hwnd, message);
    // A remote image still on its way has no error yet.
    if (KelDiagnostics::IsOn() && (!image || image->Error() != 0)) return Placeholder(name, info);
    return image;
}

AskedBy::AskedBy(const XmlDescriptorProperty* property) : previous_(g_askedBy)
{
    g_askedBy = property;
}

AskedBy::~AskedBy()
{
    g_askedBy = previous_;
}

} // namespace XmlResolve
