// The skinned list against a Win32 ListView (LVS_REPORT) holding the same
// data, side by side in one run: inserting 10,000 rows of 4 text columns, a
// full repaint, and a line-down step (scrolled and painted at once). The
// list's step is also measured over 1,000 and 100,000 rows: it must not grow
// with the row count. Each figure is the median of several rounds.
#include "bench/KelBenchClock.h"
#include "controls/KelListCtrl.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 10000;
constexpr int kColumns = 4;
constexpr int kColumnWidth = 90;
constexpr int kRowHeight = 18;
constexpr int kSteps = 100;
constexpr int kRounds = 5;
constexpr RECT kRect{0, 0, 380, 300};

std::string CellText(int row, int column)
{
    return "row " + std::to_string(row) + " / col " + std::to_string(column);
}

double Seconds(const std::function<void()>& work)
{
    const double start = KelBenchSeconds();
    work();
    return KelBenchSeconds() - start;
}

// One control under test, created fresh for each round.
struct Subject {
    virtual ~Subject() = default;
    virtual HWND Hwnd() const = 0;
    virtual void Insert(int rows) = 0;
};

struct SkinnedList : Subject {
    explicit SkinnedList(HWND parent)
    {
        list.CreateList(0, WS_CHILD | WS_VISIBLE | LCS_AUTOVSCROLL, kRect, parent, 1);
        list.SetHeaderHeight(20);
        for (int c = 0; c < kColumns; ++c) list.AddColumn(kColumnWidth);
        list.SetAllRowHeights(kRowHeight);
    }
    HWND Hwnd() const override { return list.GetSafeHwnd(); }
    void Insert(int rows) override
    {
        LCTEXTELEMENT text;
        for (int r = 0; r < rows; ++r) {
            const int row = list.AddRow();
            for (int c = 0; c < kColumns; ++c) {
                text.SetText(CellText(r, c));
                list.AddElement(row, c, text);
            }
        }
    }
    CKelListCtrl list;
};

struct SystemList : Subject {
    explicit SystemList(HWND parent)
    {
        hwnd = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, kRect.left, kRect.top,
                               kRect.right - kRect.left, kRect.bottom - kRect.top, parent, nullptr, nullptr, nullptr);
        for (int c = 0; c < kColumns; ++c) {
            LVCOLUMNA column{};
            column.mask = LVCF_WIDTH;
            column.cx = kColumnWidth;
            SendMessageA(hwnd, LVM_INSERTCOLUMNA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
        }
    }
    ~SystemList() override { DestroyWindow(hwnd); }
    HWND Hwnd() const override { return hwnd; }
    void Insert(int rows) override
    {
        for (int r = 0; r < rows; ++r) {
            std::string text = CellText(r, 0);
            LVITEMA item{};
            item.mask = LVIF_TEXT;
            item.iItem = r;
            item.pszText = text.data();
            const int row = static_cast<int>(SendMessageA(hwnd, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
            for (int c = 1; c < kColumns; ++c) {
                text = CellText(r, c);
                LVITEMA cell{};
                cell.iSubItem = c;
                cell.pszText = text.data();
                SendMessageA(hwnd, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
            }
        }
    }
    HWND hwnd = nullptr;
};

struct Figures {
    std::vector<double> inserts;  // seconds for all rows
    std::vector<double> repaints;  // microseconds
    std::vector<double> steps;  // microseconds per line-down
};

using Make = std::function<std::unique_ptr<Subject>()>;

// One round for one control: fill it, repaint it, scroll it.
void MeasureRound(const Make& make, int rows, Figures& figures)
{
    const std::unique_ptr<Subject> subject = make();
    const HWND hwnd = subject->Hwnd();
    // Filled the way a bulk insert is done: redrawing held off.
    figures.inserts.push_back(Seconds([&] {
        SendMessageA(hwnd, WM_SETREDRAW, FALSE, 0);
        subject->Insert(rows);
        SendMessageA(hwnd, WM_SETREDRAW, TRUE, 0);
    }));
    UpdateWindow(hwnd);
    KelBenchPump();
    figures.repaints.push_back(1e6 * Seconds([&] {
        for (int i = 0; i < 10; ++i) {
            InvalidateRect(hwnd, nullptr, TRUE);
            UpdateWindow(hwnd);
        }
    }) / 10);
    figures.steps.push_back(1e6 * Seconds([&] {
        for (int i = 0; i < kSteps; ++i) {
            SendMessageA(hwnd, WM_VSCROLL, SB_LINEDOWN, 0);
            UpdateWindow(hwnd);
        }
    }) / kSteps);
    KelBenchPump();
}

// The rounds of both alternate, so a busy machine slows both alike.
void MeasureSideBySide(const Make& first, int firstRows, Figures& a, const Make& second, int secondRows, Figures& b)
{
    for (int round = 0; round < kRounds; ++round) {
        MeasureRound(first, firstRows, a);
        MeasureRound(second, secondRows, b);
    }
}

} // namespace

int main()
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    const HWND parent = KelBenchPopup("BenchListParent", 100, 100, kRect.right, kRect.bottom);
    if (!parent) {
        std::printf("no window\n");
        return 1;
    }
    KelBenchPump();
    const Make skinned = [parent] { return std::make_unique<SkinnedList>(parent); };
    const Make system = [parent] { return std::make_unique<SystemList>(parent); };

    Figures ours, theirs;
    MeasureSideBySide(skinned, kRows, ours, system, kRows, theirs);
    std::printf("%d rows x %d text columns, medians of %d rounds\n", kRows, kColumns, kRounds);
    const double insert = KelBenchMedian(ours.inserts), systemInsert = KelBenchMedian(theirs.inserts);
    std::printf("insert:       list %8.1f ms, ListView %8.1f ms, ratio %.2f (goal <= 1)\n", insert * 1e3,
                systemInsert * 1e3, insert / systemInsert);
    const double repaint = KelBenchMedian(ours.repaints), systemRepaint = KelBenchMedian(theirs.repaints);
    std::printf("full repaint: list %8.1f us, ListView %8.1f us, ratio %.2f\n", repaint, systemRepaint,
                repaint / systemRepaint);
    const double step = KelBenchMedian(ours.steps), systemStep = KelBenchMedian(theirs.steps);
    std::printf("line down:    list %8.1f us, ListView %8.1f us, ratio %.2f (goal <= 2)\n", step, systemStep,
                step / systemStep);

    Figures few, many;
    MeasureSideBySide(skinned, 1000, few, skinned, 100000, many);
    const double fewStep = KelBenchMedian(few.steps), manyStep = KelBenchMedian(many.steps);
    std::printf("list line down over 1,000 rows %.1f us, over 100,000 rows %.1f us, ratio %.2f (goal ~1)\n", fewStep,
                manyStep, manyStep / fewStep);
    DestroyWindow(parent);
    return 0;
}
