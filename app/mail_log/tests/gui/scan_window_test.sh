#!/usr/bin/env bash
# The scan dialog in a real window: the program on a new data folder whose one order carries a
# batch number, logged in with key presses; Utilities > Scan Mail Logs is opened from the
# keyboard and a picture of the dialog, which starts on the order's batch and page, is saved.
# Fails when a window does not appear.
#   scan_window_test.sh PROGRAM MAKE-DATA-FOLDER XBTOOL GRAB-WINDOW SCREENSHOT.png
set -euo pipefail
program=$1 maker=$2 xbtool=$3 grab=$4 shot=$5
source "$(dirname "$0")/../../../tests/gui/program_session.sh"

session_prepare "$maker"
"$xbtool" append "$data/JOB.DBF" ORDER=1001 DMV2=9407111899223033005334 DMV3=02 \
  LIEN=20261201 >/dev/null
session_login "$program"

# Alt alone puts the menu bar under the keyboard: File, Print, Utilities; "Scan Mail Logs" is
# the ninth entry of Utilities.
xdotool windowfocus --sync "$main"
xdotool key alt
sleep 0.3
xdotool key Right Right Down
sleep 0.3
for _ in $(seq 8); do xdotool key Down; done
xdotool key Return
scan=$(window_named '^QorScan') || fail "the scan dialog did not appear"
sleep 1
session_grab "$grab" "$scan" "$shot"
echo "scan dialog $scan shown; picture in $shot"
