#!/usr/bin/env bash
# Holds the layers of the tree: every include of our own headers names its path from the repository
# root, and a folder includes only the folders its line of the table below names, each on an earlier
# line. A line names exactly what its files include, so that the table shows what each folder uses.
# Prints each include that breaks the table as "file:line: folder A may not include folder B", and
# each folder a line names that none of its files includes, and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

# folder: the folders it includes besides itself (a folder names every folder below it); a line that
# starts with blanks goes on with the row above.
rows='
platform/base:
platform/settings:
platform/dao: platform/base
platform/jet: platform/base platform/dao
platform/xml: platform/base
platform/ui: platform/base
common: platform/base platform/settings platform/ui
taskdb: platform/base platform/dao common
datacheck/engine: platform/base platform/settings platform/dao platform/xml common
datacheck/doccheck: platform/base platform/dao platform/xml common datacheck/engine
datacheck/geocheck: platform/xml common datacheck/engine datacheck/doccheck
datacheck/datasheets: platform/base platform/xml common datacheck/engine datacheck/doccheck
datacheck/report: platform/base platform/ui common datacheck/engine
datacheck/settings: platform/base platform/ui common datacheck/engine
datacheck/face: platform/base platform/settings common datacheck/engine datacheck/doccheck datacheck/geocheck
    datacheck/datasheets datacheck/report datacheck/settings
xmltools/shared: platform/base common taskdb datacheck/engine
xmltools/export: platform/base platform/dao platform/xml platform/ui common taskdb datacheck/engine xmltools/shared
xmltools/import: platform/base platform/dao platform/xml platform/ui common taskdb datacheck/engine xmltools/shared
xmltools/photoimport: platform/base platform/dao platform/xml platform/ui common taskdb datacheck/engine
    xmltools/shared
xmltools/face: platform/base common datacheck/face xmltools/export xmltools/import xmltools/photoimport
label/state: platform/base platform/dao platform/ui common
label/gdi: platform/base label/state
label/labeldata: platform/base platform/dao platform/ui common taskdb label/state
label/render: platform/base common label/state label/gdi label/labeldata
label/print: platform/base platform/ui common label/state label/gdi label/render
label/stylefile: platform/base platform/ui common label/state label/labeldata label/render label/print
label/designer: platform/base platform/ui common label/state label/gdi label/labeldata label/render label/print
    label/stylefile
label/face: common label/state label/designer
label/tools: label/state label/stylefile
manageinfo/state: platform/base platform/dao common taskdb datacheck/engine
manageinfo/import: platform/base platform/dao platform/ui common manageinfo/state
manageinfo/editorkit: platform/base platform/dao platform/ui common manageinfo/state
manageinfo/pickers: platform/base platform/dao platform/ui common manageinfo/state manageinfo/editorkit
manageinfo/records: platform/base platform/dao common manageinfo/state manageinfo/import manageinfo/editorkit
manageinfo/workeditors: platform/base platform/ui manageinfo/state manageinfo/editorkit manageinfo/pickers
    manageinfo/records
manageinfo/kojieditors: platform/base platform/ui common manageinfo/state manageinfo/pickers manageinfo/records
manageinfo/face: platform/base common manageinfo/state manageinfo/workeditors manageinfo/kojieditors
mastereditor: platform/base platform/dao platform/ui common
photolaunch: platform/base platform/ui common
main/services: platform/base common taskdb
main/items: platform/base platform/dao platform/xml platform/ui common taskdb main/services
main/search: platform/base platform/dao common taskdb main/services main/items
main/startup: platform/base platform/dao platform/ui common taskdb main/services
main/mainwindow: platform/base platform/dao platform/ui common taskdb main/services main/items main/search
    main/startup
main/program: platform/jet platform/ui common taskdb datacheck/face xmltools/face label/face manageinfo/face
    mastereditor photolaunch main/startup main/mainwindow
checker: platform/base platform/settings platform/xml platform/ui common datacheck/engine datacheck/settings
    datacheck/face
data/tools: platform/base platform/dao
benchmarks: platform/base platform/dao platform/xml platform/ui common taskdb datacheck/engine xmltools/shared xmltools/export
    xmltools/import xmltools/face main/items main/startup main/mainwindow main/program
tools/dvtool: platform/base platform/dao platform/jet platform/xml platform/ui common taskdb datacheck/engine
    datacheck/geocheck datacheck/datasheets datacheck/report datacheck/settings datacheck/face xmltools/shared
    xmltools/export xmltools/import xmltools/photoimport xmltools/face label/state label/gdi label/labeldata
    label/render label/print label/stylefile label/designer label/face manageinfo/state manageinfo/import
    manageinfo/editorkit manageinfo/pickers manageinfo/workeditors manageinfo/kojieditors manageinfo/face
    mastereditor photolaunch main/items main/search main/startup main/mainwindow checker
tests: platform/base platform/settings platform/dao platform/jet platform/xml platform/ui common taskdb
    datacheck/engine datacheck/doccheck datacheck/geocheck datacheck/datasheets datacheck/report datacheck/settings
    datacheck/face xmltools/shared xmltools/export xmltools/import xmltools/photoimport xmltools/face label/state
    label/gdi label/labeldata label/render label/print label/stylefile label/designer label/face manageinfo/state
    manageinfo/import manageinfo/editorkit manageinfo/pickers manageinfo/records manageinfo/workeditors
    manageinfo/kojieditors manageinfo/face mastereditor photolaunch main/services main/items main/search
    main/startup main/mainwindow main/program checker data/tools
'
table=$(printf '%s\n' "$rows" | awk '/^[ \t]/ { sub(/^[ \t]+/, " "); row = row $0; next }
    { if (row != "") print row; row = $0 } END { print row }')

folders=$(printf '%s\n' "$table" | sed -n 's/^\([a-z/]*\):.*/\1/p' | sed 's#/.*##' | sort -u)
existing=()
for f in $folders; do [ -d "$f" ] && existing+=("$f"); done

# Reads "file:line:text" lines of includes and reports each that breaks the table. With unused=1 it
# also reports each folder a line names that none of the line's includes reaches (the table allows
# exactly what the code uses).
check_includes() {
    awk -v table="$table" -v unused="${1:-0}" '
function layer(path,    best, k) {
    best = ""
    for (k in allowed)
        if ((path == k || index(path, k "/") == 1) && length(k) > length(best)) best = k
    return best
}
# The folder of the list that name stands in; "" when none.
function named(name, list,    n, parts, i) {
    n = split(list, parts, " ")
    for (i = 1; i <= n; i++)
        if (name == parts[i] || index(name, parts[i] "/") == 1) return parts[i]
    return ""
}
BEGIN {
    n = split(table, rows, "\n")
    for (i = 1; i <= n; i++) {
        if (rows[i] !~ /:/) continue
        key = rows[i]; sub(/:.*/, "", key)
        rest = rows[i]; sub(/^[^:]*:[ ]*/, "", rest)
        allowed[key] = rest
        order[++keys] = key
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
    through = named(to, allowed[from])
    if (through == "") {
        printf "%s:%s: folder %s may not include folder %s\n", file, num, from, to
        bad = 1
    }
    used[from, through] = 1
}
END {
    if (unused)
        for (i = 1; i <= keys; i++) {
            n = split(allowed[order[i]], parts, " ")
            for (j = 1; j <= n; j++)
                if (!((order[i], parts[j]) in used)) {
                    printf "check-layers: the line of %s names %s, which none of its files includes\n",
                        order[i], parts[j]
                    bad = 1
                }
        }
    exit bad
}'
}

# The check itself is checked first: an include of every folder a line does not name (a later folder,
# or an earlier one the line leaves out), planted in the line's folder, must be reported. A line that
# names a later folder, or a folder the table misses, shows here.
planted=$(printf '%s\n' "$table" | awk -F': *' '
    /:/ { key[++n] = $1; allowed[$1] = $2 }
    END {
        for (i = 1; i <= n; i++)
            for (j = 1; j <= n; j++) {
                if (j == i || index(key[j], key[i] "/") == 1) continue
                split(allowed[key[i]], parts, " "); ok = 0
                for (p in parts) if (key[j] == parts[p] || index(key[j], parts[p] "/") == 1) ok = 1
                if (ok && j > i) ok = 0
                if (!ok) printf "%s/planted.cpp:1:#include \"%s/planted.h\"\n", key[i], key[j]
            }
    }')
expected=$(printf '%s\n' "$planted" | grep -c . || true)
reported=$(printf '%s\n' "$planted" | check_includes | grep -c 'may not include' || true)
if [ "$reported" != "$expected" ]; then
    echo "check-layers: the table check missed $((expected - reported)) of $expected planted includes" >&2
    exit 1
fi

if grep -rn '__has_include' --include='*.h' --include='*.cpp' "${existing[@]}"; then
    echo "check-layers: a class is found by __has_include; register it instead" >&2
    exit 1
fi

grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"' --include='*.h' --include='*.cpp' "${existing[@]}" |
    check_includes 1
