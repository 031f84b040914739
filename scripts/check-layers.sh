#!/usr/bin/env bash
# Holds the layers of the tree: every include of our own headers names its path from the repository
# root, and a folder includes only folders on its own line of the table below or on earlier lines.
# Prints each include that breaks the table as "file:line: folder A may not include folder B" and
# fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

# folder: the folders it may include besides itself (a folder names every folder below it).
table='
platform/base:
platform/settings: platform/base
platform/dao: platform/base platform/settings
platform/xml: platform/base platform/settings platform/dao
platform/ui: platform/base platform/settings platform/dao platform/xml
common: platform
taskdb: platform common
datacheck: platform common taskdb
xmltools: platform common taskdb datacheck
mastereditor: platform common taskdb datacheck xmltools
photolaunch: platform common taskdb datacheck xmltools
main/services: platform common taskdb datacheck xmltools
main/items: platform common taskdb datacheck xmltools main/services
main/search: platform common taskdb datacheck xmltools main/services main/items
main/startup: platform common taskdb datacheck xmltools main/services main/items main/search
main/mainwindow: platform common taskdb datacheck xmltools main/services main/items main/search main/startup
main/program: platform common taskdb datacheck xmltools mastereditor photolaunch main/services main/items main/search main/startup main/mainwindow
manageinfo: platform common taskdb datacheck xmltools
label: platform common taskdb datacheck xmltools
checker: platform common taskdb datacheck xmltools
data/tools: platform common
benchmarks: platform common taskdb main datacheck xmltools manageinfo label mastereditor photolaunch checker data/tools
tools/dvtool: platform common taskdb main datacheck xmltools manageinfo label mastereditor photolaunch checker data/tools
tests: platform common taskdb main datacheck xmltools manageinfo label mastereditor photolaunch checker data/tools tests
'

folders=$(printf '%s\n' "$table" | sed -n 's/^\([a-z/]*\):.*/\1/p' | sed 's#/.*##' | sort -u)
existing=()
for f in $folders; do [ -d "$f" ] && existing+=("$f"); done

grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"|__has_include\("' --include='*.h' --include='*.cpp' \
    "${existing[@]}" | awk -v table="$table" '
function layer(path,    best, k) {
    best = ""
    for (k in allowed)
        if ((path == k || index(path, k "/") == 1) && length(k) > length(best)) best = k
    return best
}
function below(name, list,    n, parts, i) {
    n = split(list, parts, " ")
    for (i = 1; i <= n; i++)
        if (name == parts[i] || index(name, parts[i] "/") == 1) return 1
    return 0
}
BEGIN {
    n = split(table, rows, "\n")
    for (i = 1; i <= n; i++) {
        if (rows[i] !~ /:/) continue
        key = rows[i]; sub(/:.*/, "", key)
        rest = rows[i]; sub(/^[^:]*:[ ]*/, "", rest)
        allowed[key] = rest
    }
    bad = 0
}
{
    file = $0; sub(/:.*/, "", file)
    line = $0; sub(/^[^:]*:/, "", line); num = line; sub(/:.*/, "", num)
    if (!match($0, /"[^"]+"/)) next
    inc = substr($0, RSTART + 1, RLENGTH - 2)
    from = layer(file)
    if (inc !~ /\//) {
        dir = file; sub(/\/[^\/]*$/, "", dir)
        if ((getline dummy < (dir "/" inc)) >= 0) {
            close(dir "/" inc)
            printf "%s:%s: \"%s\" is included without its path from the repository root\n", file, num, inc
            bad = 1
        }
        next
    }
    to = layer(inc)
    if (to == "" || to == from) next
    if (!below(to, allowed[from])) {
        printf "%s:%s: folder %s may not include folder %s\n", file, num, from, to
        bad = 1
    }
}
END { exit bad }'
