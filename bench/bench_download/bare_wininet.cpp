// The floor of the WinINet transport: a session and a connection per thread,
// each file a request with the same flags (cookies on), read to its end.
#include "bench/bench_download/BareFloor.h"

#include <wininet.h>

namespace {

constexpr DWORD kFlags = 0x84400100;  // reload, no cache write, keep connection, no-cache pragma

class WinInetFetcher {
public:
    // When InternetOpenA fails, connection_ is left null and every Fetch returns false, so
    // RunBareFloor deletes each temporary file and counts none of them as done.
    explicit WinInetFetcher(const BareServer& server)
        : internet_(InternetOpenA("Kelvan", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0)),
          connection_(internet_ ? InternetConnectA(internet_, server.host.c_str(),
                                                   static_cast<INTERNET_PORT>(server.port), nullptr, nullptr,
                                                   INTERNET_SERVICE_HTTP, 0, 0)
                                : nullptr)
    {
    }
    ~WinInetFetcher()
    {
        if (connection_) InternetCloseHandle(connection_);
        if (internet_) InternetCloseHandle(internet_);
    }
    // Copying is deleted because the destructor closes both handles, so a copy would close them a
    // second time.
    WinInetFetcher(const WinInetFetcher&) = delete;
    WinInetFetcher& operator=(const WinInetFetcher&) = delete;

    bool Fetch(const std::string& path, HANDLE file)
    {
        if (!connection_) return false;
        static const char* kAcceptTypes[] = {"*/*", nullptr};
        HINTERNET request = HttpOpenRequestA(connection_, "GET", path.c_str(), "HTTP/1.0", nullptr, kAcceptTypes,
                                             kFlags, 0);
        if (!request) return false;
        DWORD status = 0;
        DWORD size = sizeof status;
        // The body is read only after the request is sent, the status is read as a number, and
        // that status is 200; any other status returns false without reading.
        bool ok = HttpSendRequestA(request, nullptr, 0, nullptr, 0) &&
                  HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) &&
                  status == HTTP_STATUS_OK;
        while (ok) {
            DWORD got = 0;
            ok = InternetReadFile(request, buffer_, sizeof buffer_, &got);
            // A successful read of zero bytes marks the end of the body and leaves ok true; a
            // failed read or a short write to the file ends the loop with false.
            if (!ok || got == 0) break;
            ok = BareWrite(file, buffer_, got);
        }
        // The request handle is closed on every path after it opens, while the connection stays
        // open for this thread's later files.
        InternetCloseHandle(request);
        return ok;
    }

private:
    HINTERNET internet_;
    HINTERNET connection_;
    char buffer_[64 * 1024];
};

} // namespace

int main(int argc, char** argv)
{
    return RunBareFloor<WinInetFetcher>(argc, argv);
}
