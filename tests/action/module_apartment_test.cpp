// The module on host threads of either COM apartment: its factory brings OLE
// up on a thread that has none and takes it down again when released, each
// time it is made; a thread already in the multi-threaded apartment keeps it
// and still gets a working module.
#include "action/ActionHost.h"

#include <gtest/gtest.h>

#include <objbase.h>
#include <windows.h>

#include <string>
#include <thread>

namespace {

const std::string kModule = std::string("../../module/") + KEL_MODULE_DLL;

// The calling thread's apartment, or -1 when COM is not initialised on it.
int Apartment()
{
    APTTYPE type{};
    APTTYPEQUALIFIER qualifier{};
    return SUCCEEDED(CoGetApartmentType(&type, &qualifier)) ? static_cast<int>(type) : -1;
}

// Loads the module into a host and makes its factory with a first call;
// the host's end releases the factory. True when the call answered with its
// system's address (an error code is negative).
bool UseModule(int* apartmentWhileUp)
{
    ActionHost host;
    std::string error;
    if (!host.LoadModule(kModule, "", &error)) {
        ADD_FAILURE() << error;
        return false;
    }
    const long address = host.Manager().CallAction("", "ContainerXmlType", "GetXmlType", nullptr, nullptr, 0, 0, 0);
    *apartmentWhileUp = Apartment();
    return address > 0;
}

} // namespace

TEST(ModuleApartment, EachFactoryBringsOleUpAndTakesItDown)
{
    std::thread([] {
        // Kept loaded, so the second factory is made by the same module.
        const HMODULE pinned = LoadLibraryA(kModule.c_str());
        ASSERT_NE(pinned, nullptr);
        for (int round = 0; round < 2; ++round) {
            int apartment = -2;
            EXPECT_TRUE(UseModule(&apartment)) << round;
            EXPECT_EQ(apartment, APTTYPE_MAINSTA) << round;
            EXPECT_EQ(Apartment(), -1) << round << ": COM went with the factory";
        }
        FreeLibrary(pinned);
    }).join();
}

TEST(ModuleApartment, AMultiThreadedHostThreadStillLoadsTheModule)
{
    std::thread([] {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        int apartment = -2;
        EXPECT_TRUE(UseModule(&apartment));
        EXPECT_EQ(apartment, APTTYPE_MTA);
        EXPECT_EQ(Apartment(), APTTYPE_MTA) << "the host's own initialisation stands";
        CoUninitialize();
    }).join();
}
