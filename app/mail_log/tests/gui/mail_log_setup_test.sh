#!/usr/bin/env bash
# The mail-log dialog in a real window: the program on a new data folder, logged in with key
# presses; Print > Reports > Mail Log is opened from the keyboard, a batch number is typed and
# a picture of the dialog is saved. Fails when a window does not appear.
#   mail_log_setup_test.sh PROGRAM MAKE-DATA-FOLDER XBTOOL GRAB-WINDOW SCREENSHOT.png
set -euo pipefail
program=$1 maker=$2 xbtool=$3 grab=$4 shot=$5
source "$(dirname "$0")/../../../tests/gui/program_session.sh"

session_prepare "$maker"
session_login "$program"

# Alt alone puts the menu bar under the keyboard: File, Print; Reports is the second entry of
# Print and "Mail Log" the fifth of Reports.
xdotool windowfocus --sync "$main"
xdotool key alt
sleep 0.3
xdotool key Right Down
sleep 0.3
xdotool key Down Right
sleep 0.3
for _ in $(seq 4); do xdotool key Down; done
xdotool key Return
setup=$(window_named '^Mail Log Setup') || fail "the mail log dialog did not appear"
xdotool windowfocus --sync "$setup"
# The number box has the focus.
xdotool type --delay 30 94071118990000000018
sleep 1
session_grab "$grab" "$setup" "$shot"
echo "mail log dialog $setup shown; picture in $shot"
