// The browser host: the UI handler's answers on a settings file of the test's
// own, the event sink's cancel flag and top-level rule on hand-built event
// arguments, the web client's layout, scrolling and notifications over a fake
// browser under real input, and one live WebBrowser control.
#include "controls/KelCustomControl.h"
#include "controls/KelWebClient.h"
#include "controls/KelWebEvents.h"
#include "controls/KelWebExternal.h"
#include "controls/KelWebSite.h"
#include "tests/controls/RealInput.h"
#include "tests/images/image_test_support.h"
#include "tests/support/MessageLog.h"
#include "tests/support/Pump.h"

#include <gtest/gtest.h>
#include <exdispid.h>
#include <wrl/client.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

using Microsoft::WRL::ComPtr;

namespace {

// Tests the browser host at four levels: the site's UI handler answers, read against a temporary
// settings file; the event sink, which turns the browser's Invoke calls into CKelWebEvent records
// and writes the cancel flag back; the web client's bars, scrolling, notifications and painting
// over FakeBrowser; and the real WebBrowser control. FakeWeb joins a WebTestParent, a shared
// FakeBrowser::State and a CKelWebClient. Tests act as the browser by calling State::events, and
// the client calls back into the fake, whose writes land in the State the test reads. OLE is set
// up once for the whole run by the global environment.
const auto* const g_environment = testing::AddGlobalTestEnvironment(new OleEnvironmentScope);

// Control ID for every CreateClient; seq::Notify checks it as the notification's sender id, so it
// must match the id the client was created with.
constexpr UINT kId = 9;

// IDispatchEx, which scripting engines ask of window.external first.
constexpr IID kIidDispatchEx{0xA6EF9860, 0xC720, 0x11D0, {0x93, 0x37, 0x00, 0xA0, 0xC9, 0x0D, 0xCA, 0xA9}};

// A shown parent that records the web client's notifications (with their
// text as an event) and answers them through answer.
class WebTestParent : public CKelWindow {
public:
    static constexpr char kClass[] = "KelWebTestParent";

    WebTestParent()
    {
        // A white background and WS_CLIPCHILDREN keep the parent's own painting off the web
        // window, so pixel checks see only what the client paints.
        RegisterWindowClass(kClass, 0, nullptr, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        const RECT rect{400, 200, 800, 500};
        // A top-most popup in the foreground, so real input sent with SendInput reaches it and
        // GetPixel reads its pixels, not those of some other window.
        Create(kClass, "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_TOPMOST, rect, nullptr);
        SetForegroundWindow(GetSafeHwnd());
    }

    // Holds each WM_NOTIFY, then the record's text as an event, in arrival order; ExpectSequence
    // and Contains read it.
    MessageLog log;
    // Set by a test to write through record.cancel or to destroy the client; when empty, the
    // notification is only logged and answered with 0.
    std::function<void(NMKELWEB&)> answer;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override
    {
        if (msg == WM_NOTIFY) {
            log.Add(GetSafeHwnd(), msg, wparam, lparam);
            // The header code carries the event's DISPID, not a standard NM_ code, which is why it
            // is compared with DISPID_ values.
            auto& record = *reinterpret_cast<NMKELWEB*>(lparam);
            // Title changes carry a wide string and every other event a narrow one. The copy turns
            // each wchar_t into a char, so an ASCII title such as L"Title" logs as "Title". A null
            // title logs "(null)".
            if (record.hdr.code == DISPID_TITLECHANGE) {
                const auto* title = static_cast<const wchar_t*>(record.text);
                log.AddEvent(title ? std::string(title, title + wcslen(title)) : "(null)");
            } else if (record.text) {
                log.AddEvent(static_cast<const char*>(record.text));
            }
            // The answer runs after logging, so a notification whose answer destroys the client is
            // still in the log.
            if (answer) answer(record);
            return 0;
        }
        return CKelWindow::WindowProc(msg, wparam, lparam);
    }
};

// A browser with a page of a chosen size: a plain child window, the scroll
// offsets the client sets, and events fired by the test.
class FakeBrowser : public IKelWebBrowser {
public:
    // Shared by the test and the FakeBrowser the client owns. The test keeps its own shared_ptr,
    // so it can read what the client set even after the fake, or the client itself, is gone.
    struct State {
        // Child window standing in for the browser; null when windowless and after the fake is
        // destroyed.
        HWND hwnd = nullptr;
        // Sink the client passed to CreateBrowser. Tests call OnWebEvent on it to play the
        // browser. CloseBrowser and the destructor set it to null.
        IKelWebEvents* events = nullptr;
        // Every scroll setter and GetDocumentSize refuse or answer empty while this is false, as a
        // browser with no document loaded.
        bool hasDocument = false;
        SIZE page{};
        // The last scroll offsets the client set, in page pixels.
        int top = 0;
        int left = 0;
        // The last value given to SetBodyScroll; the layout test expects "no" after a load.
        std::wstring bodyScroll;
        std::string navigated;
        // Without a window of its own, so the client's painting shows.
        bool windowless = false;
    };

    explicit FakeBrowser(std::shared_ptr<State> state) : state_(std::move(state)) {}
    // Runs when the client drops its browser. Destroying the window and clearing hwnd lets the
    // destroy-in-notification test check state->hwnd for null.
    ~FakeBrowser() override
    {
        if (IsWindow(state_->hwnd)) DestroyWindow(state_->hwnd);
        state_->hwnd = nullptr;
        state_->events = nullptr;
    }

    bool CreateBrowser(HWND parent, UINT id, IKelWebEvents* events) override
    {
        // Stored before the windowless check so a windowless fake still receives events.
        state_->events = events;
        // With no window, Place gets a null hwnd and moves nothing, so the client's own painting
        // is what the screen shows.
        if (state_->windowless) return true;
        // A visible STATIC child with the client's id, zero-sized until the client calls Place.
        state_->hwnd = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent,
                                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
        state_->events = events;
        return state_->hwnd != nullptr;
    }
    void CloseBrowser() override { state_->events = nullptr; }
    HWND GetBrowserHwnd() const override { return state_->hwnd; }
    void Place(const RECT& rect) override
    {
        // Turns the rectangle into position and size. SWP_NOACTIVATE leaves the focus where the
        // test put it.
        SetWindowPos(state_->hwnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Records only the URL and reports success, which puts the client in its loading state; flags
    // and the other strings are ignored.
    bool Navigate(const std::string& url, DWORD, const std::string&, const std::string&, const std::string&) override
    {
        state_->navigated = url;
        return true;
    }
    bool SetBodyScroll(const wchar_t* value) override
    {
        if (!state_->hasDocument) return false;
        state_->bodyScroll = value;
        return true;
    }
    // Zero size without a document; the live test expects the same of the real browser before its
    // page loads.
    SIZE GetDocumentSize() override { return state_->hasDocument ? state_->page : SIZE{}; }
    bool SetScrollTop(int top) override
    {
        if (!state_->hasDocument) return false;
        state_->top = top;
        return true;
    }
    bool SetScrollLeft(int left) override
    {
        if (!state_->hasDocument) return false;
        state_->left = left;
        return true;
    }

private:
    std::shared_ptr<State> state_;
};

// A web client over a fake browser on a shown parent.
struct FakeWeb {
    // Members are built in declaration order: parent, then state, then client. The parent's window
    // therefore exists before CreateClient, and client is destroyed before state and parent. The
    // client sits at (10, 10) in the parent, so its client area spans 0..size-1 in each direction;
    // created holds the result so each test can assert on it.
    explicit FakeWeb(DWORD style, SIZE size = {200, 150}, bool windowless = false)
        : state(MakeState(windowless)), client(std::make_unique<FakeBrowser>(state))
    {
        created = client.CreateClient(WS_CHILD | WS_VISIBLE | style, 0, RECT{10, 10, 10 + size.cx, 10 + size.cy},
                                      parent.GetSafeHwnd(), kId);
    }

    static std::shared_ptr<FakeBrowser::State> MakeState(bool windowless)
    {
        // windowless has to be set before the client is built, because CreateBrowser reads it.
        auto made = std::make_shared<FakeBrowser::State>();
        made->windowless = windowless;
        return made;
    }

    // What the screen shows at a client point of the web window.
    COLORREF Shown(POINT at) const
    {
        // Reads through the client's DC, so the result is what was painted there, whatever window
        // painted it.
        const HDC dc = GetDC(client.GetSafeHwnd());
        const COLORREF colour = GetPixel(dc, at.x, at.y);
        ReleaseDC(client.GetSafeHwnd(), dc);
        return colour;
    }

    // The fake's event as the sink would hand it over; its cancel answer.
    BOOL Fire(DISPID id, const std::string& url = {}, bool topLevel = true, bool cancellable = false)
    {
        // Built as the sink would build it and passed through the client's sink pointer.
        // event.cancel comes back as the client, and through it the parent, left it. This needs a
        // successful CreateClient, since events is set only then.
        CKelWebEvent event;
        event.id = id;
        event.url = url;
        event.topLevel = topLevel;
        event.cancellable = cancellable;
        state->events->OnWebEvent(event);
        return event.cancel;
    }

    // A page of the given size has loaded.
    void Load(SIZE page)
    {
        // The document and its size are set before the event, so the client finds a page to lay
        // out when it handles DocumentComplete; pumping lets any posted layout and paint messages
        // run.
        state->hasDocument = true;
        state->page = page;
        Fire(DISPID_DOCUMENTCOMPLETE, "http://page/");
        PumpMessages();
    }

    RECT BrowserRect() const
    {
        RECT rect{};
        GetWindowRect(state->hwnd, &rect);
        // The rectangle is passed as its two corner POINTs. This maps screen coordinates into the
        // client, so with a vertical bar shown right is 200 minus the bar width.
        MapWindowPoints(nullptr, client.GetSafeHwnd(), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    WebTestParent parent;
    std::shared_ptr<FakeBrowser::State> state;
    CKelWebClient client;
    BOOL created = FALSE;
};

// A settings file of the test's own, removed when it goes.
struct SettingsFile {
    explicit SettingsFile(const char* contents)
    {
        char directory[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, directory);
        char name[MAX_PATH] = {};
        // A zero unique number makes GetTempFileNameA create an empty file under a fresh name.
        GetTempFileNameA(directory, "web", 0, name);
        path = name;
        // Null contents delete the file, so the path names a missing file; "" keeps an empty one;
        // either way the handler reads no setting.
        if (contents) {
            FILE* file = std::fopen(name, "wb");
            std::fputs(contents, file);
            std::fclose(file);
        } else {
            DeleteFileA(name);
        }
    }
    // DeleteFileA fails quietly on a file that is already gone.
    ~SettingsFile() { DeleteFileA(path.c_str()); }

    std::string path;
};

ComPtr<IDocHostUIHandler> HandlerOf(const std::string& settings)
{
    ComPtr<CKelWebSite> site;
    // Attach takes over the new object's first reference without adding one. The site is released
    // on return, and the queried handler keeps the object alive.
    site.Attach(new CKelWebSite(nullptr, settings));
    ComPtr<IDocHostUIHandler> handler;
    site.As(&handler);
    return handler;
}

// EnumChildWindows walks every descendant, not only direct children. The callback returns FALSE at
// the first class match, which ends the walk.
HWND FindChildOfClass(HWND parent, const char* className)
{
    struct Search {
        const char* name;
        HWND found;
    } search{className, nullptr};
    struct Visit {
        static BOOL CALLBACK Child(HWND hwnd, LPARAM lparam)
        {
            auto& wanted = *reinterpret_cast<Search*>(lparam);
            char name[64] = {};
            GetClassNameA(hwnd, name, sizeof name);
            if (lstrcmpA(name, wanted.name) != 0) return TRUE;
            wanted.found = hwnd;
            return FALSE;
        }
    };
    EnumChildWindows(parent, Visit::Child, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Counts every descendant, so a leftover window of the control, however deep, makes the count
// non-zero.
int CountChildren(HWND parent)
{
    int count = 0;
    struct Visit {
        static BOOL CALLBACK Child(HWND, LPARAM lparam)
        {
            ++*reinterpret_cast<int*>(lparam);
            return TRUE;
        }
    };
    EnumChildWindows(parent, Visit::Child, reinterpret_cast<LPARAM>(&count));
    return count;
}

} // namespace

// The context menu shows only when the settings file says "1".
TEST(WebSite, ContextMenuFollowsTheSettingsFile)
{
    // ShowContextMenu returning S_OK tells the browser the host handled the menu, so none shows;
    // S_FALSE lets the browser show its own. Only "1" under [IE] gives S_FALSE. Section and key
    // match whatever their case, while "11" and "yes" count as off.
    const struct {
        const char* contents;  // null: no file
        HRESULT expected;
    } cases[] = {
        {nullptr, S_OK},
        {"", S_OK},
        {"[IE]\r\nshowcontextmenu=0\r\n", S_OK},
        {"[IE]\r\nshowcontextmenu=yes\r\n", S_OK},
        {"[IE]\r\nshowcontextmenu=11\r\n", S_OK},
        {"[Other]\r\nshowcontextmenu=1\r\n", S_OK},
        {"[IE]\r\nshowcontextmenu=1\r\n", S_FALSE},
        {"[ie]\r\nShowContextMenu=1\r\n", S_FALSE},
    };
    for (const auto& c : cases) {
        // Each case gets its own file, removed when the iteration ends.
        const SettingsFile settings(c.contents);
        const ComPtr<IDocHostUIHandler> handler = HandlerOf(settings.path);
        ASSERT_TRUE(handler);
        POINT at{5, 5};
        EXPECT_EQ(handler->ShowContextMenu(CONTEXT_MENU_DEFAULT, &at, nullptr, nullptr), c.expected)
            << (c.contents ? c.contents : "(no file)");
    }
}

// Every other answer of the UI handler, and window.external.
TEST(WebSite, UiHandlerAnswers)
{
    const SettingsFile settings(nullptr);
    const ComPtr<IDocHostUIHandler> handler = HandlerOf(settings.path);
    ASSERT_TRUE(handler);

    // dwDoubleClick starts at 77 so the check proves GetHostInfo writes it and does not just leave
    // it.
    DOCHOSTUIINFO info{};
    info.cbSize = sizeof info;
    info.dwDoubleClick = 77;
    EXPECT_EQ(handler->GetHostInfo(&info), S_OK);
    EXPECT_EQ(info.dwFlags, static_cast<DWORD>(DOCHOSTUIFLAG_NO3DBORDER));
    EXPECT_EQ(info.dwDoubleClick, static_cast<DWORD>(DOCHOSTUIDBLCLK_DEFAULT));
    EXPECT_EQ(handler->GetHostInfo(nullptr), E_POINTER);

    // Each out-pointer starts at a non-null dummy, so the null checks below prove each refusing
    // method wrote nullptr.
    LPOLESTR key = reinterpret_cast<LPOLESTR>(1);
    IDropTarget* target = reinterpret_cast<IDropTarget*>(1);
    LPWSTR url = reinterpret_cast<LPWSTR>(1);
    IDataObject* data = reinterpret_cast<IDataObject*>(1);
    MSG msg{};
    const struct {
        const char* what;
        HRESULT got;
        HRESULT expected;
    } answers[] = {
        {"ShowUI", handler->ShowUI(0, nullptr, nullptr, nullptr, nullptr), S_OK},
        {"HideUI", handler->HideUI(), S_OK},
        {"UpdateUI", handler->UpdateUI(), S_OK},
        {"EnableModeless", handler->EnableModeless(TRUE), E_NOTIMPL},
        {"OnDocWindowActivate", handler->OnDocWindowActivate(TRUE), E_NOTIMPL},
        {"OnFrameWindowActivate", handler->OnFrameWindowActivate(TRUE), E_NOTIMPL},
        {"ResizeBorder", handler->ResizeBorder(nullptr, nullptr, TRUE), E_NOTIMPL},
        {"TranslateAccelerator", handler->TranslateAccelerator(&msg, nullptr, 0), S_FALSE},
        {"GetOptionKeyPath", handler->GetOptionKeyPath(&key, 0), E_NOTIMPL},
        {"GetDropTarget", handler->GetDropTarget(nullptr, &target), E_NOTIMPL},
        {"TranslateUrl", handler->TranslateUrl(0, nullptr, &url), E_NOTIMPL},
        {"FilterDataObject", handler->FilterDataObject(nullptr, &data), E_NOTIMPL},
    };
    // TranslateAccelerator's S_FALSE lets the browser handle keys itself; E_NOTIMPL elsewhere
    // leaves the browser's default behaviour.
    for (const auto& answer : answers) EXPECT_EQ(answer.got, answer.expected) << answer.what;
    // Out-pointers are never left holding garbage.
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(target, nullptr);
    EXPECT_EQ(url, nullptr);
    EXPECT_EQ(data, nullptr);

    // window.external: one object, each hand-out counted, IDispatch (and
    // the IUnknown COM demands) only, no members.
    IDispatch* first = nullptr;
    IDispatch* second = nullptr;
    ASSERT_EQ(handler->GetExternal(&first), S_OK);
    ASSERT_EQ(handler->GetExternal(&second), S_OK);
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    // With n references before, AddRef returns n+1 (held), Release brings it back to n (held-1),
    // and releasing second brings it to n-1 (held-2). The later release of first gives back the
    // reference of the first GetExternal.
    const ULONG held = first->AddRef();
    EXPECT_EQ(first->Release(), held - 1);
    EXPECT_EQ(second->Release(), held - 2) << "each GetExternal added one reference";
    ComPtr<IUnknown> unknown;
    // The ComPtr releases this extra reference when it goes out of scope.
    EXPECT_EQ(first->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(unknown.GetAddressOf())), S_OK);
    for (const IID& refused : {kIidDispatchEx, IID_IOleClientSite, IID_IConnectionPointContainer}) {
        // Preset to a dummy so the check below proves a refused query writes null.
        void* other = reinterpret_cast<void*>(1);
        EXPECT_EQ(first->QueryInterface(refused, &other), E_NOINTERFACE);
        EXPECT_EQ(other, nullptr);
    }
    OLECHAR name[] = L"close";
    LPOLESTR names[] = {name};
    DISPID id = 0;
    // The object has no members, so every name is unknown and the id is set to DISPID_UNKNOWN.
    EXPECT_EQ(first->GetIDsOfNames(IID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, DISPID_UNKNOWN);
    VARIANT result;
    // Preset to VT_I4 so the check proves Invoke clears the result to VT_EMPTY and does not leave
    // it untouched.
    V_VT(&result) = VT_I4;
    DISPPARAMS none{};
    EXPECT_EQ(first->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(V_VT(&result), VT_EMPTY);
    first->Release();
}

// The browser's 16-bit cancel flag gets VARIANT_TRUE or VARIANT_FALSE from a
// handler's whole BOOL, and nothing beside it is written; DocumentComplete
// is top-level only for the browser the sink was made for.
TEST(WebEventSink, CancelFlagAndTopLevelDocument)
{
    struct Handler : IKelWebEvents {
        // Keeps a copy of the event as the sink built it and, when an answer is set, writes it
        // into event.cancel as a real handler would.
        void OnWebEvent(CKelWebEvent& event) override
        {
            seen = event;
            if (answer) event.cancel = *answer;
        }
        CKelWebEvent seen;
        const BOOL* answer = nullptr;
    } handler;
    ComPtr<IDispatch> top;
    // Plays the browser the sink was created for; a DocumentComplete from this object is the only
    // one counted as top-level.
    top.Attach(CKelDispatchImp::Get());
    ComPtr<CKelWebSite> frame;
    // A different object, standing in for a frame as an event source.
    frame.Attach(new CKelWebSite(nullptr));
    ComPtr<CKelWebEventSink> sink;
    sink.Attach(new CKelWebEventSink(&handler, top.Get()));

    // One BSTR shared by every call below and freed at the end; the sink only reads it.
    const BSTR url = SysAllocString(L"http://host/page");
    const auto invoke = [&](DISPID id, VARIANT* args, UINT count) {
        // No named arguments; args follows IDispatch order, last parameter first.
        DISPPARAMS params{args, nullptr, count, 0};
        return sink->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    };

    // The flag sits between two guard words, as in the browser's frame.
    struct {
        VARIANT_BOOL before = 0x5A5A;
        VARIANT_BOOL flag = VARIANT_FALSE;
        VARIANT_BOOL after = 0x5A5A;
    } guarded;
    const struct {
        DISPID id;
        VARIANT_BOOL initial;
        BOOL answer;
        VARIANT_BOOL expected;
    } cases[] = {
        {DISPID_BEFORENAVIGATE2, VARIANT_FALSE, TRUE, VARIANT_TRUE},
        {DISPID_BEFORENAVIGATE2, VARIANT_FALSE, 1, VARIANT_TRUE},
        {DISPID_BEFORENAVIGATE2, VARIANT_TRUE, FALSE, VARIANT_FALSE},
        {DISPID_NEWWINDOW2, VARIANT_FALSE, TRUE, VARIANT_TRUE},
        {DISPID_WINDOWCLOSING, VARIANT_FALSE, FALSE, VARIANT_FALSE},
        {DISPID_WINDOWCLOSING, VARIANT_FALSE, TRUE, VARIANT_TRUE},
    };
    for (const auto& c : cases) {
        guarded.flag = c.initial;
        handler.answer = &c.answer;
        VARIANT args[7];
        // All slots start VT_EMPTY, so the parameters a case does not fill are empty variants.
        for (VARIANT& arg : args) VariantInit(&arg);
        VARIANT urlValue;
        V_VT(&urlValue) = VT_BSTR;
        V_BSTR(&urlValue) = url;
        // Arguments last first: Cancel is rgvarg[0].
        V_VT(&args[0]) = VT_BYREF | VT_BOOL;
        V_BOOLREF(&args[0]) = &guarded.flag;
        // NewWindow2 and WindowClosing are given two slots with Cancel in the first.
        // BeforeNavigate2 takes seven; its URL, the second parameter, sits in slot 5 when counted
        // from the end.
        UINT count = 2;
        if (c.id == DISPID_BEFORENAVIGATE2) {
            count = 7;
            // The browser passes the URL by reference to a VARIANT holding a BSTR, so the sink has
            // to follow two levels.
            V_VT(&args[5]) = VT_BYREF | VT_VARIANT;
            V_VARIANTREF(&args[5]) = &urlValue;
        }
        ASSERT_EQ(invoke(c.id, args, count), S_OK);
        EXPECT_EQ(handler.seen.id, c.id);
        EXPECT_TRUE(handler.seen.cancellable);
        // The handler sees the browser's incoming flag as TRUE or FALSE before it answers.
        EXPECT_EQ(handler.seen.cancel, c.initial ? TRUE : FALSE) << "the browser's flag as the handler sees it";
        EXPECT_EQ(guarded.flag, c.expected) << c.id << " answered " << c.answer;
        EXPECT_EQ(guarded.before, 0x5A5A);
        EXPECT_EQ(guarded.after, 0x5A5A);
        if (c.id == DISPID_BEFORENAVIGATE2) {
            EXPECT_EQ(handler.seen.url, "http://host/page");
        }
    }

    // A null answer leaves cancel alone, since DocumentComplete has no flag.
    handler.answer = nullptr;
    // The frame site is cast through IOleClientSite to get a single IUnknown pointer from its
    // several bases.
    for (IUnknown* source : {static_cast<IUnknown*>(top.Get()), static_cast<IUnknown*>(static_cast<IOleClientSite*>(frame.Get()))}) {
        VARIANT args[2];
        V_VT(&args[1]) = VT_DISPATCH;
        ComPtr<IDispatch> dispatch;
        // The site is no IDispatch: a frame's event may carry any object.
        if (FAILED(source->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.GetAddressOf())))) {
            V_VT(&args[1]) = VT_UNKNOWN;
            V_UNKNOWN(&args[1]) = source;
        } else {
            V_DISPATCH(&args[1]) = dispatch.Get();
        }
        // DocumentComplete's two parameters, reversed: the URL by value in slot 0, the source
        // object in slot 1.
        V_VT(&args[0]) = VT_BSTR;
        V_BSTR(&args[0]) = url;
        ASSERT_EQ(invoke(DISPID_DOCUMENTCOMPLETE, args, 2), S_OK);
        // topLevel is true only when the source is the very object the sink was created with.
        EXPECT_EQ(handler.seen.topLevel, source == top.Get());
        EXPECT_FALSE(handler.seen.cancellable);
        EXPECT_EQ(handler.seen.url, "http://host/page");
    }

    // Malformed arguments reach nobody's memory.
    VARIANT wrong[2];
    // Plain integers where a by-reference flag and URL are expected. The sink still returns S_OK,
    // and the handler sees a non-cancellable event, so it has no flag to write.
    V_VT(&wrong[0]) = VT_I4;
    V_I4(&wrong[0]) = 1;
    V_VT(&wrong[1]) = VT_I4;
    V_I4(&wrong[1]) = 1;
    EXPECT_EQ(invoke(DISPID_BEFORENAVIGATE2, wrong, 2), S_OK);
    EXPECT_FALSE(handler.seen.cancellable);
    // Null arguments with a non-zero count also return S_OK.
    EXPECT_EQ(invoke(DISPID_TITLECHANGE, nullptr, 1), S_OK);

    sink->Detach();
    // Cleared so a zero id afterwards shows no handler was called.
    handler.seen = {};
    EXPECT_EQ(invoke(DISPID_TITLECHANGE, wrong, 1), S_OK);
    EXPECT_EQ(handler.seen.id, 0) << "a detached sink reaches no handler";
    SysFreeString(url);
}

// The vertical bar shows only with WS_VSCROLL and a page taller than the
// area, the horizontal one likewise; each takes room from the other's test.
// The browser fills the rest.
TEST(WebClient, BarsFollowTheStoredStyleAndThePage)
{
    // Bar thickness in pixels; the client area is 200 x 150 in every case.
    const int v = GetSystemMetrics(SM_CXVSCROLL);
    const int h = GetSystemMetrics(SM_CYHSCROLL);
    const struct {
        const char* what;
        DWORD style;
        SIZE page;
        bool vertical;
        bool horizontal;
    } cases[] = {
        {"short page", WS_VSCROLL | WS_HSCROLL, {100, 100}, false, false},
        {"tall page without WS_VSCROLL", WS_HSCROLL, {100, 1000}, false, false},
        {"tall page", WS_VSCROLL, {100, 1000}, true, false},
        {"exactly the height", WS_VSCROLL, {100, 150}, false, false},
        {"wide page", WS_VSCROLL | WS_HSCROLL, {1000, 100}, false, true},
        {"wide page without WS_HSCROLL", WS_VSCROLL, {1000, 100}, false, false},
        {"wide and tall", WS_VSCROLL | WS_HSCROLL, {1000, 1000}, true, true},
        // Fits until the horizontal bar takes its height.
        {"wide, tall only under the bar", WS_VSCROLL | WS_HSCROLL, {1000, 150 - h / 2}, true, true},
        // Fits in width until the vertical bar takes its room.
        {"tall, wide only beside the bar", WS_VSCROLL | WS_HSCROLL, {200 - v / 2, 1000}, true, true},
    };
    for (const auto& c : cases) {
        FakeWeb web(c.style);
        ASSERT_TRUE(web.created);
        EXPECT_FALSE(web.client.IsScrollBarShown(true)) << c.what << ": no document, no bars";
        EXPECT_FALSE(web.client.IsScrollBarShown(false)) << c.what;
        web.Load(c.page);
        EXPECT_TRUE(web.client.IsDocumentLoaded());
        // The page's own bars are turned off so only the client's bars scroll it.
        EXPECT_EQ(web.state->bodyScroll, L"no") << "the page's own bars go";
        EXPECT_EQ(web.client.IsScrollBarShown(true), c.vertical) << c.what;
        EXPECT_EQ(web.client.IsScrollBarShown(false), c.horizontal) << c.what;
        const RECT browser = web.BrowserRect();
        // The browser fills the client area minus any shown bar.
        EXPECT_EQ(browser.right, 200 - (c.vertical ? v : 0)) << c.what;
        EXPECT_EQ(browser.bottom, 150 - (c.horizontal ? h : 0)) << c.what;
        if (c.vertical) {
            const SCROLLINFO info = web.client.ScrollBar(true).GetScrollInfo();
            // The range is 0..page height-1 with a page of the visible height. For example, a
            // 1000-high page with 150 visible rows gives positions 0 to 850.
            EXPECT_EQ(info.nMax, c.page.cy - 1) << c.what;
            EXPECT_EQ(info.nPage, static_cast<UINT>(browser.bottom)) << c.what;
        }
    }
}

// A real drag of the vertical thumb moves the page's scroll top with it; a
// click on the down arrow scrolls a line, the wheel too.
TEST(WebClient, DraggingTheBarScrollsThePage)
{
    FakeWeb web(WS_VSCROLL);
    ASSERT_TRUE(web.created);
    // The page is 150 wide, which stays within the width left beside the vertical bar, so no
    // horizontal bar shows and 150 rows are visible.
    web.Load({150, 1500});
    CKelScrollBar& bar = web.client.ScrollBar(true);
    const HWND barHwnd = bar.GetSafeHwnd();
    ASSERT_TRUE(web.client.IsScrollBarShown(true));
    // Painting the parent first lets the bar lay out and draw its arrows and thumb before it is
    // clicked.
    UpdateWindow(web.parent.GetSafeHwnd());
    RECT barRect{};
    GetClientRect(barHwnd, &barRect);
    const int middle = barRect.right / 2;

    // Three pixels above the bar's bottom is inside the down arrow, so the click scrolls one
    // kLine.
    real_input::MoveTo(barHwnd, {middle, barRect.bottom - 3});
    real_input::LeftDown();
    real_input::LeftUp();
    ASSERT_TRUE(PumpUntil(kUiDeadline, [&] { return web.state->top == CKelWebClient::kLine; }))
        << "a line down: " << web.state->top;

    // start and length are in the bar's client coordinates along its axis; the drag starts in the
    // thumb's middle and moves 40 pixels down.
    const CKelScrollThumb thumb = bar.Thumb();
    ASSERT_TRUE(thumb);
    real_input::MoveTo(barHwnd, {middle, thumb.start + thumb.length / 2});
    real_input::LeftDown();
    // Pumping after the press lets the bar start tracking before the pointer moves.
    PumpMessages();
    real_input::MoveTo(barHwnd, {middle, thumb.start + thumb.length / 2 + 40});
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return web.state->top > 2 * CKelWebClient::kLine; }))
        << "the page follows the drag: " << web.state->top;
    real_input::LeftUp();
    // After the release, the bar's position and the page's scroll top agree.
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return bar.GetScrollPos() == web.state->top; }));
    const int dragged = web.state->top;
    EXPECT_GT(dragged, CKelWebClient::kLine);

    // A real wheel turn towards the user, over the page with the frame focused.
    SetFocus(web.client.GetSafeHwnd());
    real_input::MoveTo(web.client.GetSafeHwnd(), {50, 50});
    INPUT wheel{};
    wheel.type = INPUT_MOUSE;
    wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
    wheel.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
    // A negative notch turns the wheel towards the user, which scrolls down by one kLine.
    SendInput(1, &wheel, sizeof wheel);
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return web.state->top == dragged + CKelWebClient::kLine; }))
        << web.state->top;
    // The bottom is page height minus visible height: 1500 - 150 = 1350.
    SendMessageA(web.client.GetSafeHwnd(), WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(web.state->top, 1500 - 150);
    // A page down at the bottom stays clamped at 1350.
    SendMessageA(web.client.GetSafeHwnd(), WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(web.state->top, 1500 - 150) << "clamped at the end";
    // A page up moves back one visible height: 1350 - 150 = 1200.
    SendMessageA(web.client.GetSafeHwnd(), WM_VSCROLL, SB_PAGEUP, 0);
    EXPECT_EQ(web.state->top, 1500 - 2 * 150);
}

// A real wheel over the page scrolls a line per notch, either way: the page
// down and up when it has a vertical bar, left and right when it has only a
// horizontal one.
TEST(WebClient, WheelScrollsTheWayTheBarsAllow)
{
    const struct {
        const char* what;
        DWORD style;
        SIZE page;
        // Which State offset the wheel has to move in each case.
        int FakeBrowser::State::*moved;
    } cases[] = {
        {"tall page", WS_VSCROLL | WS_HSCROLL, {100, 1000}, &FakeBrowser::State::top},
        {"tall and wide page", WS_VSCROLL | WS_HSCROLL, {1000, 1000}, &FakeBrowser::State::top},
        {"wide page", WS_VSCROLL | WS_HSCROLL, {1000, 100}, &FakeBrowser::State::left},
    };
    // Negative notches scroll down (or right), positive ones up (or left); one notch moves one
    // kLine.
    const auto turn = [](int notches) {
        INPUT wheel{};
        wheel.type = INPUT_MOUSE;
        wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
        wheel.mi.mouseData = static_cast<DWORD>(notches * WHEEL_DELTA);
        SendInput(1, &wheel, sizeof wheel);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeWeb web(c.style);
        ASSERT_TRUE(web.created);
        web.Load(c.page);
        SetFocus(web.client.GetSafeHwnd());
        real_input::MoveTo(web.client.GetSafeHwnd(), {50, 50});
        // A reference into the shared State through the member pointer, so the checks read
        // whichever offset the case names.
        int& moved = (*web.state).*c.moved;
        turn(-1);
        EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return moved == CKelWebClient::kLine; })) << moved;
        turn(-1);
        EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return moved == 2 * CKelWebClient::kLine; })) << moved;
        turn(1);
        EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return moved == CKelWebClient::kLine; })) << moved;
        const int other = &FakeBrowser::State::top == c.moved ? web.state->left : web.state->top;
        EXPECT_EQ(other, 0) << "the other way stays";
    }
}

// Events reach the parent as WM_NOTIFY with the event's DISPID; the parent's
// cancel answers; a frame's DocumentComplete completes nothing.
TEST(WebClient, EventsBecomeNotificationsTheParentMayAnswer)
{
    FakeWeb web(WS_VSCROLL);
    ASSERT_TRUE(web.created);
    // Navigate records the URL in the fake and puts the client in its loading state until a
    // top-level DocumentComplete.
    EXPECT_TRUE(web.client.Navigate("http://page/"));
    EXPECT_EQ(web.state->navigated, "http://page/");
    EXPECT_TRUE(web.client.IsLoading());

    EXPECT_TRUE(web.Fire(DISPID_WINDOWCLOSING, {}, true, true)) << "refused when the parent says nothing";
    // record.cancel points at the event's flag, which Fire then returns, so what the answer writes
    // is the browser's answer.
    web.parent.answer = [](NMKELWEB& record) {
        if (record.hdr.code == DISPID_WINDOWCLOSING) *record.cancel = FALSE;
        if (record.hdr.code == DISPID_BEFORENAVIGATE2) *record.cancel = TRUE;
    };
    EXPECT_FALSE(web.Fire(DISPID_WINDOWCLOSING, {}, true, true)) << "the parent cleared the flag";
    EXPECT_TRUE(web.Fire(DISPID_BEFORENAVIGATE2, "http://next/", true, true)) << "the parent cancelled";
    // The answer leaves NewWindow2 alone, yet it comes back FALSE while an untouched WindowClosing
    // came back TRUE, so the two events begin with different flags.
    EXPECT_FALSE(web.Fire(DISPID_NEWWINDOW2, {}, true, true)) << "the parent let the new window open";

    // The document is in place before the frame's events, so only the top-level rule keeps the
    // frame's DocumentComplete from loading it and showing the bar.
    web.state->hasDocument = true;
    web.state->page = {100, 1000};
    web.Fire(DISPID_NAVIGATECOMPLETE2, "http://page/frame");
    web.Fire(DISPID_DOCUMENTCOMPLETE, "http://page/frame", false);
    EXPECT_FALSE(web.client.IsDocumentLoaded()) << "a frame's document";
    EXPECT_TRUE(web.client.IsLoading());
    EXPECT_FALSE(web.client.IsScrollBarShown(true));
    web.Fire(DISPID_DOCUMENTCOMPLETE, "http://page/");
    EXPECT_TRUE(web.client.IsDocumentLoaded());
    EXPECT_FALSE(web.client.IsLoading());
    EXPECT_TRUE(web.client.IsScrollBarShown(true));

    // Passed in by hand because Fire has no title field; the parent logs the wide title as
    // "Title".
    CKelWebEvent title;
    title.id = DISPID_TITLECHANGE;
    title.title = L"Title";
    web.state->events->OnWebEvent(title);

    const HWND client = web.client.GetSafeHwnd();
    // Every event is forwarded in order, including the frame's and the cancelled ones, each
    // followed by its text when it has any.
    EXPECT_TRUE(ExpectSequence(web.parent.log, {
        seq::Notify(DISPID_WINDOWCLOSING, kId, client),
        seq::Notify(DISPID_WINDOWCLOSING, kId, client),
        seq::Notify(DISPID_BEFORENAVIGATE2, kId, client),
        seq::Event("http://next/"),
        seq::Notify(DISPID_NEWWINDOW2, kId, client),
        seq::Notify(DISPID_NAVIGATECOMPLETE2, kId, client),
        seq::Event("http://page/frame"),
        seq::Notify(DISPID_DOCUMENTCOMPLETE, kId, client),
        seq::Event("http://page/frame"),
        seq::Notify(DISPID_DOCUMENTCOMPLETE, kId, client),
        seq::Event("http://page/"),
        seq::Notify(DISPID_TITLECHANGE, kId, client),
        seq::Event("Title"),
    }, "the parent"));
}

// What the frame paints around the browser: the window colour, the loading
// image centred while a page loads, the WS_BORDER ring, and the corner square
// between two bars.
TEST(WebClient, PaintsBackgroundLoadingImageFrameAndCorner)
{
    // Four distinct colours, so each sampled pixel names the part that painted it.
    constexpr COLORREF kWindow = RGB(20, 40, 200);
    constexpr COLORREF kFace = RGB(30, 160, 30);
    constexpr COLORREF kDark = RGB(90, 10, 10);
    constexpr COLORREF kLoading = RGB(250, 200, 0);
    const std::string loadingFile = WriteBmp("web_loading.bmp", 20, 10, [](int, int) { return kLoading; });
    // Windowless, so no browser window covers the client's painting; WS_BORDER adds a one-pixel
    // ring at the edge.
    FakeWeb web(WS_BORDER | WS_VSCROLL | WS_HSCROLL, {200, 150}, true);
    ASSERT_TRUE(web.created);
    // The client paints its background with the window colour, the border with the dark shadow and
    // the corner square with the face colour.
    web.client.Setup(ColorSetOf({{UI_COLOR_WINDOW, kWindow}, {UI_COLOR_FACE3D, kFace}, {UI_COLOR_DKSHADOW3D, kDark}}),
                     {}, {});
    web.client.SetImages({}, {}, LoadImage(loadingFile.c_str()));
    const HWND hwnd = web.client.GetSafeHwnd();
    // Repaints and polls until the pixel matches or the deadline passes, since painting and screen
    // updates lag behind.
    const auto shows = [&](POINT at, COLORREF colour) {
        return PumpUntil(kUiDeadline, [&] {
            UpdateWindow(hwnd);
            return web.Shown(at) == colour;
        });
    };
    EXPECT_TRUE(shows({100, 75}, kWindow)) << "nothing loads yet";
    // The corners (0, 0) and (199, 149) lie on the border ring.
    EXPECT_TRUE(shows({0, 0}, kDark)) << "the border";
    EXPECT_TRUE(shows({199, 149}, kDark));

    web.client.Navigate("http://page/");
    // A 20 x 10 image in 200 x 150: from (90, 70) to (110, 80).
    EXPECT_TRUE(shows({90, 70}, kLoading)) << "the loading image, centred";
    EXPECT_TRUE(shows({109, 79}, kLoading));
    // One pixel past each edge shows the background, which pins the placement exactly: the image
    // covers x 90..109 and y 70..79.
    EXPECT_TRUE(shows({89, 70}, kWindow));
    EXPECT_TRUE(shows({110, 80}, kWindow));

    // A 1000 x 1000 page ends the loading and brings both bars.
    web.Load({1000, 1000});
    EXPECT_FALSE(web.client.IsLoading());
    EXPECT_TRUE(shows({100, 75}, kWindow)) << "the loading image goes with the loaded page";
    ASSERT_TRUE(web.client.IsScrollBarShown(true) && web.client.IsScrollBarShown(false));
    const int v = GetSystemMetrics(SM_CXVSCROLL);
    const int h = GetSystemMetrics(SM_CYHSCROLL);
    // The corner square fills the v x h space where the bars meet, inside the border; its middle
    // is sampled.
    EXPECT_TRUE(shows({199 - v / 2, 149 - h / 2}, kFace)) << "the corner between the bars";
}

// An animated loading image moves on its own timer while the page loads, and
// only then.
TEST(WebClient, LoadingImageAnimatesWhileLoading)
{
    constexpr COLORREF kWindow = RGB(20, 40, 200);
    const std::string gif = WriteGif("web_loading.gif", 10, 2, 20, 10);
    FakeWeb web(0, {200, 150}, true);
    ASSERT_TRUE(web.created);
    web.client.Setup(ColorSetOf({{UI_COLOR_WINDOW, kWindow}}), {}, {});
    web.client.SetImages({}, {}, LoadImage(gif.c_str()));
    const HWND hwnd = web.client.GetSafeHwnd();
    const auto shows = [&](COLORREF colour) {
        return PumpUntil(kUiDeadline, [&] {
            UpdateWindow(hwnd);
            return web.Shown({100, 75}) == colour;
        });
    };
    web.client.Navigate("http://page/");
    // The centre pixel going red, then blue, then red shows the frames advance with no input while
    // the page loads.
    for (const COLORREF frame : {RGB(255, 0, 0), RGB(0, 0, 255), RGB(255, 0, 0)}) {
        EXPECT_TRUE(shows(frame)) << std::hex << frame;
    }
    web.Load({10, 10});
    // Once loaded, the image is gone and the background shows at the centre.
    EXPECT_TRUE(shows(kWindow));
}

// A parent that destroys the web window from inside a notification.
TEST(WebClient, ParentMayDestroyTheWindowInANotification)
{
    // Held outside the client so the test can still read it after the client and its fake are
    // destroyed.
    auto state = std::make_shared<FakeBrowser::State>();
    WebTestParent parent;
    auto client = std::make_unique<CKelWebClient>(std::make_unique<FakeBrowser>(state));
    ASSERT_TRUE(client->CreateClient(WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, RECT{0, 0, 100, 100},
                                     parent.GetSafeHwnd(), kId));
    // The answer destroys the client while the client is still handling the event that led to this
    // notification.
    parent.answer = [&](NMKELWEB&) { client.reset(); };
    state->hasDocument = true;
    CKelWebEvent event;
    event.id = DISPID_DOCUMENTCOMPLETE;
    // A document present makes DocumentComplete notify the parent, whose answer deletes the client
    // before the call returns.
    state->events->OnWebEvent(event);
    EXPECT_FALSE(client);
    // The fake's destructor ran, so the client gave up its browser when it was destroyed.
    EXPECT_EQ(state->hwnd, nullptr);
}

// The real control: created in place, BeforeNavigate2 reaches the parent, a
// cancel stops the navigation, and the missing document harms nothing.
TEST(WebClientLive, RealControlNavigatesAndCancels)
{
    // The same run without and with a cancel from the parent.
    for (const bool cancel : {false, true}) {
        WebTestParent parent;
        CKelWebClient client;
        ASSERT_TRUE(client.CreateClient(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, RECT{10, 10, 310, 210},
                                        parent.GetSafeHwnd(), kId));
        const HWND browserHwnd = client.Browser().GetBrowserHwnd();
        ASSERT_TRUE(browserHwnd);
        // The real browser's window carries the client's fixed browser id, not the id given to
        // CreateClient.
        EXPECT_EQ(GetDlgCtrlID(browserHwnd), static_cast<int>(CKelWebClient::kBrowserId));
        // "Shell Embedding" is the class of the WebBrowser control's own host window, present once
        // the control is active in place.
        EXPECT_TRUE(FindChildOfClass(client.GetSafeHwnd(), "Shell Embedding")) << "activated in place";
        IWebBrowser2* control = static_cast<CKelWebBrowser&>(client.Browser()).Control();
        ASSERT_TRUE(control);

        // cancel is captured by value; the parent, and so this answer, lives only for this
        // iteration.
        parent.answer = [cancel](NMKELWEB& record) {
            if (record.hdr.code == DISPID_BEFORENAVIGATE2 && cancel) *record.cancel = TRUE;
        };
        client.Navigate("about:blank");
        // The control reports BeforeNavigate2 from the message loop, so the test pumps until the
        // notification arrives.
        ASSERT_TRUE(PumpUntil(kUiDeadline, [&] {
            return parent.log.Contains(seq::Notify(DISPID_BEFORENAVIGATE2, kId, client.GetSafeHwnd()));
        }));
        EXPECT_TRUE(parent.log.Contains(seq::Event("about:blank")));
        // The address the browser went to; none when the parent cancelled.
        BSTR location = nullptr;
        ASSERT_TRUE(SUCCEEDED(control->get_LocationURL(&location)));
        EXPECT_EQ(std::wstring(location ? location : L""), cancel ? L"" : L"about:blank");
        SysFreeString(location);

        // No document here: every access answers empty.
        EXPECT_EQ(client.Browser().GetDocumentSize().cy, 0);
        EXPECT_FALSE(client.Browser().SetScrollTop(10));
        EXPECT_FALSE(client.Browser().SetBodyScroll(L"no"));
        SendMessageA(client.GetSafeHwnd(), WM_VSCROLL, SB_LINEDOWN, 0);
    }
}

// A parent that destroys the web window while the real control is firing
// BeforeNavigate2: the control is closed under its own event, and nothing
// crashes.
TEST(WebClientLive, ParentDestroysTheWindowInsideAnEvent)
{
    WebTestParent parent;
    // Default-constructed, so the client hosts the real control.
    auto client = std::make_unique<CKelWebClient>();
    ASSERT_TRUE(client->CreateClient(WS_CHILD | WS_VISIBLE, 0, RECT{0, 0, 200, 100}, parent.GetSafeHwnd(), kId));
    bool destroyed = false;
    parent.answer = [&](NMKELWEB& record) {
        // Only the first BeforeNavigate2 acts; any later call finds client already null and
        // returns.
        if (record.hdr.code != DISPID_BEFORENAVIGATE2 || !client) return;
        *record.cancel = TRUE;
        client.reset();
        destroyed = true;
    };
    client->Navigate("about:blank");
    EXPECT_TRUE(PumpUntil(kUiDeadline, [&] { return destroyed; }));
    // Extra pumping lets any messages the closing control posted run before the count.
    PumpFor(std::chrono::milliseconds(200));
    // No descendant is left: the client's window and all of the control's windows are gone.
    EXPECT_EQ(CountChildren(parent.GetSafeHwnd()), 0);
}

// OLE going down first (the module unloading with the window open) closes
// the control; the window then goes without touching it.
TEST(WebClientLive, OleDownBeforeTheWindow)
{
    WebTestParent parent;
    CKelWebClient client;
    ASSERT_TRUE(client.CreateClient(WS_CHILD | WS_VISIBLE, 0, RECT{0, 0, 200, 100}, parent.GetSafeHwnd(), kId));
    auto& browser = static_cast<CKelWebBrowser&>(client.Browser());
    ASSERT_TRUE(browser.Control());
    ASSERT_TRUE(FindChildOfClass(client.GetSafeHwnd(), "Shell Embedding"));
    // After this, Control() is null and the control's window is gone, so Navigate fails and
    // DestroyWindow has to run without the control.
    CKelCustomControl::Release();
    EXPECT_FALSE(browser.Control());
    EXPECT_FALSE(FindChildOfClass(client.GetSafeHwnd(), "Shell Embedding")) << "no window of the control is left";
    EXPECT_FALSE(client.Navigate("about:blank"));
    client.DestroyWindow();
    // Brings the shared custom-control state back up for later tests in the same process.
    CKelCustomControl::Instance()->Init();
}
