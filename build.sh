#!/usr/bin/env bash
# ./build.sh run   installs what the game needs, builds the game and its runner into build/
#                  (no tests, no benchmarks) and starts the game
# ./build.sh test  installs what is missing, builds everything into build/ and runs every
#                  test, then the whole suite again built as Release with the address and
#                  undefined-behaviour sanitizers (build/asan), then a short run of each
#                  fuzzer (build/fuzz)
set -euo pipefail
cd "$(dirname "$0")"

# What the game needs to build and run, and what the tests need besides.
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
          libsdl2-dev libpulse-dev fonts-liberation)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth clang libclang-rt-14-dev imagemagick
               libxtst-dev libxdamage-dev libxrender-dev libxext-dev fonts-dejavu-core desktop-file-utils appstream lintian dpkg-dev openbox x11-utils
               pulseaudio pulseaudio-utils weston kwin-wayland qt6-wayland xdotool python3 at-spi2-core python3-pyatspi dbus orca locales)

install_missing() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures build/ (warnings are errors in the project's own builds) and
# builds the given targets, or everything.
build() {  # with_tests (ON|OFF), targets...
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLEK_WERROR=ON \
        -DVORLEK_WITH_TESTS="$1" -DVORLEK_WITH_BENCH="$1"
    shift
    cmake --build build ${1:+--target "$@"}
}

# Every test again with AddressSanitizer (leaks included) and UBSan, stopping at
# the first report; the standard library checks its own indices too. This
# build is also the one of the Release type, optimised as a packager builds.
sanitized_tests() {
    cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORLEK_WERROR=ON -DVORLEK_WITH_BENCH=OFF \
        -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS" \
        -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
    cmake --build build/asan
    ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1 \
        UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        ctest --test-dir build/asan --output-on-failure --timeout 1200
}

# The fuzzers are a project of their own, built with clang.
fuzz_tests() {
    cmake -S fuzz -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
        -DVORLEK_WERROR=ON
    cmake --build build/fuzz
    ctest --test-dir build/fuzz --output-on-failure
}

case "${1:-}" in
    run)
        install_missing "${packages[@]}"
        build OFF vorlek vorlek-script
        exec build/vorlek
        ;;
    test)
        install_missing "${packages[@]}" "${test_packages[@]}"
        build ON
        ctest --test-dir build --output-on-failure --timeout 600
        sanitized_tests
        fuzz_tests
        ;;
    *)
        echo "usage: $0 run|test" >&2
        exit 2
        ;;
esac
