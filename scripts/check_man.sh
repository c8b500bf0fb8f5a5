#!/usr/bin/env bash
# The man pages (man/*.1, man/*.5) formatted as a terminal shows them, with
# every warning on: prints each page's warnings and fails on any.
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"
bad=0
for page in man/*.[1-9]; do
  [ -e "$page" ] || continue
  warnings="$(groff -ww -z -man -Tutf8 "$page" 2>&1)" || bad=1
  if [ -n "$warnings" ]; then
    echo "$warnings"
    bad=1
  fi
done
[ $bad -eq 0 ] || { echo "check_man: the man pages above need fixing" >&2; exit 1; }
