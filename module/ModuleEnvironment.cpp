#include "module/ModuleEnvironment.h"

#include "action/KelBitmap.h"
#include "action/KelBrush.h"
#include "action/KelFont.h"
#include "services/FileCacheSystem.h"
#include "services/KelImage.h"
#include "services/ScreenSystem.h"
#include "xml/XmlConfigSystem.h"

#include <winsock2.h>
#include <objidl.h>
#include <gdiplus.h>

namespace {

// The configuration value naming the avatar image server's scheme and host (a
// CONFIG element AVATARIMAGESERVER, for example value="http://img.example.com").
constexpr char kAvatarServerKey[] = "AVATARIMAGESERVER.value";

std::string ConfiguredAvatarServer()
{
    const XmlConfigSystem* config = XmlConfigSystem::Peek();
    return config ? config->GetConfigInfo(kAvatarServerKey) : std::string();
}

// GDI+ is started once per process by this module and shut down with the
// environment that started it.
ULONG_PTR g_gdiplusToken = 0;

void StartGdiplus()
{
    if (g_gdiplusToken) return;
    CKelImage::Cache().Init();
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok) g_gdiplusToken = token;
}

void StopGdiplus()
{
    if (!g_gdiplusToken) return;
    CKelImage::Cache().Clear();
    Gdiplus::GdiplusShutdown(g_gdiplusToken);
    g_gdiplusToken = 0;
}

} // namespace

bool ModuleEnvironment::IsGdiplusRunning()
{
    return g_gdiplusToken != 0;
}

BOOL ModuleEnvironment::Init(HWND)
{
    // With a null window the screen system attaches nothing.
    ScreenSystem::Instance();
    FileCacheSystem::Instance()->SetAvatarServer(&ConfiguredAvatarServer);
    if (!socketsStarted_) {
        WSADATA data;
        socketsStarted_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }
    StartGdiplus();
    CKelFont::Cache().Init();
    CKelBrush::Cache().Init();
    CKelBitmap::Cache().Init();
    initialised_ = true;
    return TRUE;
}

ModuleEnvironment::~ModuleEnvironment()
{
    FileCacheSystem::Release();
    if (socketsStarted_) WSACleanup();
    if (initialised_) {
        StopGdiplus();
        CKelFont::Cache().Clear();
        CKelBrush::Cache().Clear();
        CKelBitmap::Cache().Clear();
    }
    ScreenSystem::Release();
}
