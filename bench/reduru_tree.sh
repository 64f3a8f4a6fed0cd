#!/usr/bin/env bash
# Runs REDURU on a real source tree that no one here wrote (the kernel sources
# of Debian's linux-source package) beside cloc, sloccount, wc -l and a
# physical baseline (cat of the same files to /dev/null), page cache warm, and
# prints each tool's counts, wall time and ratio to REDURU.
#
# Usage: bench/reduru_tree.sh [tree-dir]   (default: a tree unpacked once into
# build/bench-data). Needs the products built (scripts/test or scripts/reduru).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${VZ_BUILD:-$here/build}
need=()
for p in linux-source cloc sloccount; do
  dpkg-query -W -f='${Status}' $p 2>/dev/null | grep -q 'install ok installed' || need+=($p)
done
if [ ${#need[@]} -gt 0 ]; then apt-get update -qq && apt-get install -y -qq "${need[@]}" >/dev/null; fi

tree=${1:-}
if [ -z "$tree" ]; then
  data=$build/bench-data
  tar=$(ls /usr/src/linux-source-*.tar.xz | sort -V | tail -1)
  tree=$data/$(basename "$tar" .tar.xz)
  if [ ! -d "$tree" ]; then mkdir -p "$data" && tar -C "$data" -xf "$tar"; fi
fi
tree=$(cd "$tree" && pwd)

# The file set REDURU /C /S counts: extensions C, CPP and H in any case,
# symbolic links to files included, linked directories not descended into.
list=$(mktemp)
trap 'rm -f "$list"' EXIT
find "$tree" \( -type f -o -xtype f \) \( -iname '*.c' -o -iname '*.cpp' -o -iname '*.h' \) -print0 > "$list"
files=$(tr -cd '\0' < "$list" | wc -c)
bytes=$(xargs -0 cat < "$list" | wc -c)
echo "tree: $tree"
echo "files: $files, bytes: $bytes"
xargs -0 cat < "$list" > /dev/null   # warm the page cache

# Every tool runs on one processor. Under Wine each file the counter opens is
# a round trip to the wineserver process; on a virtual machine whose idle
# processors sleep, a round trip between two processors costs a wake-up that a
# real Windows system call never pays. The server is pinned beside the
# counter for the measurement, and the unpinned time is shown as well.
one=(taskset -c 0)
export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all
wineserver -k 2>/dev/null || true
"${one[@]}" wineserver -p
"${one[@]}" "$build/wine-run" "$build/REDURU.EXE" >/dev/null 2>&1 || true   # warm Wine
trap 'rm -f "$list"; wineserver -k 2>/dev/null || true' EXIT

secs() { local t0 t1; t0=$(date +%s.%N); "$@" > "$out"; t1=$(date +%s.%N); echo "$t1 - $t0" | bc; }
out=$(mktemp)
win=$(WINEPREFIX="$build/wineprefix" WINEDEBUG=-all winepath -w "$tree")
t_reduru=$(secs "${one[@]}" "$build/wine-run" "$build/REDURU.EXE" /S /C "$win\\*.*")
reduru_out=$(cat "$out")
r_lines=$(echo "$reduru_out" | awk -F': ' '/^\tLines:/ {s += $2} END {print s+0}')
r_files=$(echo "$reduru_out" | awk -F': ' '/^(C\/CPP|H) files:/ {s += $2} END {print s+0}')
r_comments=$(echo "$reduru_out" | awk -F': ' '/^\tComments:/ {s += $2} END {print s+0}')
r_code=$(echo "$reduru_out" | awk -F': ' '/^\tCode:/ {s += $2} END {print s+0}')

t_cat=$(secs "${one[@]}" sh -c "xargs -0 cat < '$list' > /dev/null")
t_wc=$(secs "${one[@]}" sh -c "xargs -0 cat < '$list' | wc -l")
wc_lines=$(cat "$out")
t_sloc=$(secs "${one[@]}" sh -c "cd '$tree' && xargs -0 sloccount --duplicates --wide --details < '$list' 2>/dev/null")
sloc_lines=$(awk -F'\t' '$2 == "ansic" || $2 == "cpp" {s += $1} END {print s+0}' "$out")
t_cloc=$(secs "${one[@]}" cloc --list-file=<(tr '\0' '\n' < "$list") --skip-uniqueness --follow-links --quiet --csv)
cloc_row=$(grep -E '^[0-9]+,SUM,' "$out" || true)
cloc_total=$(echo "$cloc_row" | awk -F, '{print $3 + $4 + $5}')
wineserver -k 2>/dev/null || true
"$here/scripts/wineprefix" "$build/wineprefix" >/dev/null
t_free=$(secs "$build/wine-run" "$build/REDURU.EXE" /S /C "$win\\*.*")
rm -f "$out"

printf '\n%-10s %12s %12s %12s %12s %10s %8s\n' tool files lines comments code seconds ratio
row() { printf '%-10s %12s %12s %12s %12s %10.2f %8.2f\n' "$1" "$2" "$3" "$4" "$5" "$6" "$(echo "$6 / $t_reduru" | bc -l)"; }
row REDURU "$r_files" "$r_lines" "$r_comments" "$r_code" "$t_reduru"
row cat "$files" - - - "$t_cat"
row "wc -l" "$files" "$wc_lines" - - "$t_wc"
row sloccount - "$sloc_lines(sloc)" - - "$t_sloc"
row cloc "$(echo "$cloc_row" | cut -d, -f1)" "$cloc_total" "$(echo "$cloc_row" | cut -d, -f4)" "$(echo "$cloc_row" | cut -d, -f5)" "$t_cloc"
echo "(ratio: the tool's time / REDURU's time; above 1 means REDURU is faster)"
printf 'REDURU with the wineserver free to run on the other processor: %.2f s\n' "$t_free"
