// A window holding a control of every type (the skin template's MainWindow)
// created and destroyed a few hundred times: once the caches have filled in
// the first cycles, the process's GDI objects and windows stay where they were.
#include "tests/support/GuiCounts.h"
#include "tests/support/Pump.h"
#include "tests/ui/UITestSupport.h"
#include "ui/XmlWnd.h"

#include <string>

namespace {

constexpr int kWarmUp = 10;
constexpr int kCycles = 300;
// Objects a cache may still make late (a font or an image first drawn then);
// a leak of one object per cycle is far more.
constexpr std::size_t kGdiSlack = 16;

bool Cycle()
{
    XmlWnd* window = XmlUISystem::Instance()->CreateWindowByName("MainWindow", nullptr, nullptr);
    if (!window) return false;
    PumpMessages();
    DestroyWindow(window->GetHwnd());
    PumpMessages();
    return true;
}

} // namespace

TEST_F(UITest, EveryControlCreatedAndDestroyedLeavesNoGdiObjectOrWindow)
{
    const std::string skin = std::string(KEL_SOURCE_DIR) + "/samples/skin/";
    ASSERT_TRUE(XmlScriptSystem::Instance()->Initialize((skin + "common/").c_str(), (skin + "local/").c_str(),
                                                        "config.xml"));
    for (int i = 0; i < kWarmUp; ++i) ASSERT_TRUE(Cycle());
    const std::size_t gdi = GdiObjectCount();
    const std::size_t windows = WindowCount();
    ASSERT_GT(gdi, 0u) << "the GDI handle table is read";
    for (int i = 0; i < kCycles; ++i) ASSERT_TRUE(Cycle()) << "cycle " << i;
    EXPECT_LE(GdiObjectCount(), gdi + kGdiSlack) << "GDI objects before the cycles: " << gdi;
    EXPECT_EQ(WindowCount(), windows);
}
