// A web window (frame, skinned bars, the hosted WebBrowser control with its
// event sink) created and destroyed 100 times, against the bare control
// hosted in place in a plain window with the same site, side by side in one
// run. Each figure is the median of several rounds, in ms per window.
#include "bench/KelBenchClock.h"
#include "controls/KelCustomControl.h"
#include "controls/KelWebBrowser.h"
#include "controls/KelWebClient.h"
#include "controls/KelWebSite.h"

#include <windows.h>
#include <wrl/client.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using Microsoft::WRL::ComPtr;

namespace {

constexpr int kWindows = 100;
constexpr int kRounds = 9;
constexpr RECT kRect{0, 0, 300, 200};

// Milliseconds per window of count creations and destructions.
double PerWindow(const std::function<bool()>& once)
{
    const double start = KelBenchSeconds();
    for (int i = 0; i < kWindows; ++i) {
        if (!once()) {
            std::printf("creation failed\n");
            return 0;
        }
    }
    KelBenchPump();
    return (KelBenchSeconds() - start) * 1e3 / kWindows;
}

bool WebWindow(HWND parent)
{
    CKelWebClient client;
    const bool made = client.CreateClient(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, kRect, parent, 1) &&
                      static_cast<CKelWebBrowser&>(client.Browser()).Control();
    KelBenchPump();
    return made;
}

// The control alone: created, given a site and activated in place in a plain
// child window, then closed with the window.
bool BareControl(HWND parent)
{
    const HWND host = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, kRect.left,
                                      kRect.top, kRect.right, kRect.bottom, parent, nullptr, nullptr, nullptr);
    ComPtr<IOleObject> object;
    bool made = host && SUCCEEDED(CoCreateInstance(CKelWebBrowser::kClsid, nullptr, CLSCTX_INPROC_SERVER,
                                                   IID_IOleObject, reinterpret_cast<void**>(object.GetAddressOf())));
    if (made) {
        ComPtr<CKelWebSite> site;
        site.Attach(new CKelWebSite(host));
        object->SetClientSite(site.Get());
        RECT client = kRect;
        made = SUCCEEDED(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site.Get(), 0, host, &client));
        KelBenchPump();
        object->Close(OLECLOSE_NOSAVE);
        object->SetClientSite(nullptr);
        site->Detach();
    }
    object.Reset();
    if (host) DestroyWindow(host);
    return made;
}

} // namespace

int main()
{
    CKelCustomControl::Instance()->Init();
    const HWND parent = KelBenchPopup("BenchWebParent", 100, 100, kRect.right, kRect.bottom);
    if (!parent) {
        std::printf("no window\n");
        return 1;
    }
    KelBenchPump();
    // The first creation loads the browser's libraries: not counted.
    WebWindow(parent);
    BareControl(parent);

    std::vector<double> web, bare;
    // The rounds alternate, so a busy machine slows both alike.
    for (int round = 0; round < kRounds; ++round) {
        web.push_back(PerWindow([parent] { return WebWindow(parent); }));
        bare.push_back(PerWindow([parent] { return BareControl(parent); }));
    }
    const double ours = KelBenchMedian(web), theirs = KelBenchMedian(bare);
    std::printf("create and destroy, %d windows, medians of %d rounds\n", kWindows, kRounds);
    std::printf("web window %.2f ms, bare control %.2f ms, ratio %.2f (goal <= 1.5)\n", ours, theirs,
                ours / theirs);
    DestroyWindow(parent);
    CKelCustomControl::Release();
    return 0;
}
