#!/usr/bin/env bash
# The source folders stand on each other one way only:
#   forms/     the BASIC text and number forms: nothing of the project
#   ax25/      AX.25 frames and KISS framing: nothing of the project
#   kisstnc/   the built-in TNC of KISS links: ax25/, platform/, forms/
#   sim/       the simulated devices the programs run in-process: kisstnc/, ax25/, platform/,
#              forms/; only the programs' mains name them, as device kinds
#   platform/  the operating system: itself and forms/; the only place for OS headers
#   station/   the ground of the station, with the state Station holds for every subsystem:
#              platform/, forms/
#   <subsystem>/  the ground and each other, never app/
#   app/       the top floor: anything
# The weather node and the converter use only their own folder, platform/ and forms/ (the
# weather node's main, which assembles its devices as app/ does the station's, also takes the
# KISS device kind from kisstnc/ and the simulated weather station from sim/); the station uses
# nothing of theirs; each tool uses its own folder, platform/, forms/ and ax25/ (the desktop
# icon's tool also the station's symbol renderer, tncsim the built-in TNC and the simulated
# channel, sim-wx and sim-df their simulated devices). Nothing in src/ takes a header of
# tools/. Every check prints what breaks it.
set -u
cd "${ZOLT_SOURCE_DIR:?}"
passed=0
failed=0

check() {  # check NAME OFFENDING-LINES
    if [ -n "$2" ]; then
        echo "$1:"
        echo "$2" | sed 's/^/    /'
        failed=$((failed + 1))
    else
        passed=$((passed + 1))
    fi
}

# Project includes as "file:line:folder/header", for the given files and folders.
includes() {
    grep -rnoHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' "$@" \
        --include='*.cpp' --include='*.h' 2>/dev/null |
        sed -E 's/#[[:space:]]*include[[:space:]]*"([^"]+)"/\1/; s/:[[:space:]]*/:/2'
}
# Those of the lines whose header is not in one of the named folders.
outside() {  # outside FOLDER...
    local allowed
    allowed=$(printf '%s|' "$@")
    grep -vE ":(${allowed%|})/[^:]*$" || true
}

os='#[[:space:]]*include[[:space:]]*[<"](SDL|png\.h|zlib\.h|termios\.h|sys/socket\.h|sys/ioctl\.h|sys/select\.h|netinet/|netdb\.h|arpa/inet\.h|pty\.h|poll\.h|sys/poll\.h|curses\.h|ncurses|term\.h|fcntl\.h|unistd\.h|sys/wait\.h)'
check "OS headers outside src/platform" \
    "$(grep -rnE "$os" src tools --include='*.cpp' --include='*.h' | grep -v '^src/platform/' || true)"

check "Libraries linked outside the platform target" \
    "$(grep -nE 'target_link_libraries' CMakeLists.txt | grep -E 'SDL2|PNG|ZLIB|ncurses|curses' |
        grep -vF 'target_link_libraries(zolt_platform ' || true)"

check "The top floor (app/) included from below it" \
    "$(includes src tools | grep -v '^src/app/' | grep -E ':app/[^:]*$' || true)"

check "src/forms/ includes something of the project" "$(includes src/forms | outside forms)"
check "src/ax25/ includes something of the project" "$(includes src/ax25 | outside ax25)"

check "src/kisstnc/ includes more than kisstnc/, ax25/, platform/ and forms/" \
    "$(includes src/kisstnc | outside kisstnc ax25 platform forms)"

check "src/sim/ includes more than sim/, kisstnc/, ax25/, platform/ and forms/" \
    "$(includes src/sim | outside sim kisstnc ax25 platform forms)"

check "src/platform/ includes more than platform/ and forms/" \
    "$(includes src/platform | outside platform forms)"

check "src/station/ includes more than platform/, forms/ and station/" \
    "$(includes src/station | outside platform forms station)"

# Its main may name the KISS device and the simulated weather station as device kinds.
check "The weather node uses more than kelvo/, platform/ and forms/" \
    "$(includes src/kelvo |
        grep -vE '^src/kelvo/kelvo_main\.cpp:[0-9]+:(kisstnc/kiss_device|sim/sim_wx)\.h$' |
        outside kelvo platform forms)"
check "The converter uses more than bkconvert/, platform/ and forms/" \
    "$(includes src/bkconvert | outside bkconvert platform forms)"
for tool in tools/*/; do
    name=$(basename "$tool")
    # The desktop icon is one of the station's symbols, drawn by the station's renderer.
    also=()
    [ "$name" = desktop ] && also=(station symbols)
    [ "$name" = tncsim ] && also=(kisstnc sim)
    [ "$name" = simwx ] || [ "$name" = simdf ] && also=(sim)
    check "The tool $name uses more than its own folder, platform/, forms/ and ax25/${also:+ (and ${also[*]})}" \
        "$(includes "$tool" | outside "$name" platform forms ax25 "${also[@]}")"
done
tools=$(cd tools && ls -d */ | tr -d / | paste -sd'|')
check "src/ includes a header of tools/" \
    "$(includes src | grep -E ":(${tools})/[^:]*$" || true)"
# The simulated devices (sim, sim-gps, sim-wx, sim-df) are device kinds the mains offer; the
# station's own code does not lean on them.
check "src/sim/ used by more than the programs' mains" \
    "$(includes src | grep -vE '^src/sim/' | grep -E ':sim/[^:]*$' |
        grep -vE '^src/(app/zolt_main|kelvo/kelvo_main)\.cpp:' || true)"

check "The station uses the weather node or the converter" \
    "$(includes src | grep -vE '^src/(kelvo|bkconvert)/' | grep -E ':(kelvo|bkconvert)/[^:]*$' || true)"

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
