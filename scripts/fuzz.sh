#!/usr/bin/env bash
# Fuzzes every parser of disc data for a bounded time on a clang build with libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer.
#
#   scripts/fuzz.sh [SECONDS-PER-TARGET] [TARGET...]     (default 30; all targets)
#
# Targets: rtf lists infobase settings sectionindex photoname avi jpeg (the programs
# fuzz-TARGET; the RTF one in platform/rtf/fuzz/, the others in fuzz/).
# For each target, first every input of fuzz/regressions/TARGET/ (inputs that once made a
# target fail) is run once, then the target fuzzes for SECONDS, starting from the seeds that
# fuzz-seeds writes with the tests' disc builder, the regression inputs and what earlier runs in
# the same build folder found. The targets run side by side, as many at a time as there are
# processors ($KRAEVED_FUZZ_JOBS overrides).
#
# Environment: KRAEVED_FUZZ_BUILD (build folder, default build-fuzz beside the sources),
# KRAEVED_SHARED_DIR (the shared samples: its RTF samples are further seeds of the RTF target).
# Exits non-zero when the build fails or a target crashes, hangs (a single input taking more
# than 10 s), leaks, runs out of memory or makes a sanitizer report. The input is left in the
# build folder as fuzz-artifacts/TARGET-crash-*, -timeout-*, -leak-* or -oom-*, and the log
# is printed; once the fault is fixed, copy the input into fuzz/regressions/TARGET/.
set -euo pipefail

seconds=${1:-30}
case "$seconds" in
  ''|*[!0-9]*) echo "usage: $0 [SECONDS-PER-TARGET] [TARGET...]" >&2; exit 2 ;;
esac
[ $# -gt 0 ] && shift
all=(rtf lists infobase settings sectionindex photoname avi jpeg image)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")

root=$(cd "$(dirname "$0")/.." && pwd)
build=${KRAEVED_FUZZ_BUILD:-$root/build-fuzz}
shared=${KRAEVED_SHARED_DIR:-$root/../shared}
jobs=${KRAEVED_FUZZ_JOBS:-$(nproc)}

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DKRAEVED_FUZZ=ON \
  -DKRAEVED_SHARED_DIR="$shared" \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fsanitize=fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
ninja -C "$build" fuzz-seeds "${targets[@]/#/fuzz-}"

cd "$build"
# Leaks are errors. Qt keeps some process-wide allocations to the end of the process; they stay
# reachable, so the leak checker does not count them.
# A long run frees millions of blocks of many sizes: the sanitizer's quarantine (256 MB by
# default) and its per-size free lists would keep them all resident and end the run in an
# out-of-memory failure that no single input causes. A smaller quarantine (use after free is
# still found within the last 8 MB freed) and freed
# pages handed back to the system keep the resident size near what the inputs use (the lists
# target: 550 MB after 600 s, against 1 GB with 32 MB and 2 GB after 340 s with the default);
# leaks are still found, each input's and at the end.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1:quarantine_size_mb=8:allocator_release_to_os_interval_ms=500}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen

rm -rf fuzz-seeds-out fuzz-artifacts fuzz-logs
mkdir -p fuzz-artifacts fuzz-logs
./fuzz-seeds fuzz-seeds-out

# The largest input worth trying, per target: a few list files of the disc, one section
# index of 500 records, an AVI header, a small picture.
max_len() {
  case "$1" in
    avi) echo 512 ;;
    sectionindex) echo 10000 ;;
    jpeg|rtf) echo 65536 ;;
    *) echo 16384 ;;
  esac
}

dict() {
  case "$1" in
    rtf) echo "-dict=$root/platform/rtf/fuzz/rtf.dict" ;;
    jpeg) echo "-dict=$root/fuzz/jpeg.dict" ;;
  esac
}

run_target() {
  local t=$1 log=fuzz-logs/$1.log
  local regressions=$root/fuzz/regressions/$t corpus=fuzz-corpus/$t
  local seeds=(fuzz-seeds-out/"$t")
  [ "$t" = rtf ] && [ -d "$shared/rtf-samples" ] && seeds+=("$shared/rtf-samples")
  mkdir -p "$corpus"
  {
    local inputs=()
    if [ -d "$regressions" ]; then
      while IFS= read -r -d '' f; do inputs+=("$f"); done \
        < <(find "$regressions" -type f ! -name 'README*' -print0 | sort -z)
    fi
    if [ ${#inputs[@]} -gt 0 ]; then
      echo "== $t: ${#inputs[@]} regression inputs"
      "./fuzz-$t" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="fuzz-artifacts/$t-" \
        "${inputs[@]}" || return 1
    fi
    echo "== $t: fuzzing for $seconds s"
    local regdir=()
    [ -d "$regressions" ] && regdir=("$regressions")
    # shellcheck disable=SC2046
    "./fuzz-$t" "$corpus" "${seeds[@]}" "${regdir[@]}" $(dict "$t") \
      -max_total_time="$seconds" -max_len="$(max_len "$t")" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="fuzz-artifacts/$t-" -print_final_stats=1
  } >"$log" 2>&1
}

for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  ( if run_target "$t"; then echo 0; else echo 1; fi >"fuzz-logs/$t.rc" ) &
done
wait

failed=()
for t in "${targets[@]}"; do
  runs=$(grep -Eo '^stat::number_of_executed_units: *[0-9]+' "fuzz-logs/$t.log" | grep -Eo '[0-9]+$' || true)
  if [ "$(cat "fuzz-logs/$t.rc" 2>/dev/null)" = 0 ]; then
    echo "$t: passed (${runs:-?} runs)"
  else
    failed+=("$t")
    echo "$t: FAILED" >&2
    tail -n 60 "fuzz-logs/$t.log" >&2
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing failed: ${failed[*]}; the inputs found are in $build/fuzz-artifacts/ (a failing regression input is named in the log)" >&2
  ls -l fuzz-artifacts >&2
  exit 1
fi
echo "fuzzing passed: ${targets[*]}"
