#!/usr/bin/env bash
# The program's windows on a 1024x768 screen with a window manager, opened from the menus with
# key presses as a user does: each window's frame lies on the screen, its title is its own
# (without the program's name) and the frame is wide enough for it. Into each kind of date
# box a day is typed after a click into the box; the dialog takes it and closes.
#   dialogs_fit_test.sh PROGRAM MAKE-DATA-FOLDER GRAB-WINDOW PICTURE-FOLDER
set -euo pipefail
program=$1 maker=$2 grab=$3 pictures=$4
source "$(dirname "$0")/program_session.sh"
source "$(dirname "$0")/fit_checks.sh"
with_window_manager=1
mkdir -p "$pictures"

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
  if shown_windows "$(title_pattern "$title")" | grep -qx "$dialog"; then
    fail "\"$title\" did not take $typed typed after a click"
  fi
}

# Closes the message box that a run ends with; with "required" the run must have shown one.
close_message() {
  local box=""
  sleep 1
  if window_shown '^Telvora Claimdesk$'; then box=$(window_named '^Telvora Claimdesk$') || true; fi
  [ -n "$box" ] || [ "${2:-}" != required ] || fail "$1 ended without a word"
  [ -z "$box" ] || enter_box '^Telvora Claimdesk$' "$box" "a message box did not close with Enter"
  sleep 0.5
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
