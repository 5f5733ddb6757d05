// Elements, the factory's dispatch and callbacks, driven through a real action
// manager with this test program registered as a module of its own.
#include "action/ActionElement.h"
#include "action/ActionFactory.h"
#include "action/ActionHost.h"
#include "action/KelObject.h"
#include "tests/support/MessageLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Calls and destructions, in order.
MessageLog g_log;

// A scriptable probe: logs what it is asked and answers with a chosen code.
class Probe : public ActionElementT<Probe> {
public:
    Probe()
    {
        RegisterOwn("Record", &Probe::Record);
        RegisterOwn("Seven", &Probe::Seven);
        RegisterOwn("Fail", &Probe::Fail);
        RegisterOwn("Id", &Probe::Id);
    }
    // Logs the element's ID on destruction, so ordering tests see when a temporary element goes.
    ~Probe() override { g_log.AddEvent("destroyed", GetID()); }

    long Record(CKelVariant* args, CKelVariant* result)
    {
        // The entry is the element's name, a colon and the tag, or "-" when there are no
        // arguments.
        g_log.AddEvent(GetName() + ":" + (args ? args->Child("tag").AsString() : "-"));
        // Counts the Record calls that share one result variant.
        if (result) result->Child("seen").SetInt(result->Child("seen").AsInt() + 1);
        // The caller picks the return code through the "code" child; 0 without arguments.
        return args ? args->Child("code").AsInt() : 0;
    }
    long Seven(CKelVariant*, CKelVariant*) { return 7; }
    long Fail(CKelVariant*, CKelVariant*) { return E_FAIL; }
    // Returns the element's ID so that tests can tell instances apart.
    long Id(CKelVariant*, CKelVariant*) { return static_cast<long>(GetID()); }
};

// The flags are template arguments so the factory lambdas need no captures.
template <bool persistent, bool releaseAfterCall>
ActionElement* MakeProbe(const char* name)
{
    auto* probe = new Probe();
    probe->SetName(name);
    probe->SetPersistent(persistent);
    probe->SetReleaseAfterCall(releaseAfterCall);
    return probe;
}

// A window element: the element is its own window object.
class WindowProbe : public ActionElementT<WindowProbe>, public CKelWindowBase {
public:
    WindowProbe()
    {
        // A real popup window, so that destroying it can be tested.
        hwnd_ = CreateWindowExA(0, "STATIC", "probe", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
        // Non-persistent, so only the attached window keeps this element alive after a call.
        SetPersistent(false);
    }
    ~WindowProbe() override
    {
        g_log.AddEvent("window element destroyed");
    }
    HWND Handle() const { return hwnd_; }
};

class Dispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_log.Clear();
        ActionFactory* factory = ActionFactory::Instance();
        factory->Register("Probe", [] { return MakeProbe<true, false>("Probe"); });
        factory->Register("Temp", [] { return MakeProbe<false, false>("Temp"); });
        factory->Register("Once", [] { return MakeProbe<true, true>("Once"); });
        factory->Register("WindowProbe", []() -> ActionElement* {
            auto* element = new WindowProbe();
            element->SetName("WindowProbe");
            // The element attaches itself as its own window object.
            element->AttachWindow(element);
            return element;
        });
        host_ = std::make_unique<ActionHost>();
        host_->AddLocalModule(factory, "script");
    }
    void TearDown() override
    {
        host_.reset();
        ActionFactory::Release();
    }

    // Wraps CallAction with an empty module name; broadcast, target ID and create-always come
    // last.
    long Call(const char* element, const char* method, CKelVariant* args = nullptr,
              CKelVariant* result = nullptr, int broadcast = 0, unsigned target = 0, int always = 0)
    {
        return host_->Manager().CallAction("", element, method, args, result, broadcast, target, always);
    }
    size_t Live(const char* element)
    {
        // A null list means no live instance, counted as 0.
        auto list = ActionFactory::Instance()->FindElements(element);
        return list ? list->size() : 0;
    }
    // Builds the arguments AddCallbackAction takes: the event method and the module, element and
    // method to call when it fires.
    static CKelVariant Callback(const char* event, const char* element, const char* method,
                                const char* module = "")
    {
        CKelVariant args;
        args.Child("event_method").SetString(event);
        args.Child("callback_modulename").SetString(module);
        args.Child("callback_elementname").SetString(element);
        args.Child("callback_method").SetString(method);
        return args;
    }

    std::unique_ptr<ActionHost> host_;
};

TEST_F(Dispatch, CreatesOnFirstUseAndReusesThePersistentInstance)
{
    const long first = Call("probe", "Id");
    // Element and method names match regardless of case, and the persistent instance answers
    // again.
    EXPECT_EQ(Call("PROBE", "id"), first);
    EXPECT_EQ(Live("Probe"), 1u);
}

TEST_F(Dispatch, StatusCodesOfMethodLookup)
{
    EXPECT_EQ(Call("Probe", "Seven"), 7);
    EXPECT_EQ(Call("Probe", ""), E_FAIL);
    EXPECT_EQ(Call("Probe", "NoSuchMethod"), E_NOTIMPL);
    EXPECT_EQ(Call("NoSuchElement", "Seven"), E_NOTIMPL);
    // RemoveAllCallbackActions is not among Probe's own methods, yet the call succeeds.
    EXPECT_EQ(Call("Probe", "RemoveAllCallbackActions"), S_OK) << "base table reached through the derived one";
}

TEST_F(Dispatch, ElementIdsAreConsecutive)
{
    const long a = Call("Probe", "Id");
    const long b = Call("Probe", "Id", nullptr, nullptr, 0, 0, 1);
    // Create-always calls the existing instance and a new one: IDs 4 and 5 give 4 | 5 = 5.
    EXPECT_EQ(b, (a | (a + 1))) << "create-always invokes both and ORs the results";
    EXPECT_EQ(Live("Probe"), 2u);
}

TEST_F(Dispatch, BroadcastWithoutInstancesCreatesNothing)
{
    // Broadcast only reaches instances that exist, so with none it creates nothing and reports
    // E_NOTIMPL.
    EXPECT_EQ(Call("Probe", "Seven", nullptr, nullptr, 1), E_NOTIMPL);
    EXPECT_EQ(Live("Probe"), 0u);
    EXPECT_EQ(Call("Probe", "Seven"), 7);
    EXPECT_EQ(Live("Probe"), 1u);
}

TEST_F(Dispatch, TargetIdPicksOneInstance)
{
    Call("Probe", "Id");
    Call("Probe", "Id", nullptr, nullptr, 0, 0, 1);
    auto list = ActionFactory::Instance()->FindElements("Probe");
    ASSERT_EQ(list->size(), 2u);
    // The newest instance's ID, so the targeted call must reach that one only.
    const unsigned id = list->back()->GetID();
    EXPECT_EQ(Call("Probe", "Id", nullptr, nullptr, 0, id), static_cast<long>(id));

    CKelVariant args;
    args.Child("tag").SetString("x");
    g_log.Clear();
    // An ID that matches no instance returns 0 and invokes nothing.
    EXPECT_EQ(Call("Probe", "Record", &args, nullptr, 0, 99999), 0);
    EXPECT_TRUE(ExpectSequence(g_log, {}, "no match: nothing invoked"));
}

TEST_F(Dispatch, TemporaryElementsGoAfterTheCallUnlessSomethingKeepsThem)
{
    Call("Temp", "Seven");
    EXPECT_EQ(Live("Temp"), 0u) << "nothing keeps a non-persistent element";
    Call("Once", "Seven");
    // Release-after-call removes the element even though it is persistent.
    EXPECT_EQ(Live("Once"), 0u) << "release-after-call wins over persistence";

    CKelVariant hook = Callback("Seven", "Probe", "Seven");
    // Adding a callback keeps the temporary element alive until its callbacks are removed.
    Call("Temp", "AddCallbackAction", &hook);
    EXPECT_EQ(Live("Temp"), 1u) << "a hooked element stays";
    Call("Temp", "RemoveAllCallbackActions");
    EXPECT_EQ(Live("Temp"), 0u);
}

// One name called over and over (a script's loop) reaches the instances as
// they are at each call, however they come and go in between.
TEST_F(Dispatch, RepeatedCallsReachTheInstancesOfTheMoment)
{
    const long first = Call("Temp", "Id");
    // The second call makes a new element, so its ID differs.
    EXPECT_NE(Call("Temp", "Id"), first) << "a temporary element that went is not called again";
    EXPECT_EQ(Live("Temp"), 0u);
    const long probe = Call("Probe", "Id");
    auto list = ActionFactory::Instance()->FindElements("Probe");
    ASSERT_TRUE(list && list->size() == 1);
    // Releasing through the manager removes the persistent instance from the factory.
    EXPECT_TRUE(host_->Manager().ReleaseCustomObject("", list->front().Get()));
    // Dropping the list's hold first lets the released instance go before the next call.
    list.Reset();
    const long again = Call("Probe", "Id");
    EXPECT_NE(again, probe) << "a released instance is not called again";
    EXPECT_EQ(Call("PROBE", "Id"), again);
    EXPECT_EQ(Live("Probe"), 1u);
    // Create-always ORs the two IDs as before: with again 6, 6 | 7 = 7.
    EXPECT_EQ(Call("Probe", "Id", nullptr, nullptr, 0, 0, 1), again | (again + 1)) << "create-always still creates";
    EXPECT_EQ(Live("Probe"), 2u);
}

TEST_F(Dispatch, CallbacksFireInOrderWithTheSameVariantsAndTheLastResultWins)
{
    CKelVariant a = Callback("record", "Probe", "Seven");
    // B re-enters the manager and the factory while both locks are held.
    CKelVariant b = Callback("RECORD", "Temp", "Record");
    ASSERT_EQ(Call("Probe", "AddCallbackAction", &a), S_OK);
    ASSERT_EQ(Call("Probe", "AddCallbackAction", &b), S_OK);

    CKelVariant args, result;
    args.Child("tag").SetString("t");
    args.Child("code").SetInt(3);
    // A returns 7 and B returns 3; B fires last, so 3 is the call's result.
    EXPECT_EQ(Call("Probe", "Record", &args, &result), 3) << "B (Record with code 3) fired last";
    // Probe's own Record and Temp's Record both add to "seen" in the same result variant.
    EXPECT_EQ(result.Child("seen").AsInt(), 2) << "the callback saw the method's result";
    // The temporary target went after its call.
    EXPECT_TRUE(ExpectSequence(g_log, {seq::Event("probe:t"), seq::Event("temp:t"), seq::Event("destroyed")},
                               "both callbacks"));

    ASSERT_EQ(Call("Probe", "RemoveCallbackAction", &b), S_OK);
    // With B gone, A's Seven supplies the final result.
    EXPECT_EQ(Call("Probe", "Record", &args), 7) << "only A is left";
}

TEST_F(Dispatch, FailedMethodsFireNoCallbacks)
{
    CKelVariant hook = Callback("Fail", "Probe", "Record");
    Call("Probe", "AddCallbackAction", &hook);
    g_log.Clear();
    // The hook is registered for Fail, yet a failing method fires nothing.
    EXPECT_EQ(Call("Probe", "Fail"), E_FAIL);
    EXPECT_TRUE(ExpectSequence(g_log, {}, "failed method"));
}

TEST_F(Dispatch, CallbackTableRules)
{
    CKelVariant hook = Callback("Seven", "Probe", "Record");
    EXPECT_EQ(Call("Probe", "AddCallbackAction", &hook), S_OK);
    // The duplicate returns S_OK but is stored once, so the second removal below finds nothing.
    EXPECT_EQ(Call("Probe", "AddCallbackAction", &hook), S_OK) << "a duplicate is accepted once";
    EXPECT_EQ(Call("Probe", "RemoveCallbackAction", &hook), S_OK);
    EXPECT_EQ(Call("Probe", "RemoveCallbackAction", &hook), E_FAIL) << "nothing left to remove";

    CKelVariant upper = Callback("Seven", "Probe", "RECORD");
    Call("Probe", "AddCallbackAction", &hook);
    // "RECORD" does not match the stored "Record", so nothing is removed.
    EXPECT_EQ(Call("Probe", "RemoveCallbackAction", &upper), E_FAIL) << "callback names compare exactly";

    CKelVariant empty = Callback("", "Probe", "Record");
    // An empty event method is refused by both adding and removing.
    EXPECT_EQ(Call("Probe", "AddCallbackAction", &empty), E_FAIL);
    EXPECT_EQ(Call("Probe", "RemoveCallbackActions", &empty), E_FAIL);
    CKelVariant event;
    event.Child("event_method").SetString("SEVEN");
    // Removal by event matches "SEVEN" to the stored "Seven"; the second call finds none left.
    EXPECT_EQ(Call("Probe", "RemoveCallbackActions", &event), S_OK);
    EXPECT_EQ(Call("Probe", "RemoveCallbackActions", &event), E_FAIL);
    EXPECT_EQ(Call("Probe", "RemoveAllCallbackActions"), S_OK);
}

TEST_F(Dispatch, ACallbackOnAddCallbackActionFiresOnTheNextAdd)
{
    CKelVariant first = Callback("AddCallbackAction", "Probe", "Seven");
    // The new callback is already in the table when AddCallbackAction finishes, so it fires and
    // its 7 becomes the result.
    EXPECT_EQ(Call("Probe", "AddCallbackAction", &first), 7) << "fires right after its own addition";
    CKelVariant second = Callback("Id", "Probe", "Seven");
    EXPECT_EQ(Call("Probe", "AddCallbackAction", &second), 7);
}

TEST_F(Dispatch, CallbacksWithoutAManagerAbort)
{
    CKelVariant hook = Callback("Seven", "Probe", "Seven");
    Call("Probe", "AddCallbackAction", &hook);
    auto list = ActionFactory::Instance()->FindElements("Probe");
    ActionElement* probe = list->front().Get();
    // With no manager, an element that has callbacks to fire aborts, and the module-wide call
    // returns 0.
    ActionFactory::Instance()->SetManager(nullptr);
    EXPECT_EQ(probe->Invoke("Seven", nullptr, nullptr), E_ABORT);
    EXPECT_EQ(CallAction("Probe", "Seven"), 0) << "the module-wide call does nothing without a manager";
}

TEST_F(Dispatch, CallbackTargetsThatDoNotExistReportNotImplemented)
{
    CKelVariant hook = Callback("Seven", "Nobody", "Seven");
    Call("Probe", "AddCallbackAction", &hook);
    // A callback whose target element cannot be made turns the call's result into E_NOTIMPL.
    EXPECT_EQ(Call("Probe", "Seven"), E_NOTIMPL);
}

TEST_F(Dispatch, ACallbackRemovingALaterOneStopsItFromFiring)
{
    // The first callback removes the second from the list being fired.
    CKelVariant second = Callback("Record", "Probe", "Seven");
    CKelVariant remover = Callback("Record", "Probe", "RemoveCallbackAction");
    Call("Probe", "AddCallbackAction", &remover);
    Call("Probe", "AddCallbackAction", &second);

    // args are a copy of the second callback's, so the remover's RemoveCallbackAction receives
    // exactly what removes the second.
    CKelVariant args = second;
    args.Child("tag").SetString("t");
    // The second never fires, so the remover's S_OK is the result.
    EXPECT_EQ(Call("Probe", "Record", &args), S_OK) << "the remover's result is the last one";
    EXPECT_EQ(Call("Probe", "RemoveCallbackAction", &second), E_FAIL) << "it was removed";
}

TEST_F(Dispatch, DestroyingTheWindowOfAnElementRemovesIt)
{
    // The first call creates the window element, which stays because its window holds it.
    Call("WindowProbe", "RemoveAllCallbackActions");
    auto list = ActionFactory::Instance()->FindElements("WindowProbe");
    ASSERT_TRUE(list);
    auto* element = static_cast<WindowProbe*>(list->front().Get());
    const unsigned firstId = element->GetID();
    HWND hwnd = element->Handle();
    // AttachWindow leaves this property on the window handle.
    ASSERT_NE(GetPropA(hwnd, "PROP_NAME_ACTIONWND"), nullptr);
    list.Release();

    EXPECT_EQ(Live("WindowProbe"), 1u) << "an element with a window stays after the call";
    // Destroying the window removes and destroys the element at once.
    DestroyWindow(hwnd);
    EXPECT_EQ(Live("WindowProbe"), 0u);
    EXPECT_EQ(g_log.Entries().back().tag, "window element destroyed");

    Call("WindowProbe", "RemoveAllCallbackActions");
    list = ActionFactory::Instance()->FindElements("WindowProbe");
    ASSERT_TRUE(list);
    // The earlier element is gone, so the next call creates one with a new ID.
    EXPECT_NE(list->front()->GetID(), firstId) << "a later call makes a new element";
    // Destroys the second window so no element outlives the test.
    DestroyWindow(static_cast<WindowProbe*>(list->front().Get())->Handle());
}

} // namespace
