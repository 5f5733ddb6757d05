// Two real module DLLs built from the same sources, loaded into one host.
#include "action/ActionHost.h"
#include "action/KelString.h"
#include "action/KelVariant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// These are the names AfxEnumActionElement reports, all in lower case. Both lists are sorted
// before they are compared, so the order here is free, but each name must appear exactly once.
const char* const kElements[] = {
    "containeraction",          "containerfilecachesystem",  "containerscreensystem",
    "containersoundsystem",     "containerxmlconfigsystem",  "containerxmlidgenerator",
    "containerxmlimagesystem",  "containerxmlloaderfactory", "containerxmlmenusystem",
    "containerxmlscriptsystem", "containerxmlsoundsystem",   "containerxmlstringtsystem",
    "containerxmltype",         "containerxmluifactory",     "containerxmluisystem",
    "containerxmlcontrol",  // ours, after the fifteen
};

// Each Get...System method with its element.
const std::pair<const char*, const char*> kSystems[] = {
    {"ContainerScreenSystem", "GetScreenSystem"},
    {"ContainerFileCacheSystem", "GetFileCacheSystem"},
    {"ContainerSoundSystem", "GetSoundSystem"},
    {"ContainerXmlScriptSystem", "GetXmlScriptSystem"},
    {"ContainerXmlUISystem", "GetXmlUISystem"},
    {"ContainerXmlUIFactory", "GetXmlUIFactory"},
    {"ContainerXmlLoaderFactory", "GetXmlLoaderFactory"},
    {"ContainerXmlConfigSystem", "GetXmlConfigSystem"},
    {"ContainerXmlImageSystem", "GetXmlImageSystem"},
    {"ContainerXmlSoundSystem", "GetXmlSoundSystem"},
    {"ContainerXmlStringTSystem", "GetXmlStringTSystem"},
    {"ContainerXmlMenuSystem", "GetXmlMenuSystem"},
    {"ContainerXmlIDGenerator", "GetXmlIDGenerator"},
    {"ContainerXmlType", "GetXmlType"},
};

// The path is relative, so where the DLLs are found depends on the directory the tests run from.
const std::string kModuleDir = "../../module/";

class Modules : public ::testing::Test {
protected:
    // Each test gets a fresh host, destroyed with the fixture, so it starts with no module loaded.
    void SetUp() override { host_ = std::make_unique<ActionHost>(); }

    void Load(const char* dll)
    {
        std::string error;
        // A failed load is reported with the host's own error text.
        ASSERT_TRUE(host_->LoadModule(kModuleDir + dll, "", &error)) << error;
    }
    long Call(const char* module, const char* element, const char* method,
              CKelVariant* result = nullptr, unsigned target = 0)
    {
        // Calls the method with no arguments and 0 for the other numeric parameters. The long that
        // comes back is either the method's value (an address for the Get...System methods) or an
        // HRESULT such as E_FAIL or E_NOTIMPL. An empty module name goes to the first module
        // loaded.
        return host_->Manager().CallAction(module, element, method, nullptr, result, 0, target, 0);
    }

    std::unique_ptr<ActionHost> host_;
};

void __stdcall Collect(const char* name, void* context)
{
    // The context passed to the enumerator along with this callback is the vector that each name
    // is appended to.
    static_cast<std::vector<std::string>*>(context)->push_back(name);
}

TEST_F(Modules, EnumeratesTheFifteenLowerCaseNamesAndTheControlElement)
{
    // The module is loaded directly rather than through the host, so its export can be called by
    // hand.
    HMODULE module = LoadLibraryA((kModuleDir + KEL_MODULE_DLL).c_str());
    ASSERT_NE(module, nullptr);
    // GetProcAddress returns a FARPROC; passing it through void* lets it be cast to the
    // enumerator's own type.
    auto enumerate = reinterpret_cast<AfxEnumActionElementFn>(
        reinterpret_cast<void*>(GetProcAddress(module, "AfxEnumActionElement")));
    std::vector<std::string> names;
    EXPECT_EQ(enumerate(&Collect, &names), TRUE);
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected(std::begin(kElements), std::end(kElements));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    FreeLibrary(module);
}

TEST_F(Modules, GetSystemMethodsReturnTheSameAddressEveryTime)
{
    Load(KEL_MODULE_DLL);
    for (const auto& [element, method] : kSystems) {
        CKelVariant result;
        // Each method both returns the address and writes it into result as a VT_UI4 pointer. The
        // next two checks tie these together.
        const long first = Call("", element, method, &result);
        EXPECT_NE(first, 0) << element;
        EXPECT_EQ(result.Kind(), VT_UI4) << element;
        EXPECT_EQ(reinterpret_cast<UINT_PTR>(result.GetPointer()), static_cast<UINT_PTR>(first));
        EXPECT_EQ(Call("", KelLower(element).c_str(), KelLower(method).c_str()), first)
            << "case-insensitive, and no result written";
    }
}

TEST_F(Modules, TheFirstElementOfAModuleHasIdOne)
{
    Load(KEL_MODULE_DLL);
    // Target 1 reaches the element instance with id 1, the first one the module made. Target 2
    // matches none, so the call answers 0.
    EXPECT_NE(Call("", "ContainerXmlType", "GetXmlType", nullptr, 1), 0);
    EXPECT_EQ(Call("", "ContainerXmlType", "GetXmlType", nullptr, 2), 0) << "no instance with id 2";
    EXPECT_EQ(Call("", "ContainerXmlType", "AddCallbackAction"), E_FAIL)
        << "the base table answers (and refuses an empty event name)";
}

TEST_F(Modules, RoutingByModuleName)
{
    Load(KEL_MODULE_DLL);
    Load(KEL_PEER_DLL);
    const long first = Call("", "ContainerXmlUISystem", "GetXmlUISystem");
    const long peer = Call("kelpeer", "ContainerXmlUISystem", "GetXmlUISystem");
    EXPECT_NE(first, peer) << "each module has its own system until it shares";
    // The first module answers to its name in any case: KELUI here and kelui further down.
    EXPECT_EQ(Call("KELUI", "ContainerXmlUISystem", "GetXmlUISystem"), first);
    EXPECT_EQ(Call("nosuchmodule", "ContainerXmlUISystem", "GetXmlUISystem"), first)
        << "an unknown module name falls back to the first module";
    // An element that no module has gives E_NOTIMPL rather than 0.
    EXPECT_EQ(Call("", "ContainerNothing", "Get"), E_NOTIMPL);
}

TEST_F(Modules, InitializeOfContainerActionSharesTheFirstModulesSystems)
{
    Load(KEL_MODULE_DLL);
    Load(KEL_PEER_DLL);
    std::vector<long> firsts;
    // The first module's addresses, in kSystems order, kept for comparison once the peer shares
    // them.
    for (const auto& [element, method] : kSystems) firsts.push_back(Call("", element, method));

    // Initialize on the peer's ContainerAction makes the peer hand out the first module's systems
    // from then on.
    EXPECT_EQ(Call("kelpeer", "ContainerAction", "Initialize"), S_OK);
    for (size_t i = 0; i < std::size(kSystems); ++i)
        EXPECT_EQ(Call("kelpeer", kSystems[i].first, kSystems[i].second), firsts[i]) << kSystems[i].first;

    // The peer never deletes what it adopted: after its factory (and with it its
    // application object) is gone, the first module's systems are still there
    // and are released once, by their owner, when the host shuts down.
    auto release = reinterpret_cast<AfxReleaseActionFactoryFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA(KEL_PEER_DLL), "AfxReleaseActionFactory")));
    ASSERT_NE(release, nullptr);
    release();
    for (size_t i = 0; i < std::size(kSystems); ++i)
        EXPECT_EQ(Call("kelui", kSystems[i].first, kSystems[i].second), firsts[i]) << kSystems[i].first;
}

TEST_F(Modules, InitializeInAModuleAloneChangesNothing)
{
    Load(KEL_MODULE_DLL);
    std::vector<long> before;
    for (const auto& [element, method] : kSystems) before.push_back(Call("", element, method));
    // With no other module to share from, Initialize still succeeds and every system keeps its
    // address.
    EXPECT_EQ(Call("", "ContainerAction", "Initialize"), S_OK);
    for (size_t i = 0; i < std::size(kSystems); ++i)
        EXPECT_EQ(Call("", kSystems[i].first, kSystems[i].second), before[i]) << kSystems[i].first;
}

} // namespace
