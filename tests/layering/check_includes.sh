#!/usr/bin/env bash
# The layers of the engine, checked on the include lines of the source tree:
#
#   the program's settings (src/config/Options.h)
#     include only the utilities, so that every layer may read them;
#   value types and utilities (src/core/types, src/core/utils)
#     include only each other, the settings and the abstract platform
#     interfaces (platform/*.h); the network classes (NetSocket, AjaxObject, their own
#     library above the events) may include the events too;
#   events (src/core/events)
#     include neither the display (src/core/display) nor the frame loop
#     (src/core/*.h); only the pointer and key handlers' sources
#     (MouseEvent.cpp, KeyboardEvent.cpp), whose library stands above the
#     scene graph that they hit-test, may include the display;
#   the engine (src/core)
#     includes no platform implementation (platform/sdl, platform/cairo,
#     platform/headless), no SDL, cairo or curl header, and nothing of the
#     game (src/app);
#   the abstract platform interfaces (platform/*.h, *.cpp)
#     include no platform implementation;
#   the GPU module (modules/gpu)
#     includes no desktop platform code (platform/sdl).
#
#   check_includes.sh ROOT          checks the tree at ROOT; prints every
#                                   forbidden include, exits 1 if any
#   check_includes.sh --self-test   checks that a tree with forbidden
#                                   includes is refused, one per rule
set -u

check() {
    local root=$1 bad=0
    # file:line:include, for every quoted include under the given folders.
    includes() {
        (cd "$root" && grep -rHn --include='*.h' --include='*.cpp' -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$@" 2>/dev/null) |
            sed -E 's/^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"].*/\1:\2:\3/'
    }
    refuse() {
        echo "forbidden include: $1 includes \"$2\" ($3)"
        bad=1
    }
    while IFS=: read -r file line inc; do
        [ -n "$file" ] || continue
        case "$inc" in
            core/types/* | core/utils/* | config/Options.h) ;;
            platform/*/*) refuse "$file:$line" "$inc" "types and utilities see only the abstract platform" ;;
            platform/*) ;;
            core/events/*)
                case "$file" in
                    src/core/types/NetSocket.* | src/core/types/AjaxObject.*) ;;
                    *) refuse "$file:$line" "$inc" "types and utilities stand below the events" ;;
                esac
                ;;
            */*) refuse "$file:$line" "$inc" "types and utilities stand below everything else" ;;
        esac
    done < <(includes src/core/types src/core/utils)
    while IFS=: read -r file line inc; do
        [ -n "$file" ] || continue
        case "$inc" in
            core/utils/*) ;;
            */*) refuse "$file:$line" "$inc" "the settings stand below everything but the utilities" ;;
        esac
    done < <(includes src/config/Options.h)
    while IFS=: read -r file line inc; do
        [ -n "$file" ] || continue
        case "$inc" in
            core/display/*)
                case "$file" in
                    src/core/events/MouseEvent.cpp | src/core/events/KeyboardEvent.cpp) ;;
                    *) refuse "$file:$line" "$inc" "events stand below the display" ;;
                esac
                ;;
            core/*/*) ;;
            core/*) refuse "$file:$line" "$inc" "events stand below the frame loop" ;;
        esac
    done < <(includes src/core/events)
    while IFS=: read -r file line inc; do
        [ -n "$file" ] || continue
        case "$inc" in
            platform/sdl/* | platform/cairo/* | platform/headless/*)
                refuse "$file:$line" "$inc" "the engine sees only the abstract platform" ;;
            SDL.h | SDL_*.h | SDL2/* | cairo.h | cairo/* | curl/*)
                refuse "$file:$line" "$inc" "the engine includes no platform library" ;;
            app/*) refuse "$file:$line" "$inc" "the engine stands below the game" ;;
        esac
    done < <(includes src/core)
    while IFS=: read -r file line inc; do
        [ -n "$file" ] || continue
        case "$file" in platform/*/*) continue ;; esac
        case "$inc" in
            platform/sdl/* | platform/cairo/* | platform/headless/*)
                refuse "$file:$line" "$inc" "the interfaces know no implementation" ;;
        esac
    done < <(includes platform)
    while IFS=: read -r file line inc; do
        [ -n "$file" ] || continue
        case "$inc" in
            platform/sdl/*) refuse "$file:$line" "$inc" "the GPU module gets the window through the module host" ;;
        esac
    done < <(includes modules/gpu)
    return $bad
}

self_test() {
    local tmp
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' RETURN
    mkdir -p "$tmp/src/core/types" "$tmp/src/core/utils" "$tmp/src/core/events" "$tmp/src/core/display" \
        "$tmp/src/config" "$tmp/platform/sdl" "$tmp/modules/gpu"
    printf '#include "core/types/Point.h"\n#include "platform/Clock.h"\n' >"$tmp/src/core/types/Fine.h"
    if ! check "$tmp" >/dev/null; then
        echo "self-test: a tree with allowed includes only was refused"
        return 1
    fi
    printf '#include "core/display/Clip.h"\n' >"$tmp/src/core/utils/A.h"
    printf '#include "core/events/Event.h"\n' >"$tmp/src/core/types/B.h"
    printf '#include "core/Stage.h"\n' >"$tmp/src/core/events/C.h"
    printf '#include "core/display/Clip.h"\n' >"$tmp/src/core/events/D.h"
    printf '#include "platform/sdl/SdlStage.h"\n' >"$tmp/src/core/display/E.cpp"
    printf '#include "app/profile/GameConfig.h"\n' >"$tmp/src/core/display/F.cpp"
    printf '#  include <SDL.h>\n' >"$tmp/src/core/G.cpp"
    printf '#include "platform/headless/ManualClock.h"\n' >"$tmp/platform/H.h"
    printf '#include "platform/sdl/SdlStage.h"\n' >"$tmp/modules/gpu/I.cpp"
    printf '#include "core/utils/Static.h"\n#include "config/BaseRoot.h"\n' >"$tmp/src/config/Options.h"
    local out n
    out=$(check "$tmp")
    n=$(printf '%s\n' "$out" | grep -c '^forbidden include')
    if [ "$n" -ne 10 ]; then
        echo "self-test: 10 forbidden includes planted, $n refused:"
        printf '%s\n' "$out"
        return 1
    fi
    echo "self-test: all 10 planted forbidden includes refused"
}

if [ "${1:-}" = "--self-test" ]; then
    self_test
    exit $?
fi
root=${1:?usage: check_includes.sh ROOT | --self-test}
if check "$root"; then
    echo "layering holds"
    exit 0
fi
exit 1
