// The skinned scroll bar against the system SCROLLBAR control, side by side in
// one run: the paint of one thumb-drag step (position moved, then painted at
// once), and the scroll messages per second a drag sends while it runs through
// a queue of pointer moves. Medians of several runs.
#include "bench/KelBenchClock.h"
#include "controls/KelScrollBar.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kLength = 400;
constexpr int kMaximum = 999;
constexpr int kPage = 50;
constexpr int kSteps = 400;
constexpr int kRuns = 7;

int g_scrollMessages = 0;

LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    if (msg == WM_VSCROLL) {
        ++g_scrollMessages;
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wparam, lparam);
}

// One bar under test: how to move its position and where its thumb is.
struct Bar {
    const char* name;
    HWND hwnd;
    std::function<void(int)> setPosition;
    std::function<int()> thumbCentre;
};

// Microseconds per step: the position moves and the bar paints before the
// next step.
double PaintPerStep(const Bar& bar)
{
    const double start = KelBenchSeconds();
    for (int step = 0; step < kSteps; ++step) {
        bar.setPosition((step * 37) % (kMaximum - kPage));
        RedrawWindow(bar.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    return (KelBenchSeconds() - start) * 1e6 / kSteps;
}

// Scroll messages per second while a drag runs through kSteps queued moves.
double DragMessagesPerSecond(const Bar& bar)
{
    bar.setPosition(0);
    KelBenchPump();
    const int grab = bar.thumbCentre();
    for (int step = 0; step < kSteps; ++step) {
        const int y = grab + (step % 2 ? 150 : 1) + step % 97;
        PostMessageA(bar.hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(8, y));
    }
    PostMessageA(bar.hwnd, WM_LBUTTONUP, 0, MAKELPARAM(8, grab));
    g_scrollMessages = 0;
    const double start = KelBenchSeconds();
    // The system control runs its own loop over the queued moves inside the press.
    SendMessageA(bar.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, grab));
    KelBenchPump();
    const double elapsed = KelBenchSeconds() - start;
    ReleaseCapture();
    return g_scrollMessages / elapsed;
}

} // namespace

int main()
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = ParentProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "BenchScrollParent";
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClassA(&wc);
    const HWND parent = CreateWindowExA(WS_EX_TOPMOST, wc.lpszClassName, "bench", WS_POPUP | WS_VISIBLE, 100, 100,
                                        100, kLength + 20, nullptr, nullptr, wc.hInstance, nullptr);
    if (!parent) {
        std::printf("no window\n");
        return 1;
    }

    CKelScrollBar skinned;
    skinned.CreateBar(WS_CHILD | WS_VISIBLE | SBS_VERT, {0, 0, 16, kLength}, parent, 1);
    SCROLLINFO info{sizeof info, SIF_ALL, 0, kMaximum, kPage, 0, 0};
    skinned.SetScrollInfo(info);
    CKelColorSet colors{};
    for (int i = 0; i < UI_COLOR_COUNT; ++i) colors[i] = GetSysColor(COLOR_3DFACE + i % 4);
    skinned.SetColors(colors);

    const HWND system = CreateWindowExA(0, "SCROLLBAR", nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, 40, 0, 16, kLength,
                                        parent, reinterpret_cast<HMENU>(2), wc.hInstance, nullptr);
    SetScrollInfo(system, SB_CTL, &info, TRUE);

    const Bar bars[] = {
        {"skinned", skinned.GetSafeHwnd(), [&](int p) { skinned.SetScrollPos(p, false); },
         [&] {
             const CKelScrollThumb thumb = skinned.Thumb();
             return thumb.start + thumb.length / 2;
         }},
        {"system", system, [&](int p) { SetScrollPos(system, SB_CTL, p, FALSE); },
         [&] {
             SCROLLBARINFO sbi{};
             sbi.cbSize = sizeof sbi;
             GetScrollBarInfo(system, OBJID_CLIENT, &sbi);
             return (sbi.xyThumbTop + sbi.xyThumbBottom) / 2;
         }},
    };
    KelBenchPump();

    std::vector<double> paint[2], rate[2];
    // Which bar goes first alternates, so neither always meets the other's leftovers.
    for (int run = 0; run < kRuns; ++run) {
        for (int i = 0; i < 2; ++i) {
            const int b = (run + i) % 2;
            paint[b].push_back(PaintPerStep(bars[b]));
            rate[b].push_back(DragMessagesPerSecond(bars[b]));
        }
    }
    const double skinnedPaint = KelBenchMedian(paint[0]);
    const double systemPaint = KelBenchMedian(paint[1]);
    std::printf("paint per drag step: skinned %.1f us, system %.1f us, ratio %.2f (goal <= 1.5)\n", skinnedPaint,
                systemPaint, skinnedPaint / systemPaint);
    std::printf("scroll messages per second during a drag: skinned %.0f, system %.0f\n", KelBenchMedian(rate[0]),
                KelBenchMedian(rate[1]));
    DestroyWindow(parent);
    return 0;
}
