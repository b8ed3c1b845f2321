#!/usr/bin/env bash
# Runs every benchmark the build made: each executable named bench-* under
# BUILD/tools/bench (BUILD is ./build unless --build names another), so a new benchmark joins
# by its name alone. Every benchmark prints its figures and ends with one last line (most with
# "ratio to limit: X.XX"); this script shows that line per benchmark.
#
#   scripts/run-benchmarks.sh [--quick] [--build DIR] [NAME...]
#
# --quick passes --quick to each benchmark: the fewest rounds on the smallest inputs, seconds
# each. No figure is judged then, only that each benchmark starts, runs to its end (exit code 0)
# and prints its last line; CI runs it so, so a benchmark that no longer starts fails CI.
# NAMEs (bench-strip, ...) run those benchmarks alone.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build"
quick=0
only=()
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) quick=1 ;;
    --build)
      [ $# -ge 2 ] || { echo "run-benchmarks: --build needs a folder" >&2; exit 2; }
      build=$(cd "$2" && pwd) || exit 2
      shift ;;
    -h | --help)
      sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'
      exit 0 ;;
    -*) echo "run-benchmarks: unknown option $1" >&2; exit 2 ;;
    *) only+=("$1") ;;
  esac
  shift
done

benchdir="$build/tools/bench"
if [ ! -d "$benchdir" ]; then
  echo "run-benchmarks: no benchmarks in $benchdir (build the project first)" >&2
  exit 1
fi

mapfile -t benches < <(find "$benchdir" -type f -name 'bench-*' -perm -u+x | sort)
if [ ${#only[@]} -gt 0 ]; then
  chosen=()
  for name in "${only[@]}"; do
    found=""
    for b in "${benches[@]}"; do
      [ "$(basename "$b")" = "$name" ] && found=$b
    done
    [ -n "$found" ] || { echo "run-benchmarks: no benchmark $name in $benchdir" >&2; exit 1; }
    chosen+=("$found")
  done
  benches=("${chosen[@]}")
fi
if [ ${#benches[@]} -eq 0 ]; then
  echo "run-benchmarks: no bench-* executable in $benchdir" >&2
  exit 1
fi

# Widget benchmarks run offscreen unless a display is there; bench-startup starts its own
# virtual X server when it finds none.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
fi

# A quick run that hangs is a failure too; a full run may take its time.
limit=${KRAEVED_BENCH_TIMEOUT:-$([ $quick = 1 ] && echo 300 || echo 3600)}
args=()
[ $quick = 1 ] && args=(--quick)

failed=()
summary=()
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for bench in "${benches[@]}"; do
  name=$(basename "$bench")
  echo "== $name ${args[*]}"
  start=$SECONDS
  out="$work/$name.out"
  timeout --kill-after=10 "$limit" "$bench" "${args[@]}" >"$out" 2>"$work/$name.err"
  rc=$?
  cat "$out"
  last=$(grep -v '^[[:space:]]*$' "$out" | tail -n 1)
  took=$((SECONDS - start))
  if [ $rc -ne 0 ] || [ -z "$last" ]; then
    why="exit code $rc"
    [ -z "$last" ] && why="$why, no output"
    echo "-- $name failed ($why); its errors:" >&2
    tail -n 20 "$work/$name.err" >&2
    failed+=("$name")
    summary+=("$(printf '%-20s %4d s  FAILED (exit code %d)' "$name" "$took" "$rc")")
  else
    summary+=("$(printf '%-20s %4d s  %s' "$name" "$took" "$last")")
  fi
done

echo "== benchmarks$([ $quick = 1 ] && echo ' (quick)')"
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "run-benchmarks: failed: ${failed[*]}" >&2
  exit 1
fi
