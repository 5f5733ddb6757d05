// Typing into a skinned multi-line edit (state colours, frame, skinned
// vertical bar kept in step) against a plain EDIT of the same styles, side by
// side in one run: one WM_CHAR per character, a line break every 60, each
// key painted before the next as a user would see it (the edit and the bar
// beside it). The figure of each is the median of several rounds, which
// alternate which edit goes first.
//   bench_edit [rounds [bytes]]
// The default, 5 rounds of 1,152 bytes (20 lines, so the last ones scroll the
// edit and move its bar), finishes within a minute: under Wine every key
// costs some milliseconds in either edit. The long run of old is
// "bench_edit 5 10240" (over five minutes).
#include "bench/KelBenchClock.h"
#include "controls/KelEdit.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kLine = 60;
constexpr DWORD kStyle = WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL;
constexpr RECT kRect{10, 10, 410, 310};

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
double TypeInto(bool skinned, int bytes)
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
    KelBenchPump();
    const double start = KelBenchSeconds();
    for (int i = 0; i < bytes; ++i) {
        const char typed = i % kLine == kLine - 1 ? '\r' : static_cast<char>('a' + i % 26);
        SendMessageA(edit, WM_CHAR, static_cast<WPARAM>(typed), 1);
        UpdateWindow(parent.GetSafeHwnd());
    }
    KelBenchPump();
    return (KelBenchSeconds() - start) * 1000.0;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int bytes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1152;
    std::vector<double> skinnedMs, plainMs;
    for (int round = 0; round < rounds; ++round) {
        const bool skinnedFirst = round % 2 == 0;
        const double first = TypeInto(skinnedFirst, bytes);
        const double second = TypeInto(!skinnedFirst, bytes);
        skinnedMs.push_back(skinnedFirst ? first : second);
        plainMs.push_back(skinnedFirst ? second : first);
    }
    const double a = KelBenchMedian(skinnedMs);
    const double b = KelBenchMedian(plainMs);
    std::printf("typing %d bytes, median of %d rounds\n", bytes, rounds);
    std::printf("  skinned edit  %9.1f ms\n  plain EDIT    %9.1f ms\n", a, b);
    std::printf("  ratio         %9.2f (goal <= 2)\n  per key       %9.1f us more\n", a / b,
                (a - b) * 1000.0 / bytes);
    return 0;
}
