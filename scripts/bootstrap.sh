#!/usr/bin/env bash
# Brings a machine from a clean clone to a buildable tree: system packages,
# then the third-party libraries cross-compiled from Debian's source packages
# into build/deps/prefix. Every step is skipped when its result is already there.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${KEL_BUILD_DIR:-$root/build}
deps=${KEL_DEPS_DIR:-$build/deps}
prefix=$deps/prefix
src=$deps/src
recipe=3   # bump to rebuild every dependency after a change to the recipes below

# fonts-nanum: Hangul glyphs, which Wine falls back to for Korean text under
# code page 949 (without a Hangul font every syllable is a box).
# nginx-light: used by bench_download as the real server.
host_packages=(g++-mingw-w64-i686 mingw-w64-i686-dev wine wine32:i386 libasound2:i386
               xvfb cmake make dpkg-dev googletest python3 sox vorbis-tools imagemagick python3-pil fonts-nanum
               nginx-light)
# `bootstrap.sh --fuzz` (make fuzz) also installs clang with libFuzzer and the
# sanitizer runtimes for the native fuzz targets.
if [ "${1:-}" = --fuzz ]; then
    host_packages+=(clang-14 libclang-rt-14-dev)
fi

log() { printf 'bootstrap: %s\n' "$*"; }

missing_packages() {
    local p
    for p in "${host_packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
    done
}

have_deb_src() {
    grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ || grep -qs '^deb-src' /etc/apt/sources.list
}

install_system() {
    local missing
    missing=$(missing_packages | tr '\n' ' ')
    if [ -z "$missing" ] && have_deb_src && dpkg --print-foreign-architectures | grep -qx i386; then
        return
    fi
    local cmds="dpkg --add-architecture i386
sed 's/^Types: deb\$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > /etc/apt/sources.list.d/debian-src.sources
apt-get update
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${host_packages[*]}"
    if [ "$(id -u)" != 0 ]; then
        printf 'bootstrap: system packages are missing (%s) and this is not root.\nRun as root:\n%s\n' "$missing" "$cmds" >&2
        exit 1
    fi
    log "installing system packages: ${missing:-(sources only)}"
    dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
    if ! have_deb_src; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
            > /etc/apt/sources.list.d/debian-src.sources
    fi
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${host_packages[@]}"
}

# Unpacks a Debian source package (with Debian's patches applied) into $src and
# prints the unpacked directory.
fetch_source() {
    local pkg=$1 dir
    dir=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$pkg-*" | head -n1)
    if [ -z "$dir" ]; then
        (cd "$src" && apt-get source -q "$pkg" >/dev/null 2>&1) || {
            echo "bootstrap: apt-get source $pkg failed" >&2; exit 1; }
        dir=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$pkg-*" | head -n1)
    fi
    echo "$dir"
}

stamp_ok() { [ "$(cat "$deps/stamp-$1" 2>/dev/null)" = "$recipe${2:-}" ]; }
stamp() { echo "$recipe${2:-}" > "$deps/stamp-$1"; }

cross_cmake() {   # source dir, build dir, extra args...
    local s=$1 b=$2; shift 2
    cmake -S "$s" -B "$b" -G "Unix Makefiles" \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686-w64-mingw32.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
    cmake --build "$b" -j"$(nproc)" >/dev/null
    cmake --install "$b" >/dev/null
}

# pugixml is compiled with the module's own code (xml/XmlElement.cpp), so only
# its source is put in place: the headers where every part finds them, the
# source where that one file does.
build_pugixml() {
    stamp_ok pugixml .src && return
    log "unpacking pugixml"
    local s; s=$(fetch_source pugixml)
    mkdir -p "$prefix/include" "$prefix/src"
    cp "$s"/src/{pugixml.hpp,pugiconfig.hpp} "$prefix/include/"
    cp "$s"/src/pugixml.cpp "$prefix/src/"
    stamp pugixml .src
}

build_ogg() {
    stamp_ok libogg && return
    log "building libogg"
    local s; s=$(fetch_source libogg)
    cross_cmake "$s" "$deps/build/libogg" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
    stamp libogg
}

build_vorbis() {
    stamp_ok libvorbis && return
    log "building libvorbis"
    local s; s=$(fetch_source libvorbis)
    # SSE2 arithmetic decodes about 1.3x faster than x87 code.
    cross_cmake "$s" "$deps/build/libvorbis" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_C_FLAGS="-O2 -msse2 -mfpmath=sse" -DBUILD_TESTING=OFF
    stamp libvorbis
}

# Lua is compiled as C++: a script error then unwinds through the host's C++
# frames as an exception, so their destructors run (C's longjmp skips them).
# host/LuaUser.h adds to its configuration; a change to it builds Lua again.
build_lua() {
    local user=$root/host/LuaUser.h
    local tag; tag=.cxx-$(cksum < "$user" | cut -d' ' -f1)
    stamp_ok lua "$tag" && return
    log "building lua 5.4 (as C++)"
    local s; s=$(fetch_source lua5.4)
    local b=$deps/build/lua
    rm -rf "$b" && mkdir -p "$b" "$prefix/lib" "$prefix/include"
    local f objs=()
    for f in "$s"/src/*.c; do
        case $(basename "$f") in lua.c|luac.c) continue ;; esac
        i686-w64-mingw32-g++-posix -x c++ -O2 -DLUA_COMPAT_5_3 "-DLUA_USER_H=\"$user\"" -c "$f" \
            -o "$b/$(basename "$f" .c).o"
        objs+=("$b/$(basename "$f" .c).o")
    done
    i686-w64-mingw32-ar rcs "$prefix/lib/liblua.a" "${objs[@]}"
    rm -f "$prefix/include/lua.hpp"
    cp "$s"/src/{lua.h,luaconf.h,lualib.h,lauxlib.h} "$prefix/include/"
    stamp lua "$tag"
}

install_system
mkdir -p "$src" "$prefix"
build_pugixml
build_ogg
build_vorbis
build_lua
