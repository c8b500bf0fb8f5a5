#!/usr/bin/env bash
# The floor plan of src/: every folder may include its own headers and those
# of the folders below it, never one above. Prints each include that points
# up (or into a folder the plan does not know) as FILE:LINE and fails.
#
#   base < platform < sheet < formula < files < screen < drivers < ui
#        < commands < print, graph, data (each on its own) < app
#   translators: base, platform, sheet, formula and files only
#   picture (zelpic): base, platform and files only
#   zelhelp (the help compiler): base, platform and files only
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"
find src -name '*.h' -o -name '*.cpp' | sort | xargs awk '
BEGIN {
    n = split("base platform sheet formula files screen drivers ui commands print graph data app", order, " ")
    for (i = 1; i <= n; i++) rank[order[i]] = i
    # print, graph and data stand side by side on commands: none includes another.
    rank["graph"] = rank["print"]; rank["data"] = rank["print"]
    split("base platform sheet formula files translators", t, " ")
    for (i in t) translator_may[t[i]] = 1
    split("base platform files picture", pt, " ")
    for (i in pt) picture_may[pt[i]] = 1
    split("base platform files zelhelp", h, " ")
    for (i in h) zelhelp_may[h[i]] = 1
    bad = 0
}
FNR == 1 { split(FILENAME, parts, "/"); from = parts[2] }
/^[ \t]*#[ \t]*include[ \t]*"[a-z_]+\// {
    match($0, /"[a-z_]+\//)
    to = substr($0, RSTART + 1, RLENGTH - 2)
    why = ""
    if (from == "translators") {
        if (!(to in translator_may)) why = "translators stand on base, platform, sheet, formula and files only"
    } else if (from == "picture") {
        if (!(to in picture_may)) why = "picture stands on base, platform and files only"
    } else if (to == "picture") {
        why = "nothing outside picture includes picture"
    } else if (from == "zelhelp") {
        if (!(to in zelhelp_may)) why = "zelhelp stands on base, platform and files only"
    } else if (to == "zelhelp") {
        why = "nothing outside zelhelp includes zelhelp"
    } else if (!(from in rank)) {
        why = "folder src/" from " is not in the floor plan (scripts/check_layers.sh, docs/architecture.md)"
    } else if (to == "translators") {
        why = "nothing outside translators includes translators"
    } else if (!(to in rank)) {
        why = "src/" to " is not in the floor plan"
    } else if (to != from && rank[to] >= rank[from]) {
        why = from " may not include " to " (" to " is not below " from ")"
    }
    if (why != "") { printf "%s:%d: %s: %s\n", FILENAME, FNR, $0, why; bad = 1 }
}
END { exit bad }
'
