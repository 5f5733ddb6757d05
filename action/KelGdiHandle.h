/*
 * Move-only owner of one GDI object: the destructor and Reset delete the held object with
 * DeleteObject, Detach hands it out without deleting it, and a move detaches it from the source.
 */
#pragma once
#include <windows.h>

// Owns one GDI object (font, brush, bitmap, region, pen) and deletes it.
template <class Handle>
class CKelGdiHandle {
public:
    CKelGdiHandle() = default;
    explicit CKelGdiHandle(Handle handle) : handle_(handle) {}
    ~CKelGdiHandle() { Reset(); }
    CKelGdiHandle(const CKelGdiHandle&) = delete;
    CKelGdiHandle& operator=(const CKelGdiHandle&) = delete;
    CKelGdiHandle(CKelGdiHandle&& other) noexcept : handle_(other.Detach()) {}
    CKelGdiHandle& operator=(CKelGdiHandle&& other) noexcept
    {
        // Self-move is skipped because Detach would null the handle before Reset, leaving the
        // object unowned and never deleted.
        if (this != &other) Reset(other.Detach());
        return *this;
    }

    Handle Get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

    void Reset(Handle handle = nullptr)
    {
        if (handle_) DeleteObject(handle_);
        handle_ = handle;
    }

    Handle Detach()
    {
        Handle handle = handle_;
        handle_ = nullptr;
        return handle;
    }

private:
    Handle handle_ = nullptr;
};
