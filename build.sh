#!/usr/bin/env bash
# ./build.sh run   installs what is missing, builds into build/ and starts the game
# ./build.sh test  installs what is missing, builds into build/ and runs every test
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake ninja-build g++ pkg-config qt6-base-dev libsdl2-dev libgtest-dev libgmock-dev
          libbenchmark-dev fonts-liberation)
test_packages=(xvfb xauth clang libclang-rt-14-dev imagemagick libxtst-dev)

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

build() {
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build
}

case "${1:-}" in
    run)
        install_missing "${packages[@]}"
        build
        if [ -x build/vorlek ]; then
            exec build/vorlek
        fi
        echo "Built build/vorlek-script; the game window is not there yet."
        ;;
    test)
        install_missing "${packages[@]}" "${test_packages[@]}"
        build
        ctest --test-dir build --output-on-failure --timeout 600
        ;;
    *)
        echo "usage: $0 run|test" >&2
        exit 2
        ;;
esac
