// The two bridges from the window layer into the action framework: COMMAND
// entries become script calls, custom windows come from action elements.
#include "action/ActionElement.h"
#include "action/ActionFactory.h"
#include "action/ActionHost.h"
#include "action/KelObject.h"
#include "module/ActionCommander.h"
#include "module/ActionCustomObjectCreator.h"
#include "tests/support/MessageLog.h"
#include "ui/XmlCommandInfo.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Holds a copy of the arguments of the latest probe call, so tests can check them after Execute
// returns.
CKelVariant g_lastArgs;
// Names of the probe methods that ran, in order; cleared in SetUp.
MessageLog g_calls;

// The script side of a command: logs the call and keeps its arguments.
class CommandProbe : public ActionElementT<CommandProbe> {
public:
    CommandProbe()
    {
        // Both names are reachable from a command entry's method field.
        RegisterOwn("OnCommand", &CommandProbe::OnCommand);
        RegisterOwn("OnAnswer", &CommandProbe::OnAnswer);
    }
    long OnCommand(CKelVariant* args, CKelVariant* result)
    {
        g_calls.AddEvent("OnCommand");
        g_lastArgs.CopyFrom(*args);
        // The four-value form of Execute hands the method no result variant.
        EXPECT_EQ(result, nullptr) << "commands pass no result";
        // The failure code shows that Execute's return does not follow the script's.
        return E_FAIL;
    }
    // A script that answers the event.
    long OnAnswer(CKelVariant* args, CKelVariant* result)
    {
        g_calls.AddEvent("OnAnswer");
        g_lastArgs.CopyFrom(*args);
        if (!result) return E_FAIL;
        // The answer goes into the result variant, which the six-argument Execute passes back to
        // the caller.
        result->Child("cancel").SetInt(1);
        return S_OK;
    }
};

// Derives from both the element template and the window base, which makes it acceptable to
// CreateCustomWnd; CommandProbe is not.
class CustomWindow : public ActionElementT<CustomWindow>, public CKelWindowBase {};

template <class T>
ActionElement* Make(const char* name)
{
    auto* element = new T();
    element->SetName(name);
    return element;
}

class Bridges : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_calls.Clear();
        ActionFactory* factory = ActionFactory::Instance();
        factory->Register("CommandProbe", [] { return Make<CommandProbe>("CommandProbe"); });
        factory->Register("CustomWindow", [] { return Make<CustomWindow>("CustomWindow"); });
        host_ = std::make_unique<ActionHost>();
        // The module name matches command.module in the tests, so commands route to this factory.
        host_->AddLocalModule(factory, "script");
    }
    void TearDown() override
    {
        // The host goes before the factory singleton is released.
        host_.reset();
        ActionFactory::Release();
    }
    std::unique_ptr<ActionHost> host_;
};

TEST_F(Bridges, CommanderCallsTheNamedMethodWithTheEvent)
{
    _st_XMLCOMMANDINFO command;
    command.msg = WM_LBUTTONDOWN;
    command.notify = BN_CLICKED;
    command.name = "main.ok";
    command.module = "script";
    command.action = "CommandProbe";
    command.method = "OnCommand";
    const HWND hwnd = reinterpret_cast<HWND>(0x1234);
    // wparam 0xFFFFFFFF checks that all 32 bits arrive unsigned.
    EXPECT_EQ(ActionCommander::Instance().Execute(&command, hwnd, 0xFFFFFFFF, 0x00200010), 1)
        << "always 1, whatever the script answered";
    ASSERT_TRUE(ExpectSequence(g_calls, {seq::Event("OnCommand")}, "one command"));

    struct Expect {
        const char* name;
        unsigned value;
    };
    // Each of these five children must arrive as VT_UI4 with the value handed to Execute.
    const Expect pointers[] = {{"hwnd", 0x1234}, {"wparam", 0xFFFFFFFF}, {"lparam", 0x00200010},
                               {"nNotifyCode", BN_CLICKED}, {"windowmsg", WM_LBUTTONDOWN}};
    for (const Expect& e : pointers) {
        EXPECT_EQ(g_lastArgs.Child(e.name).Kind(), VT_UI4) << e.name;
        EXPECT_EQ(g_lastArgs.Child(e.name).ulVal, e.value) << e.name;
    }
    EXPECT_STREQ(g_lastArgs.Child("name").AsString(), "main.ok");
}

TEST_F(Bridges, AnEventsDecodedChildrenGoAlongAndTheScriptsAnswerComesBack)
{
    _st_XMLCOMMANDINFO command;
    command.msg = WM_NOTIFY;
    command.name = "main.list";
    command.module = "script";
    command.action = "CommandProbe";
    command.method = "OnAnswer";
    CKelVariant details;
    details.Child("item").SetInt(3);
    details.Child("hwnd").SetInt(99);
    CKelVariant answer;
    EXPECT_EQ(ActionCommander::Instance().Execute(&command, reinterpret_cast<HWND>(0x1234), 7, 8, details, answer), 1);
    ASSERT_TRUE(ExpectSequence(g_calls, {seq::Event("OnAnswer")}, "one command"));
    EXPECT_EQ(g_lastArgs.Child("item").AsInt(), 3) << "the decoded child";
    // The 99 put under "hwnd" in details is replaced by the event's own 0x1234.
    EXPECT_EQ(g_lastArgs.Child("hwnd").ulVal, 0x1234u) << "the six children are the event's, whatever came decoded";
    EXPECT_EQ(answer.Child("cancel").AsInt(), 1) << "what the script answered";
}

TEST_F(Bridges, CustomWindowsComeFromWindowElementsOnly)
{
    ActionCustomObjectCreator& creator = ActionCustomObjectCreator::Instance();
    CKelObject* window = creator.CreateCustomWnd("CustomWindow");
    ASSERT_NE(window, nullptr);
    auto list = ActionFactory::Instance()->FindElements("CustomWindow");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 1u);
    // Releasing the list drops its hold on the element, so the later release test sees it go.
    list.Release();

    EXPECT_EQ(creator.CreateCustomWnd("CommandProbe"), nullptr) << "not a window object";
    // The refused element is not left behind in the factory.
    EXPECT_FALSE(ActionFactory::Instance()->FindElements("CommandProbe")) << "and it was handed back";
    EXPECT_EQ(creator.CreateCustomWnd("Nobody"), nullptr);

    EXPECT_TRUE(creator.ReleaseCustomWnd(window));
    // Releasing the window destroys its element, so no instance of that name remains.
    EXPECT_FALSE(ActionFactory::Instance()->FindElements("CustomWindow"));

    CKelObject plain;
    // A plain object is not an element, so ReleaseCustomWnd refuses it and leaves it alone.
    EXPECT_FALSE(creator.ReleaseCustomWnd(&plain)) << "not an element: the caller keeps it";
}

TEST_F(Bridges, NothingHappensWithoutAManager)
{
    // Dropping the host removes the manager; Execute still returns 1 but calls nothing.
    host_.reset();
    _st_XMLCOMMANDINFO command;
    command.action = "CommandProbe";
    command.method = "OnCommand";
    EXPECT_EQ(ActionCommander::Instance().Execute(&command, nullptr, 0, 0), 1);
    EXPECT_TRUE(ExpectSequence(g_calls, {}, "no manager"));
    EXPECT_EQ(ActionCustomObjectCreator::Instance().CreateCustomWnd("CustomWindow"), nullptr);
}

} // namespace
