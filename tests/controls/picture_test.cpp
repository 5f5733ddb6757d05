// CKelMemDC and CKelPictureBox: off-screen copies, frames from the colour set,
// the animation timer and click notifications.
#include "action/ModuleEnvironment.h"
#include "controls/KelMemDC.h"
#include "controls/KelPictureBox.h"
#include "tests/images/image_test_support.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

class ModuleEnvironmentScope : public testing::Environment {
public:
    void SetUp() override { ModuleEnvironment::Instance()->Init(nullptr); }
    void TearDown() override { ModuleEnvironment::Release(); }
};
const auto* const g_environment = testing::AddGlobalTestEnvironment(new ModuleEnvironmentScope);

constexpr COLORREF kFace = RGB(1, 2, 3);
constexpr COLORREF kLight = RGB(10, 20, 30);
constexpr COLORREF kHighlight = RGB(40, 50, 60);
constexpr COLORREF kShadow = RGB(70, 80, 90);
constexpr COLORREF kDarkShadow = RGB(100, 110, 120);
constexpr COLORREF kWindow = RGB(200, 210, 220);

CKelPictureBox::ColorSet Colors()
{
    CKelPictureBox::ColorSet colors{};
    colors[CKelPictureBox::kFace] = kFace;
    colors[CKelPictureBox::kLight] = kLight;
    colors[CKelPictureBox::kHighlight] = kHighlight;
    colors[CKelPictureBox::kShadow] = kShadow;
    colors[CKelPictureBox::kDarkShadow] = kDarkShadow;
    colors[CKelPictureBox::kWindow] = kWindow;
    return colors;
}

// A hidden top-level window that records the notifications its children send.
class Parent {
public:
    Parent()
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &Parent::Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "KelPictureTestParent";
        RegisterClassA(&wc);
        hwnd_ = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, wc.hInstance,
                                nullptr);
    }
    ~Parent() { DestroyWindow(hwnd_); }
    HWND Get() const { return hwnd_; }

    static std::vector<NMHDR>& Notifications()
    {
        static std::vector<NMHDR> seen;
        return seen;
    }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
    {
        if (msg == WM_NOTIFY) Notifications().push_back(*reinterpret_cast<const NMHDR*>(lparam));
        return DefWindowProcA(hwnd, msg, wparam, lparam);
    }

    HWND hwnd_;
};

struct FrameCase {
    const char* what;
    DWORD style;
    DWORD exStyle;
    std::vector<std::pair<POINT, COLORREF>> pixels;
};

} // namespace

TEST(MemDC, DrawsOffScreenAndCopiesBackOnlyItsRectangle)
{
    Dib target(20, 20, RGB(255, 255, 255));
    const RECT rect{5, 5, 15, 15};
    {
        CKelMemDC memory(target.Dc(), &rect);
        ASSERT_TRUE(memory.IsOffScreen());
        const RECT all{0, 0, 20, 20};
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(memory.Get(), &all, red);
        DeleteObject(red);
        EXPECT_EQ(target.Pixel(6, 6), RGB(255, 255, 255)) << "nothing reaches the target before the end";
    }
    EXPECT_EQ(target.Pixel(5, 5), RGB(255, 0, 0));
    EXPECT_EQ(target.Pixel(14, 14), RGB(255, 0, 0));
    EXPECT_EQ(target.Pixel(4, 4), RGB(255, 255, 255)) << "outside the rectangle";
    EXPECT_EQ(target.Pixel(15, 15), RGB(255, 255, 255));
}

TEST(PictureBox, FramesFromTheColourSet)
{
    const std::vector<FrameCase> cases = {
        {"plain", 0, 0, {{{0, 0}, kWindow}, {{19, 19}, kWindow}}},
        {"border", WS_BORDER, 0, {{{0, 0}, kDarkShadow}, {{19, 19}, kDarkShadow}, {{1, 1}, kWindow}}},
        {"client edge", 0, WS_EX_CLIENTEDGE,
         {{{0, 0}, kShadow}, {{19, 19}, kHighlight}, {{1, 1}, kDarkShadow}, {{18, 18}, kLight}, {{2, 2}, kWindow}}},
        {"static edge", 0, WS_EX_STATICEDGE, {{{0, 0}, kShadow}, {{19, 19}, kHighlight}, {{1, 1}, kWindow}}},
        {"modal frame", 0, WS_EX_DLGMODALFRAME,
         {{{0, 0}, kLight},
          {{19, 19}, kDarkShadow},
          {{1, 1}, kHighlight},
          {{18, 18}, kShadow},
          {{2, 2}, kFace},
          {{17, 17}, kFace},
          {{3, 3}, kWindow}}},
    };
    Parent parent;
    for (const FrameCase& c : cases) {
        CKelPictureBox box;
        ASSERT_TRUE(box.CreateBox(WS_CHILD | c.style, c.exStyle, {0, 0, 20, 20}, parent.Get(), 1)) << c.what;
        EXPECT_FALSE(GetWindowLongA(box.GetSafeHwnd(), GWL_STYLE) & WS_BORDER) << c.what << ": no system border";
        box.SetColors(Colors());
        Dib dib(20, 20);
        box.Redraw(dib.Dc());
        for (const auto& [at, colour] : c.pixels) {
            EXPECT_EQ(dib.Pixel(at.x, at.y), colour) << c.what << " at " << at.x << "," << at.y;
        }
    }
}

TEST(PictureBox, TimerOnlyForImagesWithSeveralFrames)
{
    Parent parent;
    CKelPictureBox box;
    ASSERT_TRUE(box.CreateBox(WS_CHILD, 0, {0, 0, 20, 20}, parent.Get(), 1));
    Dib strip(40, 10, RGB(0, 0, 255));
    strip.Deselect();
    box.SetImage(LoadImageFromBitmap(strip.Bitmap(), TRUE, FALSE, 1, 0));
    EXPECT_FALSE(box.IsTimerRunning()) << "one frame";
    box.SetImage(LoadImageFromBitmap(strip.Bitmap(), TRUE, FALSE, 4, 100));
    EXPECT_TRUE(box.IsTimerRunning()) << "a four-cell strip";
    strip.Reselect();
}

TEST(PictureBox, ClicksNotifyTheParentOnlyWhenClickable)
{
    Parent parent;
    CKelPictureBox box;
    ASSERT_TRUE(box.CreateBox(WS_CHILD | WS_VISIBLE, 0, {0, 0, 20, 20}, parent.Get(), 7));
    Parent::Notifications().clear();
    SendMessageA(box.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    EXPECT_TRUE(Parent::Notifications().empty()) << "not clickable";

    box.SetClickable(true);
    SendMessageA(box.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageA(box.GetSafeHwnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(3, 3));
    ASSERT_EQ(Parent::Notifications().size(), 2u);
    EXPECT_EQ(Parent::Notifications()[0].code, static_cast<UINT>(NM_CLICK));
    EXPECT_EQ(Parent::Notifications()[0].idFrom, 7u);
    EXPECT_EQ(Parent::Notifications()[0].hwndFrom, box.GetSafeHwnd());
    EXPECT_EQ(Parent::Notifications()[1].code, static_cast<UINT>(NM_RCLICK));
}
