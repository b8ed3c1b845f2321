#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test: a normal build with all tests,
# then an AddressSanitizer + UndefinedBehaviorSanitizer build with the widget-free tests and a
# bounded fuzzing run of the RTF reader.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

"$top/scripts/setup-deps.sh"

echo "== normal build"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$top/build" -j "$jobs"
(cd "$top/build" && ctest --output-on-failure -j "$jobs" --timeout 600)

echo "== sanitizer build"
cmake -S "$top" -B "$top/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build "$top/build-asan" -j "$jobs"
(cd "$top/build-asan" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$jobs" -L logic --timeout 900)

if [ -x "$top/scripts/fuzz-rtf.sh" ]; then
  echo "== fuzzing the RTF reader"
  "$top/scripts/fuzz-rtf.sh" "${KRAEVED_FUZZ_SECONDS:-60}"
fi
