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
platform/jet: platform/base platform/settings platform/dao
platform/xml: platform/base platform/settings platform/dao
platform/ui: platform/base platform/settings platform/dao platform/xml
common: platform
taskdb: platform common
datacheck/engine: platform common taskdb
datacheck/doccheck: platform common taskdb datacheck/engine
datacheck/geocheck: platform common taskdb datacheck/engine datacheck/doccheck
datacheck/datasheets: platform common taskdb datacheck/engine datacheck/doccheck
datacheck/report: platform common taskdb datacheck/engine
datacheck/settings: platform common taskdb datacheck/engine
datacheck/face: platform common taskdb datacheck/engine datacheck/doccheck datacheck/geocheck datacheck/datasheets datacheck/report datacheck/settings
xmltools/shared: platform common taskdb datacheck/engine
xmltools/export: platform common taskdb datacheck/engine xmltools/shared
xmltools/import: platform common taskdb datacheck/engine xmltools/shared
xmltools/photoimport: platform common taskdb datacheck/engine xmltools/shared
xmltools/face: platform common taskdb datacheck/engine datacheck/face xmltools/shared xmltools/export xmltools/import xmltools/photoimport
label/state: platform common
label/gdi: platform common label/state
label/labeldata: platform common taskdb label/state
label/render: platform common label/state label/gdi label/labeldata
label/print: platform common label/state label/gdi label/render
label/stylefile: platform common label/state label/labeldata label/render label/print
label/designer: platform common label/state label/gdi label/labeldata label/render label/print label/stylefile
label/face: platform common label/state label/designer
label/tools: platform common label/state label/stylefile
manageinfo/state: platform/base platform/dao common taskdb datacheck/engine
manageinfo/import: platform/base platform/dao platform/ui common manageinfo/state
manageinfo/editorkit: platform/base platform/dao platform/ui common manageinfo/state
manageinfo/pickers: platform/base platform/dao platform/ui common manageinfo/state manageinfo/editorkit
manageinfo/records: platform/base platform/dao common manageinfo/state manageinfo/import manageinfo/editorkit
manageinfo/workeditors: platform/base platform/ui manageinfo/state manageinfo/editorkit manageinfo/pickers manageinfo/records
manageinfo/kojieditors: platform/base platform/ui common manageinfo/state manageinfo/pickers manageinfo/records
manageinfo/face: platform/base common manageinfo/state manageinfo/workeditors manageinfo/kojieditors
mastereditor: platform common
photolaunch: platform common
main/services: platform common taskdb datacheck/face xmltools
main/items: platform common taskdb datacheck/face xmltools main/services
main/search: platform common taskdb datacheck/face xmltools main/services main/items
main/startup: platform common taskdb datacheck/face xmltools main/services main/items main/search
main/mainwindow: platform common taskdb datacheck/face xmltools main/services main/items main/search main/startup
main/program: platform common taskdb datacheck/face xmltools manageinfo label mastereditor photolaunch main/services main/items main/search main/startup main/mainwindow
checker: platform common taskdb datacheck/engine datacheck/settings datacheck/face xmltools
data/tools: platform common
benchmarks: platform common taskdb main datacheck xmltools manageinfo label mastereditor photolaunch checker data/tools
tools/dvtool: platform common taskdb main datacheck xmltools manageinfo label mastereditor photolaunch checker data/tools
tests: platform common taskdb main datacheck xmltools manageinfo label mastereditor photolaunch checker data/tools tests
'

folders=$(printf '%s\n' "$table" | sed -n 's/^\([a-z/]*\):.*/\1/p' | sed 's#/.*##' | sort -u)
existing=()
for f in $folders; do [ -d "$f" ] && existing+=("$f"); done

# Reads "file:line:text" lines of includes and reports each that breaks the table.
check_includes() {
    awk -v table="$table" '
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
}

# The check itself is checked first: an include of a later folder, planted in each folder of the
# table, must be reported (a line that names too much, or a folder the table misses, shows here).
planted=$(printf '%s\n' "$table" | awk -F': *' '
    /:/ { key[++n] = $1; allowed[$1] = $2 }
    END {
        for (i = 1; i <= n; i++)
            for (j = i + 1; j <= n; j++) {
                split(allowed[key[i]], parts, " "); ok = 0
                for (p in parts) if (key[j] == parts[p] || index(key[j], parts[p] "/") == 1) ok = 1
                if (!ok && index(key[j], key[i] "/") != 1) {
                    printf "%s/planted.cpp:1:#include \"%s/planted.h\"\n", key[i], key[j]; break
                }
            }
    }')
expected=$(printf '%s\n' "$planted" | grep -c . || true)
reported=$(printf '%s\n' "$planted" | check_includes | grep -c 'may not include' || true)
if [ "$reported" != "$expected" ]; then
    echo "check-layers: the table check missed $((expected - reported)) of $expected planted upward includes" >&2
    exit 1
fi

if grep -rn '__has_include' --include='*.h' --include='*.cpp' "${existing[@]}"; then
    echo "check-layers: a class is found by __has_include; register it instead" >&2
    exit 1
fi

grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"' --include='*.h' --include='*.cpp' "${existing[@]}" |
    check_includes
