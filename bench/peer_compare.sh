#!/bin/sh
# Runs cdx_bench and then the same workload through an independent xBase engine (Perl XBase,
# bench/xbase_peer.pl) on the tables cdx_bench left, so that both sets of figures come from one
# run on one machine. Usage: peer_compare.sh path/to/cdx_bench [N]
set -e
bench=$1
n=${2:-100000}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
"$bench" "$n" "$folder"
perl "$(dirname "$0")/xbase_peer.pl" "$n" "$folder"
