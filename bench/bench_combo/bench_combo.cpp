// The skinned combo box against a standard CBS_DROPDOWNLIST combo box holding
// the same 1,000 items, side by side in one run: from a press on the face to
// the drop-down shown and painted, then closed again. Each figure is the
// median of several rounds of many opens; the rounds of both alternate.
#include "bench/KelBenchClock.h"
#include "controls/KelComboBox.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kItems = 1000;
constexpr int kOpens = 50;
constexpr int kRounds = 7;
constexpr RECT kRect{10, 10, 210, 32};
constexpr LPARAM kPress = MAKELPARAM(100, 11);

// One combo box under test and the window its drop-down shows in.
struct Subject {
    virtual ~Subject() = default;
    virtual HWND Face() const = 0;
    virtual HWND DropDown() const = 0;
    virtual void Close() = 0;
};

struct SkinnedCombo : Subject {
    explicit SkinnedCombo(HWND parent)
    {
        combo.CreateCombo(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, kRect, parent, 1);
        combo.SetMaxDropHeight(200);
        for (int i = 0; i < kItems; ++i) combo.AddString("item " + std::to_string(i));
        combo.Select(kItems / 2);
    }
    HWND Face() const override { return combo.GetSafeHwnd(); }
    HWND DropDown() const override { return combo.GetList()->GetSafeHwnd(); }
    void Close() override { combo.ShowDropDown(false); }
    CKelComboBox combo;
};

struct SystemCombo : Subject {
    explicit SystemCombo(HWND parent)
    {
        // The creation height is the dropped height: as tall as ours.
        hwnd = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, kRect.left,
                               kRect.top, kRect.right - kRect.left, 222, parent, reinterpret_cast<HMENU>(2), nullptr,
                               nullptr);
        for (int i = 0; i < kItems; ++i) {
            const std::string text = "item " + std::to_string(i);
            SendMessageA(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
        SendMessageA(hwnd, CB_SETCURSEL, kItems / 2, 0);
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        GetComboBoxInfo(hwnd, &info);
        list = info.hwndList;
    }
    ~SystemCombo() override { DestroyWindow(hwnd); }
    HWND Face() const override { return hwnd; }
    HWND DropDown() const override { return list; }
    void Close() override { SendMessageA(hwnd, CB_SHOWDROPDOWN, FALSE, 0); }
    HWND hwnd = nullptr;
    HWND list = nullptr;
};

// Microseconds from the press to the drop-down shown with nothing left to paint.
double OpenAndPaint(Subject& subject)
{
    const HWND face = subject.Face();
    const HWND drop = subject.DropDown();
    double total = 0;
    for (int i = 0; i < kOpens; ++i) {
        const double start = KelBenchSeconds();
        SendMessageA(face, WM_LBUTTONDOWN, MK_LBUTTON, kPress);
        SendMessageA(face, WM_LBUTTONUP, 0, kPress);
        while (!IsWindowVisible(drop) || GetUpdateRect(drop, nullptr, FALSE)) {
            KelBenchPump();
            UpdateWindow(drop);
        }
        total += KelBenchSeconds() - start;
        subject.Close();
        KelBenchPump();
    }
    return 1e6 * total / kOpens;
}

} // namespace

int main()
{
    const HWND parent = KelBenchPopup("BenchComboParent", 100, 100, 240, 300);
    if (!parent) {
        std::printf("no window\n");
        return 1;
    }
    SetForegroundWindow(parent);
    KelBenchPump();
    std::vector<double> ours, theirs;
    for (int round = 0; round < kRounds; ++round) {
        {
            SkinnedCombo skinned(parent);
            KelBenchPump();
            ours.push_back(OpenAndPaint(skinned));
        }
        {
            SystemCombo system(parent);
            KelBenchPump();
            theirs.push_back(OpenAndPaint(system));
        }
    }
    const double open = KelBenchMedian(ours), systemOpen = KelBenchMedian(theirs);
    std::printf("%d items, %d opens a round, medians of %d rounds\n", kItems, kOpens, kRounds);
    std::printf("press to painted drop-down: combo %8.1f us, standard %8.1f us, ratio %.2f (goal <= 2)\n", open,
                systemOpen, open / systemOpen);
    DestroyWindow(parent);
    return 0;
}
