#pragma once
// Compiled into the host's Lua itself (scripts/bootstrap.sh names it as
// LUA_USER_H), after Lua's own configuration. Not for the host's code.
//
// Integers become text through std::to_chars rather than snprintf: MinGW's
// snprintf goes through a general formatting routine, and a script that
// writes "player " .. i paid more for the number than for the rest of the
// line. The text is the same: plain decimal, '-' before negatives.
#include <charconv>
#include <cstddef>

inline int KelLuaIntegerToText(char* buffer, std::size_t size, long long value)
{
    const std::to_chars_result written = std::to_chars(buffer, buffer + size - 1, value);
    *written.ptr = '\0';
    return static_cast<int>(written.ptr - buffer);
}

#undef lua_integer2str
#define lua_integer2str(s, sz, n) KelLuaIntegerToText((s), (sz), (n))
