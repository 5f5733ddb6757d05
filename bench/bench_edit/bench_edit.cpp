// Typing 10 KB into a skinned multi-line edit (state colours, frame, skinned
// vertical bar kept in step) against a plain EDIT of the same styles, side by
// side in one run: one WM_CHAR per character, a line break every 60, each
// key painted before the next as a user would see it. The figure of each is
// the median of several rounds.
#include "bench/KelBenchClock.h"
#include "controls/KelEdit.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kBytes = 10 * 1024;
constexpr int kLine = 60;
constexpr int kRounds = 7;
constexpr DWORD kStyle = WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL;
constexpr RECT kRect{10, 10, 410, 310};

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The parent of both edits: a window of the layer, so the skinned edit gets
// its colours through reflection.
class Parent : public CKelWindow {
public:
    Parent()
    {
        RegisterWindowClass("BenchEditParent");
        Create("BenchEditParent", "", WS_POPUP | WS_VISIBLE, 0, RECT{0, 0, 420, 320}, nullptr);
    }
};

// Milliseconds to type the text into a skinned or a plain edit.
double TypeInto(bool skinned)
{
    Parent parent;
    CKelEdit kel;
    HWND edit = nullptr;
    if (skinned) {
        kel.CreateEdit(0, kStyle, kRect, parent.GetSafeHwnd(), 1);
        kel.SetStateColors(CKelEdit::kFocused, RGB(20, 20, 20), RGB(255, 250, 220));
        kel.SetStateColors(CKelEdit::kUnfocused, RGB(20, 20, 20), RGB(240, 240, 240));
        edit = kel.GetSafeHwnd();
    } else {
        edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | kStyle, kRect.left, kRect.top, kRect.right - kRect.left,
                               kRect.bottom - kRect.top, parent.GetSafeHwnd(), nullptr, GetModuleHandleA(nullptr),
                               nullptr);
    }
    SetFocus(edit);
    Pump();
    const double start = KelBenchSeconds();
    for (int i = 0; i < kBytes; ++i) {
        const char typed = i % kLine == kLine - 1 ? '\r' : static_cast<char>('a' + i % 26);
        SendMessageA(edit, WM_CHAR, static_cast<WPARAM>(typed), 1);
        UpdateWindow(edit);
    }
    Pump();
    return (KelBenchSeconds() - start) * 1000.0;
}

} // namespace

int main()
{
    std::vector<double> skinnedMs, plainMs;
    for (int round = 0; round < kRounds; ++round) {
        skinnedMs.push_back(TypeInto(true));
        plainMs.push_back(TypeInto(false));
    }
    const double a = Median(skinnedMs);
    const double b = Median(plainMs);
    std::printf("typing %d bytes, median of %d rounds\n", kBytes, kRounds);
    std::printf("  skinned edit  %9.1f ms\n  plain EDIT    %9.1f ms\n  ratio         %9.2f (goal <= 2)\n", a, b, a / b);
    return 0;
}
