#!/bin/sh
# A consumer of an installed morv through pkg-config, built as a user would build it by hand:
#   build.sh PREFIX_LIBDIR OUT_DIR README_EXAMPLES_DIR WITH_VIEW(ON|OFF)
# with CC, CXX, CFLAGS, CXXFLAGS and LDFLAGS taken from the environment. Exits 77 (skipped) when
# pkg-config is not installed.
set -eu
libdir=$1
out=$2
examples=$3
with_view=$4
here=$(cd "$(dirname "$0")" && pwd)
PKG_CONFIG=${PKG_CONFIG:-pkg-config}
if ! command -v "$PKG_CONFIG" >/dev/null 2>&1; then
    echo "pkg-config is not installed: nothing to test" >&2
    exit 77
fi
export PKG_CONFIG_PATH="$libdir/pkgconfig"
mkdir -p "$out"

# shellcheck disable=SC2046 # the flags are words
${CXX:-c++} -std=c++20 ${CXXFLAGS:-} -o "$out/consumer" "$here/../consumer.cpp" \
    $("$PKG_CONFIG" --cflags --libs morv) ${LDFLAGS:-}
# The routines are C++ behind a C interface: the host is compiled as C and linked by the C++
# compiler, which brings the C++ runtime that the library may need (a sanitized one does).
# shellcheck disable=SC2046
${CC:-cc} ${CFLAGS:-} -c -o "$out/own_host.o" "$here/../../host/own_host_test.c" \
    $("$PKG_CONFIG" --cflags morv-routines)
# shellcheck disable=SC2046
${CXX:-c++} -o "$out/own_host" "$out/own_host.o" $("$PKG_CONFIG" --libs morv-routines) \
    ${LDFLAGS:-} -lm

# The README's examples, as they stand there.
# shellcheck disable=SC2046
${CXX:-c++} -std=c++20 ${CXXFLAGS:-} -o "$out/readme_runtime" "$examples/readme_runtime.cpp" \
    $("$PKG_CONFIG" --cflags --libs morv) ${LDFLAGS:-}
if [ "$with_view" = ON ]; then
    # shellcheck disable=SC2046
    ${CXX:-c++} -std=c++20 ${CXXFLAGS:-} -o "$out/readme_view" "$examples/readme_view.cpp" \
        $("$PKG_CONFIG" --cflags --libs morv-view) ${LDFLAGS:-}
fi

"$out/consumer"
"$out/own_host"
"$out/readme_runtime"
if [ "$with_view" = ON ]; then "$out/readme_view"; fi
