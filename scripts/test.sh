#!/usr/bin/env bash
# Installs what the tests need, builds with the address and undefined-behaviour sanitizers,
# starts a Firebird server, runs every test through CTest and stops what it started.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build=${NEVARO_BUILD_DIR:-$top/build-test}

bash "$top/scripts/install-deps.sh"

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DNEVARO_SANITIZE=ON -DNEVARO_WERROR=ON > "$build.configure.log" 2>&1 || {
  cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j "$(nproc)"

bash "$top/scripts/firebird-server.sh" start
trap 'bash "$top/scripts/firebird-server.sh" stop' EXIT

export NEVARO_TEST_FB_PASSWORD=$(bash "$top/scripts/firebird-server.sh" password)
export NEVARO_TEST_FB_REQUIRED=1
# Leak reports would rewrite the exit status of the programs whose status the tests check.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=$top/scripts/ubsan.supp

ctest --test-dir "$build" --output-on-failure -j 2
