#!/usr/bin/env bash
# Random input on the real windows (tools/monkey): the seeded monkey on the demo disc for
# SECONDS (default 60), then on a damaged copy (files turned into folders during the run) for
# half as long. Without SEED each run takes a new one; it is printed first, and a failure prints
# it again with the last 50 events and the command that replays the run.
#
#   scripts/monkey.sh [SECONDS] [SEED]
#
# Environment: KRAEVED_MONKEY_BUILD (the build folder holding tools/monkey/kraeved-monkey,
# default build beside the sources; CI gives build-asan, the sanitizers' build),
# KRAEVED_MONKEY_DAMAGED_SECONDS (the damaged disc's time, default SECONDS / 2).
# Exits non-zero when a run finds a fault, crashes or makes a sanitizer report.
set -euo pipefail

seconds=${1:-60}
seed=${2:-}
case "$seconds" in
  ''|*[!0-9]*) echo "usage: $0 [SECONDS] [SEED]" >&2; exit 2 ;;
esac
case "$seed" in
  *[!0-9]*) echo "usage: $0 [SECONDS] [SEED]" >&2; exit 2 ;;
esac
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KRAEVED_MONKEY_BUILD:-$root/build}
damaged=${KRAEVED_MONKEY_DAMAGED_SECONDS:-$((seconds / 2))}
monkey=$build/tools/monkey/kraeved-monkey
if [ ! -x "$monkey" ]; then
  echo "$monkey is missing: build the target kraeved-monkey in $build first" >&2
  exit 1
fi

# The sanitizers' options of the tests (CMakePresets.json, preset asan); a build without them
# ignores these.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:suppressions=$root/tests/sanitizers/asan.supp}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:suppressions=$root/tests/sanitizers/ubsan.supp}"
export QT_QPA_PLATFORM=offscreen

seed_args=()
[ -n "$seed" ] && seed_args=(--seed "$seed")
"$monkey" --seconds "$seconds" "${seed_args[@]}"
if [ "$damaged" -gt 0 ]; then
  "$monkey" --seconds "$damaged" --damaged "${seed_args[@]}"
fi
