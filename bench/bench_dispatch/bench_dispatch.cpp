// Cost of one CallAction round trip (host -> manager -> factory -> element ->
// method, with a three-child argument and a result) against a direct virtual
// call doing the same work, measured side by side in one process.
#include "action/ActionElement.h"
#include "action/ActionFactory.h"
#include "action/ActionHost.h"
#include "bench/KelBenchClock.h"

#include <windows.h>

#include <cstdio>

namespace {

// The work of the method: read three named arguments, write one result.
long Work(CKelVariant* args, CKelVariant* result)
{
    const int sum = args->Child("x").AsInt() + args->Child("y").AsInt() + args->Child("name").AsInt();
    result->SetInt(sum);
    return S_OK;
}

class Target : public ActionElementT<Target> {
public:
    Target() { RegisterOwn("Compute", &Target::Compute); }
    long Compute(CKelVariant* args, CKelVariant* result) { return Work(args, result); }
};

struct DirectBase {
    virtual ~DirectBase() = default;
    virtual long Compute(CKelVariant* args, CKelVariant* result) = 0;
};
struct Direct : DirectBase {
    long Compute(CKelVariant* args, CKelVariant* result) override { return Work(args, result); }
};

template <class F>
double NanosecondsPerCall(int calls, F&& call)
{
    const double start = KelBenchSeconds();
    for (int i = 0; i < calls; ++i) call();
    return (KelBenchSeconds() - start) * 1e9 / calls;
}

} // namespace

int main()
{
    ActionFactory* factory = ActionFactory::Instance();
    factory->Register("Target", []() -> ActionElement* {
        auto* target = new Target();
        target->SetName("Target");
        return target;
    });
    ActionHost host;
    host.AddLocalModule(factory, "bench");

    CKelVariant args, result;
    args.Child("x").SetInt(1);
    args.Child("y").SetInt(2);
    args.Child("name").SetString("3");
    ActionManager& manager = host.Manager();
    Direct direct;
    DirectBase* base = &direct;

    const int calls = 1000000;
    manager.CallAction("", "Target", "Compute", &args, &result, 0, 0, 0);  // create the element
    const double routed = NanosecondsPerCall(calls, [&] {
        manager.CallAction("", "Target", "Compute", &args, &result, 0, 0, 0);
    });
    const double plain = NanosecondsPerCall(calls, [&] { base->Compute(&args, &result); });

    std::printf("CallAction round trip: %8.1f ns\n", routed);
    std::printf("direct virtual call:   %8.1f ns (same work: three argument reads, one result)\n", plain);
    std::printf("overhead of the route: %8.1f ns, ratio %.1fx\n", routed - plain, routed / plain);
    std::printf("result check: %d\n", result.AsInt());
    return 0;
}
