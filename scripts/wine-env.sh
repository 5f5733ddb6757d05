#!/usr/bin/env bash
# The one way tests and programs run under Wine.
#
#   wine-env.sh session CMD [ARGS...]  run CMD with a private prefix, a persistent
#                                      wineserver, an X display and an ALSA null
#                                      device; everything started is stopped by PID
#                                      at the end, also on failure.
#   wine-env.sh run EXE [ARGS...]      run one Windows program (used as CMake's
#                                      cross-compiling emulator); outside a session
#                                      it opens a private one for this program only.
#
# KEL_CODEPAGE=N picks the ANSI code page the Windows programs see: Wine takes
# it from the locale it starts under (949 Korean, 936 Chinese, 932 Japanese,
# 1252 Western). Unset, the locale of the caller stays (1252 in a plain shell,
# which most tests expect).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${KEL_BUILD_DIR:-$root/build}

export WINEPREFIX=${KEL_WINEPREFIX:-$build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono/Gecko install prompts, and no debugger: a crashing program ends at
# once instead of waiting in winedbg.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml=;winedbg.exe=d"}
export WINEARCH=win32
# The Linux locale need not be installed for Wine; bash's warning that it is
# not is silenced.
case ${KEL_CODEPAGE:-} in
    '') ;;
    949) export LC_ALL=ko_KR.UTF-8 2>/dev/null ;;
    936) export LC_ALL=zh_CN.UTF-8 2>/dev/null ;;
    932) export LC_ALL=ja_JP.UTF-8 2>/dev/null ;;
    1252) export LC_ALL=en_US.UTF-8 2>/dev/null ;;
    *) echo "wine-env: KEL_CODEPAGE=$KEL_CODEPAGE is not one of 949, 936, 932, 1252" >&2; exit 2 ;;
esac
# ALSA reads this file instead of the system one: the system configuration plus a
# default device that accepts and discards what is played, so DirectSound opens
# without sound hardware. Tests that capture sound point KEL_ALSA_CONF elsewhere.
export ALSA_CONFIG_PATH=${KEL_ALSA_CONF:-$build/wine-alsa.conf}

write_alsa_conf() {
    [ -f "$build/wine-alsa.conf" ] && return
    mkdir -p "$build"
    cat > "$build/wine-alsa.conf" <<'ALSA'
</usr/share/alsa/alsa.conf>
pcm.!default { type null }
ctl.!default { type hw card 0 }
ALSA
}

# Sessions on one prefix share its wineserver: each leaves a mark, and only the
# last one to end stops the server (the others' programs would die with it).
sessions="$WINEPREFIX/.kel-sessions"

start_session() {
    write_alsa_conf
    mkdir -p "$sessions"
    touch "$sessions/$$"
    pids=()
    server=
    if [ -z "${DISPLAY:-}" ]; then
        # Another session may take the same free number at the same moment:
        # Xvfb then exits, and the next number is tried.
        local n i up
        for n in $(seq 91 190); do
            [ -e "/tmp/.X$n-lock" ] && continue
            Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
            local xpid=$!
            up=0
            for i in $(seq 1 100); do
                kill -0 "$xpid" 2>/dev/null || break
                [ -e "/tmp/.X11-unix/X$n" ] && { up=1; break; }
                sleep 0.05
            done
            if [ "$up" = 1 ]; then
                pids+=("$xpid")
                export DISPLAY=":$n"
                break
            fi
            kill "$xpid" 2>/dev/null || true
        done
        [ -n "${DISPLAY:-}" ] || { echo "wine-env: no X display could be started" >&2; exit 1; }
    fi
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        mkdir -p "$WINEPREFIX"
        wineboot -i >/dev/null 2>&1 || true
        wineserver -w
    fi
    wineserver -p >/dev/null 2>&1 &
    server=$!
    # Without a window manager (Xvfb) Wine waits about 2 s whenever a managed
    # top-level window is hidden or destroyed; unmanaged windows do not.
    if ! grep -qs '"Managed"="N"' "$WINEPREFIX/user.reg"; then
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
    fi
    # Wine's service processes start with the first program and inherit its
    # standard handles; started here they hold /dev/null instead of a test's
    # output pipe, which would keep the test runner waiting for end-of-file.
    wine cmd /c exit </dev/null >/dev/null 2>&1 || true
    export KEL_WINE_SESSION=1
}

stop_session() {
    rm -f "$sessions/$$"
    local mark others=0
    for mark in "$sessions"/*; do
        [ -e "$mark" ] || continue
        if kill -0 "${mark##*/}" 2>/dev/null; then others=1; else rm -f "$mark"; fi
    done
    if [ "$others" = 0 ]; then
        wineserver -k >/dev/null 2>&1 || true
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
}

mode=${1:-}
shift || true
case $mode in
    session)
        start_session
        trap stop_session EXIT
        trap 'exit 130' INT TERM
        set +e
        "$@"
        exit $?
        ;;
    run)
        if [ -z "${KEL_WINE_SESSION:-}" ]; then
            exec "$0" session "$0" run "$@"
        fi
        exec wine "$@"
        ;;
    *)
        echo "usage: wine-env.sh session CMD... | run EXE..." >&2
        exit 2
        ;;
esac
