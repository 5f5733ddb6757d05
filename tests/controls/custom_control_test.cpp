// OLE hosting brought up on the thread that creates the module, and taken
// down only as far as it was brought up there.
#include "controls/KelCustomControl.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <thread>

namespace {

// The apartment of the calling thread, or -1 when COM is not initialised.
int Apartment()
{
    APTTYPE type{};
    APTTYPEQUALIFIER qualifier{};
    // A failed query maps to -1, which stays distinct from the -2 that Hosted starts with.
    return SUCCEEDED(CoGetApartmentType(&type, &qualifier)) ? static_cast<int>(type) : -1;
}

struct Hosted : IKelOleHosted {
    // Stays -2 until CloseOle runs, so -2 means never closed and -1 means closed after COM was
    // gone.
    int apartmentWhenClosed = -2;
    void CloseOle() override { apartmentWhenClosed = Apartment(); }
};

template <class Body>
void OnNewThread(Body body)
{
    // A fresh thread starts without COM, and join keeps the test open until the body, with its
    // expectations, has finished.
    std::thread(body).join();
}

TEST(CustomControl, BringsUpOleAndRichEditAndTakesThemDownAfterHostedObjects)
{
    OnNewThread([] {
        // A module created, released and created again on one thread.
        for (int round = 0; round < 2; ++round) {
            // The second round shows that Init after Release brings OLE up again on the same
            // thread.
            CKelCustomControl::Instance()->Init();
            EXPECT_TRUE(CKelCustomControl::Instance()->IsOleReady()) << round;
            EXPECT_EQ(Apartment(), APTTYPE_MAINSTA) << round;
            ASSERT_TRUE(CKelCustomControl::Instance()->IsRichEditReady());
            HWND edit = CreateWindowA("RichEdit20A", "", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr, nullptr, nullptr);
            EXPECT_NE(edit, nullptr) << "the rich-edit class is registered";
            DestroyWindow(edit);

            Hosted hosted;
            CKelCustomControl::Instance()->AddHosted(&hosted);
            // Release must close the hosted object before uninitialising COM, which the next two
            // checks tell apart.
            CKelCustomControl::Release();
            EXPECT_EQ(hosted.apartmentWhenClosed, APTTYPE_MAINSTA) << "closed while OLE was up";
            EXPECT_EQ(Apartment(), -1) << "COM taken down with it";
        }
    });
}

TEST(CustomControl, LeavesAThreadOfAnotherApartmentAlone)
{
    OnNewThread([] {
        // An MTA taken first keeps OLE from coming up; this initialisation belongs to the test and
        // is undone by it below.
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        CKelCustomControl::Instance()->Init();
        EXPECT_FALSE(CKelCustomControl::Instance()->IsOleReady());
        CKelCustomControl::Release();
        EXPECT_EQ(Apartment(), APTTYPE_MTA) << "the host's own initialisation stands";
        CoUninitialize();
    });
}

TEST(CustomControl, HostedObjectsThatLeaveAreNotClosed)
{
    OnNewThread([] {
        Hosted stays;
        Hosted leaves;
        CKelCustomControl::Instance()->Init();
        CKelCustomControl::Instance()->AddHosted(&stays);
        CKelCustomControl::Instance()->AddHosted(&leaves);
        // The removed object keeps -2, showing Release closes only objects still registered.
        CKelCustomControl::Instance()->RemoveHosted(&leaves);
        CKelCustomControl::Release();
        EXPECT_EQ(stays.apartmentWhenClosed, APTTYPE_MAINSTA);
        EXPECT_EQ(leaves.apartmentWhenClosed, -2);
    });
}

} // namespace
