#!/usr/bin/env bash
# Start and exit of a run as a whole process: `corvane --headless --frames 3` against
# `corvane --help` (the same binary and libraries, nothing run), interleaved so that a
# busy moment of the machine falls on both alike. Prints the median of each, their
# ratio, and what a process costs before main: a trivial program, and one that loads the
# same shared libraries as corvane and returns at once.
#
#   bench/startup.sh [CORVANE] [RUNS]     defaults: build-release/corvane, 20
#
# Each headless run gets a fresh data folder (a first boot: the store is created). Only
# bash and a C compiler are needed; times come from $EPOCHREALTIME, so no timer process
# is counted.
set -euo pipefail
cd "$(dirname "$0")/.."

exe=${1:-build-release/corvane}
runs=${2:-20}
if [ ! -x "$exe" ]; then
  echo "startup: no executable at $exe (build it: cmake -S . -B build-release -G Ninja" \
    "-DCMAKE_BUILD_TYPE=Release && cmake --build build-release)" >&2
  exit 1
fi
exe=$(realpath "$exe")

scratch=$(mktemp -d "${TMPDIR:-/tmp}/corvane-startup-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# Runs "$@" once with its output discarded; prints the wall time in microseconds.
# A failing run stops the benchmark: a figure of a broken run means nothing.
time_once() {
  local start end status=0
  start=${EPOCHREALTIME/./}
  "$@" >/dev/null 2>"$scratch/stderr" || status=$?
  end=${EPOCHREALTIME/./}
  if [ "$status" -ne 0 ]; then
    echo "startup: '$*' exited with $status:" >&2
    cat "$scratch/stderr" >&2
    exit 1
  fi
  echo $((end - start))
}

# Median of the numbers given, one decimal, in milliseconds.
median_ms() {
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 }
    END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
          printf "%.1f", m / 1000 }'
}

# The pre-main probes: an empty main with libc only, and an empty main that needs the
# libraries corvane needs (as the dynamic loader sees them), loaded eagerly as corvane is.
probe_src="$scratch/probe.c"
echo 'int main(void) { return 0; }' >"$probe_src"
cc -O2 -o "$scratch/probe-libc" "$probe_src"
needed=()
while read -r lib; do
  case "$lib" in
    libc.so.*) ;;
    *) needed+=("-l:$lib") ;;
  esac
done < <(readelf -d "$exe" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
cc -O2 -o "$scratch/probe-libs" "$probe_src" -Wl,--no-as-needed "${needed[@]}"

headless=() help=() bare=() libs=()
# One warm-up of each, not counted: the first run pays for a cold page cache.
time_once "$exe" --headless --frames 3 --data-dir "$scratch/warm" >/dev/null
time_once "$exe" --help >/dev/null
for ((i = 0; i < runs; i++)); do
  headless+=("$(time_once "$exe" --headless --frames 3 --data-dir "$scratch/data-$i")")
  help+=("$(time_once "$exe" --help)")
  bare+=("$(time_once "$scratch/probe-libc")")
  libs+=("$(time_once "$scratch/probe-libs")")
  rm -rf "$scratch/data-$i"
done

h=$(median_ms "${headless[@]}")
p=$(median_ms "${help[@]}")
b=$(median_ms "${bare[@]}")
l=$(median_ms "${libs[@]}")
echo "corvane startup, $runs interleaved runs each, medians ($exe)"
printf '  %-44s %8s ms\n' "--headless --frames 3 (whole process)" "$h"
printf '  %-44s %8s ms\n' "--help (same binary, nothing run)" "$p"
printf '  %-44s %8s\n' "ratio headless / help" "$(awk -v a="$h" -v b="$p" 'BEGIN { printf "%.2f", a / b }')"
echo "before main:"
printf '  %-44s %8s ms\n' "empty main, libc only" "$b"
printf '  %-44s %8s ms\n' "empty main, corvane's shared libraries" "$l"
printf '  %-44s %8s ms\n' "shared libraries' share (difference)" "$(awk -v a="$l" -v b="$b" 'BEGIN { printf "%.1f", a - b }')"
