/*
 * Switches the module's main window between normal and full-screen presentation for scripts.
 * FullWindow first saves the window rectangle and stores the full-screen geometry from its
 * arguments in mode_. It then asks ContainerGameModule for the display mode and moves the window.
 * NormalWindow requests the normal mode and moves the window back to the saved rectangle.
 * RestoreWindow and MinimizeWindow only re-enter or leave the full mode while fullWindow_ is set.
 * FullWindow and NormalWindow record the choice through ContainerRegistryInfo, and every method
 * returns S_OK at once when there is no live main window.
 */
#include "containers/ContainerScreenSystem.h"

#include "action/ActionFactory.h"
#include "containers/ContainerSupport.h"
#include "services/ScreenSystem.h"
#include "wnd/KelWindow.h"

namespace {

// The main window's handle while it is a live window, else null.
HWND MainWindow()
{
    CKelWindow* main = CKelWindow::GetMainWnd();
    HWND hwnd = main ? main->GetSafeHwnd() : nullptr;
    // IsWindow turns down a handle whose window was already destroyed, so the callers skip the
    // work instead of acting on a stale handle.
    return hwnd && IsWindow(hwnd) ? hwnd : nullptr;
}

// The game module's answer does not matter: the window follows the request.
void ChangeScreenMode(int fullscreen, int width, int height)
{
    CKelVariant args;
    args.Child("fullscreen").SetInt(fullscreen);
    args.Child("width").SetInt(width);
    args.Child("height").SetInt(height);
    CallAction("ContainerGameModule", "ChangeScreenMode", &args);
}

void RememberFullScreenMode(int fullWindow)
{
    CKelVariant args;
    args.Child("name").SetString("FullScreenMode");
    args.Child("value").SetInt(fullWindow);
    CallAction("ContainerRegistryInfo", "SetClientValue", &args);
}

} // namespace

ContainerScreenSystem::ContainerScreenSystem()
{
    RegisterOwn("GetScreenSystem", &ContainerScreenSystem::GetScreenSystem);
    RegisterOwn("IsFullWindow", &ContainerScreenSystem::IsFullWindow);
    RegisterOwn("RestoreWindow", &ContainerScreenSystem::RestoreWindow);
    RegisterOwn("MinimizeWindow", &ContainerScreenSystem::MinimizeWindow);
    RegisterOwn("FullWindow", &ContainerScreenSystem::FullWindow);
    RegisterOwn("NormalWindow", &ContainerScreenSystem::NormalWindow);
}

long ContainerScreenSystem::GetScreenSystem(CKelVariant*, CKelVariant* result)
{
    return ReturnSystem(ScreenSystem::Instance(), result);
}

long ContainerScreenSystem::IsFullWindow(CKelVariant*, CKelVariant*)
{
    // The flag itself is the result code: 0 until FullWindow runs, 1 after it, and 0 again after
    // NormalWindow.
    return fullWindow_;
}

long ContainerScreenSystem::RestoreWindow(CKelVariant*, CKelVariant*)
{
    HWND main = MainWindow();
    if (!main) return S_OK;
    ShowWindow(main, SW_RESTORE);
    // Restoring from a minimized full-screen window has to re-enter the display mode that
    // MinimizeWindow left.
    if (fullWindow_) {
        ChangeScreenMode(1, mode_.fullCx, mode_.fullCy);
        // The window goes to minus the stored offsets; for example full_x 8 and full_y 30 put its
        // top-left corner at (-8, -30).
        MoveWindow(main, -mode_.fullX, -mode_.fullY, mode_.windowCx, mode_.windowCy, TRUE);
    }
    return S_OK;
}

long ContainerScreenSystem::MinimizeWindow(CKelVariant*, CKelVariant*)
{
    HWND main = MainWindow();
    if (!main) return S_OK;
    ShowWindow(main, SW_MINIMIZE);
    // The display is returned to the normal size, but fullWindow_ stays set so that RestoreWindow
    // can go back to full mode.
    if (fullWindow_) ChangeScreenMode(0, mode_.normalCx, mode_.normalCy);
    return S_OK;
}

long ContainerScreenSystem::FullWindow(CKelVariant* args, CKelVariant*)
{
    HWND main = MainWindow();
    if (!main) return S_OK;
    // Saved before the window moves, so that NormalWindow can put it back where it was.
    GetWindowRect(main, &savedRect_);
    CKelVariant scratch;
    CKelVariant& in = ArgsOf(args, scratch);
    mode_.fullX = in.Child("full_x").AsInt();
    mode_.fullY = in.Child("full_y").AsInt();
    mode_.fullCx = in.Child("full_cx").AsInt();
    mode_.fullCy = in.Child("full_cy").AsInt();
    mode_.windowCx = in.Child("window_cx").AsInt();
    mode_.windowCy = in.Child("window_cy").AsInt();
    ChangeScreenMode(1, mode_.fullCx, mode_.fullCy);
    MoveWindow(main, -mode_.fullX, -mode_.fullY, mode_.windowCx, mode_.windowCy, TRUE);
    fullWindow_ = 1;
    RememberFullScreenMode(1);
    return S_OK;
}

long ContainerScreenSystem::NormalWindow(CKelVariant*, CKelVariant*)
{
    HWND main = MainWindow();
    if (!main) return S_OK;
    ChangeScreenMode(0, mode_.normalCx, mode_.normalCy);
    // Width and height come from the saved corners; for example left 100 and right 900 give a
    // width of 800.
    MoveWindow(main, savedRect_.left, savedRect_.top, savedRect_.right - savedRect_.left,
               savedRect_.bottom - savedRect_.top, TRUE);
    fullWindow_ = 0;
    RememberFullScreenMode(0);
    return S_OK;
}
