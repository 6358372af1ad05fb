#!/bin/sh
# The times of make test's steps, from the stamps that they leave in DIR
# (STEP.start, STEP.end, and start: the moment make test began): for each
# step, when it started and ended, in seconds from that moment, and how long
# it took; then the whole run.
dir=$1
[ -f "$dir/start" ] || exit 0
t0=$(cat "$dir/start")
now=$(date +%s.%N)
echo "make test, in seconds from its start:"
for step in programs build build-asan web-config web test-plain test-asan test-web; do
    [ -f "$dir/$step.start" ] && [ -f "$dir/$step.end" ] || continue
    awk -v t0="$t0" -v a="$(cat "$dir/$step.start")" -v b="$(cat "$dir/$step.end")" -v s="$step" \
        'BEGIN { printf "  %-11s %6.1f to %6.1f  %6.1f\n", s, a - t0, b - t0, b - a }'
done
awk -v t0="$t0" -v t="$now" -v n="$(nproc)" \
    'BEGIN { printf "  %-11s %6.1f s on %d cores\n", "in all", t - t0, n }'
