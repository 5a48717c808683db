#!/usr/bin/env bash
# Spins the real program for a while on Xvfb and samples its resident memory every second;
# fails if it grows beyond noise, or if the program stops ticking or dies.
#   tests/soak-spin.sh PROGRAM [SECONDS]     (default 600: ten minutes)
set -uo pipefail
program=$1
seconds=${2:-600}
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${DISPLAY:-}" ]; then
    exec "$here/xvfb-run.sh" "$0" "$@"
fi

work=$(mktemp -d)
cp "$program" "$work/kestrune"
cp "$here/../data/名单.txt" "$work/"
"$work/kestrune" >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$work"' EXIT

window=""
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n1)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "the window did not open"; echo "0 passed, 1 failed"; exit 1; }
xdotool windowactivate --sync "$window" key Return

rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"; }
cpu() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
samples=()
cpuStart=$(cpu)
for ((second = 0; second < seconds; second++)); do
    sleep 1
    kill -0 "$pid" 2>/dev/null || { echo "the program died"; echo "0 passed, 1 failed"; exit 1; }
    samples+=("$(rss)")
done
cpuTicks=$(( $(cpu) - cpuStart ))
title=$(xdotool getwindowname "$window")

# Medians of the first and the last ten samples after a settling second, in KiB.
median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
count=${#samples[@]}
window10=$(( count > 21 ? 10 : (count - 1) / 2 ))
early=$(median "${samples[@]:1:$window10}")
late=$(median "${samples[@]:$((count - window10)):$window10}")
peak=$(printf '%s\n' "${samples[@]}" | sort -n | tail -n1)
growth=$(( late - early ))
echo "spin soak: ${seconds} s, RSS early ${early} KiB, late ${late} KiB, peak ${peak} KiB," \
     "growth ${growth} KiB; CPU $((cpuTicks * 10)) ms; title ${title}"
# Noise is a few hundred KiB (allocator pages); a leak of a string a tick would be ~1 MiB/min.
if [ "$growth" -gt 1024 ] || [ "$cpuTicks" -eq 0 ]; then
    echo "0 passed, 1 failed"
    exit 1
fi
echo "1 passed, 0 failed"
