/*
 * Implements a skinnable button on top of the standard Button class. Without an image strip it
 * mostly leaves work to the standard window procedure and only mirrors check changes into state_;
 * with a strip it takes over painting, mouse, keys and the BM_ messages, keeping the pushed,
 * checked, indeterminate and focus bits in state_ and working out hover from capture and hit
 * tests. SetBits is where state_ changes with a strip: it repaints at once and calls
 * OnCheckChanged when the check bits move. Click chooses by button type what a click does: posting
 * BN_CLICKED to the parent, stepping the check, or checking a radio group.
 */
#include "controls/KelButton.h"

#include "controls/KelCursor.h"
#include "controls/KelMemDC.h"
#include "controls/KelToolTipCtrl.h"
#include "services/KelDraw.h"
#include "wnd/KelDC.h"

#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace {

// What a click does, by button type (BS_TYPEMASK): the low nibble only, so
// BS_LEFTTEXT and the other high style bits never turn a check box into a
// push button.
enum class Kind { kPush, kCheck, kThreeState, kRadio, kAutoRadio };

struct TypeRow {
    Kind kind;
    bool centredCaption;
};

const TypeRow kTypes[16] = {
    {Kind::kPush, true},         // BS_PUSHBUTTON
    {Kind::kPush, true},         // BS_DEFPUSHBUTTON
    {Kind::kCheck, false},       // BS_CHECKBOX
    {Kind::kCheck, false},       // BS_AUTOCHECKBOX
    {Kind::kRadio, false},       // BS_RADIOBUTTON
    {Kind::kThreeState, false},  // BS_3STATE
    {Kind::kThreeState, false},  // BS_AUTO3STATE
    {Kind::kPush, false},        // BS_GROUPBOX
    {Kind::kPush, false},        // BS_USERBUTTON
    {Kind::kAutoRadio, false},   // BS_AUTORADIOBUTTON
    {Kind::kPush, false},        // BS_PUSHBOX
    {Kind::kPush, false},        // BS_OWNERDRAW
    {Kind::kPush, false},        // BS_SPLITBUTTON
    {Kind::kPush, false},        // BS_DEFSPLITBUTTON
    {Kind::kPush, false},        // BS_COMMANDLINK
    {Kind::kPush, false},        // BS_DEFCOMMANDLINK
};

// The two bits that together hold the check state; both clear means unchecked.
constexpr UINT kCheckBits = BST_CHECKED | BST_INDETERMINATE;
constexpr COLORREF kEmbossLight = RGB(255, 255, 255);
constexpr COLORREF kEmbossShade = RGB(128, 128, 128);
// The indeterminate look: the checked frame half over the unchecked one.
constexpr BYTE kHalf = 128;

Kind KindOf(UINT type) { return kTypes[type & BS_TYPEMASK].kind; }

struct DcDeleter {
    void operator()(HDC dc) const { DeleteDC(dc); }
};
using MemoryDc = std::unique_ptr<HDC__, DcDeleter>;

// Buttons showing one image share its keyed copy, made once while any of them
// holds it. Each holder also holds the image, so its address is not reused
// meanwhile; a loaded image keeps its pixels.
std::shared_ptr<const CKelGdiHandle<HBITMAP>> SharedKeyedCopy(CKelImage& image)
{
    // Weak entries, so a copy dies with its last button; the map only lets another button find a
    // copy still held.
    static std::map<const CKelImage*, std::weak_ptr<const CKelGdiHandle<HBITMAP>>> copies;
    if (auto shared = copies[&image].lock()) return shared;
    // On a miss, entries whose copies have died are swept out before a new copy is made, so the
    // map does not keep growing.
    for (auto it = copies.begin(); it != copies.end();) {
        it = it->second.expired() ? copies.erase(it) : std::next(it);
    }
    HBITMAP copy = KeyedCopy(image, CKelImage::kColourKey);
    // A failed copy is not stored, so the next request tries again.
    if (!copy) return nullptr;
    auto made = std::make_shared<const CKelGdiHandle<HBITMAP>>(copy);
    copies[&image] = made;
    return made;
}

bool IsButtonClass(HWND hwnd)
{
    char name[16] = {};
    // A 16-byte buffer is enough for "Button"; a longer class name is cut short and fails the
    // compare.
    return GetClassNameA(hwnd, name, sizeof name) && lstrcmpiA(name, "Button") == 0;
}

bool IsRadio(HWND hwnd)
{
    return hwnd && (SendMessageA(hwnd, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0;
}

POINT PointOf(LPARAM lparam)
{
    // Through short, so points left of or above the client area come out negative.
    return POINT{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
}

} // namespace

CKelButton::CKelButton() : cursor_(KelHandCursor()), textColour_(GetSysColor(COLOR_WINDOWTEXT)) {}

CKelButton::~CKelButton() = default;

BOOL CKelButton::CreateButton(const char* caption, DWORD style, const RECT& rect, HWND parent, UINT id)
{
    return Create("BUTTON", caption, style | WS_CHILD, 0, rect, parent, id);
}

UINT CKelButton::Type() const
{
    return static_cast<UINT>(GetWindowLongA(GetSafeHwnd(), GWL_STYLE)) & BS_TYPEMASK;
}

bool CKelButton::IsCheckable() const { return KindOf(Type()) != Kind::kPush; }

void CKelButton::Setup(CKelPtr<CKelImage> image, const std::string& toolTip, std::string sound, HCURSOR cursor)
{
    SetStateImage(std::move(image));
    SetToolTipText(toolTip);
    clickSound_.Set(std::move(sound));
    // A new setup drops any pushed or focused look left from before and repaints.
    if (state_ & (BST_PUSHED | BST_FOCUS)) {
        state_ &= ~(BST_PUSHED | BST_FOCUS);
        Invalidate();
    }
    if (!cursor) return;
    cursor_ = cursor;
    // Shown at once only where it belongs: over the button.
    if (hot_) ::SetCursor(cursor);
}

void CKelButton::SetStateImage(CKelPtr<CKelImage> image)
{
    strip_.SetImage(std::move(image));
    stripBitmap_.reset();
    UpdateAnimation();
    Invalidate();
}

void CKelButton::SetToolTipText(const std::string& text)
{
    const HWND hwnd = GetSafeHwnd();
    // An empty text leaves an earlier tip as it is; a failed SetText skips the topmost step.
    if (text.empty() || !toolTip_.SetText(hwnd, text)) return;
    // Over the skinned windows, which may be topmost themselves.
    SetWindowPos(toolTip_.Get(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CKelButton::SetBackground(bool on, COLORREF colour)
{
    backgroundOn_ = on;
    backgroundColour_ = colour;
    Invalidate();
}

void CKelButton::SetBackgroundImage(bool on, CKelPtr<CKelImage> image)
{
    backgroundOn_ = on;
    backgroundImage_ = std::move(image);
    Invalidate();
}

void CKelButton::SetImageDrawMode(int mode)
{
    drawMode_ = mode;
    Invalidate();
}

void CKelButton::SetTextColor(COLORREF colour)
{
    textColour_ = colour;
    Invalidate();
}

void CKelButton::SetPopup(CKelToolTipCtrl* popup, int x, int y, bool unchecksOnHide)
{
    // Only the handle is kept; Popup looks the object up again each time.
    popup_ = popup ? popup->GetSafeHwnd() : nullptr;
    popupOffset_ = POINT{x, y};
    popupUnchecks_ = unchecksOnHide;
    if (!popup) return;
    popup->SetOwner(GetSafeHwnd());
    popup->SetHideOnly(true);
}

CKelToolTipCtrl* CKelButton::Popup() const
{
    // The popup is another window's object and may go first.
    return dynamic_cast<CKelToolTipCtrl*>(CKelWindow::FromHandlePermanent(popup_));
}

void CKelButton::ShowPopup(bool show) const
{
    CKelToolTipCtrl* popup = Popup();
    if (!popup) return;
    if (!show) {
        popup->Hide();
        return;
    }
    RECT rect{};
    GetWindowRect(GetSafeHwnd(), &rect);
    popup->ShowAt(rect.left + popupOffset_.x, rect.top + popupOffset_.y);
}

void CKelButton::OnHoverEnter() { ShowPopup(true); }

void CKelButton::OnClick()
{
    // A push button shows its popup on every click; a checkable one only when the click left it
    // checked, and hides it otherwise.
    ShowPopup(!IsCheckable() || (SendMessage(BM_GETCHECK) == BST_CHECKED));
    clickSound_.Play();
}

void CKelButton::UpdateAnimation()
{
    const HWND hwnd = GetSafeHwnd();
    const CKelPtr<CKelImage>& image = strip_.GetImage();
    // Starts the timer once, and only for a loaded image of more than one frame; once started,
    // only WM_DESTROY kills it.
    if (animating_ || !hwnd || !image || !image->EnsureLoaded() || image->FrameCount() <= 1) return;
    animating_ = SetTimer(hwnd, kAnimationTimer, kAnimationPeriodMs, nullptr) != 0;
}

void CKelButton::Invalidate() const
{
    if (const HWND hwnd = GetSafeHwnd()) InvalidateRect(hwnd, nullptr, FALSE);
}

void CKelButton::RedrawNow()
{
    if (GetSafeHwnd()) Redraw(nullptr);
}

void CKelButton::SetBits(UINT bits, UINT mask)
{
    // Only bits in mask change. Example: with state_ checked and focused, SetBits(0, BST_PUSHED)
    // gives the same value and returns without a repaint.
    const UINT next = (state_ & ~mask) | (bits & mask);
    if (next == state_) return;
    const bool checkChanged = ((next ^ state_) & kCheckBits) != 0;
    state_ = next;
    // The repaint happens now, not on a later WM_PAINT, so a press shows before the mouse-up
    // arrives.
    if (strip_) RedrawNow();
    if (checkChanged) OnCheckChanged();
}

CKelButton::StateRecord CKelButton::CurrentState() const
{
    const HWND hwnd = GetSafeHwnd();
    StateRecord state;
    state.checked = (state_ & BST_CHECKED) != 0;
    state.indeterminate = (state_ & BST_INDETERMINATE) != 0;
    state.pushed = (state_ & BST_PUSHED) != 0;
    state.focused = (state_ & BST_FOCUS) != 0;
    state.enabled = IsWindowEnabled(hwnd) != FALSE;
    // Hover needs both hot_ and a hit test, so a window covering the button takes the hover look
    // away.
    if (hot_) {
        POINT cursor{};
        GetCursorPos(&cursor);
        ScreenToClient(hwnd, &cursor);
        state.hover = HitTest(cursor);
    }
    state.caption = KelWindowText(hwnd);
    return state;
}

bool CKelButton::HitTest(POINT client) const
{
    const HWND hwnd = GetSafeHwnd();
    RECT rect{};
    GetClientRect(hwnd, &rect);
    if (!PtInRect(&rect, client)) return false;
    // A window over the button hides it from the pointer.
    ClientToScreen(hwnd, &client);
    return WindowFromPoint(client) == hwnd;
}

// ---- mouse and keys ----

void CKelButton::OnMouseMove(LPARAM lparam)
{
    const HWND hwnd = GetSafeHwnd();
    // Capture without hot_ means a press began here (BeginPress clears hot_), so moves only switch
    // the pushed look.
    if (GetCapture() == hwnd && !hot_) {
        // A press in progress: the pushed look follows the pointer.
        SetBits(HitTest(PointOf(lparam)) ? BST_PUSHED : 0, BST_PUSHED);
        return;
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(hwnd, &cursor);
    const bool inside = HitTest(cursor);
    if (inside != hot_) {
        hot_ = inside;
        // Entering takes the capture to learn when the pointer leaves, unless some window already
        // holds it; leaving gives it back only if this button holds it.
        if (inside && !GetCapture()) {
            SetCapture(hwnd);
        } else if (!inside && GetCapture() == hwnd) {
            ReleaseCapture();
        }
        RedrawNow();
        // The hover popup shows once per entry and not while checked; any move that ends outside
        // arms it again.
        if (inside && hoverArmed_ && !(state_ & BST_CHECKED)) {
            hoverArmed_ = false;
            OnHoverEnter();
        }
    }
    hoverArmed_ = !inside;
}

void CKelButton::BeginPress()
{
    const HWND hwnd = GetSafeHwnd();
    const HWND holder = GetCapture();
    if (holder && holder != hwnd) return;
    // Clearing hot_ turns a hover capture into a press capture, which OnMouseMove and OnButtonUp
    // tell apart by hot_.
    hot_ = false;
    if (!holder) SetCapture(hwnd);
    SetBits(BST_PUSHED, BST_PUSHED);
}

void CKelButton::OnButtonUp(LPARAM lparam)
{
    // A click needs the press capture (held, hot_ clear) and a release inside the button;
    // releasing outside only ends the press.
    const bool clicked = GetCapture() == GetSafeHwnd() && !hot_ && HitTest(PointOf(lparam));
    // Released before the click, which may hand the pointer to another window.
    EndTracking();
    if (clicked) Click();
}

void CKelButton::EndTracking()
{
    const HWND hwnd = GetSafeHwnd();
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(hwnd, &cursor);
    // Capture is kept only for hover: hot_ set, the pointer over the button and the capture still
    // here; otherwise hot_ is cleared and this button's capture released.
    if (!hot_ || !HitTest(cursor) || GetCapture() != hwnd) {
        hot_ = false;
        if (GetCapture() == hwnd) ReleaseCapture();
    }
    SetBits(0, BST_PUSHED);
}

// ---- clicks ----

void CKelButton::Notify(HWND button) const
{
    const HWND parent = GetParent(GetSafeHwnd());
    if (!parent) return;
    // Posted, so the parent handles the click after this message returns; the id comes from
    // button, which may be a sibling.
    PostMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void CKelButton::Click()
{
    const HWND hwnd = GetSafeHwnd();
    switch (KindOf(Type())) {
    case Kind::kCheck:
        // Toggles: checked becomes unchecked, and anything else, indeterminate included, becomes
        // checked.
        SetBits(state_ & BST_CHECKED ? 0 : BST_CHECKED, kCheckBits);
        Notify(hwnd);
        break;
    case Kind::kThreeState: {
        // Unchecked, checked, indeterminate, as the standard button steps.
        const UINT check = state_ & kCheckBits;
        SetBits(check == 0 ? BST_CHECKED : check == BST_CHECKED ? BST_INDETERMINATE : 0, kCheckBits);
        Notify(hwnd);
        break;
    }
    case Kind::kAutoRadio:
        // An already checked auto radio changes nothing and notifies no one, but OnClick below
        // still runs.
        if (state_ & BST_CHECKED) break;
        SetBits(BST_CHECKED, kCheckBits);
        CheckRadioGroup();
        // Here the notify goes through NotifyOverlapping, which also reaches this button itself,
        // as its rect overlaps its own.
        NotifyOverlapping();
        break;
    case Kind::kRadio:
        break;
    case Kind::kPush:
        Notify(hwnd);
        break;
    }
    // OnClick runs for every type, after the state change, so the popup sees the new check.
    OnClick();
}

void CKelButton::SetCheck(UINT state)
{
    SendMessage(BM_SETCHECK, state);
    // Only a full check spreads to the group; unchecking or indeterminate affects this button
    // alone.
    if (state == BST_CHECKED && IsRadio(GetSafeHwnd())) CheckRadioGroup();
}

void CKelButton::CheckRadioGroup()
{
    const HWND hwnd = GetSafeHwnd();
    const HWND parent = GetParent(hwnd);
    if (!parent) return;
    int siblings = 0;
    // The sibling count bounds both walks below, since GetNextDlgGroupItem wraps around.
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) ++siblings;

    // Back to the group's first radio. Without a WS_GROUP the group walk goes
    // round for ever: coming back to this button makes it the head.
    HWND head = hwnd;
    for (int step = 0; step < siblings; ++step) {
        const HWND previous = GetNextDlgGroupItem(parent, head, TRUE);
        // Stop at a non-radio, or where the walk returns null or stands still.
        if (!previous || previous == head || !IsRadio(previous)) break;
        if (previous == hwnd) {
            head = hwnd;
            break;
        }
        head = previous;
        // A WS_GROUP style marks the group's first member, so the backward walk stops on it.
        if (GetWindowLongA(head, GWL_STYLE) & WS_GROUP) break;
    }
    HWND member = head;
    for (int step = 0; step < siblings && member && IsRadio(member); ++step) {
        // Posted, not sent: the members, this button included, check or uncheck later, after the
        // click returns.
        PostMessageA(member, BM_SETCHECK, member == hwnd ? BST_CHECKED : BST_UNCHECKED, 0);
        member = GetNextDlgGroupItem(parent, member, FALSE);
        // Coming back round to head ends the walk after one round.
        if (member == head) break;
    }
}

void CKelButton::NotifyOverlapping() const
{
    const HWND hwnd = GetSafeHwnd();
    const HWND parent = GetParent(hwnd);
    if (!parent) return;
    RECT own{};
    GetWindowRect(hwnd, &own);
    for (HWND sibling = GetWindow(parent, GW_CHILD); sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        // Buttons only: a group box around the radios, statics and edits may
        // have the same low style bits without being clicked.
        const DWORD style = static_cast<DWORD>(GetWindowLongA(sibling, GWL_STYLE));
        // Example: a sibling whose low three style bits are zero, such as BS_PUSHBUTTON, or one
        // that is BS_GROUPBOX is skipped, so such buttons overlapping a radio never get its click.
        if (!(style & 0x7) || (style & BS_TYPEMASK) == BS_GROUPBOX || !IsButtonClass(sibling)) continue;
        RECT rect{};
        RECT common{};
        GetWindowRect(sibling, &rect);
        if (IntersectRect(&common, &own, &rect)) Notify(sibling);
    }
}

// ---- painting ----

void CKelButton::Redraw(HDC given)
{
    // Without a strip the standard button paints itself, and this does nothing.
    if (!strip_) return;
    const HWND hwnd = GetSafeHwnd();
    const StateRecord state = CurrentState();
    RECT client{};
    GetClientRect(hwnd, &client);
    std::optional<CKelClientDC> own;
    // A client DC is taken only when none was given, as for RedrawNow outside WM_PAINT.
    if (!given) own.emplace(hwnd);
    const HDC dc = given ? given : own->Get();
    if (!dc) return;
    // Without a background the strip is drawn straight onto the DC; with one, background and
    // button are drawn together through a memory DC.
    if (!backgroundOn_) {
        DrawButton(dc, state, client);
        return;
    }
    CKelMemDC memory(dc, &client);
    FillBackground(memory.Get(), client);
    DrawButton(memory.Get(), state, client);
}

void CKelButton::FillBackground(HDC dc, const RECT& client) const
{
    if (backgroundImage_ && backgroundImage_->EnsureLoaded()) {
        backgroundImage_->DrawAt(dc, 0, 0);
    } else if (backgroundColour_ == CKelImage::kColourKey) {
        PaintParent(dc);
    } else {
        const CKelGdiHandle<HBRUSH> brush(CreateSolidBrush(backgroundColour_));
        FillRect(dc, &client, brush.Get());
    }
}

void CKelButton::PaintParent(HDC dc) const
{
    // The parent's own pixels, not the screen's: the screen also holds this
    // button's last frame and any window over it.
    const HWND hwnd = GetSafeHwnd();
    const HWND parent = GetParent(hwnd);
    if (!parent) return;
    POINT origin{};
    MapWindowPoints(hwnd, parent, &origin, 1);
    POINT old{};
    // Shifting the viewport by the button's offset in the parent makes the parent paint the part
    // under the button at 0,0; the old origin is put back after.
    OffsetViewportOrgEx(dc, -origin.x, -origin.y, &old);
    ::SendMessageA(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ::SendMessageA(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    SetViewportOrgEx(dc, old.x, old.y, nullptr);
}

void CKelButton::DrawStrip(HDC dc, int frame, BYTE opacity)
{
    const auto state = static_cast<CKelImageStrip::State>(frame);
    if (drawMode_ == kDrawGdiPlus) {
        // Full opacity uses the strip's own drawing; a lower one draws the frame through an
        // identity colour matrix whose alpha entry is opacity/255, so kHalf gives about 0.5.
        if (opacity == 255) {
            strip_.Draw(dc, 0, 0, state);
            return;
        }
        const RECT source = strip_.Frame(state);
        const INT cx = source.right - source.left;
        const INT cy = source.bottom - source.top;
        Gdiplus::ColorMatrix matrix{};
        for (int i = 0; i < 5; ++i) matrix.m[i][i] = 1.0f;
        matrix.m[3][3] = opacity / 255.0f;
        Gdiplus::ImageAttributes attributes;
        attributes.SetColorMatrix(&matrix);
        strip_.GetImage()->DrawStretched(dc, Gdiplus::Rect(0, 0, cx, cy), Gdiplus::Rect(source.left, 0, cx, cy),
                                         Gdiplus::UnitPixel, &attributes);
        return;
    }
    // The keyed copy is fetched once and kept until SetStateImage or WM_IMAGE_READY drops it.
    if (!stripBitmap_) stripBitmap_ = SharedKeyedCopy(*strip_.GetImage());
    const RECT source = strip_.Frame(state);
    if (stripBitmap_) DrawTransparent(dc, stripBitmap_->Get(), 0, 0, &source, CKelImage::kColourKey, opacity);
}

void CKelButton::DrawButton(HDC dc, const StateRecord& state, const RECT& client)
{
    const CKelPtr<CKelImage>& image = strip_.GetImage();
    // An animated image plays its own frames instead of the strip; otherwise a strip with frames
    // is drawn by state, disabled first, then pressed or checked, then hover.
    if (animating_ && image->EnsureLoaded()) {
        image->AnimateAndDraw(dc, 0, 0, 1.0);
    } else if (strip_.FrameSize().cx > 0) {
        const int resting = state.hover ? CKelImageStrip::kHover : CKelImageStrip::kNormal;
        if (!state.enabled) {
            DrawStrip(dc, CKelImageStrip::kDisabled, 255);
        } else if (state.pushed || state.checked) {
            DrawStrip(dc, CKelImageStrip::kPressed, 255);
        } else {
            DrawStrip(dc, resting, 255);
            if (state.indeterminate) DrawStrip(dc, CKelImageStrip::kPressed, kHalf);
        }
    }
    DrawExtra(dc, state, client);
    DrawCaption(dc, state, client);
    if (state.enabled && state.focused) DrawFocus(dc, client);
}

void CKelButton::DrawCaption(HDC dc, const StateRecord& state, const RECT& client) const
{
    if (state.caption.empty()) return;
    const auto font = reinterpret_cast<HFONT>(::SendMessageA(GetSafeHwnd(), WM_GETFONT, 0, 0));
    const CKelSelectObject selected(dc, font);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = ::GetTextColor(dc);
    SIZE size{};
    GetTextExtentPoint32A(dc, state.caption.c_str(), static_cast<int>(state.caption.size()), &size);
    const int width = client.right - client.left;
    // Centred for push types, or else 4 pixels right of the strip frame. Example: width 100 and
    // text 40 give x 30 when centred; a frame 16 wide gives x 20 otherwise.
    const int x = kTypes[Type()].centredCaption ? (width - size.cx) / 2 : strip_.FrameSize().cx + 4;
    const int y = (client.bottom - client.top - size.cy) / 2;
    if (state.enabled) {
        DrawAt(dc, x, y, size, state.caption, textColour_);
    } else {
        // Disabled text is embossed: white one pixel down and right, then grey on top.
        DrawAt(dc, x + 1, y + 1, size, state.caption, kEmbossLight);
        DrawAt(dc, x, y, size, state.caption, kEmbossShade);
    }
    ::SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
}

// ---- messages ----

LRESULT CKelButton::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam)
{
    const HWND hwnd = GetSafeHwnd();
    if (msg == WM_SETCURSOR) {
        if (!cursor_) return CKelWindow::WindowProc(msg, wparam, lparam);
        ::SetCursor(cursor_);
        return TRUE;
    }
    if (msg == BM_SETCHECK) {
        // Seen in both modes: the standard button checks itself through it too.
        if (!strip_) {
            // Without a strip the standard button keeps the check; state_ copies it afterwards,
            // and a change is reported as SetBits reports it.
            const UINT before = static_cast<UINT>(CKelWindow::WindowProc(BM_GETCHECK, 0, 0));
            const LRESULT result = CKelWindow::WindowProc(msg, wparam, lparam);
            state_ = (state_ & ~kCheckBits) | (static_cast<UINT>(CKelWindow::WindowProc(BM_GETCHECK, 0, 0)) & kCheckBits);
            if ((before & kCheckBits) != (state_ & kCheckBits)) OnCheckChanged();
            return result;
        }
        // With a strip, BM_SETCHECK also ends any press or hover tracking before setting the
        // check.
        EndTracking();
        // Example: BST_INDETERMINATE gives indeterminate, any other non-zero value checked, and
        // zero unchecked.
        SetBits(wparam == BST_INDETERMINATE ? BST_INDETERMINATE : wparam ? BST_CHECKED : 0, kCheckBits);
        return 0;
    }
    if (msg == WM_DESTROY) {
        const LRESULT result = CKelWindow::WindowProc(msg, wparam, lparam);
        if (animating_) KillTimer(hwnd, kAnimationTimer);
        animating_ = false;
        toolTip_.Destroy();
        return result;
    }
    if (!strip_) return CKelWindow::WindowProc(msg, wparam, lparam);

    switch (msg) {
    case WM_PAINT: {
        CKelPaintDC paint(hwnd);
        Redraw(paint.Get());
        return 0;
    }
    case WM_PRINTCLIENT:
        Redraw(reinterpret_cast<HDC>(wparam));
        return 0;
    case WM_ERASEBKGND:
        // Redraw covers the whole area itself, so erasing is skipped.
        return 1;
    case WM_MOUSEMOVE:
        OnMouseMove(lparam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetFocus(hwnd);
        if (HitTest(PointOf(lparam))) BeginPress();
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp(lparam);
        return 0;
    case WM_KEYDOWN:
        // Space presses the button as the standard one does; repeats change nothing.
        if (wparam != VK_SPACE) break;
        // Bit 30 of lparam is the previous key state, set for auto-repeats.
        if (!(lparam & 0x40000000)) SetBits(BST_PUSHED, BST_PUSHED);
        return 0;
    case WM_KEYUP:
        if (wparam != VK_SPACE) break;
        // Only a press still on clicks; losing focus in between has cleared it.
        if (state_ & BST_PUSHED) {
            SetBits(0, BST_PUSHED);
            Click();
        }
        return 0;
    case WM_CHAR:
        // The space character is swallowed so the base procedure does not act on it as well.
        if (wparam == ' ') return 0;
        break;
    case WM_SETFOCUS:
        SetBits(BST_FOCUS, BST_FOCUS);
        return 0;
    case WM_KILLFOCUS:
        // A press by key or mouse ends with the focus.
        SetBits(0, BST_FOCUS | BST_PUSHED);
        return 0;
    case WM_CAPTURECHANGED:
        if (hot_) {
            hot_ = false;
            Invalidate();
        }
        return 0;
    case WM_ENABLE:
        Invalidate();
        return 0;
    case WM_SETTEXT:
    case WM_SETFONT:
    case WM_UPDATEUISTATE:
    case BM_SETSTYLE: {
        // The standard button paints at once on these; the strip paints over it.
        const LRESULT result = CKelWindow::WindowProc(msg, wparam, lparam);
        Invalidate();
        return result;
    }
    case WM_TIMER:
        if (wparam == kAnimationTimer) InvalidateRect(hwnd, nullptr, TRUE);
        break;
    case BM_GETCHECK:
        return state_ & kCheckBits;
    case BM_GETSTATE:
        return state_;
    case BM_SETSTATE:
        // TRUE shows the pushed look and FALSE takes it off, as for the
        // standard button; the other bits stay.
        EndTracking();
        SetBits(wparam ? BST_PUSHED : 0, BST_PUSHED);
        return 0;
    case BM_CLICK:
        Click();
        return 0;
    case WM_IMAGE_READY:
        // A newly arrived image makes the cached keyed copy stale, and animation may start now
        // that the frame count is known.
        stripBitmap_.reset();
        UpdateAnimation();
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_TIP_HIDDEN:
        // Hiding the popup unchecks the button only when SetPopup asked for it, the button is
        // checkable and it does not have the focus.
        if (popupUnchecks_ && IsCheckable() && GetFocus() != hwnd) SendMessage(BM_SETCHECK, BST_UNCHECKED);
        return 0;
    default:
        break;
    }
    return CKelWindow::WindowProc(msg, wparam, lparam);
}

BOOL CKelButton::PreTranslateMessage(MSG* msg)
{
    toolTip_.Relay(msg);
    return CKelWindow::PreTranslateMessage(msg);
}
