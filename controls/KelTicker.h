#pragma once
#include "action/KelLock.h"
#include "action/KelPtr.h"
#include "controls/KelButton.h"
#include "controls/KelControlSkin.h"
#include "controls/KelDrawText.h"
#include "controls/KelImageStrip.h"
#include "controls/KelTickerQueue.h"
#include "controls/KelWnd.h"
#include "services/KelImage.h"
#include "services/KelTRTimer.h"
#include "wnd/KelDC.h"

#include <windows.h>

#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The message banner: a queue of short texts shown one after the other,
// standing in turn or scrolling in one of four directions, drawn by the tick of
// a timer thread. Messages may time out; a click calls back whoever added the
// message; four buttons enlarge the banner into a list of every message and
// shrink it to its buttons and back.
//
// The tick draws straight to the window's DC and never sends the window a
// message, so the window thread may wait for it (on destroy) without a stall.
// One lock serialises what both threads touch; callbacks run outside it.
class CKelTicker : public CKelWnd, public IKelTimerCallback {
public:
    static constexpr UINT WM_IMAGE_READY = WM_USER + 1000;
    // Posted by a removal; wparam is the serial of a removed message the ticker
    // keeps until the window thread takes it. Anything else sending this
    // number (other classes use it too) hands over nothing.
    static constexpr UINT WM_MESSAGE_REMOVED = WM_USER + 1;
    static constexpr const char* kClassName = "ADPanel";

    enum Type {
        TICKER_TYPE_NONE = 0,
        TICKER_TYPE_LEFT2RIGHT = 1,
        TICKER_TYPE_RIGHT2LEFT = 2,
        TICKER_TYPE_TOP2BOTTOM = 3,
        TICKER_TYPE_BOTTOM2TOP = 4,
    };
    // Command IDs of the four buttons.
    enum Button { kExpand = 1000, kListView = 1001, kRestore = 1002, kCollapse = 1003 };

    static constexpr UINT kDefaultPeriodMs = 30;
    static constexpr int kDefaultStep = 2;
    static constexpr int kDefaultStayMs = 5000;

    // The clock of time-outs and stays (GetTickCount when null).
    explicit CKelTicker(CKelTickerQueue::Clock clock = nullptr);
    ~CKelTicker() override;

    // The window without WS_BORDER, with WS_CLIPCHILDREN, and its four buttons.
    BOOL CreateTicker(DWORD style, DWORD exStyle, const RECT& rect, HWND parent, UINT id);

    void SetTiming(UINT periodMs, int step, int stayMs);
    void SetType(int type);
    // What the banner shows under the text: the image at the top-left over
    // the colour set's window colour. The text goes inside the margins, in
    // the colour set's text colour.
    void SetBackground(CKelPtr<CKelImage> image);
    void SetMargins(const RECT& margins);
    void SetColors(const CKelColorSet& colors);
    // How message text is drawn: through GDI+ when text is set up for it,
    // as in the other controls; with GDI otherwise.
    void SetDrawText(CKelDrawText text);
    void SetExpandDelta(SIZE delta);
    void SetClickSound(std::string path);
    void SetClickable(bool clickable);
    // Four-frame state images of the buttons; a button without one stays hidden.
    void SetButtonImages(const std::array<CKelPtr<CKelImage>, 4>& images);

    // Scrolling from the start (half the strip width for right-to-left, 0
    // otherwise) and the timer started again.
    void Restart();
    int AddMessage(std::string text, TICKERMESSAGENODE::Callback callback, DWORD_PTR data, DWORD timeout,
                   COLORREF colour = CLR_INVALID);
    // The index of the first message carrying data, or -1.
    int FindMessage(DWORD_PTR data) const;
    // Every message goes, as RemoveMessage would take them.
    void ClearMessages();
    bool RemoveMessage(int index);

    // One pass, as the timer thread runs it; false once stopping.
    bool OnTimer(IKelTimer* timer) override;

    std::vector<std::string> Messages() const;
    int CurrentIndex() const;
    bool IsExpanded() const;
    bool IsListView() const;
    bool IsTicking() const { return timer_.IsRunning(); }
    HWND GetButton(Button id) const;
    // The bitmaps and memory DCs the banner draws with (for leak checks).
    std::vector<HGDIOBJ> GdiObjects() const;
    // The passes that reached the window.
    unsigned DrawCount() const;

protected:
    // On the window thread, for every message removed (timed out or by
    // RemoveMessage); the queue has changed when not expanded.
    virtual void OnMessageRemoved(const TICKERMESSAGENODE&) {}
    virtual void OnQueueChanged() {}

    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override;

private:
    struct Surfaces {
        std::unique_ptr<CKelBitmapDC> back;        // the whole window
        std::unique_ptr<CKelBitmapDC> strip;       // where the text is drawn
        std::unique_ptr<CKelBitmapDC> background;  // the strip's background
        RECT text{};                               // where the strip goes
    };
    // What a pass drew; an unchanged pass is not drawn again.
    struct Shown {
        int current = -2;
        int position = 0;
        unsigned revision = 0;
        unsigned look = 0;
        bool operator==(const Shown&) const = default;
    };

    void RebuildLocked();
    // One pass of the timer: moves on, and draws when anything of it shows.
    void TickLocked();
    void DrawLocked(HDC strip, SIZE size);
    // Moves the banner on by one tick of its type.
    void StepLocked(HDC dc, SIZE strip);
    int NextPositionLocked(HDC dc, SIZE strip);
    void DrawByTypeLocked(HDC dc, SIZE strip);
    // The expanded list moves on by losing its timed-out messages.
    void DropTimedOutLocked();
    void DrawListLocked(HDC dc, SIZE strip);
    SIZE TextSizeLocked(HDC dc, int index) const;
    void DrawTextLocked(HDC dc, int index, int x, int y) const;
    void AdvanceLocked();
    void PostRemovedLocked(TICKERMESSAGENODE node);
    // Several removed at once go in one post, handed over in order.
    void PostRemovedLocked(std::vector<TICKERMESSAGENODE> nodes);
    // The removed messages posted with this serial, once; none for any other.
    std::vector<TICKERMESSAGENODE> TakeRemoved(WPARAM serial);
    int LineHeightLocked() const;
    // The message line under a client point in the list, -1 when none.
    int LineAtLocked(POINT point) const;
    int StripWidthLocked() const;

    void OnClick(POINT point);
    void OnMouseMove(POINT point);
    void OnButton(UINT id);
    void LayoutButtons();
    void MoveBy(int dx, int dy);
    void Stop();

    mutable CKelCriticalSection lock_;
    CKelTickerQueue queue_;
    HWND window_ = nullptr;  // for the tick: set at creation, cleared on destroy
    bool stopping_ = false;
    int type_ = TICKER_TYPE_LEFT2RIGHT;
    UINT period_ = kDefaultPeriodMs;
    int step_ = kDefaultStep;
    int stay_ = kDefaultStayMs;
    int position_ = 0;
    DWORD switched_ = 0;
    HFONT font_ = nullptr;
    CKelDrawText drawText_;
    RECT margins_{};
    CKelPtr<CKelImage> background_;
    Surfaces surfaces_;
    Shown shown_;
    CKelShownWatch shownWatch_;
    unsigned drawn_ = 0;
    // Removed messages on their way to the window thread, by serial.
    std::deque<std::pair<WPARAM, std::vector<TICKERMESSAGENODE>>> removed_;
    WPARAM removedSerial_ = 0;
    unsigned look_ = 0;
    bool expanded_ = false;
    bool listView_ = false;
    SIZE expandDelta_{};
    RECT savedRect_{};
    HCURSOR cursor_;
    CKelControlSkin skin_;
    std::array<std::unique_ptr<CKelButton>, 4> buttons_;
    // The buttons' images, for their sizes.
    std::array<CKelImageStrip, 4> strips_;
    CKelTRTimer timer_{this};
};
