#!/usr/bin/env bash
# Only the platform layer may talk to the operating system's window, image, terminal and
# network interfaces; everything else goes through it.
set -u
cd "${ZOLT_SOURCE_DIR:?}"
pattern='#[[:space:]]*include[[:space:]]*[<"](SDL|png\.h|zlib\.h|termios\.h|sys/socket\.h|sys/ioctl\.h|sys/select\.h|netinet/|netdb\.h|arpa/inet\.h|pty\.h|poll\.h|sys/poll\.h|curses\.h|ncurses|term\.h|fcntl\.h|unistd\.h|sys/wait\.h)'
bad=$(grep -rnE "$pattern" src tools --include='*.cpp' --include='*.h' | grep -v '^src/platform/' || true)
if [ -n "$bad" ]; then
    echo "OS headers outside src/platform:"
    echo "$bad"
    echo "0 passed, 1 failed"
    exit 1
fi
# Only the platform target links SDL2 and libpng.
links=$(grep -nE 'target_link_libraries' CMakeLists.txt | grep -E 'SDL2|PNG|ZLIB|ncurses|curses' | grep -vF 'target_link_libraries(zolt_platform ' || true)
if [ -n "$links" ]; then
    echo "Libraries linked outside the platform target:"
    echo "$links"
    echo "0 passed, 1 failed"
    exit 1
fi
echo "1 passed, 0 failed"
