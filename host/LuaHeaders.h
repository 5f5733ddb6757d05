#pragma once
// Lua is built as C++ (see scripts/bootstrap.sh): its headers are included
// without C linkage, and its errors are exceptions that unwind C++ frames.
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
