// The format-draw view side by side with DrawTextA: the layout of a 10 KB
// text of code page 949 and ASCII with 20 links against DrawTextA with
// DT_WORDBREAK of the same text, and what a mouse move over an unchanged
// view costs against one layout. Then the view on screen against a read-only
// rich edit holding the same text with the same 20 runs marked as links
// (CFE_LINK, URL detection off): the content set, laid out and painted, a
// full repaint, and mouse moves over text and onto or off a link, the two
// taking turns: sent as messages, and (without a goal) made with the real
// pointer, which brings each window what the system sends it. Medians of
// several runs.
#include "action/KelVariant.h"
#include "bench/KelBenchClock.h"
#include "controls/KelFormatDraw.h"
#include "controls/KelFormatDrawCtrl.h"
#include "wnd/KelDC.h"

#include <windows.h>
#include <richedit.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kRuns = 9;
constexpr SIZE kView{400, 4000};
constexpr int kLinks = 20;
constexpr size_t kTextBytes = 10 * 1024;

// Microseconds per call of work, median of kRuns runs of calls calls.
double Median(int calls, const std::function<void()>& work)
{
    return KelBenchMicrosPerCall(kRuns, calls, work);
}

// Words of ASCII and Hangul syllables of code page 949, in turn.
std::string Words(size_t bytes, unsigned seed)
{
    std::string text;
    while (text.size() < bytes) {
        seed = seed * 1103515245u + 12345u;
        if (seed & 0x100) {
            for (unsigned i = 0; i < 2 + (seed >> 20) % 4; ++i) {
                text += static_cast<char>(0xB0 + (seed >> (i + 8)) % 24);
                text += static_cast<char>(0xA1 + (seed >> (i + 12)) % 90);
            }
        } else {
            text.append("word" + std::to_string(seed % 1000));
        }
        text += ' ';
    }
    return text;
}

// kLinks links, each after a run of text, kTextBytes in all; all into whole,
// the byte range of each link into links.
CKelVariant MixedContent(std::string& whole, std::vector<std::pair<size_t, size_t>>& links)
{
    CKelVariant content;
    const size_t run = kTextBytes / kLinks - 16;
    for (int i = 0; i < kLinks; ++i) {
        const std::string text = Words(run, static_cast<unsigned>(i));
        const std::string link = "link number " + std::to_string(i);
        CKelVariant& plain = content.Child(2 * i);
        plain.Child("type").SetString("TEXT");
        plain.Child("text").SetString(text.c_str());
        CKelVariant& anchor = content.Child(2 * i + 1);
        anchor.Child("type").SetString("LINK");
        anchor.Child("text").SetString(link.c_str());
        anchor.Child("hovercolor").SetInt(RGB(0, 0, 255));
        whole += text;
        links.emplace_back(whole.size(), whole.size() + link.size());
        whole += link;
    }
    return content;
}

// The medians of kRuns rounds of ours and theirs (each round gives its
// microseconds per call), the two taking turns at going first.
std::pair<double, double> AlternateRounds(const std::function<double()>& ours, const std::function<double()>& theirs)
{
    std::vector<double> a, b;
    for (int round = 0; round < kRuns; ++round) {
        if (round % 2) b.push_back(theirs());
        a.push_back(ours());
        if (round % 2 == 0) b.push_back(theirs());
    }
    return {KelBenchMedian(a), KelBenchMedian(b)};
}

// Microseconds per call of ours and theirs, rounds of calls calls each.
std::pair<double, double> Alternate(int calls, const std::function<void()>& ours, const std::function<void()>& theirs)
{
    return AlternateRounds([&] { return KelBenchMicrosPerCall(1, calls, ours); },
                           [&] { return KelBenchMicrosPerCall(1, calls, theirs); });
}

// The pointer put at a client point of hwnd for real, and the messages
// handled until hwnd has handled the move it brings: the system's hit test,
// WM_SETCURSOR to a window without the capture, WM_MOUSEMOVE. False when no
// move reached hwnd within a second.
bool RealMove(HWND hwnd, POINT at)
{
    ClientToScreen(hwnd, &at);
    SetCursorPos(at.x, at.y);
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 1000) {
        MSG msg;
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == hwnd) {
            UpdateWindow(hwnd);
            return true;
        }
    }
    return false;
}

// Microseconds per real move of ours and theirs between two points each,
// calls moves a round, the two taking turns at going first. Before each
// round the pointer is put off both windows (untimed), so a capture one of
// them holds is let go. Rounds cut short by a move that never arrived are
// counted in missed.
std::pair<double, double> AlternateRealMoves(int calls, HWND ours, POINT oursA, POINT oursB, HWND theirs,
                                             POINT theirsA, POINT theirsB, int& missed)
{
    const auto round = [calls, &missed](HWND hwnd, POINT a, POINT b) {
        SetCursorPos(1200, 1000);
        const DWORD settle = GetTickCount();
        while (GetTickCount() - settle < 100) {
            KelBenchPump();
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        const double start = KelBenchSeconds();
        for (int i = 0; i < calls; ++i) {
            // A pointer that does not move (no display) ends the round.
            if (!RealMove(hwnd, (i & 1) ? a : b)) {
                ++missed;
                break;
            }
        }
        return 1e6 * (KelBenchSeconds() - start) / calls;
    };
    return AlternateRounds([&] { return round(ours, oursA, oursB); }, [&] { return round(theirs, theirsA, theirsB); });
}

void PrintAgainstRichEdit(const char* what, const std::pair<double, double>& figures)
{
    std::printf("%-44s %10.1f us   rich edit %10.1f us   ratio %.2f (goal <= 1.5)\n", what, figures.first,
                figures.second, figures.first / figures.second);
}

// The reference: a read-only rich edit beside the view, filled as a program
// does, redrawing held off while the links are marked.
class RichEditView {
public:
    RichEditView(HWND parent, const RECT& rect, HFONT font) : library_(LoadLibraryA("riched20.dll"))
    {
        hwnd_ = CreateWindowExA(0, RICHEDIT_CLASSA, "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY, rect.left,
                                rect.top, rect.right - rect.left, rect.bottom - rect.top, parent, nullptr, nullptr,
                                nullptr);
        SendMessageA(hwnd_, EM_AUTOURLDETECT, FALSE, 0);
        SendMessageA(hwnd_, EM_SETEVENTMASK, 0, ENM_LINK);
        SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    ~RichEditView()
    {
        if (hwnd_) DestroyWindow(hwnd_);
        if (library_) FreeLibrary(library_);
    }
    RichEditView(const RichEditView&) = delete;
    RichEditView& operator=(const RichEditView&) = delete;

    HWND Hwnd() const { return hwnd_; }

    void Fill(const std::string& text, const std::vector<std::pair<LONG, LONG>>& links) const
    {
        SendMessageA(hwnd_, WM_SETREDRAW, FALSE, 0);
        SetWindowTextA(hwnd_, text.c_str());
        CHARFORMAT2A format{};
        format.cbSize = sizeof format;
        format.dwMask = CFM_LINK;
        format.dwEffects = CFE_LINK;
        for (const auto& [from, to] : links) {
            CHARRANGE range{from, to};
            SendMessageA(hwnd_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
            SendMessageA(hwnd_, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        }
        SendMessageA(hwnd_, EM_SETSEL, 0, 0);
        SendMessageA(hwnd_, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(hwnd_, nullptr, TRUE);
        UpdateWindow(hwnd_);
    }

    // The client point of the middle of character at.
    POINT PointOf(LONG at) const
    {
        POINTL point{};
        SendMessageA(hwnd_, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&point), at);
        return {point.x + 2, point.y + 4};
    }

private:
    HMODULE library_;
    HWND hwnd_ = nullptr;
};

// Character positions of byte ranges of text in the system code page.
std::vector<std::pair<LONG, LONG>> CharacterRanges(const std::string& text,
                                                   const std::vector<std::pair<size_t, size_t>>& bytes)
{
    const auto characters = [&text](size_t end) {
        return static_cast<LONG>(MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(end), nullptr, 0));
    };
    std::vector<std::pair<LONG, LONG>> ranges;
    for (const auto& [from, to] : bytes) ranges.emplace_back(characters(from), characters(to));
    return ranges;
}

} // namespace

int main()
{
    std::string whole;
    std::vector<std::pair<size_t, size_t>> linkBytes;
    const CKelVariant content = MixedContent(whole, linkBytes);
    const HFONT font = CreateFontA(0, 0, 0, 0, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "");
    const CKelBitmapDC target(nullptr, kView.cx, kView.cy);
    const HDC dc = target.Get();
    if (!dc) {
        std::fprintf(stderr, "no off-screen DC\n");
        return 1;
    }

    CKelFormatDraw engine;
    engine.SetContent(nullptr, content);
    engine.SetRect({0, 0, kView.cx, kView.cy});
    const double layout = Median(20, [&] {
        engine.ResetLinks();
        engine.Layout(dc);
    });
    const double layoutAndPaint = Median(20, [&] {
        engine.ResetLinks();
        engine.Draw(dc);
    });
    const double paint = Median(20, [&] { engine.Draw(dc); });
    const CKelSelectObject selected(dc, font);
    const double drawText = Median(20, [&] {
        RECT rect{0, 0, kView.cx, kView.cy};
        DrawTextA(dc, whole.c_str(), static_cast<int>(whole.size()), &rect, DT_WORDBREAK);
    });

    // The view on screen; the pointer's moves arrive as messages.
    const HWND parent = KelBenchPopup("BenchFormatParent", 0, 0, 2 * kView.cx, 600);
    CKelFormatDrawCtrl view;
    if (!parent || !view.CreateView(WS_CHILD | WS_VISIBLE, 0, {0, 0, kView.cx, 600}, parent, 1)) {
        std::fprintf(stderr, "the view could not be created\n");
        return 1;
    }
    view.Setup(content, "", {});
    UpdateWindow(view.GetSafeHwnd());
    const LINKFMTINFO link = view.Engine().Links().front();
    const POINT inLink{link.rect.left + 1, (link.rect.top + link.rect.bottom) / 2};
    const POINT inLinkToo{link.rect.right - 2, inLink.y};
    const POINT inText{1, 1};
    const POINT inTextToo{3, 2};
    const auto moves = [&view](POINT a, POINT b) {
        int turn = 0;
        return [&view, a, b, turn]() mutable {
            const POINT at = (turn++ & 1) ? a : b;
            SendMessageA(view.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
            UpdateWindow(view.GetSafeHwnd());
        };
    };
    const double overText = Median(200, moves(inText, inTextToo));
    const double alongLink = Median(200, moves(inLink, inLinkToo));
    const double hoverChange = Median(20, moves(inText, inLink));

    const RichEditView rich(parent, {kView.cx, 0, 2 * kView.cx, 600}, font);
    const std::vector<std::pair<LONG, LONG>> linkRanges = CharacterRanges(whole, linkBytes);
    rich.Fill(whole, linkRanges);
    const HWND viewHwnd = view.GetSafeHwnd();
    const HWND richHwnd = rich.Hwnd();
    const auto repaint = [](HWND hwnd) {
        return [hwnd] {
            InvalidateRect(hwnd, nullptr, TRUE);
            UpdateWindow(hwnd);
        };
    };
    const auto richMoves = [richHwnd](POINT a, POINT b) {
        int turn = 0;
        return [richHwnd, a, b, turn]() mutable {
            const POINT at = (turn++ & 1) ? a : b;
            SendMessageA(richHwnd, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
            UpdateWindow(richHwnd);
        };
    };
    const POINT richText = rich.PointOf(1);
    const POINT richTextToo = rich.PointOf(2);
    const POINT richLink = rich.PointOf(linkRanges.front().first + 1);
    const auto filled = Alternate(
        10,
        [&] {
            view.Setup(content, "", {});
            UpdateWindow(viewHwnd);
        },
        [&] { rich.Fill(whole, linkRanges); });
    const auto repainted = Alternate(20, repaint(viewHwnd), repaint(richHwnd));
    const auto overTextBoth = Alternate(200, moves(inText, inTextToo), richMoves(richText, richTextToo));
    const auto hoverBoth = Alternate(20, moves(inText, inLink), richMoves(richText, richLink));
    int missed = 0;
    const auto realText = AlternateRealMoves(50, viewHwnd, inText, inTextToo, richHwnd, richText, richTextToo, missed);
    const auto realHover = AlternateRealMoves(20, viewHwnd, inText, inLink, richHwnd, richText, richLink, missed);
    DestroyWindow(parent);
    DeleteObject(font);

    std::printf("%zu bytes, %d links, %ld px wide: %zu pieces on %ld px; medians of %d runs\n", whole.size(), kLinks,
                kView.cx, engine.Pieces().size(), engine.Pieces().back().box.bottom, kRuns);
    std::printf("%-44s %10.1f us   DrawTextA(DT_WORDBREAK) %10.1f us   ratio %.2f\n", "layout", layout, drawText,
                layout / drawText);
    std::printf("%-44s %10.1f us   DrawTextA(DT_WORDBREAK) %10.1f us   ratio %.2f\n", "layout and paint",
                layoutAndPaint, drawText, layoutAndPaint / drawText);
    std::printf("%-44s %10.1f us   layout %10.1f us   ratio %.3f\n", "paint from the kept layout", paint, layout,
                paint / layout);
    std::printf("%-44s %10.1f us   layout %10.1f us   ratio %.3f\n", "mouse move over text", overText, layout,
                overText / layout);
    std::printf("%-44s %10.1f us   layout %10.1f us   ratio %.3f\n", "mouse move along one link", alongLink, layout,
                alongLink / layout);
    std::printf("%-44s %10.1f us   layout %10.1f us   ratio %.3f\n", "mouse move on or off a link (repaint)",
                hoverChange, layout, hoverChange / layout);
    PrintAgainstRichEdit("content set, laid out and painted", filled);
    PrintAgainstRichEdit("full repaint", repainted);
    PrintAgainstRichEdit("mouse move over text", overTextBoth);
    PrintAgainstRichEdit("mouse move on or off a link", hoverBoth);
    // What a user's pointer brings: each window gets what the system sends it
    // (the rich edit, holding no capture, WM_SETCURSOR before every move).
    // Shown for what a user meets; no goal.
    const auto printReal = [](const char* what, const std::pair<double, double>& figures) {
        std::printf("%-44s %10.1f us   rich edit %10.1f us   ratio %.2f\n", what, figures.first, figures.second,
                    figures.first / figures.second);
    };
    printReal("real pointer over text", realText);
    printReal("real pointer on or off a link", realHover);
    if (missed) std::printf("(%d rounds of real moves cut short: a move never arrived)\n", missed);
    return 0;
}
