#!/bin/sh
# Fuzzes the RTF reader and writer alone for a bounded time: scripts/fuzz.sh for its one target.
#
#   scripts/fuzz-rtf.sh [SECONDS]            (default 60)
set -eu
exec "$(dirname "$0")/fuzz.sh" "${1:-60}" rtf
