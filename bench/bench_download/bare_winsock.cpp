// The floor of the socket transport: bare Winsock, a connection per file and
// the same HTTP/1.0 request text, the body read until the server closes.
// Before anything that brings in windows.h.
#include <winsock2.h>

#include "bench/bench_download/BareFloor.h"

#include <cstring>

namespace {

// Each thread builds one fetcher, whose address is fixed once in the constructor, but every Fetch
// opens a new socket, because the request asks for Connection: Close and the end of the body is
// the server closing.
class WinsockFetcher {
public:
    explicit WinsockFetcher(const BareServer& server) : host_(server.host)
    {
        address_.sin_family = AF_INET;
        address_.sin_port = htons(static_cast<u_short>(server.port));
        address_.sin_addr.s_addr = inet_addr(server.host.c_str());
    }

    bool Fetch(const std::string& path, HANDLE file)
    {
        const std::string request = "GET " + path +
                                    " HTTP/1.0\r\nConnection: Close\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 5.0; "
                                    "KelVan)\r\nHost: " +
                                    host_ + "\r\n\r\n";
        SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (s == INVALID_SOCKET) return false;
        bool ok = connect(s, reinterpret_cast<const sockaddr*>(&address_), sizeof address_) == 0 &&
                  send(s, request.data(), static_cast<int>(request.size()), 0) == static_cast<int>(request.size());
        bool inBody = false;
        std::string head;
        while (ok) {
            const int got = recv(s, buffer_, sizeof buffer_, 0);
            if (got <= 0) {
                // recv returns 0 on an orderly close, which counts as a whole body only once the
                // headers have ended; an error, or a close before the blank line, gives false.
                ok = got == 0 && inBody;
                break;
            }
            if (inBody) {
                ok = BareWrite(file, buffer_, static_cast<DWORD>(got));
                continue;
            }
            // Headers build up across reads until the blank line; if a read of 100 bytes has it at
            // 80, end is 80 and the 16 bytes from 84 to 99 are written as body.
            head.append(buffer_, static_cast<size_t>(got));
            const size_t end = head.find("\r\n\r\n");
            if (end == std::string::npos) continue;
            inBody = true;
            // Only a reply that begins with a 1.1 or 1.0 status of 200 is accepted; any other
            // status sets ok false and the loop stops.
            ok = head.compare(0, 12, "HTTP/1.1 200") == 0 || head.compare(0, 12, "HTTP/1.0 200") == 0;
            if (ok && head.size() > end + 4) {
                ok = BareWrite(file, head.data() + end + 4, static_cast<DWORD>(head.size() - end - 4));
            }
        }
        closesocket(s);
        return ok;
    }

private:
    std::string host_;
    sockaddr_in address_{};
    char buffer_[64 * 1024];
};

} // namespace

int main(int argc, char** argv)
{
    // Winsock must start before any fetcher makes a socket; cleanup runs only after RunBareFloor
    // has joined every thread.
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return 1;
    const int result = RunBareFloor<WinsockFetcher>(argc, argv);
    WSACleanup();
    return result;
}
