#!/bin/sh
# Runs cdx_bench and the independent engine's benchmark (../shared/peer/xbase-peer-bench, its
# compound-index driver) on the same workload, exclusive and shared, in one run on one machine,
# taking turns; each side's best of ROUNDS runs (3). Prints per mode and operation our time, the
# peer's and ours as a share of it, then our largest peak resident memory.
# Usage: peer_compare.sh path/to/cdx_bench [N] [ROUNDS]   (PEER_BENCH names another peer binary)
set -e
bench=$1
n=${2:-100000}
rounds=${3:-3}
peer=${PEER_BENCH:-$(CDPATH= cd "$(dirname "$0")/.." && pwd)/../shared/peer/xbase-peer-bench}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
results=$work/results
: >"$results"
peak=0
round=1
while [ "$round" -le "$rounds" ]; do
    mkdir "$work/ours"
    if [ -x /usr/bin/time ]; then
        /usr/bin/time -f "%M" -o "$work/rss" "$bench" "$n" "$work/ours" >"$work/out" ||
            echo "cdx_bench failed in round $round" >&2
        rss=$(tail -n 1 "$work/rss")
        [ "$rss" -gt "$peak" ] && peak=$rss
    else
        "$bench" "$n" "$work/ours" >"$work/out" || echo "cdx_bench failed in round $round" >&2
    fi
    awk '{ mode = "exclusive"; op = $1
           if (op ~ /_shared$/) { mode = "shared"; sub(/_shared$/, "", op) }
           print "ours", mode, op, $2 }' "$work/out" >>"$results"
    rm -rf "$work/ours"
    for mode in exclusive shared; do
        mkdir "$work/peer"
        if [ "$mode" = shared ]; then
            "$peer" "$n" "$work/peer/" DBFCDX SHARED >"$work/out"
        else
            "$peer" "$n" "$work/peer/" DBFCDX >"$work/out"
        fi
        awk -v mode="$mode" 'NR > 2 && NF == 2 { print "peer", mode, $1, $2 }' "$work/out" >>"$results"
        rm -rf "$work/peer"
    done
    round=$((round + 1))
done
echo "N=$n, best of $rounds"
awk '{ key = $2 " " $3; v = $4 + 0
       if (!(key in seen)) { seen[key] = 1; order[++k] = key }
       if ($1 == "ours") { if (!(key in ours) || v < ours[key]) ours[key] = v }
       else if (!(key in peer) || v < peer[key]) peer[key] = v }
     END { printf "%-10s %-16s %10s %10s %6s\n", "mode", "operation", "ours ms", "peer ms", "share"
           for (i = 1; i <= k; i++) {
               key = order[i]
               if (!(key in ours) || !(key in peer)) continue
               split(key, a, " ")
               if (peer[key] <= 0)
                   printf "%-10s %-16s %10.1f %10s %6s\n", a[1], a[2], ours[key], "refused", "-"
               else
                   printf "%-10s %-16s %10.1f %10.1f %6.2f\n", a[1], a[2], ours[key], peer[key],
                          ours[key] / peer[key]
           } }' "$results"
[ "$peak" -gt 0 ] && echo "our peak resident memory: $((peak / 1024)) MB"
exit 0
