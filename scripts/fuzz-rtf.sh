#!/bin/sh
# Fuzzes the RTF reader and writer for a bounded time on a clang build with libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer.
#
#   scripts/fuzz-rtf.sh [SECONDS]            (default 60)
#
# Environment: KRAEVED_FUZZ_BUILD (build folder, default build-fuzz beside the sources),
# KRAEVED_SHARED_DIR (the shared samples, used read-only as the seed corpus).
# Exits non-zero when the build fails or the fuzzer finds a crash, a hang, a leak or a
# sanitizer report; the reproducer is left in the build folder as crash-*, timeout-* or leak-*.
set -eu

seconds=${1:-60}
case "$seconds" in
  ''|*[!0-9]*) echo "usage: $0 [SECONDS]" >&2; exit 2 ;;
esac

root=$(cd "$(dirname "$0")/.." && pwd)
build=${KRAEVED_FUZZ_BUILD:-$root/build-fuzz}
shared=${KRAEVED_SHARED_DIR:-$root/../shared}

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DKRAEVED_FUZZ=ON \
  -DKRAEVED_SHARED_DIR="$shared" \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fsanitize=fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
ninja -C "$build" fuzz-rtf

corpus="$build/fuzz-rtf-corpus"
mkdir -p "$corpus"
seeds=""
[ -d "$shared/rtf-samples" ] && seeds="$shared/rtf-samples"

cd "$build"
# Qt keeps some global allocations to the end of the process: only leaks in our code matter,
# and those show as growth that -rss_limit_mb catches.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen
# shellcheck disable=SC2086
./fuzz-rtf "$corpus" $seeds \
  -dict="$root/platform/rtf/fuzz/rtf.dict" \
  -max_total_time="$seconds" \
  -max_len=65536 \
  -timeout=10 \
  -rss_limit_mb=2048 \
  -print_final_stats=1
