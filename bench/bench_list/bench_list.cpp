// The skinned list against a Win32 ListView (LVS_REPORT) holding the same
// data, and against a virtual ListView (LVS_OWNERDATA: the program keeps the
// text and hands it out on LVN_GETDISPINFO, row colours set on NM_CUSTOMDRAW),
// side by side in one run, the three taking turns: inserting 10,000 rows of 4
// text columns (for the virtual one, building the program's rows and setting
// the count), a full repaint, and a line-down step (scrolled and painted at
// once). The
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
#include <tuple>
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

// A report ListView of the list's size and columns, with more styles.
HWND MakeListView(HWND parent, DWORD styles)
{
    const HWND hwnd = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | styles, kRect.left,
                                      kRect.top, kRect.right - kRect.left, kRect.bottom - kRect.top, parent, nullptr,
                                      nullptr, nullptr);
    for (int c = 0; c < kColumns; ++c) {
        LVCOLUMNA column{};
        column.mask = LVCF_WIDTH;
        column.cx = kColumnWidth;
        SendMessageA(hwnd, LVM_INSERTCOLUMNA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
    }
    return hwnd;
}

struct SystemList : Subject {
    explicit SystemList(HWND parent)
    {
        hwnd = MakeListView(parent, 0);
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

// What a Win32 programmer picks for many rows: a virtual ListView; the
// parent hands its notifications to OnNotify.
struct VirtualList : Subject {
    explicit VirtualList(HWND parent)
    {
        hwnd = MakeListView(parent, LVS_OWNERDATA);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~VirtualList() override { DestroyWindow(hwnd); }
    HWND Hwnd() const override { return hwnd; }
    void Insert(int rows) override
    {
        cells.reserve(static_cast<size_t>(rows) * kColumns);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < kColumns; ++c) cells.push_back(CellText(r, c));
        }
        SendMessageA(hwnd, LVM_SETITEMCOUNT, static_cast<WPARAM>(rows), LVSICF_NOINVALIDATEALL);
    }
    LRESULT OnNotify(NMHDR* header) const
    {
        if (header->code == LVN_GETDISPINFOA) {
            LVITEMA& item = reinterpret_cast<NMLVDISPINFOA*>(header)->item;
            const size_t cell = static_cast<size_t>(item.iItem) * kColumns + static_cast<size_t>(item.iSubItem);
            if ((item.mask & LVIF_TEXT) && cell < cells.size()) {
                lstrcpynA(item.pszText, cells[cell].c_str(), item.cchTextMax);
            }
        } else if (header->code == NM_CUSTOMDRAW) {
            auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
            if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
            if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
                draw->clrText = RGB(20, 20, 60);
                draw->clrTextBk = draw->nmcd.dwItemSpec % 2 ? RGB(240, 240, 255) : RGB(255, 255, 255);
                return CDRF_NEWFONT;
            }
        }
        return 0;
    }
    static LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
    {
        if (msg == WM_NOTIFY) {
            auto* header = reinterpret_cast<NMHDR*>(lparam);
            const auto* list = reinterpret_cast<const VirtualList*>(GetWindowLongPtrA(header->hwndFrom, GWLP_USERDATA));
            if (list && list->hwnd == header->hwndFrom) return list->OnNotify(header);
        }
        return DefWindowProcA(hwnd, msg, wparam, lparam);
    }
    HWND hwnd = nullptr;
    std::vector<std::string> cells;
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

// The rounds alternate, the first of each round rotating, so a busy machine
// slows all alike.
void MeasureSideBySide(const std::vector<std::tuple<Make, int, Figures*>>& subjects)
{
    const size_t count = subjects.size();
    for (int round = 0; round < kRounds; ++round) {
        for (size_t turn = 0; turn < count; ++turn) {
            const auto& [make, rows, figures] = subjects[(static_cast<size_t>(round) + turn) % count];
            MeasureRound(make, rows, *figures);
        }
    }
}

// One printed row: the figure of ours against a reference and their ratio.
void PrintRow(const char* what, double ours, const char* reference, double theirs, const char* unit,
              const char* goal)
{
    std::printf("%-13s list %8.1f %s, %-16s %8.1f %s, ratio %.2f%s\n", what, ours, unit, reference, theirs, unit,
                ours / theirs, goal);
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
    SetWindowLongPtrA(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(VirtualList::ParentProc));
    KelBenchPump();
    const Make skinned = [parent] { return std::make_unique<SkinnedList>(parent); };
    const Make system = [parent] { return std::make_unique<SystemList>(parent); };
    const Make virtualList = [parent] { return std::make_unique<VirtualList>(parent); };
    {
        // The reference must show the rows' text, or its figures mean nothing.
        VirtualList check(parent);
        check.Insert(10);
        char text[64] = {};
        LVITEMA item{};
        item.iSubItem = 2;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(check.hwnd, LVM_GETITEMTEXTA, 3, reinterpret_cast<LPARAM>(&item));
        if (CellText(3, 2) != text) {
            std::printf("the virtual ListView shows \"%s\" for row 3, column 2\n", text);
            return 1;
        }
    }

    Figures ours, theirs, virtualFigures;
    MeasureSideBySide({{skinned, kRows, &ours}, {system, kRows, &theirs}, {virtualList, kRows, &virtualFigures}});
    std::printf("%d rows x %d text columns, medians of %d rounds\n", kRows, kColumns, kRounds);
    const double insert = KelBenchMedian(ours.inserts) * 1e3, repaint = KelBenchMedian(ours.repaints),
                 step = KelBenchMedian(ours.steps);
    PrintRow("insert:", insert, "ListView", KelBenchMedian(theirs.inserts) * 1e3, "ms", " (goal <= 1)");
    PrintRow("full repaint:", repaint, "ListView", KelBenchMedian(theirs.repaints), "us", "");
    PrintRow("line down:", step, "ListView", KelBenchMedian(theirs.steps), "us", " (goal <= 2)");
    PrintRow("insert:", insert, "virtual ListView", KelBenchMedian(virtualFigures.inserts) * 1e3, "ms",
             " (goal <= 1.5)");
    PrintRow("full repaint:", repaint, "virtual ListView", KelBenchMedian(virtualFigures.repaints), "us",
             " (goal <= 1.5)");
    PrintRow("line down:", step, "virtual ListView", KelBenchMedian(virtualFigures.steps), "us", " (goal <= 1.5)");

    Figures few, many;
    MeasureSideBySide({{skinned, 1000, &few}, {skinned, 100000, &many}});
    const double fewStep = KelBenchMedian(few.steps), manyStep = KelBenchMedian(many.steps);
    std::printf("list line down over 1,000 rows %.1f us, over 100,000 rows %.1f us, ratio %.2f (goal ~1)\n", fewStep,
                manyStep, manyStep / fewStep);
    DestroyWindow(parent);
    return 0;
}
