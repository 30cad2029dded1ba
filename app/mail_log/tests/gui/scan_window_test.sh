#!/usr/bin/env bash
# The scan dialog in a real window: starts the program under a virtual X server on a new data
# folder whose one order carries a batch number, logs in with key presses, opens Utilities >
# Scan Mail Logs from the keyboard and saves a picture of the dialog, which starts on the
# order's batch and page. Fails when a window does not appear.
#   scan_window_test.sh PROGRAM MAKE-DATA-FOLDER XBTOOL GRAB-WINDOW SCREENSHOT.png
set -euo pipefail
program=$1 maker=$2 xbtool=$3 grab=$4 shot=$5
wait_s=30

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/install-deps.sh installs it"; exit 1; }
done

work=$(mktemp -d)
xvfb_pid="" app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  echo "--- program output:"; cat "$work/program.log" 2>/dev/null || true
  exit 1
}

window_named() {
  timeout "$wait_s" xdotool search --sync --onlyvisible --name "$1" | head -n 1
}

mkdir -p "$work/c" "$work/run" "$work/config" "$work/data"
chmod 700 "$work/run"
data="$work/c/Voskard"
"$maker" "$data"
"$xbtool" append "$data/JOB.DBF" ORDER=1001 DMV2=9407111899223033005334 DMV3=02 \
  LIEN=20261201 >/dev/null
cat > "$work/claimdesk.INI" <<INI
[Drives]
C=$work/c
[Database]
Drive=C
Path=\\Voskard
INI

Xvfb -displayfd 5 -screen 0 1366x820x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "the X server did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" \
  XDG_DATA_HOME="$work/data"

ASAN_OPTIONS="${ASAN_OPTIONS:-}:strict_string_checks=0" \
  "$program" --ini "$work/claimdesk.INI" --print-to-pdf "$work/pdf" >"$work/program.log" 2>&1 &
app_pid=$!

login=$(window_named '^Login') || fail "the login dialog did not appear"
xdotool windowfocus --sync "$login"
xdotool type --delay 40 plover
xdotool key Tab
xdotool type --delay 40 zuq
xdotool key Return
notice=$(window_named '^Telvora Claimdesk$') || fail "the confidentiality notice did not appear"
xdotool windowfocus --sync "$notice"
xdotool key Return
main=$(window_named '^Voskard Agent') || fail "the main window did not appear"
sleep 1
xdotool windowfocus --sync "$main"

# Alt alone puts the menu bar under the keyboard: File, Print, Utilities; "Scan Mail Logs" is
# the ninth entry of Utilities.
xdotool key alt
sleep 0.3
xdotool key Right Right Down
sleep 0.3
for _ in $(seq 8); do xdotool key Down; done
xdotool key Return
scan=$(window_named '^QorScan') || fail "the scan dialog did not appear"
sleep 1
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
ASAN_OPTIONS="${ASAN_OPTIONS:-}:strict_string_checks=0:detect_leaks=0" "$grab" "$scan" "$shot" ||
  fail "no picture of the scan dialog"
[ -s "$shot" ] || fail "empty picture"
echo "scan dialog $scan shown; picture in $shot"
