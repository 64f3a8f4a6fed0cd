#!/usr/bin/env bash
# Runs REDURU on a real source tree that no one here wrote (the kernel sources
# of Debian's linux-source package) beside cloc, sloccount, wc -l and a
# physical baseline (cat of the same files to /dev/null), page cache warm, and
# prints each tool's counts, median wall time and ratio to REDURU.
#
# REDURU is timed as a user runs it (scripts/reduru, launcher included), with
# the processor time its Wine server spends meanwhile, and for comparison with
# the Wine server and the program pinned to one processor by hand, with one
# reader thread (the program held to one processor, the server free), and
# with its reader threads and nothing pinned. The variants
# run interleaved, round after round; the other tools run as typed (sloccount
# and cloc in the first round only).
#
# Usage: bench/reduru_tree.sh [tree-dir] [rounds]   (default: a tree unpacked
# once into build/bench-data; 3 rounds). Needs the products built.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${VZ_BUILD:-$here/build}
need=()
for p in linux-source cloc sloccount; do
  dpkg-query -W -f='${Status}' $p 2>/dev/null | grep -q 'install ok installed' || need+=($p)
done
if [ ${#need[@]} -gt 0 ]; then apt-get update -qq && apt-get install -y -qq "${need[@]}" >/dev/null; fi

tree=${1:-}
rounds=${2:-3}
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
out=$(mktemp)
find "$tree" \( -type f -o -xtype f \) \( -iname '*.c' -o -iname '*.cpp' -o -iname '*.h' \) -print0 > "$list"
files=$(tr -cd '\0' < "$list" | wc -c)
bytes=$(xargs -0 cat < "$list" | wc -c)
echo "tree: $tree"
echo "files: $files, bytes: $bytes, rounds: $rounds"
xargs -0 cat < "$list" > /dev/null   # warm the page cache

source "$here/scripts/wine-cpu"
export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all
"$here/scripts/reduru" >/dev/null   # builds, starts the server if none runs, warms Wine
server=$(vz_server_pid "$WINEPREFIX")
found=$(vz_affinity "$server")
all=$(vz_affinity $$)
cpu=$(vz_cpu)
trap 'rm -f "$list" "$out"; vz_pin "$server" "$found"' EXIT
win=$(winepath -w "$tree")

secs() { local t0 t1; t0=$(date +%s.%N); "$@" > "$out"; t1=$(date +%s.%N); echo "$t1 - $t0" | bc; }
# Processor seconds the Wine server has used so far (user and system).
served() { awk -v hz="$(getconf CLK_TCK)" '{printf "%.2f\n", ($14 + $15) / hz}' "/proc/$server/stat"; }
declare -A times
add() { times[$1]="${times[$1]:-} $2"; }
median() { echo "${times[$1]}" | tr ' ' '\n' | grep . | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
loads=()

for ((r = 1; r <= rounds; ++r)); do
  loads+=("$(cut -d' ' -f1 /proc/loadavg)")
  vz_pin "$server" "$found"
  s0=$(served)
  add reduru "$(secs "$here/scripts/reduru" /S /C "$tree/*.*")"
  add server "$(echo "$(served) - $s0" | bc)"
  reduru_out=$(cat "$out")
  vz_pin "$server" "$cpu"
  add pinned "$(secs taskset -c "$cpu" "$build/wine-run" "$build/REDURU.EXE" /S /C "$win\\*.*")"
  pinned_out=$(cat "$out")
  vz_pin "$server" "$all"
  add single "$(secs taskset -c "$cpu" "$build/wine-run" "$build/REDURU.EXE" /S /C "$win\\*.*")"
  single_out=$(cat "$out")
  add threads "$(secs "$build/wine-run" "$build/REDURU.EXE" /S /C "$win\\*.*")"
  threads_out=$(cat "$out")
  for o in "$pinned_out" "$single_out" "$threads_out"; do
    [ "$o" = "$reduru_out" ] || { echo "REDURU's reports differ between runs" >&2; exit 1; }
  done
  vz_pin "$server" "$found"
  add cat "$(secs sh -c "xargs -0 cat < '$list' > /dev/null")"
  add wc "$(secs sh -c "xargs -0 cat < '$list' | wc -l")"
  wc_lines=$(cat "$out")
  # The slow counters run in the first round only: a minute or more each.
  if [ "$r" = 1 ]; then
    add sloc "$(secs sh -c "cd '$tree' && xargs -0 sloccount --duplicates --wide --details < '$list' 2>/dev/null")"
    sloc_lines=$(awk -F'\t' '$2 == "ansic" || $2 == "cpp" {s += $1} END {print s+0}' "$out")
    add cloc "$(secs cloc --list-file=<(tr '\0' '\n' < "$list") --skip-uniqueness --follow-links --quiet --csv)"
    cloc_row=$(grep -E '^[0-9]+,SUM,' "$out" || true)
  fi
  for k in reduru server pinned single threads cat wc sloc cloc; do printf '%s:%s ' "$k" "${times[$k]##* }"; done >&2
  echo "(round $r)" >&2
done

r_lines=$(echo "$reduru_out" | awk -F': ' '/^\tLines:/ {s += $2} END {print s+0}')
r_files=$(echo "$reduru_out" | awk -F': ' '/^(C\/CPP|H) files:/ {s += $2} END {print s+0}')
r_comments=$(echo "$reduru_out" | awk -F': ' '/^\tComments:/ {s += $2} END {print s+0}')
r_code=$(echo "$reduru_out" | awk -F': ' '/^\tCode:/ {s += $2} END {print s+0}')
cloc_total=$(echo "$cloc_row" | awk -F, '{print $3 + $4 + $5}')
t_reduru=$(median reduru)

printf '\n%-34s %8s %12s %12s %12s %9s %8s\n' tool files lines comments code seconds ratio
row() {
  local t; t=$(median "$2")
  printf '%-34s %8s %12s %12s %12s %9.2f %8.2f\n' "$1" "$3" "$4" "$5" "$6" "$t" "$(echo "$t / $t_reduru" | bc -l)"
}
row "REDURU (scripts/reduru)" reduru "$r_files" "$r_lines" "$r_comments" "$r_code"
row "REDURU, pinned by hand" pinned - - - -
row "REDURU, one reader thread" single - - - -
row "REDURU, reader threads, unpinned" threads - - - -
row cat cat "$files" - - -
row "wc -l" wc "$files" "$wc_lines" - -
row sloccount sloc - "$sloc_lines(sloc)" - -
row cloc cloc "$(echo "$cloc_row" | cut -d, -f1)" "$cloc_total" "$(echo "$cloc_row" | cut -d, -f4)" "$(echo "$cloc_row" | cut -d, -f5)"
echo "(median of $rounds rounds, sloccount and cloc one; ratio: the time / REDURU's time through scripts/reduru; above 1 means REDURU is faster)"
printf 'REDURU through scripts/reduru: %.2f times cat, %.2f times wc -l\n' "$(echo "$t_reduru / $(median cat)" | bc -l)" "$(echo "$t_reduru / $(median wc)" | bc -l)"
# The server runs on one processor and serves every open, read set-up and
# close: its own processor time is a floor for REDURU's time.
printf 'processor time of the Wine server during a REDURU run: %.2f s (median)\n' "$(median server)"
echo "load average (1 min) at the start of each round: ${loads[*]}; processors: $(nproc)"
echo "pinned by hand: the Wine server and REDURU on processor $cpu; one reader thread: REDURU held to processor $cpu, the server on $all"
