// How window classes meet their descriptors: a property of another type makes
// no window, and windowless objects live exactly as long as the window that
// created them.
#include "tests/ui/UITestSupport.h"
#include "ui/XmlPicture.h"
#include "ui/XmlWeb.h"
#include "ui/XmlWnd.h"

#include <exdispid.h>

#include <algorithm>
#include <memory>

namespace {

constexpr char kGui[] = R"(
    <CONTAINER name="W" type="CTRL_TYPE_NORMAL" style="WS_POPUP">
        <COORD x="0" y="0" cx="100" cy="80"/>
        <CONTROL name="G" type="CTRL_TYPE_GROUP" style="WS_CHILD"/>
        <CONTROL name="P" type="CTRL_TYPE_PICTURE" style="WS_CHILD">
            <COORD x="5" y="5" cx="10" cy="10"/>
        </CONTROL>
    </CONTAINER>)";

bool HasChild(const XmlWnd& parent, const XmlWnd* child)
{
    const auto& children = parent.GetChildren();
    return std::find(children.begin(), children.end(), child) != children.end();
}

} // namespace

TEST_F(UITest, WindowlessObjectsLiveWithTheWindowThatMadeThem)
{
    ASSERT_EQ(LoadGui(kGui), 1);
    XmlUISystem* ui = XmlUISystem::Instance();
    XmlWnd* window = ui->CreateWindowByName("W", nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    const HWND hwnd = window->GetHwnd();
    ASSERT_EQ(ui->GetWndCount("W.G"), 1u);
    XmlWnd* group = XmlWnd::FromObject(ui->FindWnd("W.G", nullptr));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetHwnd(), nullptr);
    EXPECT_EQ(group->GetParentXmlWnd(), window);
    EXPECT_TRUE(HasChild(*window, group));

    // Made by name while its parent lives: the parent keeps this one too.
    XmlWnd* second = ui->CreateWindowByName("W.G", nullptr, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetParentXmlWnd(), window);
    EXPECT_EQ(ui->GetWndCount("W.G"), 2u);

    DestroyWindow(hwnd);
    EXPECT_EQ(ui->GetWndCount("W.G"), 0u) << "freed with the parent's window";
    EXPECT_EQ(ui->GetWndCount("W.P"), 0u);
    EXPECT_EQ(ui->GetWndCount("W"), 0u);

    // Nothing would ever free one made without a live parent.
    EXPECT_EQ(ui->CreateWindowByName("W.G", nullptr, nullptr), nullptr);
    EXPECT_EQ(ui->GetWndCount("W.G"), 0u);
}

TEST_F(UITest, PropertyOfAnotherTypeMakesNoWindow)
{
    ASSERT_EQ(LoadGui(kGui), 1);
    const auto picture = std::make_unique<XmlPicture>();
    picture->SetDescriptor(Find("W"));
    EXPECT_EQ(picture->TypedProperty(), nullptr);
    EXPECT_EQ(picture->Create(nullptr), 0);
    EXPECT_EQ(picture->GetHwnd(), nullptr);
}

// A browser's events through the COMMAND call: its address decoded for the
// script, and the script's "cancel" answer written back where the browser
// reads it; no answer leaves the browser's own default.
TEST(WebAnswers, TheScriptsCancelIsWhatTheBrowserReads)
{
    XmlWeb web;
    struct Case {
        const char* name;
        bool cancellable;
        BOOL before;
        const char* cancel;  // the answer's "cancel", or none
        BOOL after;
    } const cases[] = {
        {"cancel 1 cancels a navigation", true, FALSE, "1", TRUE},
        {"cancel 0 lets a closing page close the window", true, TRUE, "0", FALSE},
        {"no answer keeps the default", true, TRUE, nullptr, TRUE},
        {"an event without an answer to give", false, FALSE, "1", FALSE},
    };
    for (const Case& c : cases) {
        BOOL flag = c.before;
        NMKELWEB record{};
        record.hdr.code = DISPID_BEFORENAVIGATE2;
        record.text = "http://example.com/";
        record.cancel = c.cancellable ? &flag : nullptr;
        CKelVariant answer;
        if (c.cancel) answer.Child("cancel").SetString(c.cancel);
        web.TakeAnswer(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&record), answer);
        EXPECT_EQ(flag, c.after) << c.name;

        CKelVariant details;
        web.DescribeEvent(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&record), details);
        EXPECT_STREQ(details.Child("url").AsString(), "http://example.com/") << c.name;
    }
}
