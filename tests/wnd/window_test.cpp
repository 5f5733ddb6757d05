// The window-object layer: handle mapping, message routing with default
// processing, subclassing, ownership and self-destruction, pre-translation,
// the main window and run-time classes.
#include "tests/support/MessageLog.h"
#include "tests/support/Pump.h"
#include "tests/wnd/wnd_test_support.h"
#include "wnd/KelRuntimeClassMap.h"
#include "wnd/KelWindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr UINT kAnswer = WM_APP;          // answered with 42
constexpr UINT kDestroySelf = WM_APP + 1; // the window destroys itself
constexpr UINT kConsumed = WM_APP + 2;    // consumed by pre-translation

// Logs the messages it sees and answers kAnswer itself.
class ProbeWindow : public CKelWindow {
public:
    // Records every message before it is handled, including those sent during creation.
    MessageLog log;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override
    {
        log.Add(GetSafeHwnd(), msg, wparam, lparam);
        if (msg == kAnswer) return 42;
        return CKelWindow::WindowProc(msg, wparam, lparam);
    }
};

class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(CKelWindow::RegisterWindowClass(kTestClass)); }
    void TearDown() override { PumpMessages(); }
};

TEST_F(WindowTest, RegisteredClassWindowIsBoundFromItsFirstMessage)
{
    ProbeWindow window;
    ASSERT_TRUE(window.Create(kTestClass, "title", WS_OVERLAPPEDWINDOW, 0, TestRect(), nullptr));
    HWND hwnd = window.GetSafeHwnd();
    ASSERT_TRUE(IsWindow(hwnd));
    // WM_NCCREATE was seen by the object, so it was bound before Create returned.
    EXPECT_EQ(CKelWindow::FromHandlePermanent(hwnd), &window);
    EXPECT_TRUE(window.log.Contains({WM_NCCREATE}));
    EXPECT_TRUE(window.log.Contains({WM_CREATE}));
    EXPECT_EQ(SendMessageA(hwnd, kAnswer, 0, 0), 42);
    // Unhandled messages get the default processing.
    SetWindowTextA(hwnd, "changed");
    char text[32] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    EXPECT_STREQ(text, "changed");

    EXPECT_TRUE(window.DestroyWindow());
    EXPECT_EQ(window.GetSafeHwnd(), nullptr);
    EXPECT_EQ(CKelWindow::FromHandlePermanent(hwnd), nullptr);
    // WM_NCDESTROY is the last message the object saw before it was unbound.
    EXPECT_EQ(window.log.Entries().back().message, static_cast<UINT>(WM_NCDESTROY));
}

TEST_F(WindowTest, StandardControlIsSubclassedAndKeepsItsOwnBehaviour)
{
    ProbeWindow parent;
    ASSERT_TRUE(parent.Create(kTestClass, "", WS_OVERLAPPEDWINDOW, 0, TestRect(), nullptr));
    ProbeWindow check;
    // The last argument, 77, becomes the control id checked below.
    ASSERT_TRUE(check.Create("BUTTON", "check", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 0, TestRect(0, 0, 60, 20),
                             parent.GetSafeHwnd(), 77));
    HWND hwnd = check.GetSafeHwnd();
    EXPECT_EQ(GetDlgCtrlID(hwnd), 77);
    EXPECT_EQ(CKelWindow::FromHandlePermanent(hwnd), &check);
    EXPECT_EQ(SendMessageA(hwnd, kAnswer, 0, 0), 42);
    // BM_SETCHECK is logged by the probe and then passed to the button's own procedure, which
    // keeps the check state.
    SendMessageA(hwnd, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageA(hwnd, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_TRUE(check.log.Contains({BM_SETCHECK}));
    char text[16] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    EXPECT_STREQ(text, "check");
}

LRESULT CALLBACK OnTopProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    // Forwards everything to the procedure saved in the property, so routing through the layer
    // keeps working beneath it.
    auto previous = reinterpret_cast<WNDPROC>(GetPropA(hwnd, "OnTopPrevious"));
    return CallWindowProcA(previous, hwnd, msg, wparam, lparam);
}

TEST_F(WindowTest, SubclassAndUnsubclassAForeignWindow)
{
    HWND hwnd = CreateForeignWindow();
    ASSERT_TRUE(hwnd);
    // Kept to check that releasing the window restores it.
    const LONG_PTR original = GetWindowLongPtrA(hwnd, GWLP_WNDPROC);
    {
        ProbeWindow window;
        ASSERT_TRUE(window.SubclassWindow(hwnd));
        ProbeWindow second;
        EXPECT_FALSE(second.SubclassWindow(hwnd)) << "one object per window";
        EXPECT_EQ(SendMessageA(hwnd, kAnswer, 0, 0), 42);
        SetWindowTextA(hwnd, "static text");
        char text[32] = {};
        GetWindowTextA(hwnd, text, sizeof text);
        EXPECT_STREQ(text, "static text");

        // Another procedure installed on top: letting go now would cut it off.
        SetPropA(hwnd, "OnTopPrevious", reinterpret_cast<HANDLE>(SetWindowLongPtrA(
                                             hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OnTopProc))));
        // Refused while another procedure sits above the layer's, and routing still answers 42.
        EXPECT_EQ(window.UnsubclassWindow(), nullptr);
        EXPECT_EQ(SendMessageA(hwnd, kAnswer, 0, 0), 42);
        // Putting the layer's procedure back on top lets the next release succeed.
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RemovePropA(hwnd, "OnTopPrevious")));

        EXPECT_EQ(window.UnsubclassWindow(), hwnd);
        EXPECT_EQ(GetWindowLongPtrA(hwnd, GWLP_WNDPROC), original);
        EXPECT_EQ(CKelWindow::FromHandlePermanent(hwnd), nullptr);
        // After release, kAnswer reaches the window's original procedure, which answers 0.
        EXPECT_EQ(SendMessageA(hwnd, kAnswer, 0, 0), 0);
        // The test expects this handle value to be refused.
        EXPECT_FALSE(window.SubclassWindow(reinterpret_cast<HWND>(0x4321)));

        // An object that lets go by being deleted leaves the window alive.
        ASSERT_TRUE(second.SubclassWindow(hwnd));
    }
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(GetWindowLongPtrA(hwnd, GWLP_WNDPROC), original);
    DestroyWindow(hwnd);
}

TEST_F(WindowTest, AttachMapsWithoutRouting)
{
    HWND hwnd = CreateForeignWindow();
    ProbeWindow window;
    ASSERT_TRUE(window.Attach(hwnd));
    EXPECT_EQ(CKelWindow::FromHandle(hwnd), &window);
    // Attach only maps the window: messages are not routed, so the log stays empty.
    EXPECT_EQ(SendMessageA(hwnd, kAnswer, 0, 0), 0);
    EXPECT_TRUE(ExpectSequence(window.log, {}, "attached only"));
    EXPECT_EQ(window.Detach(), hwnd);
    EXPECT_EQ(CKelWindow::FromHandlePermanent(hwnd), nullptr);
    DestroyWindow(hwnd);
}

TEST_F(WindowTest, FromHandleGivesTemporaryObjectsForForeignWindows)
{
    HWND hwnd = CreateForeignWindow();
    CKelWindow* temporary = CKelWindow::FromHandle(hwnd);
    ASSERT_NE(temporary, nullptr);
    EXPECT_TRUE(temporary->IsTemporary());
    EXPECT_EQ(temporary->GetSafeHwnd(), hwnd);
    // A second lookup gives the same temporary object, but the permanent map does not know it.
    EXPECT_EQ(CKelWindow::FromHandle(hwnd), temporary);
    EXPECT_EQ(CKelWindow::FromHandlePermanent(hwnd), nullptr);
    EXPECT_FALSE(temporary->SubclassWindow(hwnd)) << "a temporary object never binds";
    EXPECT_EQ(CKelWindow::FromHandle(nullptr), nullptr);
    EXPECT_EQ(CKelWindow::FromHandle(reinterpret_cast<HWND>(0x4321)), nullptr);

    ProbeWindow permanent;
    ASSERT_TRUE(permanent.SubclassWindow(hwnd));
    // A bound object takes the place of the temporary one.
    EXPECT_EQ(CKelWindow::FromHandle(hwnd), &permanent);
    permanent.UnsubclassWindow();
    DestroyWindow(hwnd);
}

// Logs what happens to it in a shared journal and destroys itself on request.
class SelfDestroying : public CKelWindow {
public:
    // The object is deleted when its window goes, not by whoever created it.
    explicit SelfDestroying(MessageLog& journal) : journal_(journal) { SetAutoDelete(true); }
    ~SelfDestroying() override { journal_.AddEvent("deleted"); }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override
    {
        if (msg == WM_DESTROY) journal_.AddEvent("destroy");
        if (msg == kDestroySelf) {
            DestroyWindow();
            // Still alive here: the release waits for this handler to return.
            journal_.AddEvent(GetSafeHwnd() ? "handler end (bound)" : "handler end");
            return 1;
        }
        // Returning -1 from WM_CREATE makes the creation fail.
        if (msg == WM_CREATE && fail_) return -1;
        return CKelWindow::WindowProc(msg, wparam, lparam);
    }

public:
    bool fail_ = false;

private:
    MessageLog& journal_;
};

TEST_F(WindowTest, WindowDestroyedFromItsOwnHandlerIsDeletedOnceAfterIt)
{
    MessageLog journal;
    auto* window = new SelfDestroying(journal);
    ASSERT_TRUE(window->Create(kTestClass, "", WS_POPUP, 0, TestRect(), nullptr));
    HWND hwnd = window->GetSafeHwnd();
    // The handler's result still comes back after the deletion. The sequence is destroy, handler
    // end, deleted.
    EXPECT_EQ(SendMessageA(hwnd, kDestroySelf, 0, 0), 1);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_TRUE(ExpectSequence(journal, {seq::Event("destroy"), seq::Event("handler end"), seq::Event("deleted")},
                               "destroyed from its handler"));
}

TEST_F(WindowTest, OwnershipFollowsHowTheWindowCameToBe)
{
    MessageLog journal;
    // Destroyed from outside: the window takes its object with it.
    auto* owned = new SelfDestroying(journal);
    ASSERT_TRUE(owned->Create(kTestClass, "", WS_POPUP, 0, TestRect(), nullptr));
    // Destroyed through the system call, without the object taking part.
    DestroyWindow(owned->GetSafeHwnd());
    EXPECT_TRUE(ExpectSequence(journal, {seq::Event("destroy"), seq::Event("deleted")}, "destroyed from outside"));

    // A failed creation never deletes: the caller still holds the object.
    journal.Clear();
    auto* failing = new SelfDestroying(journal);
    failing->fail_ = true;
    EXPECT_FALSE(failing->Create(kTestClass, "", WS_POPUP, 0, TestRect(), nullptr));
    // The journal stays empty, the object keeps its auto-delete flag, and the caller must delete
    // it.
    EXPECT_TRUE(ExpectSequence(journal, {}, "failed creation"));
    EXPECT_EQ(failing->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(failing->IsAutoDelete());
    delete failing;
    EXPECT_TRUE(ExpectSequence(journal, {seq::Event("deleted")}, "deleted by its caller"));

    // An object that owns its window destroys it when deleted.
    HWND hwnd = nullptr;
    {
        // This object is on the stack and not auto-delete, so its destructor destroys the window.
        ProbeWindow scoped;
        ASSERT_TRUE(scoped.Create(kTestClass, "", WS_POPUP, 0, TestRect(), nullptr));
        hwnd = scoped.GetSafeHwnd();
    }
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(CKelWindow::FromHandlePermanent(hwnd), nullptr);
}

// A queued message as pre-translation saw it: its window and what it was.
MessageEntry For(HWND hwnd, UINT msg)
{
    // The entry is matched on window and message only.
    MessageEntry entry(msg, seq::hwnd);
    entry.hwnd = hwnd;
    return entry;
}

// Consumes kConsumed for itself and its descendants, logs the rest.
class Translator : public ProbeWindow {
public:
    MessageLog pretranslated;

    BOOL PreTranslateMessage(MSG* msg) override
    {
        // Messages below WM_APP are ignored, so system traffic does not enter the log. Only
        // kConsumed returns TRUE, which stops its dispatch.
        if (msg->message < WM_APP) return FALSE;
        pretranslated.Add(msg->hwnd, msg->message, msg->wParam, msg->lParam);
        return msg->message == kConsumed;
    }
};

TEST_F(WindowTest, QueuedMessagesArePreTranslatedInnermostFirst)
{
    Translator parent;
    ASSERT_TRUE(parent.Create(kTestClass, "", WS_OVERLAPPEDWINDOW, 0, TestRect(), nullptr));
    Translator child;
    ASSERT_TRUE(child.Create(kTestClass, "", WS_CHILD, 0, TestRect(0, 0, 20, 20), parent.GetSafeHwnd(), 5));
    // Given the child's handle, this window's messages are expected to pass through the child's
    // and the parent's pre-translation too.
    HWND foreign = CreateForeignWindow(child.GetSafeHwnd());

    PostMessageA(child.GetSafeHwnd(), kAnswer, 0, 0);
    PostMessageA(child.GetSafeHwnd(), kConsumed, 0, 0);
    PostMessageA(foreign, kAnswer, 0, 0);
    PumpMessages();

    // The child consumes kConsumed itself, so the parent never sees it.
    const HWND inner = child.GetSafeHwnd();
    // Of three posted messages, the child pre-translates all three and the parent two. The child's
    // WindowProc gets kAnswer but never kConsumed.
    EXPECT_TRUE(ExpectSequence(child.pretranslated, {For(inner, kAnswer), For(inner, kConsumed), For(foreign, kAnswer)},
                               "the child"));
    EXPECT_TRUE(ExpectSequence(parent.pretranslated, {For(inner, kAnswer), For(foreign, kAnswer)}, "the parent"));
    EXPECT_TRUE(child.log.Contains({kAnswer}));
    EXPECT_FALSE(child.log.Contains({kConsumed}));
    DestroyWindow(foreign);
}

TEST_F(WindowTest, MainWindowIsSetExplicitlyAndForgottenWithItsWindow)
{
    // This relies on no earlier test leaving a main window set.
    EXPECT_EQ(CKelWindow::GetMainWnd(), nullptr);
    ProbeWindow main;
    ASSERT_TRUE(main.Create(kTestClass, "main", WS_OVERLAPPEDWINDOW, 0, TestRect(), nullptr));
    EXPECT_EQ(CKelWindow::GetMainWnd(), nullptr) << "creating a window does not make it the main one";
    CKelWindow::SetMainWnd(&main);
    EXPECT_EQ(CKelWindow::GetMainWnd(), &main);

    HWND foreign = CreateForeignWindow();
    CKelWindow::SetMainWnd(CKelWindow::FromHandle(foreign));
    // The result is null, not the main window set before it.
    EXPECT_EQ(CKelWindow::GetMainWnd(), nullptr) << "a temporary object cannot be the main window";
    DestroyWindow(foreign);

    CKelWindow::SetMainWnd(&main);
    // Destroying the window clears the main window.
    main.DestroyWindow();
    EXPECT_EQ(CKelWindow::GetMainWnd(), nullptr);
}

class Created : public CKelWindow {};

TEST(RuntimeClassMap, MakesRegisteredClassesByName)
{
    // These are static because the map keeps the pointers: Find returns this very address.
    // otherClass reuses the name with no factory.
    static const CKelRuntimeClass createdClass = KEL_RUNTIME_CLASS(Created);
    static const CKelRuntimeClass otherClass{"Created", nullptr};
    CKelRuntimeClassMap& map = CKelRuntimeClassMap::Instance();
    EXPECT_TRUE(map.Register(&createdClass));
    EXPECT_TRUE(map.Register(&createdClass)) << "registering the same class again is harmless";
    EXPECT_FALSE(map.Register(&otherClass)) << "a name belongs to one class";
    EXPECT_FALSE(map.Register(nullptr));
    EXPECT_EQ(map.Find("Created"), &createdClass);
    // Names are looked up case-sensitively.
    EXPECT_EQ(map.Find("created"), nullptr);
    // The caller owns the object made, so unique_ptr deletes it.
    std::unique_ptr<CKelObject> object(map.CreateObject("Created"));
    EXPECT_NE(dynamic_cast<Created*>(object.get()), nullptr);
    EXPECT_EQ(map.CreateObject("Unknown"), nullptr);
}

} // namespace
