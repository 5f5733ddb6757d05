/*
 * A scrolling message banner. Messages with callbacks sit in a queue that a timer thread moves and
 * draws under lock_, while the window thread handles input and notifications. RebuildLocked
 * prepares three surfaces: a back buffer with the background, a strip for the text rectangle, and
 * a copy of the background under that rectangle. Each tick moves position_ or advances the queue,
 * composes the strip, and blits it to the window only when the shown state differs from the last
 * drawn one. Removed messages are parked under a serial and posted as WM_MESSAGE_REMOVED for the
 * window thread to take. Changes of look bump look_ so the next tick redraws.
 */
#include "controls/KelTicker.h"

#include "action/KelGdiHandle.h"
#include "action/KelString.h"
#include "controls/KelCursor.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kButtonMargin = 2;
constexpr int kButtonGap = 1;
constexpr int kLineGap = 2;

// Index of a button in the array, by command ID.
size_t Slot(UINT id) { return id - CKelTicker::kExpand; }

SIZE SizeOf(const RECT& rect) { return SIZE{rect.right - rect.left, rect.bottom - rect.top}; }

} // namespace

CKelTicker::CKelTicker(CKelTickerQueue::Clock clock)
    : queue_(clock), cursor_(KelSystemCursor(IDC_ARROW))
{
}

CKelTicker::~CKelTicker()
{
    // The tick must be gone before any member it reads.
    if (GetSafeHwnd()) DestroyWindow();
    Stop();
}

BOOL CKelTicker::CreateTicker(DWORD style, DWORD exStyle, const RECT& rect, HWND parent, UINT id)
{
    // The class brush paints nothing; WM_ERASEBKGND fills the window from the back buffer.
    if (!RegisterWindowClass(kClassName, CS_DBLCLKS, nullptr,
                             static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)))) {
        return FALSE;
    }
    // WS_CLIPCHILDREN keeps the banner's painting off the child buttons.
    if (!Create(kClassName, "ADPanel", (style & ~WS_BORDER) | WS_CLIPCHILDREN, exStyle, rect, parent, id)) {
        return FALSE;
    }
    for (UINT button = kExpand; button <= kCollapse; ++button) {
        auto control = std::make_unique<CKelButton>();
        // Buttons start with an empty rectangle; LayoutButtons gives them their place and size.
        if (!control->CreateButton("", BS_PUSHBUTTON, RECT{}, GetSafeHwnd(), button)) return FALSE;
        buttons_[Slot(button)] = std::move(control);
    }
    LayoutButtons();
    return TRUE;
}

void CKelTicker::SetTiming(UINT periodMs, int step, int stayMs)
{
    CKelLockGuard guard(lock_);
    // The period is at least 1 ms, the step at least 1 pixel, and the stay never negative.
    period_ = std::max(periodMs, 1u);
    step_ = std::max(step, 1);
    stay_ = std::max(stayMs, 0);
}

void CKelTicker::SetType(int type)
{
    CKelLockGuard guard(lock_);
    // A type outside the known range falls back to TICKER_TYPE_NONE.
    type_ = type >= TICKER_TYPE_NONE && type <= TICKER_TYPE_BOTTOM2TOP ? type : TICKER_TYPE_NONE;
    // Bumping look_ makes the next drawn state differ from the last, so the banner is drawn again.
    ++look_;
}

void CKelTicker::SetBackground(CKelPtr<CKelImage> image)
{
    CKelLockGuard guard(lock_);
    background_ = std::move(image);
    // The surfaces hold the background, so a new image means rebuilding them.
    RebuildLocked();
}

void CKelTicker::SetMargins(const RECT& margins)
{
    CKelLockGuard guard(lock_);
    margins_ = margins;
    RebuildLocked();
}

void CKelTicker::SetColors(const CKelColorSet& colors)
{
    CKelLockGuard guard(lock_);
    skin_.SetColors(colors);
    RebuildLocked();
}

void CKelTicker::SetDrawText(CKelDrawText text)
{
    CKelLockGuard guard(lock_);
    drawText_ = std::move(text);
    ++look_;
}

void CKelTicker::SetExpandDelta(SIZE delta)
{
    // Only the next expand or collapse uses the delta; the window is not resized now.
    expandDelta_ = delta;
}

void CKelTicker::SetClickSound(std::string path)
{
    skin_.ClickSound().Set(std::move(path));
}

void CKelTicker::SetClickable(bool clickable)
{
    skin_.SetClickable(GetSafeHwnd(), clickable);
    cursor_ = clickable ? KelHandCursor() : KelSystemCursor(IDC_ARROW);
}

void CKelTicker::SetButtonImages(const std::array<CKelPtr<CKelImage>, 4>& images)
{
    for (size_t i = 0; i < buttons_.size(); ++i) {
        strips_[i].SetImage(images[i]);
        // strips_ keep the same images, because LayoutButtons sizes the buttons from their frames.
        if (buttons_[i]) buttons_[i]->Setup(images[i], "", "");
    }
    LayoutButtons();
}

void CKelTicker::Restart()
{
    UINT period = 0;
    {
        CKelLockGuard guard(lock_);
        // Right-to-left text starts in the middle of the strip: with a strip 200 wide, it begins
        // at x 100.
        position_ = type_ == TICKER_TYPE_RIGHT2LEFT ? StripWidthLocked() / 2 : 0;
        // Restarting the clock gives the first message its full stay.
        switched_ = queue_.Now();
        ++look_;
        period = period_;
    }
    // Not under the lock: stopping waits for a tick that may be drawing.
    timer_.Start(period);
}

int CKelTicker::AddMessage(std::string text, TICKERMESSAGENODE::Callback callback, DWORD_PTR data, DWORD timeout,
                           COLORREF colour)
{
    CKelLockGuard guard(lock_);
    return queue_.Add(std::move(text), std::move(callback), data, timeout, colour);
}

int CKelTicker::FindMessage(DWORD_PTR data) const
{
    CKelLockGuard guard(lock_);
    // The first message with that data wins; -1 when none has it.
    for (int i = 0; i < queue_.Size(); ++i) {
        if (queue_.At(i).data == data) return i;
    }
    return -1;
}

void CKelTicker::ClearMessages()
{
    CKelLockGuard guard(lock_);
    // Taken and posted in one go: a post per message is a trip to the system
    // each, and removing the first again and again moves the rest each time.
    std::vector<TICKERMESSAGENODE> nodes = queue_.TakeAll();
    // An empty queue posts nothing.
    if (!nodes.empty()) PostRemovedLocked(std::move(nodes));
}

bool CKelTicker::RemoveMessage(int index)
{
    CKelLockGuard guard(lock_);
    // An index the queue rejects gives no node, and the call returns false.
    std::optional<TICKERMESSAGENODE> node = queue_.Remove(index);
    if (!node) return false;
    PostRemovedLocked(std::move(*node));
    return true;
}

std::vector<std::string> CKelTicker::Messages() const
{
    CKelLockGuard guard(lock_);
    std::vector<std::string> texts;
    for (int i = 0; i < queue_.Size(); ++i) texts.push_back(queue_.At(i).text);
    return texts;
}

int CKelTicker::CurrentIndex() const
{
    CKelLockGuard guard(lock_);
    // Current is called on a non-const queue, so the const member needs the cast.
    return const_cast<CKelTickerQueue&>(queue_).Current();
}

bool CKelTicker::IsExpanded() const
{
    CKelLockGuard guard(lock_);
    return expanded_;
}

bool CKelTicker::IsListView() const
{
    CKelLockGuard guard(lock_);
    return listView_;
}

HWND CKelTicker::GetButton(Button id) const
{
    const auto& button = buttons_[Slot(id)];
    // nullptr until CreateTicker has made that button.
    return button ? button->GetSafeHwnd() : nullptr;
}

std::vector<HGDIOBJ> CKelTicker::GdiObjects() const
{
    CKelLockGuard guard(lock_);
    std::vector<HGDIOBJ> objects;
    // Each existing surface adds its DC and then its bitmap, in the order back, strip, background.
    for (const auto* surface : {&surfaces_.back, &surfaces_.strip, &surfaces_.background}) {
        if (!*surface) continue;
        objects.push_back((*surface)->Get());
        objects.push_back((*surface)->Bitmap());
    }
    return objects;
}

unsigned CKelTicker::DrawCount() const
{
    CKelLockGuard guard(lock_);
    return drawn_;
}

bool CKelTicker::OnTimer(IKelTimer*)
{
    CKelLockGuard guard(lock_);
    // After Stop no tick touches any member; the false return goes to the timer.
    if (stopping_) return false;
    TickLocked();
    return true;
}

// The back buffer holds the background; the strip's background is its piece
// under the text rectangle.
void CKelTicker::RebuildLocked()
{
    ++look_;
    // Old surfaces are dropped first, so every early return below leaves none, and ticks and
    // erasing do nothing.
    surfaces_ = Surfaces{};
    // window_ is null before WM_CREATE and after WM_DESTROY.
    if (!window_) return;
    RECT client{};
    GetClientRect(window_, &client);
    const SIZE size = SizeOf(client);
    if (size.cx <= 0 || size.cy <= 0) return;
    surfaces_.back = std::make_unique<CKelBitmapDC>(nullptr, size.cx, size.cy);
    const HDC back = surfaces_.back->Get();
    if (!back) return;
    CKelGdiHandle<HBRUSH> brush(CreateSolidBrush(skin_.Color(UI_COLOR_WINDOW)));
    FillRect(back, &client, brush.Get());
    if (background_) background_->DrawAt(back, 0, 0);

    // The text rectangle is the client area inset by the margins: a 300 x 40 client with margins
    // of 5 gives 290 x 30.
    RECT text{client.left + margins_.left, client.top + margins_.top, client.right - margins_.right,
              client.bottom - margins_.bottom};
    const SIZE strip = SizeOf(text);
    if (strip.cx <= 0 || strip.cy <= 0) return;
    surfaces_.text = text;
    surfaces_.strip = std::make_unique<CKelBitmapDC>(back, strip.cx, strip.cy);
    surfaces_.background = std::make_unique<CKelBitmapDC>(back, strip.cx, strip.cy);
    if (surfaces_.background->Get()) {
        // The background under the text rectangle is kept apart so every pass can start the strip
        // from it.
        BitBlt(surfaces_.background->Get(), 0, 0, strip.cx, strip.cy, back, text.left, text.top, SRCCOPY);
    }
}

// A pass first moves the banner on (which may change or remove the current
// message), then draws that state: what the screen shows is always the
// message a click calls. A banner nothing of which shows (hidden, or under
// other windows) only moves on: many stacked banners cost what the one on
// top costs, and the first pass it shows again draws afresh.
void CKelTicker::TickLocked()
{
    // Without a window or a strip there is nothing to move or draw this tick.
    const HDC strip = surfaces_.strip ? surfaces_.strip->Get() : nullptr;
    if (!window_ || !strip) return;
    const SIZE size = SizeOf(surfaces_.text);
    // Moving on measures text in the font it is drawn in.
    const HGDIOBJ oldFont = SelectObject(strip, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    // The expanded list shows every message at once, so nothing scrolls; only timed-out messages
    // leave.
    if (expanded_ && !listView_) {
        DropTimedOutLocked();
    } else {
        StepLocked(strip, size);
    }
    if (shownWatch_.IsShown(window_)) {
        DrawLocked(strip, size);
    } else {
        // Clearing shown_ makes the first visible pass differ from it and draw.
        shown_ = Shown{};
    }
    SelectObject(strip, oldFont);
}

void CKelTicker::DrawLocked(HDC strip, SIZE size)
{
    const HDC back = surfaces_.back ? surfaces_.back->Get() : nullptr;
    const HDC background = surfaces_.background ? surfaces_.background->Get() : nullptr;
    if (!back || !background) return;

    // The strip is reset to the bare background before any text is drawn.
    BitBlt(strip, 0, 0, size.cx, size.cy, background, 0, 0, SRCCOPY);
    SetBkMode(strip, TRANSPARENT);
    if (expanded_ && !listView_) {
        DrawListLocked(strip, size);
    } else {
        DrawByTypeLocked(strip, size);
    }

    // The drawn state is the current index, position, queue revision and look; any change in one
    // of them means a new picture.
    const Shown now{queue_.Current(), position_, queue_.Revision(), look_};
    // The strip is still composed, but with an unchanged state neither the back buffer nor the
    // window is touched.
    if (now == shown_) return;
    shown_ = now;
    ++drawn_;
    const RECT& text = surfaces_.text;
    // The back buffer keeps the latest text, so WM_ERASEBKGND repaints what was last shown.
    BitBlt(back, text.left, text.top, size.cx, size.cy, strip, 0, 0, SRCCOPY);
    if (const HDC dc = GetDC(window_)) {
        BitBlt(dc, text.left, text.top, size.cx, size.cy, back, text.left, text.top, SRCCOPY);
        ReleaseDC(window_, dc);
    }
}

void CKelTicker::StepLocked(HDC dc, SIZE strip)
{
    const int current = queue_.Current();
    if (current < 0) return;
    const SIZE size = TextSizeLocked(dc, current);
    const int next = queue_.Next();
    const DWORD now = queue_.Now();
    // Unsigned subtraction survives the tick counter wrapping: switched_ 0xFFFFFFF0 and now 0x10
    // give 0x20.
    const bool stayed = now - switched_ > static_cast<DWORD>(stay_);

    switch (type_) {
    case TICKER_TYPE_RIGHT2LEFT:
        position_ -= step_;
        if (position_ + size.cx < 0) {
            // The next position is taken before AdvanceLocked, since it reads the current and next
            // messages; with no next message, the text re-enters at the right edge.
            const int nextAt = next >= 0 ? NextPositionLocked(dc, strip) : strip.cx;
            AdvanceLocked();
            position_ = nextAt;
        }
        break;
    case TICKER_TYPE_LEFT2RIGHT:
        position_ += step_;
        if (position_ > strip.cx) {
            // With no next message, the text re-enters from the left, fully outside the strip.
            const int nextAt = next >= 0 ? NextPositionLocked(dc, strip) : -size.cx;
            AdvanceLocked();
            position_ = nextAt;
        }
        break;
    case TICKER_TYPE_TOP2BOTTOM:
    case TICKER_TYPE_BOTTOM2TOP: {
        const bool down = type_ == TICKER_TYPE_TOP2BOTTOM;
        // Vertical text holds still until the stay has passed, then moves a step per tick.
        if (stayed) position_ += down ? step_ : -step_;
        // Going down, a message leaves once its top passes the bottom; going up, once its bottom
        // rises above 0.
        if (down ? position_ > strip.cy : position_ + size.cy < 0) {
            AdvanceLocked();
            position_ = 0;
            // The new message starts its own stay from now.
            switched_ = now;
        }
        break;
    }
    default:
        // Without a movement type, messages simply swap once each stay has passed.
        if (stayed) {
            AdvanceLocked();
            switched_ = now;
        }
        break;
    }
}

// Half a strip after the current message's end, in the way it moves.
int CKelTicker::NextPositionLocked(HDC dc, SIZE strip)
{
    const int half = strip.cx / 2;
    // Right-to-left: position 10, current width 120 and strip 200 put the next message at 10 + 120
    // + 100 = 230.
    if (type_ == TICKER_TYPE_RIGHT2LEFT) return position_ + TextSizeLocked(dc, queue_.Current()).cx + half;
    // Left-to-right: position 50, next width 80 and strip 200 put it at 50 - 100 - 80 = -130, so
    // it ends half a strip before the current one starts.
    return position_ - half - TextSizeLocked(dc, queue_.Next()).cx;
}

void CKelTicker::DrawByTypeLocked(HDC dc, SIZE strip)
{
    const int current = queue_.Current();
    if (current < 0) return;
    const SIZE size = TextSizeLocked(dc, current);
    const int next = queue_.Next();
    const int half = strip.cx / 2;

    switch (type_) {
    case TICKER_TYPE_RIGHT2LEFT:
        DrawTextLocked(dc, current, position_, 0);
        // The condition holds exactly when the next message's start, half a strip after the
        // current end, has entered the strip.
        if (next >= 0 && position_ + size.cx < half) DrawTextLocked(dc, next, NextPositionLocked(dc, strip), 0);
        break;
    case TICKER_TYPE_LEFT2RIGHT:
        DrawTextLocked(dc, current, position_, 0);
        // Likewise the next message is drawn once its right edge, half a strip before the current
        // start, passes 0.
        if (next >= 0 && position_ > half) DrawTextLocked(dc, next, NextPositionLocked(dc, strip), 0);
        break;
    case TICKER_TYPE_TOP2BOTTOM:
    case TICKER_TYPE_BOTTOM2TOP:
        DrawTextLocked(dc, current, (strip.cx - size.cx) / 2, position_);
        break;
    default:
        DrawTextLocked(dc, current, (strip.cx - size.cx) / 2, 0);
        break;
    }
}

void CKelTicker::DropTimedOutLocked()
{
    // Messages added together time out together: one post for all of them.
    std::vector<TICKERMESSAGENODE> gone;
    // After a removal, i stays put, since the following message slides into that index.
    for (int i = 0; i < queue_.Size();) {
        if (queue_.IsTimedOut(i)) {
            gone.push_back(std::move(*queue_.Remove(i)));
        } else {
            ++i;
        }
    }
    if (!gone.empty()) PostRemovedLocked(std::move(gone));
}

void CKelTicker::DrawListLocked(HDC dc, SIZE strip)
{
    const int line = LineHeightLocked() + kLineGap;
    for (int i = 0; i < queue_.Size(); ++i) {
        DrawTextLocked(dc, i, (strip.cx - TextSizeLocked(dc, i).cx) / 2, i * line);
    }
}

SIZE CKelTicker::TextSizeLocked(HDC dc, int index) const
{
    const std::string_view text = KelWholeCharacters(queue_.At(index).text);
    SIZE size{};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    return size;
}

void CKelTicker::DrawTextLocked(HDC dc, int index, int x, int y) const
{
    const TICKERMESSAGENODE& node = queue_.At(index);
    // A message's own colour, else the ticker's text colour.
    const COLORREF colour = node.colour == CLR_INVALID ? skin_.Color(UI_COLOR_TEXT) : node.colour;
    drawText_.DrawAt(dc, x, y, TextSizeLocked(dc, index), node.text, colour);
}

void CKelTicker::AdvanceLocked()
{
    // When advancing drops a message, its node goes to the window thread like any other removal.
    if (std::optional<TICKERMESSAGENODE> removed = queue_.Advance()) PostRemovedLocked(std::move(*removed));
}

// The message stays here until the window thread takes it by serial: the
// posted message carries no pointer, so a forged one frees nothing.
void CKelTicker::PostRemovedLocked(TICKERMESSAGENODE node)
{
    std::vector<TICKERMESSAGENODE> nodes;
    nodes.push_back(std::move(node));
    PostRemovedLocked(std::move(nodes));
}

void CKelTicker::PostRemovedLocked(std::vector<TICKERMESSAGENODE> nodes)
{
    // With no window, or while stopping, the nodes are dropped here and no notification follows.
    if (!window_ || stopping_) return;
    const WPARAM serial = ++removedSerial_;
    removed_.emplace_back(serial, std::move(nodes));
    // If the post fails, the parked entry is taken back so it does not linger.
    if (!PostMessageA(window_, WM_MESSAGE_REMOVED, serial, 0)) removed_.pop_back();
}

std::vector<TICKERMESSAGENODE> CKelTicker::TakeRemoved(WPARAM serial)
{
    CKelLockGuard guard(lock_);
    // An unknown serial finds nothing; an entry is erased once taken, so the same serial cannot
    // deliver twice.
    const auto found =
        std::find_if(removed_.begin(), removed_.end(), [serial](const auto& entry) { return entry.first == serial; });
    if (found == removed_.end()) return {};
    std::vector<TICKERMESSAGENODE> nodes = std::move(found->second);
    removed_.erase(found);
    return nodes;
}

int CKelTicker::LineHeightLocked() const
{
    const HDC dc = surfaces_.strip ? surfaces_.strip->Get() : nullptr;
    // No strip means no font metrics, and 0 is returned.
    if (!dc) return 0;
    const HGDIOBJ old = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    return metrics.tmHeight;
}

int CKelTicker::LineAtLocked(POINT point) const
{
    const RECT& text = surfaces_.text;
    const int line = LineHeightLocked() + kLineGap;
    if (!surfaces_.strip || line <= 0 || !PtInRect(&text, point)) return -1;
    // The row under the point: text.top 5, line pitch 15 and y 37 give (37 - 5) / 15 = 2.
    const int index = (point.y - text.top) / line;
    return index < queue_.Size() ? index : -1;
}

int CKelTicker::StripWidthLocked() const
{
    // 0 until the strip exists.
    return surfaces_.strip ? SizeOf(surfaces_.text).cx : 0;
}

// The call is made with the lock released: it may add or remove messages,
// or destroy the ticker.
void CKelTicker::OnClick(POINT point)
{
    TICKERMESSAGENODE::Callback callback;
    std::string text;
    DWORD_PTR data = 0;
    {
        CKelLockGuard guard(lock_);
        int index = queue_.Current();
        if (expanded_ && !listView_) {
            // In the expanded list the click picks the line under it; a click off every line
            // returns without sound or callback.
            index = LineAtLocked(point);
            if (index < 0) return;
        }
        // With an empty queue the index is -1: the sound still plays, but no callback runs.
        if (index >= 0) {
            const TICKERMESSAGENODE& node = queue_.At(index);
            callback = node.callback;
            text = node.text;
            data = node.data;
        }
    }
    skin_.ClickSound().Play();
    // The callback gets copies taken under the lock, so it may change the queue.
    if (callback) callback(text, data);
}

void CKelTicker::OnMouseMove(POINT point)
{
    if (!skin_.IsClickable()) return;
    bool overLine = true;
    {
        CKelLockGuard guard(lock_);
        // Outside the expanded list, the whole banner counts as clickable.
        if (expanded_ && !listView_) overLine = LineAtLocked(point) >= 0;
    }
    cursor_ = overLine ? KelHandCursor() : KelSystemCursor(IDC_ARROW);
    SetCursor(cursor_);
}

void CKelTicker::OnButton(UINT id)
{
    const HWND hwnd = GetSafeHwnd();
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    // The window rectangle is mapped into the parent's client coordinates, which MoveWindow
    // expects.
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&rect), 2);
    switch (id) {
    case kExpand:
    case kCollapse: {
        const bool expand = id == kExpand;
        {
            CKelLockGuard guard(lock_);
            // A second expand, or a second collapse, changes nothing.
            if (expanded_ == expand) return;
            expanded_ = expand;
        }
        const int sign = expand ? 1 : -1;
        // Expanding grows the window by the delta; collapsing shrinks it by the same amount.
        MoveBy(sign * expandDelta_.cx, sign * expandDelta_.cy);
        break;
    }
    case kListView: {
        {
            CKelLockGuard guard(lock_);
            if (listView_) return;
            listView_ = true;
            // The pre-list-view rectangle is kept for kRestore.
            savedRect_ = rect;
        }
        // Laying out first shows and sizes the restore button before the window shrinks to fit it.
        LayoutButtons();
        RECT restore{};
        GetWindowRect(GetButton(kRestore), &restore);
        // A hidden restore button counts as 0 x 0, leaving a window 4 x 4, just the two margins.
        const SIZE button = IsWindowVisible(GetButton(kRestore)) ? SizeOf(restore) : SIZE{};
        const int width = button.cx + 2 * kButtonMargin;
        // The small window keeps the old right edge and top.
        MoveWindow(hwnd, rect.right - width, rect.top, width, button.cy + 2 * kButtonMargin, TRUE);
        break;
    }
    case kRestore: {
        RECT saved{};
        {
            CKelLockGuard guard(lock_);
            if (!listView_) return;
            listView_ = false;
            saved = savedRect_;
        }
        MoveWindow(hwnd, saved.left, saved.top, saved.right - saved.left, saved.bottom - saved.top, TRUE);
        break;
    }
    default:
        return;
    }
    // After any resize, the buttons are placed again and the window is repainted.
    LayoutButtons();
    InvalidateRect(hwnd, nullptr, TRUE);
}

void CKelTicker::MoveBy(int dx, int dy)
{
    const HWND hwnd = GetSafeHwnd();
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&rect), 2);
    // Neither side can shrink below 0.
    MoveWindow(hwnd, rect.left, rect.top, std::max(0L, rect.right - rect.left + dx),
               std::max(0L, rect.bottom - rect.top + dy), TRUE);
}

// Right-aligned along the top: list view shows only restore; otherwise the
// list-view button at the right end and expand or collapse beside it.
void CKelTicker::LayoutButtons()
{
    bool listView = false;
    bool expanded = false;
    {
        CKelLockGuard guard(lock_);
        // The flags are copied under the lock; the window calls below run without it.
        listView = listView_;
        expanded = expanded_;
    }
    std::vector<UINT> shown;
    if (listView) {
        shown = {kRestore};
    } else {
        shown = {kListView, expanded ? kCollapse : kExpand};
    }
    RECT client{};
    GetClientRect(GetSafeHwnd(), &client);
    int right = client.right - kButtonMargin;
    for (UINT id = kExpand; id <= kCollapse; ++id) {
        const auto& button = buttons_[Slot(id)];
        if (!button) continue;
        // A button stays visible only if the current mode lists it and its image has a frame wider
        // than 0.
        const bool show = strips_[Slot(id)].FrameSize().cx > 0 && std::find(shown.begin(), shown.end(), id) != shown.end();
        if (!show) ::ShowWindow(button->GetSafeHwnd(), SW_HIDE);
    }
    for (const UINT id : shown) {
        const auto& button = buttons_[Slot(id)];
        if (!button) continue;
        const SIZE size = strips_[Slot(id)].FrameSize();
        if (size.cx <= 0) continue;
        // Buttons are placed right to left in listed order: with client.right 300 and a list-view
        // button 20 wide, it sits at x 278.
        right -= size.cx;
        SetWindowPos(button->GetSafeHwnd(), nullptr, right, client.top + kButtonMargin, size.cx, size.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        right -= kButtonGap;
    }
}

void CKelTicker::Stop()
{
    {
        CKelLockGuard guard(lock_);
        // The flag is set under the lock, so a tick already drawing finishes first and every later
        // tick returns at once.
        stopping_ = true;
    }
    // A tick either finished before the flag or sees it: the wait is short.
    timer_.Stop();
}

LRESULT CKelTicker::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam)
{
    // The casts to short keep negative mouse coordinates negative.
    const POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
    switch (msg) {
    case WM_CREATE: {
        const LRESULT result = CKelWnd::WindowProc(msg, wparam, lparam);
        CKelLockGuard guard(lock_);
        window_ = GetSafeHwnd();
        // window_ is known only after the base handler; clearing stopping_ lets a recreated window
        // tick and post again.
        stopping_ = false;
        RebuildLocked();
        return result;
    }
    case WM_SETFONT: {
        CKelLockGuard guard(lock_);
        // Only ticks use the font; the bump to look_ redraws the text in it.
        font_ = reinterpret_cast<HFONT>(wparam);
        ++look_;
        break;
    }
    case WM_ERASEBKGND: {
        CKelLockGuard guard(lock_);
        const HDC back = surfaces_.back ? surfaces_.back->Get() : nullptr;
        // Without a back buffer, default erasing runs with the class's null brush.
        if (!back) break;
        RECT client{};
        GetClientRect(GetSafeHwnd(), &client);
        // Returning 1 marks the background as erased.
        BitBlt(reinterpret_cast<HDC>(wparam), 0, 0, client.right, client.bottom, back, 0, 0, SRCCOPY);
        return 1;
    }
    case WM_SIZE: {
        {
            CKelLockGuard guard(lock_);
            RebuildLocked();
        }
        LayoutButtons();
        break;
    }
    case WM_MOUSEMOVE:
        OnMouseMove(at);
        break;
    case WM_LBUTTONDOWN: {
        const LRESULT result = CKelWnd::WindowProc(msg, wparam, lparam);
        // The base handler runs before the click, and clicks count only while the skin is
        // clickable.
        if (skin_.IsClickable()) OnClick(at);
        return result;
    }
    case WM_SETCURSOR:
        // Only the ticker's own window gets its cursor, so the buttons keep theirs.
        if (reinterpret_cast<HWND>(wparam) != GetSafeHwnd()) break;
        SetCursor(cursor_);
        return 1;
    case WM_COMMAND:
        // Only clicks from the command IDs from kExpand to kCollapse are handled here.
        if (HIWORD(wparam) == BN_CLICKED && LOWORD(wparam) >= kExpand && LOWORD(wparam) <= kCollapse) {
            OnButton(LOWORD(wparam));
            return 0;
        }
        break;
    case WM_IMAGE_READY: {
        {
            CKelLockGuard guard(lock_);
            // A newly loaded image changes the background and the button sizes, so both are
            // rebuilt.
            RebuildLocked();
        }
        LayoutButtons();
        InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
        return 0;
    }
    case WM_MESSAGE_REMOVED: {
        for (const TICKERMESSAGENODE& node : TakeRemoved(wparam)) {
            OnMessageRemoved(node);
            // Every removed node is reported; queue changes are reported only outside the expanded
            // state.
            if (!IsExpanded()) OnQueueChanged();
        }
        return 0;
    }
    case WM_DESTROY: {
        const LRESULT result = CKelWnd::WindowProc(msg, wparam, lparam);
        // Stopping before window_ is cleared keeps a tick from drawing to a dead window; clearing
        // removed_ drops nodes whose posts were never handled.
        Stop();
        CKelLockGuard guard(lock_);
        window_ = nullptr;
        surfaces_ = Surfaces{};
        removed_.clear();
        return result;
    }
    default:
        break;
    }
    return CKelWnd::WindowProc(msg, wparam, lparam);
}
