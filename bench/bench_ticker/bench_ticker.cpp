// The CPU the ticker and the avatar box cost while they run, as a share of
// one core (process CPU time over wall time), side by side with the same
// windows resting:
// - a ticker scrolling 50 messages right to left on a 30 ms tick for 10 s,
//   against the same ticker not started and one ticking with nothing to show
//   (the timer thread alone), and against the marquee a Win32 programmer
//   would write for the same messages: drawn once into a strip, then on each
//   tick of a window timer the strip moved by the same step and blitted to a
//   window of the same size;
// - an avatar box of 24 layers left alone (it composes on change only),
//   against the same box made to compose ten times a second.
// Each figure is the median of several rounds. Wine's process clock
// (GetProcessTimes) advances in coarse steps, so shares near zero are at its
// resolution and their ratios say little.
#include "bench/KelBenchClock.h"
#include "controls/KelAvatarBox.h"
#include "controls/KelTicker.h"
#include "module/ModuleEnvironment.h"
#include "wnd/KelDC.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 3;
constexpr double kTickerSeconds = 10.0;
constexpr double kAvatarSeconds = 5.0;
constexpr int kMessages = 50;
constexpr int kLayers = 24;
constexpr UINT kPeriodMs = 30;
constexpr int kStep = 2;
constexpr SIZE kBanner{300, 20};

std::string MessageText(int i) { return "ticker message number " + std::to_string(i); }

// The reference marquee: one window, one timer, one strip of every message
// with a banner's width of blank on each side, blitted at the moving offset.
class Marquee {
public:
    Marquee(HWND parent, int messages)
    {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = Proc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "BenchMarquee";
        RegisterClassA(&windowClass);
        hwnd_ = CreateWindowExA(0, windowClass.lpszClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, kBanner.cx, kBanner.cy,
                                parent, nullptr, windowClass.hInstance, nullptr);
        SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        std::string text;
        for (int i = 0; i < messages; ++i) text += MessageText(i) + "     ";
        const HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
        SIZE extent{};
        {
            const CKelClientDC screen(nullptr);
            const CKelSelectObject selected(screen.Get(), font);
            GetTextExtentPoint32A(screen.Get(), text.c_str(), static_cast<int>(text.size()), &extent);
        }
        width_ = extent.cx + 2 * kBanner.cx;
        strip_ = std::make_unique<CKelBitmapDC>(nullptr, width_, kBanner.cy);
        const HDC dc = strip_->Get();
        const RECT all{0, 0, width_, kBanner.cy};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        const CKelSelectObject selected(dc, font);
        TextOutA(dc, kBanner.cx, (kBanner.cy - extent.cy) / 2, text.c_str(), static_cast<int>(text.size()));
    }
    ~Marquee() { DestroyWindow(hwnd_); }
    Marquee(const Marquee&) = delete;
    Marquee& operator=(const Marquee&) = delete;

    void Start() { SetTimer(hwnd_, 1, kPeriodMs, nullptr); }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
    {
        auto* self = reinterpret_cast<Marquee*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (self && msg == WM_TIMER) {
            self->offset_ = (self->offset_ + kStep) % (self->width_ - kBanner.cx);
            const CKelClientDC dc(hwnd);
            BitBlt(dc.Get(), 0, 0, kBanner.cx, kBanner.cy, self->strip_->Get(), self->offset_, 0, SRCCOPY);
            return 0;
        }
        if (self && msg == WM_PAINT) {
            const CKelPaintDC dc(hwnd);
            BitBlt(dc.Get(), 0, 0, kBanner.cx, kBanner.cy, self->strip_->Get(), self->offset_, 0, SRCCOPY);
            return 0;
        }
        return DefWindowProcA(hwnd, msg, wparam, lparam);
    }

    HWND hwnd_ = nullptr;
    std::unique_ptr<CKelBitmapDC> strip_;
    int width_ = 0;
    int offset_ = 0;
};

double ProcessCpuSeconds()
{
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto seconds = [](const FILETIME& t) {
        return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

// Runs the message loop for the span; every is called about each periodMs.
template <class Every>
void RunLoop(double seconds, DWORD periodMs, Every&& every)
{
    const double end = KelBenchSeconds() + seconds;
    double next = KelBenchSeconds();
    for (double now = next; now < end; now = KelBenchSeconds()) {
        if (periodMs && now >= next) {
            every();
            next += periodMs / 1000.0;
        }
        const double until = std::min(end, periodMs ? next : end);
        const DWORD wait = static_cast<DWORD>(std::max(0.0, (until - now) * 1000.0));
        MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

// Share of one core, in percent, that the loop costs over the span.
template <class Every>
double CpuPercent(double seconds, DWORD periodMs, Every&& every)
{
    const double cpu = ProcessCpuSeconds();
    const double wall = KelBenchSeconds();
    RunLoop(seconds, periodMs, every);
    return 100.0 * (ProcessCpuSeconds() - cpu) / (KelBenchSeconds() - wall);
}

std::string WriteLayer(int index)
{
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    const std::string path = std::string(folder) + "bench_avatar_" + std::to_string(index) + ".bmp";
    const int size = 100 - index * 2;
    const int row = (size * 3 + 3) & ~3;
    const DWORD bytes = static_cast<DWORD>(row * size);
    BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)) + bytes, 0,
                          0, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
    BITMAPINFOHEADER info{sizeof info, size, size, 1, 24, BI_RGB, bytes, 0, 0, 0, 0};
    std::vector<unsigned char> pixels(bytes, static_cast<unsigned char>(index * 10));
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    return path;
}

} // namespace

int main()
{
    ModuleEnvironment::Instance()->Init(nullptr);
    const HWND parent = KelBenchPopup("BenchTickerParent", 0, 0, 400, 200, 0);
    CKelColorSet colors{};
    colors[UI_COLOR_WINDOW] = RGB(255, 255, 255);

    const auto makeTicker = [&](int messages) {
        auto ticker = std::make_unique<CKelTicker>();
        ticker->CreateTicker(WS_CHILD | WS_VISIBLE, 0, RECT{0, 0, kBanner.cx, kBanner.cy}, parent, 1);
        ticker->SetColors(colors);
        ticker->SetType(CKelTicker::TICKER_TYPE_RIGHT2LEFT);
        ticker->SetTiming(kPeriodMs, kStep, 5000);
        for (int i = 0; i < messages; ++i) ticker->AddMessage(MessageText(i), nullptr, 0, INFINITE);
        return ticker;
    };

    std::vector<CKelAvatarBox::Layer> layers;
    for (int i = 0; i < kLayers; ++i) layers.push_back({i, 0, WriteLayer(i)});
    CKelAvatarBox box;
    box.CreateBox(WS_CHILD | WS_VISIBLE, 0, RECT{0, 20, 100, 120}, parent, 2);
    box.Setup(layers, {}, "", "", false, false, colors);

    std::vector<double> resting, ticking, empty, marquee, idle, composing, perCompose;
    for (int round = 0; round < kRounds; ++round) {
        {
            const std::unique_ptr<CKelTicker> ticker = makeTicker(kMessages);
            resting.push_back(CpuPercent(kTickerSeconds, 0, [] {}));
            ticker->Restart();
            ticking.push_back(CpuPercent(kTickerSeconds, 0, [] {}));
        }
        {
            const auto ticker = std::make_unique<CKelTicker>();
            ticker->Restart();
            empty.push_back(CpuPercent(kTickerSeconds, 0, [] {}));
        }
        {
            Marquee reference(parent, kMessages);
            reference.Start();
            marquee.push_back(CpuPercent(kTickerSeconds, 0, [] {}));
        }

        const unsigned before = box.ComposeCount();
        idle.push_back(CpuPercent(kAvatarSeconds, 0, [] {}));
        if (box.ComposeCount() != before) std::printf("the idle box composed %u times\n", box.ComposeCount() - before);
        const HWND hwnd = box.GetSafeHwnd();
        const double start = KelBenchSeconds();
        const unsigned first = box.ComposeCount();
        composing.push_back(CpuPercent(kAvatarSeconds, CKelAvatarBox::kComposePeriodMs, [hwnd] {
            SendMessageA(hwnd, WM_TIMER, CKelAvatarBox::kComposeTimer, 0);
        }));
        perCompose.push_back(composing.back() / 100.0 * (KelBenchSeconds() - start) /
                             std::max(1u, box.ComposeCount() - first) * 1000.0);
    }

    std::printf("ticker, %d messages, 30 ms tick, %.0f s (median of %d):\n", kMessages, kTickerSeconds, kRounds);
    std::printf("  resting   %6.2f %% of a core\n", KelBenchMedian(resting));
    std::printf("  ticking   %6.2f %% of a core (%.2f points above resting)\n", KelBenchMedian(ticking),
                KelBenchMedian(ticking) - KelBenchMedian(resting));
    std::printf("  no messages %6.2f %% of a core (the timer thread alone)\n", KelBenchMedian(empty));
    std::printf("  marquee   %6.2f %% of a core (SetTimer + BitBlt of a drawn strip); ticking / marquee %.2fx\n",
                KelBenchMedian(marquee), KelBenchMedian(ticking) / KelBenchMedian(marquee));
    std::printf("  (Wine's process clock is coarse: a share near its step says little)\n");
    std::printf("avatar box, %d layers, %.0f s (median of %d):\n", kLayers, kAvatarSeconds, kRounds);
    std::printf("  idle               %6.2f %% of a core\n", KelBenchMedian(idle));
    std::printf("  composing 10 / s   %6.2f %% of a core (%.3f ms per compose)\n", KelBenchMedian(composing),
                KelBenchMedian(perCompose));
    ::DestroyWindow(parent);
    ModuleEnvironment::Release();
    return 0;
}
