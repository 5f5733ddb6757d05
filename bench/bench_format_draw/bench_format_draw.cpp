// The format-draw view side by side with DrawTextA: the layout of a 10 KB
// text of code page 949 and ASCII with 20 links against DrawTextA with
// DT_WORDBREAK of the same text, and what a mouse move over an unchanged
// view costs against one layout. Medians of several runs.
#include "action/KelVariant.h"
#include "bench/KelBenchClock.h"
#include "controls/KelFormatDraw.h"
#include "controls/KelFormatDrawCtrl.h"
#include "wnd/KelDC.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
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

// kLinks links, each after a run of text, kTextBytes in all; all into whole.
CKelVariant MixedContent(std::string& whole)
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
        whole += text + link;
    }
    return content;
}

} // namespace

int main()
{
    std::string whole;
    const CKelVariant content = MixedContent(whole);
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
    const HWND parent = KelBenchPopup("BenchFormatParent", 0, 0, kView.cx, 600);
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
    return 0;
}
