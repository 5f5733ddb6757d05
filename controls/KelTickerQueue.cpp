/*
 * Implements the queue: adding or refreshing by text, removal that keeps the current index on the
 * showing message, emptying, and advancing past a turn. Each of these bumps the revision, even a
 * refresh.
 */
#include "controls/KelTickerQueue.h"

#include <algorithm>
#include <utility>

int CKelTickerQueue::Add(std::string text, TICKERMESSAGENODE::Callback callback, DWORD_PTR data, DWORD timeout,
                         COLORREF colour)
{
    ++revision_;
    // A match needs the exact same text, and a refreshed message keeps its place in the order.
    const auto found = std::find_if(nodes_.begin(), nodes_.end(), [&](const auto& node) { return node.text == text; });
    if (found != nodes_.end()) {
        found->added = Now();
        found->timeout = timeout;
        found->data = data;
        found->callback = std::move(callback);
        found->colour = colour;
        return static_cast<int>(found - nodes_.begin());
    }
    nodes_.push_back({std::move(text), Now(), timeout, data, std::move(callback), colour});
    return Size() - 1;
}

std::optional<TICKERMESSAGENODE> CKelTickerQueue::Remove(int index)
{
    if (index < 0 || index >= Size()) return std::nullopt;
    ++revision_;
    TICKERMESSAGENODE node = std::move(nodes_[static_cast<size_t>(index)]);
    nodes_.erase(nodes_.begin() + index);
    // For example, with current 2, removing index 1 gives 1, which is the same message; removing
    // index 0 while current is 0 gives -1, which Current() clamps back to 0.
    if (current_ >= index) --current_;
    return node;
}

std::vector<TICKERMESSAGENODE> CKelTickerQueue::TakeAll()
{
    ++revision_;
    current_ = -1;
    return std::exchange(nodes_, {});
}

std::optional<TICKERMESSAGENODE> CKelTickerQueue::Advance()
{
    std::optional<TICKERMESSAGENODE> removed;
    const int current = Current();
    if (current < 0) return removed;
    if (IsTimedOut(current)) removed = Remove(current);
    // After a removal current_ has already stepped back, so +1 lands on the removed message's
    // successor.
    current_ = Empty() ? -1 : (current_ + 1) % Size();
    return removed;
}

int CKelTickerQueue::Current()
{
    if (Empty()) return current_ = -1;
    current_ = std::clamp(current_, 0, Size() - 1);
    return current_;
}

int CKelTickerQueue::Next()
{
    const int current = Current();
    return Size() > 1 ? (current + 1) % Size() : -1;
}

bool CKelTickerQueue::IsTimedOut(int index) const
{
    const TICKERMESSAGENODE& node = At(index);
    // The DWORD subtraction stays right across a clock wrap, and a time-out is reached only when
    // strictly exceeded.
    return node.timeout != INFINITE && Now() - node.added > node.timeout;
}
