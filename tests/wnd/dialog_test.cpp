// Dialogs of the layer: the modal loop and its ways to end, modeless dialogs,
// templates from the application's resources.
#include "host/KelHostDialogs.h"
#include "tests/support/MessageLog.h"
#include "tests/support/Pump.h"
#include "tests/wnd/wnd_test_support.h"
#include "wnd/KelDialog.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kEndWith = WM_APP;  // ends the dialog with wparam

// Each value is a way OnInitDialog starts the dialog's end. PostEnd and Timer end through
// WindowProc's handler, which records the owner's state. PostClose and ClickOk rely on the
// dialog's own handling. EndAtInit ends the dialog before the loop runs.
enum class Start { PostEnd, Timer, PostClose, ClickOk, EndAtInit };

// Starts its own ending from WM_INITDIALOG and notes what it saw meanwhile.
class TestDialog : public CKelDialog {
public:
    explicit TestDialog(Start start = Start::PostEnd, int code = 0) : start_(start), code_(code) {}

    bool initialised = false;
    // Both flags start opposite to what the running loop should give, so a handler that never runs
    // fails the checks.
    bool ownerEnabledInside = true;
    bool runningModalInside = false;
    // Set only by tests that order events; it stays null for dialogs on the stack.
    MessageLog* journal = nullptr;

    ~TestDialog() override
    {
        // Logged from the destructor, so the tests can place self-deletion between the handler's
        // end and DoModal's return.
        if (journal) journal->AddEvent("deleted");
    }

protected:
    BOOL OnInitDialog() override
    {
        initialised = true;
        HWND hwnd = GetSafeHwnd();
        switch (start_) {
        case Start::PostEnd: PostMessageA(hwnd, kEndWith, code_, 0); break;
        // No callback is given, so the timer arrives as WM_TIMER with wparam 1 and reaches
        // WindowProc's handler.
        case Start::Timer: SetTimer(hwnd, 1, 10, nullptr); break;
        case Start::PostClose: PostMessageA(hwnd, WM_CLOSE, 0, 0); break;
        // Posting BM_CLICK to the OK button makes it click itself, which ends the loop with IDOK.
        case Start::ClickOk: PostMessageA(GetDlgItem(hwnd, IDOK), BM_CLICK, 0, 0); break;
        case Start::EndAtInit: EndDialog(code_); break;
        }
        return TRUE;
    }

    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override
    {
        if (msg == kEndWith || (msg == WM_TIMER && wparam == 1)) {
            // KillTimer stops a timer that would otherwise keep firing. For the posted route it
            // has nothing to kill.
            KillTimer(GetSafeHwnd(), 1);
            // Read while the modal loop is still running, so it shows whether the owner is
            // disabled during the loop.
            ownerEnabledInside = IsWindowEnabled(GetWindow(GetSafeHwnd(), GW_OWNER)) != FALSE;
            runningModalInside = IsRunningModal(GetSafeHwnd());
            // EndDialog does not end the handler. "handler end" is logged after it, and the
            // sequence tests expect it before "deleted".
            EndDialog(code_);
            if (journal) journal->AddEvent("handler end");
            return 0;
        }
        return CKelDialog::WindowProc(msg, wparam, lparam);
    }

private:
    Start start_;
    int code_;
};

class DialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(CKelWindow::RegisterWindowClass(kTestClass)); }
    void SetUp() override
    {
        // Kept hidden: under Xvfb without a window manager, Wine waits about two
        // seconds for every visible top-level window that is hidden again.
        ASSERT_TRUE(owner_.Create(kTestClass, "owner", WS_OVERLAPPEDWINDOW, 0, TestRect(), nullptr));
    }
    // Pumping lets posted messages and pending destruction finish before the next test.
    void TearDown() override { PumpMessages(); }

    CKelWindow owner_;
};

struct ModalCase {
    const char* what;
    UINT templateId;
    Start start;
    int code;
    INT_PTR expected;
};

TEST_F(DialogTest, ModalLoopEndsByEachRoute)
{
    // The code and the expected result agree only when EndDialog is called. WM_CLOSE yields
    // IDCANCEL and the OK button yields IDOK, whatever code is given.
    const ModalCase cases[] = {
        {"EndDialog from a posted message", KEL_IDD_POPUP, Start::PostEnd, 7, 7},
        {"EndDialog from a timer", KEL_IDD_POPUP, Start::Timer, 3, 3},
        {"WM_CLOSE cancels", KEL_IDD_POPUP, Start::PostClose, 0, IDCANCEL},
        {"the OK button", KEL_IDD_OKCANCEL, Start::ClickOk, 0, IDOK},
        {"EndDialog during initialisation", KEL_IDD_POPUP, Start::EndAtInit, 9, 9},
    };
    for (const ModalCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestDialog dialog(c.start, c.code);
        EXPECT_EQ(dialog.DoModal(CKelDialog::FindTemplate(c.templateId), owner_.GetSafeHwnd()), c.expected);
        EXPECT_TRUE(dialog.initialised);
        EXPECT_EQ(dialog.GetSafeHwnd(), nullptr) << "the dialog window is gone afterwards";
        EXPECT_FALSE(dialog.IsModalLoopRunning());
        EXPECT_TRUE(IsWindowEnabled(owner_.GetSafeHwnd())) << "the owner is enabled again";
        // Only these two routes pass through the handler that records the state inside the loop.
        if (c.start == Start::PostEnd || c.start == Start::Timer) {
            EXPECT_FALSE(dialog.ownerEnabledInside) << "the owner is disabled while the loop runs";
            EXPECT_TRUE(dialog.runningModalInside);
        }
    }
}

TEST_F(DialogTest, ModalLoopFailsCleanly)
{
    TestDialog dialog;
    // A null template gives -1 and must leave the owner enabled.
    EXPECT_EQ(dialog.DoModal(nullptr, owner_.GetSafeHwnd()), -1);
    EXPECT_TRUE(IsWindowEnabled(owner_.GetSafeHwnd()));

    // WM_QUIT ends the loop with -1 and is left for the outer loop.
    class Quitting : public CKelDialog {
        BOOL OnInitDialog() override
        {
            PostQuitMessage(4);
            return TRUE;
        }
    } quitting;
    EXPECT_EQ(quitting.DoModal(CKelDialog::FindTemplate(KEL_IDD_POPUP), owner_.GetSafeHwnd()), -1);
    MSG msg;
    // WM_QUIT must still be queued, with its exit code 4, for the outer loop to see.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 4u);
}

TEST_F(DialogTest, SelfOwnedModalDialogIsDeletedAfterTheLoopReturns)
{
    MessageLog journal;
    // The object is on the heap and deletes itself. After DoModal it is gone, so only result and
    // the journal are used.
    auto* dialog = new TestDialog(Start::PostEnd, 5);
    dialog->journal = &journal;
    dialog->SetAutoDelete(true);
    const INT_PTR result = dialog->DoModal(CKelDialog::FindTemplate(KEL_IDD_POPUP), owner_.GetSafeHwnd());
    journal.AddEvent("returned");
    EXPECT_EQ(result, 5);
    EXPECT_TRUE(ExpectSequence(journal, {seq::Event("handler end"), seq::Event("deleted"), seq::Event("returned")},
                               "modal, deleting itself"));
}

TEST_F(DialogTest, ModelessDialogsLiveUntilEnded)
{
    MessageLog journal;
    auto* dialog = new TestDialog(Start::Timer, 0);
    dialog->journal = &journal;
    dialog->SetAutoDelete(true);
    // The Timer start ends the dialog on its first WM_TIMER, which only arrives once PumpUntil
    // pumps.
    ASSERT_TRUE(dialog->CreateModeless(CKelDialog::FindTemplate(KEL_IDD_POPUP), owner_.GetSafeHwnd()));
    HWND hwnd = dialog->GetSafeHwnd();
    EXPECT_TRUE(dialog->initialised);
    EXPECT_FALSE(CKelDialog::IsRunningModal(hwnd));
    EXPECT_EQ(GetWindow(hwnd, GW_OWNER), owner_.GetSafeHwnd());
    char className[16] = {};
    GetClassNameA(hwnd, className, sizeof className);
    // "#32770" is the system's dialog class name. The buffer of 16 holds it.
    EXPECT_STREQ(className, "#32770");
    // The timer ends it from the owner's ordinary loop: the dialog goes and
    // takes its object with it, after the handler.
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return !IsWindow(hwnd); }));
    EXPECT_TRUE(ExpectSequence(journal, {seq::Event("handler end"), seq::Event("deleted")}, "modeless"));
    EXPECT_TRUE(IsWindowEnabled(owner_.GetSafeHwnd()));
}

TEST_F(DialogTest, EscapeCancelsThroughKeyboardNavigation)
{
    MessageLog journal;
    struct Cancelled : TestDialog {
        using TestDialog::TestDialog;
        void OnCancel() override
        {
            journal->AddEvent("cancel");
            TestDialog::OnCancel();
        }
    };
    auto* dialog = new Cancelled(Start::Timer, 0);
    dialog->journal = &journal;
    dialog->SetAutoDelete(true);
    ASSERT_TRUE(dialog->CreateModeless(CKelDialog::FindTemplate(KEL_IDD_OKCANCEL), owner_.GetSafeHwnd()));
    HWND hwnd = dialog->GetSafeHwnd();
    // The timer is stopped, so Escape, not the timer, ends the dialog.
    KillTimer(hwnd, 1);
    // The key goes to a control; the dialog's pre-translation turns it into IDCANCEL.
    PostMessageA(GetDlgItem(hwnd, IDOK), WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return !IsWindow(hwnd); }));
    EXPECT_TRUE(ExpectSequence(journal, {seq::Event("cancel"), seq::Event("deleted")}, "escape"));
}

TEST_F(DialogTest, ChildTemplateMakesAChildDialog)
{
    CKelDialog panel;
    ASSERT_TRUE(panel.CreateModeless(CKelDialog::FindTemplate(KEL_IDD_CHILD), owner_.GetSafeHwnd()));
    EXPECT_TRUE(GetWindowLongA(panel.GetSafeHwnd(), GWL_STYLE) & WS_CHILD);
    EXPECT_EQ(GetParent(panel.GetSafeHwnd()), owner_.GetSafeHwnd());
    // The object already holds a window, so a second CreateModeless is refused.
    EXPECT_FALSE(panel.CreateModeless(CKelDialog::FindTemplate(KEL_IDD_CHILD), owner_.GetSafeHwnd()))
        << "one window per object";
}

TEST(DialogTemplates, ApplicationTemplatesById)
{
    const DLGTEMPLATE* okCancel = CKelDialog::FindTemplate(KEL_IDD_OKCANCEL);
    ASSERT_NE(okCancel, nullptr);
    // The OK/Cancel template has two items and a font. The popup template has none, and an unknown
    // id finds no template.
    EXPECT_EQ(okCancel->cdit, 2);
    EXPECT_TRUE(okCancel->style & DS_SETFONT);
    EXPECT_EQ(CKelDialog::FindTemplate(KEL_IDD_POPUP)->cdit, 0);
    EXPECT_EQ(CKelDialog::FindTemplate(999), nullptr);
}

} // namespace
