#!/bin/sh
# Prints the text of FILE after a round trip through our writer: kraeved-rtf --rewrite, then
# --text of the result. Used to score the writer with rtf-score:
#   ../shared/tools/rtf-score -- tools/rtf/roundtrip-text.sh build/tools/rtf/kraeved-rtf
set -eu
tool="$1"
file="$2"
tmp=$(mktemp --suffix=.rtf)
trap 'rm -f "$tmp"' EXIT
"$tool" --rewrite "$file" "$tmp"
"$tool" --text "$tmp"
