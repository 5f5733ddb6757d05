// Test-only element of the kelscreen test module (the module's sources plus
// this file): gives the screen tests a main window while no window
// descriptors exist. The shipped module has no such element.
#include "action/ActionElement.h"
#include "action/ActionFactory.h"
#include "containers/ContainerSupport.h"
#include "wnd/KelWindow.h"

#include <memory>

namespace {

const char kMainClass[] = "KelScreenTestMain";

class ScreenTestWindow : public ActionElementT<ScreenTestWindow> {
public:
    ScreenTestWindow()
    {
        RegisterOwn("Create", &ScreenTestWindow::Create);
        RegisterOwn("IsIconic", &ScreenTestWindow::IsIconic);
    }

    // "x", "y", "cx", "cy": a visible popup that becomes the main window.
    // Result: "hwnd", and the screen size in "screen_cx", "screen_cy".
    long Create(CKelVariant* args, CKelVariant* result)
    {
        CKelVariant scratch;
        CKelVariant& in = ArgsOf(args, scratch);
        const int x = in.Child("x").AsInt(), y = in.Child("y").AsInt();
        const RECT rect{x, y, x + in.Child("cx").AsInt(), y + in.Child("cy").AsInt()};
        if (!CKelWindow::RegisterWindowClass(kMainClass)) return E_FAIL;
        auto window = std::make_unique<CKelWindow>();
        window->SetAutoDelete(true);
        if (!window->Create(kMainClass, "main", WS_POPUP | WS_VISIBLE, 0, rect, nullptr)) return E_FAIL;
        CKelWindow* main = window.release();
        CKelWindow::SetMainWnd(main);
        if (result) {
            result->Child("hwnd").SetPointer(main->GetSafeHwnd());
            result->Child("screen_cx").SetInt(GetSystemMetrics(SM_CXSCREEN));
            result->Child("screen_cy").SetInt(GetSystemMetrics(SM_CYSCREEN));
        }
        return S_OK;
    }

    // 1 while the main window is minimised, else 0.
    long IsIconic(CKelVariant*, CKelVariant*)
    {
        CKelWindow* main = CKelWindow::GetMainWnd();
        return main && ::IsIconic(main->GetSafeHwnd()) ? 1 : 0;
    }
};

struct Registration {
    Registration()
    {
        ActionFactory::Instance()->Register("ScreenTestWindow", []() -> ActionElement* {
            auto* element = new ScreenTestWindow();
            element->SetName("ScreenTestWindow");
            return element;
        });
    }
} g_registration;

} // namespace
