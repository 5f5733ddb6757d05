// The screen system: start-up values and attaching a window with its
// DirectDraw object.
#include "services/ScreenSystem.h"

#include <gtest/gtest.h>
#include <ddraw.h>

namespace {

class ScreenSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(window_);
    }
    void TearDown() override { DestroyWindow(window_); }

    HWND window_ = nullptr;
};

// The reference count an object has, read without changing it.
ULONG References(IUnknown* object)
{
    object->AddRef();
    return object->Release();
}

TEST_F(ScreenSystemTest, StartsWithTheDisplayAsItIs)
{
    ScreenSystem system;
    EXPECT_EQ(system.GetNormalSize().cx, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(system.GetNormalSize().cy, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(system.GetStartMode().dmPelsWidth, static_cast<DWORD>(GetSystemMetrics(SM_CXSCREEN)));
    EXPECT_EQ(system.GetWindow(), nullptr);
    EXPECT_EQ(system.GetDirectDraw(), nullptr);
}

TEST_F(ScreenSystemTest, NoWindowNoDirectDraw)
{
    ScreenSystem system;
    EXPECT_FALSE(system.Attach(nullptr, nullptr));
    EXPECT_FALSE(system.Attach(reinterpret_cast<HWND>(0x4321), nullptr));
    EXPECT_EQ(system.GetWindow(), nullptr);
    EXPECT_EQ(system.GetDirectDraw(), nullptr);
}

TEST_F(ScreenSystemTest, AttachCreatesOrSharesDirectDraw)
{
    ScreenSystem first;
    ASSERT_TRUE(first.Attach(window_, nullptr));
    EXPECT_EQ(first.GetWindow(), window_);
    IDirectDraw* created = first.GetDirectDraw();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(References(created), 1u);
    {
        ScreenSystem second;
        EXPECT_TRUE(second.Attach(window_, created));
        EXPECT_EQ(second.GetDirectDraw(), created);
        EXPECT_EQ(References(created), 2u) << "the given object is shared, not taken over";
        // Attaching again replaces the held object and lets go of the old one.
        EXPECT_TRUE(second.Attach(window_, nullptr));
        EXPECT_NE(second.GetDirectDraw(), created);
        EXPECT_EQ(References(created), 1u);
    }
    EXPECT_EQ(References(created), 1u);
    // A dead window afterwards keeps what is held.
    EXPECT_TRUE(first.Attach(reinterpret_cast<HWND>(0x4321), nullptr));
    EXPECT_EQ(first.GetDirectDraw(), created);
}

} // namespace
