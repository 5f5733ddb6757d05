// Controls made from window definitions. Check boxes: a declared three-state
// type stays three-state, and the tip a box shows through its TOOLTIP
// association only shows: its hiding leaves the box's check alone. Lists:
// image cells are transparent where the IMAGELIST's mask colour is.
#include "controls/KelToolTipCtrl.h"
#include "tests/images/image_test_support.h"
#include "tests/support/Pump.h"
#include "tests/ui/UITestSupport.h"
#include "ui/XmlWnd.h"

#include <cstdio>
#include <string>

namespace {

std::string Gui()
{
    // The strip is written once per process because the local is static: 64 x 16 pixels, four
    // frames of 16 pixels, and each frame's red channel is 40 times its index. So x = 20 falls in
    // frame 1, with red 40. The one path serves all three BG elements.
    static const std::string strip = WriteBmp("check_strip.bmp", 4 * 16, 16, [](int x, int) {
        return RGB(40 * (x / 16), 100, 100);
    });
    // Box names the later "Tip" control through its TOOLTIP element, with click="1"; the
    // association test relies on a click showing the tip. Three carries BS_AUTO3STATE in its
    // style, and the first test checks that this style survives the check-box type.
    return R"(
    <CONTAINER name="C" type="CTRL_TYPE_NORMAL" style="WS_POPUP|WS_VISIBLE">
        <COORD x="400" y="300" cx="200" cy="100"/>
        <CONTROL name="Box" type="CTRL_TYPE_CHECK" style="WS_CHILD|WS_VISIBLE|WS_TABSTOP">
            <COORD x="10" y="10" cx="60" cy="16"/>
            <BG image=")" + strip + R"("/>
            <TOOLTIP name="Tip" offsetx="0" offsety="20" click="1"/>
        </CONTROL>
        <CONTROL name="Three" type="CTRL_TYPE_CHECK" style="WS_CHILD|WS_VISIBLE|BS_AUTO3STATE">
            <COORD x="10" y="40" cx="60" cy="16"/>
            <BG image=")" + strip + R"("/>
        </CONTROL>
        <CONTROL name="Tip" type="CTRL_TYPE_TOOLTIP">
            <BG image=")" + strip + R"("/>
        </CONTROL>
    </CONTAINER>)";
}

// Takes the dot-qualified name, such as "C.Three". It returns nullptr when nothing is registered
// under that name or FromObject rejects it, so every caller asserts on the handle before using it.
HWND Child(const char* name)
{
    const XmlWnd* window = XmlWnd::FromObject(XmlUISystem::Instance()->FindWnd(name, nullptr));
    return window ? window->GetHwnd() : nullptr;
}

class CheckWindowsTest : public UITest {
protected:
    // A failed ASSERT here ends the test before its body runs. TearDown still runs, which is why
    // window_ starts as nullptr.
    void SetUp() override
    {
        UITest::SetUp();
        ASSERT_EQ(LoadGui(Gui()), 1);
        window_ = XmlUISystem::Instance()->CreateWindowByName("C", nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override
    {
        // Only the top-level window is destroyed; Win32 destroys its child windows with it.
        if (window_) DestroyWindow(window_->GetHwnd());
        UITest::TearDown();
    }

    XmlWnd* window_ = nullptr;
};

} // namespace

TEST_F(CheckWindowsTest, ThreeStateTypeStepsThroughItsStates)
{
    const HWND three = Child("C.Three");
    ASSERT_NE(three, nullptr);
    // Masking with BS_TYPEMASK keeps only the button type, so other style bits such as WS_TABSTOP
    // do not disturb the comparison.
    EXPECT_EQ(GetWindowLongA(three, GWL_STYLE) & BS_TYPEMASK, BS_AUTO3STATE);
    // An auto three-state box starts unchecked, and each BM_CLICK moves it checked, indeterminate,
    // unchecked. Three clicks therefore end where it began.
    for (const LRESULT expected : {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}) {
        SendMessageA(three, BM_CLICK, 0, 0);
        EXPECT_EQ(SendMessageA(three, BM_GETCHECK, 0, 0), expected);
    }
}

TEST_F(CheckWindowsTest, AssociatedTipHidingKeepsTheCheck)
{
    const HWND box = Child("C.Box");
    // The dynamic_cast yields nullptr if "C.Tip" is not a CKelToolTipCtrl, and the assertion below
    // catches that.
    auto* tip = dynamic_cast<CKelToolTipCtrl*>(XmlUISystem::Instance()->FindWnd("C.Tip", nullptr));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(tip, nullptr);
    SendMessageA(box, BM_CLICK, 0, 0);
    ASSERT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    // The tip appears through posted messages, not during BM_CLICK, so messages are pumped until
    // it is visible or kUiDeadline passes.
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return IsWindowVisible(tip->GetSafeHwnd()) != FALSE; }))
        << "a click shows the tip";
    // The focus elsewhere, as after Tab; then the tip goes.
    SetFocus(window_->GetHwnd());
    tip->Hide();
    // The 200 ms pump lets any messages queued by hiding the tip reach the box before its check is
    // read.
    PumpFor(std::chrono::milliseconds(200));
    EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(UITest, ListImageCellsHonourTheMaskColour)
{
    // kWindow is the list's COLORS window="#F0F0FA" (0xF0 = 240, 0xFA = 250), so a pixel equal to
    // it shows background.
    constexpr COLORREF kWindow = RGB(240, 240, 250);
    constexpr COLORREF kIcon = RGB(200, 40, 40);
    // Two mask colours, so a list that only ever treated magenta as transparent fails the second
    // round.
    for (const COLORREF mask : {RGB(255, 0, 255), RGB(0, 255, 0)}) {
        char colour[8];
        // Eight bytes hold '#', six hex digits and the NUL: RGB(255, 0, 255) gives "#FF00FF". The
        // file name takes colour + 1, giving list_icons_FF00FF.bmp, so each round writes its own
        // file.
        std::snprintf(colour, sizeof colour, "#%02X%02X%02X", GetRValue(mask), GetGValue(mask), GetBValue(mask));
        // Two icons of 12 pixels, each with its top-left corner in the mask colour.
        const std::string icons = WriteBmp(std::string("list_icons_") + (colour + 1) + ".bmp", 24, 12,
                                           [&](int x, int y) { return x % 12 < 4 && y < 4 ? mask : kIcon; });
        // Each round redefines "L" with its own mask colour. imageIndex="1" picks the second icon,
        // x 12 to 23, whose 4 x 4 corner is in the mask colour.
        ASSERT_EQ(LoadGui(R"(
    <CONTAINER name="L" type="CTRL_TYPE_NORMAL" style="WS_POPUP|WS_VISIBLE">
        <COORD x="400" y="300" cx="200" cy="100"/>
        <CONTROL name="List" type="CTRL_TYPE_LISTVIEW" style="WS_CHILD|WS_VISIBLE|LCS_NOCOLUMNHEADER">
            <COORD x="0" y="0" cx="200" cy="100"/>
            <COLORS window="#F0F0FA"/>
            <IMAGELIST image=")" + icons + R"(" maskcolor=")" + colour + R"(" cx="12" cy="12"/>
            <ITEMSIZE cx="0" cy="20"/>
            <HEADER height="0"/>
            <COLUMN width="100"/>
            <LISTITEM data="1"/>
            <ELEMENT type="LCTYPE_IMAGE" imageIndex="1" align="LCA_LEFT|LCA_TOP"/>
        </CONTROL>
    </CONTAINER>)"),
                  1);
        XmlWnd* window = XmlUISystem::Instance()->CreateWindowByName("L", nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        const HWND list = Child("L.List");
        ASSERT_NE(list, nullptr);
        Dib shot(100, 40);
        // WM_PRINTCLIENT paints the list's client area into the 100 x 40 DIB without showing it on
        // screen.
        SendMessageA(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(shot.Dc()), PRF_CLIENT);
        // The cell's elements start 4 and 2 pixels inside it.
        EXPECT_EQ(shot.Pixel(4 + 8, 2 + 8), kIcon) << colour;
        // Offset (1, 1) lies inside the masked corner, where the list's window colour must show
        // instead of the mask.
        EXPECT_EQ(shot.Pixel(4 + 1, 2 + 1), kWindow) << colour << ": the mask colour shows through";
        // The window is destroyed before the next round loads a new "L" and creates it again.
        DestroyWindow(window->GetHwnd());
    }
}
