#include "controls/KelRichEditCtrl.h"

#include <ole2.h>
#include <shellapi.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// The EN_LINK a rich edit sends its parent while it handles a left press.
struct LinkPress {
    // Only EN_LINK from this window counts; notifications from other windows are ignored.
    HWND control = nullptr;
    // Set by the hook when a matching EN_LINK arrives.
    bool found = false;
    // Character range of the pressed link, copied from the notification.
    CHARRANGE range{};
};

// Per thread, because the hook runs on the thread that installed it; nested watches chain through
// LinkPressWatch::previous_.
thread_local LinkPress* t_press = nullptr;

LRESULT CALLBACK WatchLinkNotify(int code, WPARAM wparam, LPARAM lparam)
{
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lparam);
    // Only WM_NOTIFY with a non-null lParam is read as an ENLINK, and only when a press is being
    // watched.
    if (code == HC_ACTION && t_press && sent->message == WM_NOTIFY && sent->lParam) {
        const auto* link = reinterpret_cast<const ENLINK*>(sent->lParam);
        // Only a left press on this control's link counts; EN_LINK for other mouse messages, such
        // as moves over a link, is skipped.
        if (link->nmhdr.hwndFrom == t_press->control && link->nmhdr.code == EN_LINK && link->msg == WM_LBUTTONDOWN) {
            t_press->found = true;
            t_press->range = link->chrg;
        }
    }
    // Every message goes on down the hook chain, recorded or not.
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

// Watches the thread's sent messages for the length of one press.
class LinkPressWatch {
public:
    // Makes the given press the thread's current one and keeps the one before, which the
    // destructor puts back.
    explicit LinkPressWatch(LinkPress& press)
        : previous_(std::exchange(t_press, &press)),
          hook_(SetWindowsHookExA(WH_CALLWNDPROC, WatchLinkNotify, nullptr, GetCurrentThreadId()))
    {
    }
    ~LinkPressWatch()
    {
        // If the hook could not be installed, the press just stays not found.
        if (hook_) UnhookWindowsHookEx(hook_);
        t_press = previous_;
    }
    LinkPressWatch(const LinkPressWatch&) = delete;
    LinkPressWatch& operator=(const LinkPressWatch&) = delete;

private:
    LinkPress* previous_;
    HHOOK hook_;
};

// text with "\r\n" after every CKelRichEditCtrl::kMaxLineBytes bytes of one
// line, never inside a double-byte character of the system code page.
std::string BoundLines(const std::string& text)
{
    std::string bounded;
    // Room for one extra "\r\n" for every full line length of input.
    bounded.reserve(text.size() + text.size() / CKelRichEditCtrl::kMaxLineBytes * 2);
    size_t line = 0;
    for (size_t at = 0; at < text.size();) {
        const char c = text[at];
        // Existing line ends pass through and restart the count.
        if (c == '\r' || c == '\n') {
            bounded += c;
            line = 0;
            ++at;
            continue;
        }
        // A lead byte takes its trail byte along; a lead byte at the very end counts alone. With a
        // limit of 4, "abc" then a two-byte character breaks before that character, since 3 + 2 >
        // 4, so the pair is not split.
        const size_t length = IsDBCSLeadByte(static_cast<BYTE>(c)) && at + 1 < text.size() ? 2 : 1;
        if (line + length > CKelRichEditCtrl::kMaxLineBytes) {
            bounded += "\r\n";
            line = 0;
        }
        bounded.append(text, at, length);
        line += length;
        at += length;
    }
    return bounded;
}

LONG TextLength(HWND control)
{
    // Asks for an exact count of characters, not bytes.
    GETTEXTLENGTHEX ask{GTL_NUMCHARS | GTL_PRECISE, 1200};
    return static_cast<LONG>(SendMessageA(control, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&ask), 0));
}

// A packed DIB of a bitmap (32 bits a pixel) in movable global memory.
HGLOBAL PackedDib(HBITMAP bitmap)
{
    BITMAP info{};
    // A null bitmap, one GetObject cannot read, or one with no pixels gives no DIB.
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return nullptr;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = info.bmWidth;
    header.biHeight = info.bmHeight;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    // At 32 bits a pixel, every row is already 4-byte aligned with no padding, so the pixel bytes
    // are exactly width * 4 * height.
    const size_t bits = static_cast<size_t>(info.bmWidth) * 4 * static_cast<size_t>(info.bmHeight);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof header + bits);
    if (!memory) return nullptr;
    auto* data = static_cast<BYTE*>(GlobalLock(memory));
    std::memcpy(data, &header, sizeof header);
    const HDC screen = GetDC(nullptr);
    // The header just copied serves as GetDIBits' BITMAPINFO; BI_RGB at 32 bits has no colour
    // table, so the pixels follow the header directly.
    const int lines = GetDIBits(screen, bitmap, 0, static_cast<UINT>(info.bmHeight), data + sizeof header,
                                reinterpret_cast<BITMAPINFO*>(data), DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    GlobalUnlock(memory);
    // Fewer lines copied than the height counts as failure: the memory is freed and null returned.
    if (lines != info.bmHeight) {
        GlobalFree(memory);
        return nullptr;
    }
    return memory;
}

// The one format a static picture is made from: CF_DIB in global memory.
class DibDataObject : public IDataObject {
public:
    // Takes ownership of dib, which the destructor frees when the last reference goes.
    explicit DibDataObject(HGLOBAL dib) : dib_(dib) {}

    static FORMATETC Format() { return {CF_DIB, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (!object) return E_POINTER;
        if (iid != IID_IUnknown && iid != IID_IDataObject) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IDataObject*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count starts at 1, the reference held by whoever made the object.
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override
    {
        if (!format || !medium) return E_POINTER;
        if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
        // The caller owns what it gets: a copy.
        const SIZE_T size = GlobalSize(dib_);
        const HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
        if (!copy) return E_OUTOFMEMORY;
        std::memcpy(GlobalLock(copy), GlobalLock(dib_), size);
        GlobalUnlock(dib_);
        GlobalUnlock(copy);
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = copy;
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override
    {
        if (!format) return E_POINTER;
        // Any tymed that includes TYMED_HGLOBAL is accepted.
        return format->cfFormat == CF_DIB && (format->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override
    {
        if (out) out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override
    {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    // Private, so the object is only destroyed through Release.
    virtual ~DibDataObject() { GlobalFree(dib_); }

    LONG references_ = 1;
    HGLOBAL dib_;
};

// The read position in text is kept across the EM_STREAMIN callbacks.
struct RtfSource {
    const std::string* text;
    size_t offset = 0;
};

DWORD CALLBACK ReadRtf(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* read)
{
    auto* source = reinterpret_cast<RtfSource*>(cookie);
    // Each call gives at most size bytes: a 10-byte text read through 4-byte buffers gives 4, 4,
    // 2, then 0, and 0 ends the stream.
    const size_t count = std::min(static_cast<size_t>(std::max<LONG>(size, 0)), source->text->size() - source->offset);
    std::memcpy(buffer, source->text->data() + source->offset, count);
    source->offset += count;
    *read = static_cast<LONG>(count);
    return 0;
}

void OpenWithShell(const std::string& url)
{
    // The default launcher, used until SetLauncher replaces it.
    ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

} // namespace

CKelRichEditCtrl::CKelRichEditCtrl() : launcher_(OpenWithShell) {}

CKelRichEditCtrl::~CKelRichEditCtrl()
{
    if (hosted_) {
        // Unregisters only if Ole registered this control and CloseOle has not run since.
        if (CKelCustomControl* hosting = CKelCustomControl::Peek()) hosting->RemoveHosted(this);
    }
}

BOOL CKelRichEditCtrl::CreateRichEdit(DWORD exStyle, DWORD style, const RECT& rect, HWND parent, UINT id)
{
    // WS_CHILD is always added to the given style.
    if (!Create("RichEdit20A", "", style | WS_CHILD, exStyle, rect, parent, id)) return FALSE;
    // No automatic URL detection: it re-scans the text and takes the link
    // effect off LINK contents its detector does not know (Wine's is
    // case-sensitive, so "HTTPS://..." stopped being a link).
    const LRESULT events = SendMessage(EM_GETEVENTMASK);
    // ENM_LINK makes the control send EN_LINK to the parent for text that has the link effect.
    SendMessage(EM_SETEVENTMASK, 0, events | ENM_LINK);
    skin_.Attach(GetSafeHwnd(), style, exStyle);
    return TRUE;
}

void CKelRichEditCtrl::SetLauncher(Launcher launcher)
{
    launcher_ = std::move(launcher);
}

void CKelRichEditCtrl::MoveToEnd(DWORD align, COLORREF colour, bool link)
{
    // The caret goes to the end with an empty selection, so the formats set below apply to what is
    // inserted next.
    const LONG end = TextLength(GetSafeHwnd());
    CHARRANGE at{end, end};
    SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&at));
    // Without an alignment bit, the paragraph keeps its alignment; when several bits are set,
    // centre wins over right, and right over left.
    if (align & (kAlignLeft | kAlignCenter | kAlignRight)) {
        PARAFORMAT paragraph{};
        paragraph.cbSize = sizeof paragraph;
        paragraph.dwMask = PFM_ALIGNMENT;
        paragraph.wAlignment = (align & kAlignCenter) ? PFA_CENTER : (align & kAlignRight) ? PFA_RIGHT : PFA_LEFT;
        SendMessage(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&paragraph));
    }
    CHARFORMAT2A format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_COLOR | CFM_LINK;
    // CLR_INVALID means the automatic text colour; CFM_LINK in the mask lets the link effect be
    // turned off as well as on, so text after a link is not linked.
    format.dwEffects = (colour == CLR_INVALID ? CFE_AUTOCOLOR : 0) | (link ? CFE_LINK : 0);
    format.crTextColor = colour == CLR_INVALID ? 0 : colour;
    SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
}

void CKelRichEditCtrl::AppendText(const std::string& text, COLORREF colour, DWORD align)
{
    MoveToEnd(align, colour, false);
    // Only plain text goes through BoundLines; AppendLink inserts its text unchanged.
    SendMessage(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(BoundLines(text).c_str()));
}

void CKelRichEditCtrl::AppendLink(const std::string& text, COLORREF colour, DWORD align)
{
    MoveToEnd(align, colour, true);
    SendMessage(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

bool CKelRichEditCtrl::AppendRtf(const std::string& rtf, DWORD align)
{
    MoveToEnd(align, CLR_INVALID, false);
    RtfSource source{&rtf};
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, ReadRtf};
    // SFF_SELECTION replaces the empty selection at the end instead of the whole text.
    const LRESULT taken = SendMessage(EM_STREAMIN, SF_RTF | SFF_SELECTION, reinterpret_cast<LPARAM>(&stream));
    // Success needs some bytes taken and no error reported by the stream.
    return taken > 0 && stream.dwError == 0;
}

IRichEditOle* CKelRichEditCtrl::Ole()
{
    if (!ole_) {
        IRichEditOle* ole = nullptr;
        // The interface is asked for once and kept; a failed request is tried again on the next
        // call.
        if (SendMessage(EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole)) && ole) ole_.Attach(ole);
    }
    // Whoever holds the interface lets go of it, and of the text's objects,
    // before OLE goes down.
    if (ole_ && !hosted_) {
        if (CKelCustomControl* hosting = CKelCustomControl::Peek()) {
            // If there is no hosting control, registration is tried again on the next call.
            hosting->AddHosted(this);
            hosted_ = true;
        }
    }
    return ole_.Get();
}

bool CKelRichEditCtrl::AppendPicture(HBITMAP bitmap, DWORD align)
{
    using Microsoft::WRL::ComPtr;
    IRichEditOle* ole = Ole();
    // The DIB is built before the checks, so a single free covers the case where only the
    // interface is missing.
    const HGLOBAL dib = PackedDib(bitmap);
    if (!ole || !dib) {
        if (dib) GlobalFree(dib);
        return false;
    }
    ComPtr<IDataObject> data;
    // Attach takes the object's starting reference, and the object now owns dib, so any later
    // early return frees both through ComPtr.
    data.Attach(new DibDataObject(dib));
    ComPtr<ILockBytes> bytes;
    ComPtr<IStorage> storage;
    ComPtr<IOleClientSite> site;
    ComPtr<IOleObject> object;
    FORMATETC format = DibDataObject::Format();
    // Each step needs the one before: a storage in memory, the control's client site, then a
    // static object that renders CF_DIB.
    if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes)) ||
        FAILED(StgCreateDocfileOnILockBytes(bytes.Get(), STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_READWRITE, 0,
                                            &storage)) ||
        FAILED(ole->GetClientSite(&site)) ||
        FAILED(OleCreateStaticFromData(data.Get(), IID_IOleObject, OLERENDER_FORMAT, &format, site.Get(),
                                       storage.Get(), reinterpret_cast<void**>(object.GetAddressOf()))))
        return false;
    OleSetContainedObject(object.Get(), TRUE);
    REOBJECT inserted{};
    inserted.cbStruct = sizeof inserted;
    // REO_CP_SELECTION inserts at the selection, which MoveToEnd below puts at the end of the
    // text.
    inserted.cp = REO_CP_SELECTION;
    object->GetUserClassID(&inserted.clsid);
    inserted.poleobj = object.Get();
    inserted.pstg = storage.Get();
    inserted.polesite = site.Get();
    inserted.dvaspect = DVASPECT_CONTENT;
    // Alignment and the end position are set just before the insert.
    MoveToEnd(align, CLR_INVALID, false);
    return SUCCEEDED(ole->InsertObject(&inserted));
}

int CKelRichEditCtrl::ObjectCount()
{
    IRichEditOle* ole = Ole();
    return ole ? static_cast<int>(ole->GetObjectCount()) : 0;
}

void CKelRichEditCtrl::CloseOle()
{
    hosted_ = false;
    if (!ole_) return;
    const LONG objects = ole_->GetObjectCount();
    // Walks from last to first; each object is closed without saving, and the reference GetObject
    // added is released.
    for (LONG index = objects; index-- > 0;) {
        REOBJECT object{};
        object.cbStruct = sizeof object;
        if (SUCCEEDED(ole_->GetObject(index, &object, REO_GETOBJ_POLEOBJ)) && object.poleobj) {
            object.poleobj->Close(OLECLOSE_NOSAVE);
            object.poleobj->Release();
        }
    }
    // The text lets go of its objects while OLE is still up; a text without
    // objects stays.
    if (objects > 0 && GetSafeHwnd()) SetWindowTextA(GetSafeHwnd(), "");
    ole_.Reset();
}

bool CKelRichEditCtrl::ReadRange(HWND control, CHARRANGE range, char* buffer, size_t size)
{
    if (!buffer || size == 0) return false;
    // The buffer is left empty on every failure after this point.
    buffer[0] = '\0';
    const LONG length = TextLength(control);
    const LONG start = range.cpMin;
    // A cpMax below zero or past the text means up to the end.
    const LONG end = range.cpMax < 0 || range.cpMax > length ? length : range.cpMax;
    if (start < 0 || start > end) return false;
    // EM_GETTEXTRANGE writes every character of the range and a terminator:
    // two bytes a character leave room for double-byte text.
    const LONG room = static_cast<LONG>(std::min<size_t>((size - 1) / 2, static_cast<size_t>(LONG_MAX)));
    // Example: a 21-byte buffer leaves room for 10 characters, so a 12-character range reads only
    // 10 and returns false.
    const bool whole = end - start <= room;
    TEXTRANGEA text{{start, whole ? end : start + room}, buffer};
    ::SendMessageA(control, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&text));
    // Terminates the buffer even where the control wrote up to its end.
    buffer[size - 1] = '\0';
    return whole;
}

bool CKelRichEditCtrl::IsWebLink(const std::string& text)
{
    const auto startsWith = [&text](const char* prefix) {
        const size_t length = std::strlen(prefix);
        // At least one character must follow the prefix, and the case of the prefix does not
        // matter.
        return text.size() > length && _strnicmp(text.c_str(), prefix, length) == 0;
    };
    return startsWith("http://") || startsWith("https://");
}

void CKelRichEditCtrl::OpenLink(CHARRANGE range)
{
    // kMaxLinkChars characters of two bytes each plus a terminator, which is exactly the room
    // ReadRange allows.
    char text[2 * kMaxLinkChars + 1];
    // A link cut short would open another address.
    if (!ReadRange(GetSafeHwnd(), range, text, sizeof text)) return;
    // Only web addresses reach the launcher, and an empty launcher is not called.
    if (IsWebLink(text) && launcher_) launcher_(text);
}

void CKelRichEditCtrl::SetFont(HFONT font, bool redraw)
{
    // The handle is kept for WM_GETFONT even when it cannot be read.
    font_ = font;
    LOGFONTA logical{};
    if (!font || !GetObjectA(font, sizeof logical, &logical)) return;
    CHARFORMAT2A format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_FACE | CFM_CHARSET;
    format.dwEffects = (logical.lfWeight >= FW_BOLD ? CFE_BOLD : 0) | (logical.lfItalic ? CFE_ITALIC : 0) |
                       (logical.lfUnderline ? CFE_UNDERLINE : 0) | (logical.lfStrikeOut ? CFE_STRIKEOUT : 0);
    format.bCharSet = logical.lfCharSet;
    lstrcpynA(format.szFaceName, logical.lfFaceName, LF_FACESIZE);
    if (logical.lfHeight != 0) {
        // Twips are positive whichever way the font gives its height.
        const HDC dc = GetDC(GetSafeHwnd());
        const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
        if (dc) ReleaseDC(GetSafeHwnd(), dc);
        format.dwMask |= CFM_SIZE;
        // Example: lfHeight -16 at 96 dpi gives 16 * 1440 / 96 = 240 twips; a DC that cannot be
        // had counts as 96 dpi.
        format.yHeight = MulDiv(std::abs(logical.lfHeight), 1440, dpi > 0 ? dpi : 96);
    }
    // Applied to the existing text and then as the default, so text added later matches.
    SendMessage(EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
    SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    if (redraw) InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
}

LRESULT CKelRichEditCtrl::OnLeftButtonDown(WPARAM wparam, LPARAM lparam)
{
    // The press is bound to this window, so the hook records only this control's EN_LINK.
    LinkPress press{GetSafeHwnd()};
    LRESULT result = 0;
    {
        // The watch lasts only while the control handles the press, which is when it sends the
        // EN_LINK.
        const LinkPressWatch watch(press);
        result = CKelWindow::WindowProc(WM_LBUTTONDOWN, wparam, lparam);
    }
    // Each press clears the link from the last one.
    pressedLink_.reset();
    if (press.found) {
        pressedLink_ = press.range;
        // The link opens on the press itself; pressedLink_ is kept so IsLinkClick can match the
        // release.
        OpenLink(press.range);
    }
    return result;
}

// The EN_LINK of the release is sent while the control handles it.
LRESULT CKelRichEditCtrl::OnLeftButtonUp(WPARAM wparam, LPARAM lparam)
{
    const LRESULT result = CKelWindow::WindowProc(WM_LBUTTONUP, wparam, lparam);
    // Cleared only after the release is handled, so an EN_LINK sent while handling it can still
    // match.
    pressedLink_.reset();
    return result;
}

bool CKelRichEditCtrl::IsLinkClick(const ENLINK& link) const
{
    // A click is a release on exactly the range that was pressed.
    return link.msg == WM_LBUTTONUP && pressedLink_ && pressedLink_->cpMin == link.chrg.cpMin &&
           pressedLink_->cpMax == link.chrg.cpMax;
}

LRESULT CKelRichEditCtrl::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam)
{
    switch (msg) {
    case WM_SETFONT:
        // The low word of lparam is the redraw flag.
        SetFont(reinterpret_cast<HFONT>(wparam), LOWORD(lparam) != 0);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_DESTROY:
        // The interface is let go while the window still exists.
        ole_.Reset();
        break;
    default:
        break;
    }
    // Everything else goes through the skin, and the left-button messages go on to the press
    // handlers.
    return skin_.Route(msg, wparam, lparam, [this](UINT m, WPARAM w, LPARAM l) {
        if (m == WM_LBUTTONDOWN) return OnLeftButtonDown(w, l);
        if (m == WM_LBUTTONUP) return OnLeftButtonUp(w, l);
        return CKelWindow::WindowProc(m, w, l);
    });
}
