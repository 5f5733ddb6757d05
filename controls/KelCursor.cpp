#include "controls/KelCursor.h"

#include "action/KelLock.h"

#include <map>
#include <string>

namespace {

constexpr WORD kHelpViewerHandId = 106;

// Systems without IDC_HAND have the hand in the help viewer; copied, so the
// library can be freed at once.
HCURSOR CopyHelpViewerHand()
{
    char folder[MAX_PATH] = {};
    const UINT length = GetWindowsDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    const std::string viewer = std::string(folder) + "\\winhlp32.exe";
    const HMODULE module = LoadLibraryExA(viewer.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return nullptr;
    HCURSOR copy = nullptr;
    if (const HCURSOR hand = LoadCursorA(module, MAKEINTRESOURCEA(kHelpViewerHandId))) copy = CopyCursor(hand);
    FreeLibrary(module);
    return copy;
}

// The system's shared hand, or a copy this module owns and destroys at unload.
class HandCursorHolder {
public:
    HandCursorHolder() : shared_(LoadCursor(nullptr, IDC_HAND)), copy_(shared_ ? nullptr : CopyHelpViewerHand()) {}
    ~HandCursorHolder()
    {
        if (copy_) DestroyCursor(copy_);
    }
    HandCursorHolder(const HandCursorHolder&) = delete;
    HandCursorHolder& operator=(const HandCursorHolder&) = delete;

    HCURSOR Get() const { return shared_ ? shared_ : copy_; }

private:
    const HCURSOR shared_;
    const HCURSOR copy_;
};

} // namespace

HCURSOR KelHandCursor()
{
    static const HandCursorHolder hand;
    return hand.Get();
}

HCURSOR KelSystemCursor(LPCSTR id)
{
    static CKelCriticalSection lock;
    static std::map<ULONG_PTR, HCURSOR> cursors;
    CKelLockGuard guard(lock);
    HCURSOR& cursor = cursors[reinterpret_cast<ULONG_PTR>(id)];
    if (!cursor) cursor = LoadCursorA(nullptr, id);
    return cursor;
}
