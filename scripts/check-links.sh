#!/usr/bin/env bash
# Holds that a target links exactly the libraries it includes from: every folder of ours whose headers
# a target includes is the folder of a library it links, and every library it links is one whose
# folder it includes from. A library in the target's own folder (a window half's core, a program's
# library), a library linked for what it sets up (DV_LINKED_FOR_SETUP) and a folder a target includes
# from without linking (DV_UNLINKED_INCLUDES, a weak reference) are the exceptions, the properties set
# beside the link line they explain.
# Reads the build folder's link-lines.txt (written by cmake/DvLinkLines.cmake when the build is
# configured). Prints each line that breaks the rule and fails when there is one.
# Usage: bash scripts/check-links.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
lines="$(realpath -m "${1:-${DV_BUILD_DIR:-build}}/link-lines.txt")"
[ -f "$lines" ] || { echo "check-links: $lines is missing (configure the build first)" >&2; exit 1; }

# Reads the list of targets named and reports each that breaks the rule, the sources found from the
# current folder.
check_lines() {
    awk -F'\t' '
function dirOf(path) { sub(/\/[^\/]*$/, "", path); return path }
{
    name = $1; order[++targets] = name
    program = $2 == "program"
    nf = split($3, files, ";")
    for (i = 1; i <= nf; i++) {
        source[name, i] = files[i]
        if (files[i] ~ /\.h$/) owner[files[i]] = name
        if (!program && !((name, dirOf(files[i])) in home)) homes[dirOf(files[i])] = homes[dirOf(files[i])] " " name
        home[name, dirOf(files[i])] = 1
    }
    sources[name] = nf
    links[name] = $4
    setup[name] = $5
    unlinked[name] = $6
}
END {
    bad = 0
    for (t = 1; t <= targets; t++) {
        name = order[t]
        split("", included); split("", where); split("", touched)
        for (i = 1; i <= sources[name]; i++) {
            file = source[name, i]; num = 0
            while ((getline text < file) > 0) {
                num++
                if (text !~ /^[ \t]*#[ \t]*include[ \t]+"[^"]*\/[^"]*"/) continue
                inc = text; sub(/^[^"]*"/, "", inc); sub(/".*$/, "", inc)
                folder = dirOf(inc)
                if (!(folder in homes)) continue
                touched[folder] = 1
                if ((name, folder) in home) continue
                if (!(folder in included)) {
                    included[folder] = 1
                    where[folder] = file ":" num
                    library[folder] = inc in owner ? owner[inc] : homes[folder]
                }
            }
            close(file)
        }
        nl = split(links[name], linked, ";")
        split("", reached)
        for (j = 1; j <= nl; j++) {
            justified = (setup[linked[j]] == "1")
            for (folder in homes)
                if ((linked[j], folder) in home) {
                    reached[folder] = 1
                    if (folder in touched || (name, folder) in home) justified = 1
                }
            if (!justified) {
                printf "check-links: %s links %s, whose folder it includes nothing from\n", name, linked[j]
                bad = 1
            }
        }
        nu = split(unlinked[name], exempt, ";")
        split("", isExempt)
        for (j = 1; j <= nu; j++) {
            isExempt[exempt[j]] = 1
            if (!(exempt[j] in included)) {
                printf "check-links: %s names %s among the folders it includes without linking, but includes nothing from it\n", name, exempt[j]
                bad = 1
            }
        }
        for (folder in included) {
            if (folder in reached || folder in isExempt) continue
            printf "check-links: %s includes from %s (%s) without linking its library (%s)\n", name, folder, where[folder], library[folder]
            bad = 1
        }
    }
    exit bad
}' "$1"
}

# The check itself is checked first, on a planted pair of libraries: one that includes from the
# other without linking it, and links a third it includes nothing from, must be reported twice.
planted=$(mktemp -d)
trap 'rm -rf "$planted"' EXIT
mkdir -p "$planted/low" "$planted/up" "$planted/side"
printf '#include "low/Low.h"\n' >"$planted/up/Up.cpp"
: >"$planted/low/Low.h"
: >"$planted/side/Side.h"
printf 'low\tlibrary\tlow/Low.h\t\t0\t\nside\tlibrary\tside/Side.h\t\t0\t\nup\tlibrary\tup/Up.cpp\tside\t0\t\n' \
    >"$planted/lines.txt"
reported=$(cd "$planted" && check_lines lines.txt | grep -c '^check-links: up ' || true)
if [ "$reported" != 2 ]; then
    echo "check-links: the link check reported $reported of the 2 planted faults" >&2
    exit 1
fi

check_lines "$lines"
