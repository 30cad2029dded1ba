#!/usr/bin/env bash
# The modem terminal in a real window under a virtual X server, during a call against the fake
# modem and host: a new data folder with a company code, a modem row and a request file; the
# host has an answer archive. A picture of the window mid-call is saved.
#   terminal_window_test.sh DRIVER FAKE-MODEM-HOST MAKE-DATA-FOLDER XBTOOL SCREENSHOT.png
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../../app/tests/gui/virtual_display.sh"
driver=$1 fake=$2 maker=$3 xbtool=$4 shot=$5

command -v Xvfb >/dev/null || { echo "Xvfb is missing: scripts/install-deps.sh installs it"; exit 1; }

work=$(mktemp -d)
xvfb_pid="" fake_pid=""
cleanup() {
  [ -n "$fake_pid" ] && kill "$fake_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; cat "$work/host.log" 2>/dev/null || true; exit 1; }

mkdir -p "$work/c" "$work/run" "$work/config" "$work/data" "$work/host/incoming"
chmod 700 "$work/run"
data="$work/c/Voskard"
"$maker" "$data"
"$xbtool" set "$data/COMPANY.DBF" 1 CST=ABC >/dev/null
"$xbtool" append "$data/MODEM.DBF" NAME=JDOE PASSWORD=Zq7pass "PHONE=(555) 123-4" >/dev/null
printf 'REQ 1001 7ABC123\r\n' > "$data/Todays.ABC"
(cd "$work/host" && printf 'ANSWER 1001\r\n' > 121326.ABC && zip -q answers.zip 121326.ABC)

"$fake" --port-file "$work/port" --log "$work/host.log" --incoming "$work/host/incoming" \
  --modes connect --name JDOE --password Zq7pass --archive "$work/host/answers.zip" &
fake_pid=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
[ -s "$work/port" ] || fail "the fake modem gave no port"

cat > "$work/claimdesk.INI" <<INI
[Drives]
C=$work/c
[Database]
Drive=C
Path=\\Voskard
[Modem]
Device=$(cat "$work/port")
Speed=57600
Init=ATZ
INI

start_virtual_display "$work"

ASAN_OPTIONS="${ASAN_OPTIONS:-}:strict_string_checks=0:detect_leaks=0" \
  "$driver" --ini "$work/claimdesk.INI" --shot "$shot" || fail "the call did not end as it should"
[ -s "$shot" ] || fail "empty picture"
ls "$data"/*.trn >/dev/null 2>&1 || fail "the request file was not moved to its day name"
[ -f "$data/121326.ABC" ] || fail "the answer file was not unpacked"
[ -s "$work/host/incoming/Todays.ABC" ] || ls "$work/host/incoming" | grep -qi todays || fail "no upload"
echo "terminal window shown during a call; picture in $shot"
