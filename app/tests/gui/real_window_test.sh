#!/usr/bin/env bash
# The program in a real window: starts it under a virtual X server on a new data folder, logs in
# through the login dialog with key presses, waits for the main window by its title and saves a
# picture of it. Fails when a window does not appear. With TABS and TAB-SHOT it then moves that
# many tabs on (Ctrl+Tab) and saves a second picture.
#   real_window_test.sh PROGRAM MAKE-DATA-FOLDER XBTOOL GRAB-WINDOW SCREENSHOT.png [TABS TAB-SHOT]
set -euo pipefail
program=$1 maker=$2 xbtool=$3 grab=$4 shot=$5 tabs=${6:-0} tab_shot=${7:-}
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

# A window whose title starts with $1, once it is shown.
window_named() {
  timeout "$wait_s" xdotool search --sync --onlyvisible --name "$1" | head -n 1
}

mkdir -p "$work/c" "$work/run" "$work/config" "$work/data"
chmod 700 "$work/run"
data="$work/c/Voskard"
"$maker" "$data"
# One order with its customer and two interested parties, the first a user sees.
"$xbtool" append "$data/CUSTOMER.DBF" CUSCODE=BAYTOW "CNAME=Bay Area Towing" \
  "ADDRESS=1200 Harbor Way" CITY=Oakland ZIP=94607 PHONE1=510-555-0142 BAR=ARD-20417 >/dev/null
"$xbtool" append "$data/JOB.DBF" ORDER=1001 CUSTOMER=BAYTOW DATE=20261201 COLOR=T-88231 >/dev/null
"$xbtool" append "$data/RPI.DBF" RECNO=1 ORDER=1001 TYPE=R "NAME=MARIA GONZALEZ" \
  "ADDRESS=48 ELM ST" "CITY=SAN LEANDRO" STATE=CA ZIP=94577 >/dev/null
"$xbtool" append "$data/RPI.DBF" RECNO=2 ORDER=1001 TYPE=L "NAME=GOLDEN STATE CREDIT UNION" \
  "ADDRESS=PO BOX 7700" CITY=SACRAMENTO STATE=CA ZIP=95827 >/dev/null
# The customer's county, sale day, rep and fees, as the Customers tab shows them.
"$xbtool" set "$data/CUSTOMER.DBF" 1 STATE=1 SALEDAY=2 REP=7 "ATTN=DANA REYES" \
  "NEWSPAPER=OAKLAND TRIBUNE" SHORT=65.00 LONG=95.00 DISPOSAL=45.00 TOWING=185.00 RATE=35.00 \
  COUNT=1284 BLOCKSTR=1000000000 >/dev/null
"$xbtool" append "$data/USERS.DBF" NAME=DANA NUMBER=7 ACCESS=10 >/dev/null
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

# Under the sanitizers: the X keyboard library hands strndup strings without an end, which a
# strict string check reports before the program's own code runs.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:strict_string_checks=0" \
  "$program" --ini "$work/claimdesk.INI" --print-to-pdf "$work/pdf" >"$work/program.log" 2>&1 &
app_pid=$!

login=$(window_named '^Login') || fail "the login dialog did not appear"
xdotool windowfocus --sync "$login"
# Typed in lower case: the dialog turns it into upper case.
xdotool type --delay 40 plover
xdotool key Tab
xdotool type --delay 40 zuq
xdotool key Return

notice=$(window_named '^Telvora Claimdesk$') || fail "the confidentiality notice did not appear"
xdotool windowfocus --sync "$notice"
xdotool key Return

main=$(window_named '^Voskard Agent') || fail "the main window did not appear"
sleep 1
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
# The picture taker is a helper, not the program: the X libraries' own leaks are not ours.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:strict_string_checks=0:detect_leaks=0" "$grab" "$main" "$shot" ||
  fail "no picture of the main window"
[ -s "$shot" ] || fail "empty picture"
echo "main window $main shown; picture in $shot"

if [ "$tabs" -gt 0 ]; then
  xdotool windowfocus --sync "$main"
  for _ in $(seq "$tabs"); do xdotool key ctrl+Tab; sleep 0.3; done
  sleep 1
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended after the tab change"
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:strict_string_checks=0:detect_leaks=0" "$grab" "$main" "$tab_shot" ||
    fail "no picture of the tab"
  [ -s "$tab_shot" ] || fail "empty picture of the tab"
  echo "tab picture in $tab_shot"
fi
