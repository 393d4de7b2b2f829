#!/usr/bin/env bash
# Runs a Windows program in one of the build's own Wine prefixes, never the user's.
#   wine-run.sh PREFIX_DIR [--desktop | --virtual-desktop] PROGRAM [ARGS...]
#   wine-run.sh PREFIX_DIR --prepare       only makes the prefix (when missing) and returns
# Without --desktop the prefix uses Wine's headless ("null") display driver, so windows,
# timers and message loops work with no X server. With --desktop it uses the X display
# in $DISPLAY; --virtual-desktop also puts the program on a Wine desktop window of its own,
# so that an X server without a window manager (Xvfb) still shows captions and frames.
# Each prefix keeps one driver for its whole life: a prefix whose desktop
# started on a display that has gone away cannot create windows any more.
set -euo pipefail
prefix=$(realpath -m "$1"); shift
desktop=0
virtual=0
prepare=0
if [ "${1:-}" = "--prepare" ]; then prepare=1; shift
elif [ "${1:-}" = "--desktop" ]; then desktop=1; shift
elif [ "${1:-}" = "--virtual-desktop" ]; then desktop=1; virtual=1; shift; fi

export WINEPREFIX="$prefix"
export WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all}"
# There is no network: never let Wine offer to install its Mono or Gecko add-ons.
# Nor let its menu builder run beside the program whenever a shortcut is made or looked at:
# it would put entries in the Linux desktop's menus.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
if [ $desktop = 0 ]; then
    unset DISPLAY WAYLAND_DISPLAY
    # Tests pin the machine's settings: English locale, ANSI code page 1252, OEM 437.
    export LC_ALL=C.UTF-8
fi

if [ ! -f "$prefix/.quilvern-ready" ]; then
    mkdir -p "$(dirname "$prefix")"
    (
        flock 9
        if [ ! -f "$prefix/.quilvern-ready" ]; then
            wineboot -i >/dev/null 2>&1 || true
            wineserver -w
            if [ $desktop = 0 ]; then
                wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
            fi
            # A crash must end the program, not wait in a debugger: without a Debugger value
            # Wine starts its own debugger anyway, which can stay behind holding the test
            # programs' output open. A debugger that cannot start ends the crashed program.
            wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d 'quilvern-no-debugger.exe %ld %ld' /f >/dev/null 2>&1 || true
            wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Auto /d 1 /f >/dev/null 2>&1 || true
            wineserver -w
            touch "$prefix/.quilvern-ready"
        fi
    ) 9>"$prefix.lock"
fi
# Wine's Marlett (it draws the caption buttons) is not always found where the package puts
# it: the prefix's font folder gets a copy. The other fonts stay as they are, so that text
# measured by the tests does not change.
fonts_dir="$prefix/drive_c/windows/Fonts"
if [ -d /usr/share/wine/fonts ] && [ -d "$fonts_dir" ] && [ ! -f "$fonts_dir/marlett.ttf" ]; then
    cp -n /usr/share/wine/fonts/marlett.ttf "$fonts_dir/" 2>/dev/null || true
fi
[ $prepare = 0 ] || exit 0
if [ $virtual = 1 ]; then
    exec wine explorer "/desktop=quilvern,${QV_DESKTOP_SIZE:-1280x800}" "$@"
fi
exec wine "$@"
