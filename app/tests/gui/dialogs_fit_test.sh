#!/usr/bin/env bash
# The program's windows on a 1024x768 screen with a window manager, opened from the menus with
# key presses as a user does: each window's frame lies on the screen, its title is its own
# (without the program's name) and the frame is wide enough for it. Into each kind of date
# box a day is typed after a click into the box; the dialog takes it and closes.
#   dialogs_fit_test.sh PROGRAM MAKE-DATA-FOLDER GRAB-WINDOW PICTURE-FOLDER
set -euo pipefail
program=$1 maker=$2 grab=$3 pictures=$4
source "$(dirname "$0")/program_session.sh"
with_window_manager=1
# Room a title bar needs beside its title: the icon and the buttons.
title_bar_extras=80
mkdir -p "$pictures"

# The frame of window $1 (x y width height), as the window manager drew it around the window.
frame_of() {
  local left right top bottom
  IFS=', ' read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //')
  xwininfo -id "$1" | awk -v l="$left" -v r="$right" -v t="$top" -v b="$bottom" '
    /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x - l, y - t, w + l + r, h + t + b}'
}

# Window $1 titled exactly $2: its frame on the screen and wide enough for its title; its
# picture is saved as $3.png.
check_window() {
  local window=$1 title=$2 name x y w h needed
  sleep 0.5
  name=$(xdotool getwindowname "$window")
  [ "$name" = "$title" ] || fail "the window titled \"$name\" should be titled \"$title\""
  read -r x y w h < <(frame_of "$window")
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1024 ] && [ $((y + h)) -le 768 ] ||
    fail "\"$title\" has its frame at ${x},${y} ${w}x${h}, off a 1024x768 screen"
  needed=$(($("$grab" --title-width "$title") + title_bar_extras))
  [ "$w" -ge "$needed" ] || fail "\"$title\" is $w pixels wide; its title needs $needed"
  session_grab "$grab" "$window" "$pictures/$3.png"
  echo "\"$title\": frame ${w}x${h} at ${x},${y}"
}

# Opens a menu entry with the keyboard: Alt, $1 times Right along the bar, then for each
# further argument that many Down presses and Right into a submenu (the last one Return).
open_menu() {
  xdotool windowfocus --sync "$main"
  xdotool key alt
  sleep 0.3
  local i
  for ((i = 0; i < $1; i++)); do xdotool key Right; done
  xdotool key Down
  shift
  while [ $# -gt 0 ]; do
    for ((i = 0; i < $1; i++)); do xdotool key Down; done
    if [ $# -gt 1 ]; then xdotool key Right; else xdotool key Return; fi
    shift
  done
}

# The search pattern of a window titled exactly $1.
title_pattern() { printf '^%s$' "$(sed 's/[][()./\\]/\\&/g' <<<"$1")"; }

# Opens the menu entry (open_menu's arguments after the first two) and checks the window titled
# $1 that it opens, saving its picture as $2.png; $dialog is the window.
menu_dialog() {
  local title=$1 picture=$2
  shift 2
  open_menu "$@"
  dialog=$(window_named "$(title_pattern "$title")") || fail "\"$title\" did not open"
  check_window "$dialog" "$title" "$picture"
}

# Clicks into the first box of the dialog titled $1 (the row under its top margin), types $2 and
# Return: the dialog must take the day and close (a day typed into the wrong places is no date,
# which the dialog refuses).
click_type_date() {
  local title=$1 typed=$2 x y w
  read -r x y w < <(xwininfo -id "$dialog" |
    awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF}
         END {print x, y, w}')
  xdotool mousemove --sync $((x + w * 3 / 5)) $((y + 22)) click 1
  sleep 0.3
  xdotool type --delay 60 "$typed"
  session_grab "$grab" "$dialog" "$pictures/typed-${typed//\//-}.png"
  xdotool key Return
  sleep 1
  if xdotool search --onlyvisible --name "$(title_pattern "$title")" | grep -qx "$dialog"; then
    fail "\"$title\" did not take $typed typed after a click"
  fi
}

# Closes the message box that a run ends with; with "required" the run must have shown one.
close_message() {
  local box
  sleep 1
  box=$(xdotool search --onlyvisible --name '^Telvora Claimdesk$' | head -n 1 || true)
  [ -n "$box" ] || [ "${2:-}" != required ] || fail "$1 ended without a word"
  [ -z "$box" ] || { xdotool windowfocus --sync "$box"; xdotool key Return; sleep 0.5; }
}

at_login() { check_window "$1" "Login" login; }

session_prepare "$maker"
session_login "$program"
check_window "$main" "Voskard Agent — Telvora Claimdesk" main

# Print > Liens > Vehicles: the job's set-up.
menu_dialog "Lien Sale Print Job Setup" print-job-setup 1 0 0
xdotool key Escape
# Print > Reports > DMV Reports: the day of the answers, typed after a click.
menu_dialog "Motor Vehicle Report (KSR)" dmv-reports-date 1 1 1
click_type_date "Motor Vehicle Report (KSR)" 12012026
close_message "DMV Reports" required
# Print > Reports > Lien Reports > Request Log.
menu_dialog "Vehicle Request Log" request-log 1 1 5 5
click_type_date "Vehicle Request Log" 12/01/2026
close_message "Request Log"
# Print > Reports > Invoices > Batch Liens: the mailing date of the invoices.
menu_dialog "Find Invoice" batch-liens-date 1 1 6 0
click_type_date "Find Invoice" 12012026
close_message "Batch Liens" required
# Print > Reports > Invoices > Reprint Invoice Batch.
menu_dialog "Invoice Reprint Settings" invoice-reprint 1 1 6 5
click_type_date "Invoice Reprint Settings" 10062026
close_message "Reprint Invoice Batch"
# Utilities > Fix Invoices: one date.
menu_dialog "Find Invoice" fix-invoices-date 2 11
xdotool key Escape
# Utilities > Backup/Restore.
menu_dialog "Backup/Restore" backup 2 6
xdotool key Escape

kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
echo "every window fits; pictures in $pictures"
