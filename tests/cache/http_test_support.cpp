#include "tests/cache/http_test_support.h"

#include "services/SocketHttpTransport.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {
constexpr UINT kFirstRecorded = WM_USER;
constexpr char kSinkClass[] = "KelTestMessageSink";
} // namespace

std::string ServerBase()
{
    std::ifstream state(KEL_HTTP_SERVER_STATE);
    int port = 0;
    if (!(state >> port) || port <= 0) return "";
    return "http://127.0.0.1:" + std::to_string(port);
}

std::string ServerUrl(const std::string& path)
{
    return ServerBase() + path;
}

int ServerHits(const std::string& path)
{
    SocketHttpTransport transport;
    if (!transport.Request(ServerUrl("/hits" + path).c_str())) return -1;
    char buffer[64] = {};
    const int got = transport.Read(buffer, sizeof buffer - 1);
    return got > 0 ? std::atoi(buffer) : -1;
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool FileExistsAt(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES;
}

std::string ExpectedContent(const std::string& name, size_t size)
{
    const std::string seed = name.empty() ? "x" : name;
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        data[i] = static_cast<char>((static_cast<unsigned char>(seed[i % seed.size()]) + i * 7) & 0xFF);
    }
    return data;
}

MessageSink::MessageSink()
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = &MessageSink::Procedure;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kSinkClass;
    RegisterClassA(&wc);
    hwnd_ = CreateWindowA(kSinkClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

MessageSink::~MessageSink()
{
    if (hwnd_) DestroyWindow(hwnd_);
}

LRESULT CALLBACK MessageSink::Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto* sink = reinterpret_cast<MessageSink*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (sink && message >= kFirstRecorded && message < 0x8000) {
        sink->received_.push_back({message, wparam, lparam});
        return 0;
    }
    return DefWindowProcA(hwnd, message, wparam, lparam);
}

bool MessageSink::WaitFor(size_t count, DWORD waitMs)
{
    const DWORD start = GetTickCount();
    while (received_.size() < count) {
        if (GetTickCount() - start > waitMs) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    return true;
}

void MessageSink::Drain(DWORD waitMs)
{
    const DWORD start = GetTickCount();
    do {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    } while (GetTickCount() - start < waitMs);
}
