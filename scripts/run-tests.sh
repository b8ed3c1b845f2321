#!/usr/bin/env bash
# Installs what is needed, checks the formatting of the last commit's changes, builds everything
# and runs every test: a normal build (warnings are errors) with all tests, then a quick run of
# every benchmark (each must start and finish), then an AddressSanitizer + UndefinedBehaviorSanitizer
# build that runs every test again (the widget tests offscreen) and the seeded monkey on the real
# windows, and a bounded fuzzing run of every parser of disc data. The builds and test runs
# use the presets of CMakePresets.json ("ci" and "asan"). Prints the time of every stage.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
cd "$top"

stage_start=$SECONDS
stage_name=""
times=()
stage() {
  if [ -n "$stage_name" ]; then
    times+=("$(printf '%-22s %4d s' "$stage_name" $((SECONDS - stage_start)))")
  fi
  stage_name=$1
  stage_start=$SECONDS
  [ -n "$stage_name" ] && echo "== $stage_name"
  return 0
}
report_times() {
  stage ""
  echo "== time per stage"
  printf '%s\n' "${times[@]}"
}
trap report_times EXIT

stage "dependencies"
"$top/scripts/setup-deps.sh"

stage "formatting"
# Only the lines changed since the previous commit are checked, so older code is not reformatted
# wholesale. A clone with a single commit (or none) has nothing to compare with.
if ! git rev-parse -q --verify HEAD~1 >/dev/null 2>&1; then
  echo "skipped: no previous commit to compare with"
elif ! command -v git-clang-format >/dev/null; then
  echo "git-clang-format is not installed (package clang-format)" >&2
  exit 1
else
  diff=$(git clang-format --diff --extensions c,cc,cpp,h,hpp HEAD~1 -- 2>&1) || true
  case "$diff" in
    "" | *"no modified files to format"* | *"did not modify any files"*)
      echo "the changed lines are formatted" ;;
    *)
      echo "$diff"
      echo "The changed lines are not formatted: run 'git clang-format HEAD~1'." >&2
      exit 1 ;;
  esac
fi

stage "normal build"
cmake --preset ci
cmake --build --preset ci -j "$jobs"

stage "normal tests"
ctest --preset ci -j "$jobs"

stage "benchmarks (quick)"
# Each benchmark only has to start, run and print its last line; no figure is judged.
"$top/scripts/run-benchmarks.sh" --quick --build "$top/build"

stage "sanitizer build"
cmake --preset asan
cmake --build --preset asan -j "$jobs"

stage "sanitizer tests"
ctest --preset asan -j "$jobs"

stage "monkey (sanitizers)"
# Random input on the real windows under the sanitizers' build: 60 s on the demo disc, 30 s on
# a copy whose files turn into folders during the run. The seed is fixed (KRAEVED_MONKEY_SEED
# picks another, KRAEVED_MONKEY_SEED=random a new one each run), so that a failure here is a
# change that broke a run which passed; hunting with new seeds is scripts/monkey.sh without one.
seed=${KRAEVED_MONKEY_SEED:-22}
if [ "$seed" = random ]; then seed=; fi
KRAEVED_MONKEY_BUILD="$top/build-asan" "$top/scripts/monkey.sh" "${KRAEVED_MONKEY_SECONDS:-60}" \
  ${seed:+"$seed"}

stage "thread sanitizer"
# The search index is built by several threads at once: its tests run under the thread
# sanitizer (only they: the rest of the program has one thread of its own).
cmake --preset tsan
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan

stage "fuzzing"
# Every fuzz target for a bounded time, two at a time on two processors (scripts/fuzz.sh);
# the build of the targets included, the stage stays under five minutes.
"$top/scripts/fuzz.sh" "${KRAEVED_FUZZ_SECONDS:-20}"
