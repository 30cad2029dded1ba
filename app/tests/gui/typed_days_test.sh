#!/usr/bin/env bash
# A day typed into a date box that shows another, with real clicks and keys (xdotool) on a
# 1024x768 screen with a window manager:
#   print    the Print tab's Mail Date of a mailing-copies batch, opened with the focus in it and
#            clicked on its day: the batch stamps its orders with the day typed
#   reprint  Reprint Customer Liens' Start and End Date, clicked on their day: the orders mailed
#            in that range are reprinted
#   activation  the Print tab's Mail Date typed, then another program's window activated and the
#            main window again, and a wrong batch number's box shown and closed: the batch
#            stamps the day typed; pictures of the tab after each step are left in PICTURES
#   setup    a customer-copies set-up for a day fifteen days back, Cancel on the Print tab,
#            then a full batch: it stamps its orders with the program's own day, not the day
#            the customer copies left; pictures of the tab after each step are left in PICTURES
#   typed_days_test.sh PROGRAM MAKE-DATA-FOLDER XBTOOL MODE [GRAB-WINDOW PICTURES]
set -euo pipefail
program=$1 maker=$2 xbtool=$3 mode=$4 grab=${5:-} pictures=${6:-}
source "$(dirname "$0")/program_session.sh"
with_window_manager=1

session_prepare "$maker"
"$xbtool" append "$data/CUSTOMER.DBF" CUSCODE=BAYTOW "CNAME=Bay Area Towing" STATE=1 >/dev/null
# Three short liens with their DMV answers, not printed yet; those to reprint were mailed on
# 12/01/2026.
mailed=()
[ "$mode" != reprint ] || mailed=(LIEN=20261201)
for order in 2011 2012 2013; do
  "$xbtool" append "$data/JOB.DBF" ORDER=$order HOLD=SV STATE=CA CUSTOMER=BAYTOW MAKE=TOYOTA \
    VIN=4T1BF1FK5FU12345${order: -1} DATE=20261101 REQNO=K00$order "${mailed[@]}" >/dev/null
done
session_login "$program"

# Print, Liens, Vehicles: Mailing Copies Only, every lien picked, Close.
mailing_copies() {
  print_menu Right Return
  setup=$(shown '^Lien Sale Print Job Setup$')
  xdotool windowfocus --sync "$setup"
  xdotool key Down Return
  pick_every_lien
}

# Waits until the three orders carry $1 in column $2 of JOB.DBF; $3 names the day.
stamped() {
  rows=""
  for _ in $(seq 150); do
    rows=$("$xbtool" dump "$data/JOB.DBF" 2>/dev/null || true)
    [ "$(grep -c "$2=$1" <<<"$rows")" -eq 3 ] && return 0
    sleep 0.2
  done
  fail "the batch did not stamp $2 with ${3:-the day typed}: $(grep -o "$2=[0-9/]*" <<<"$rows" | tr '\n' ' ')"
}

case "$mode" in
print)
  mailing_copies
  # The tab opens with the focus in Mail Date (today); a click on its day, then the day.
  xdotool windowfocus --sync "$main"
  xdotool mousemove --window "$main" 186 73 click 1
  sleep 0.3
  xdotool type --delay 60 12162026
  xdotool mousemove --window "$main" 575 101 click 1
  sleep 0.3
  xdotool type --delay 30 94071118990000000018
  xdotool mousemove --window "$main" 863 264 click 1
  stamped 12/16/2026 LIEN
  echo "the batch stamped its three orders with 12/16/2026 typed over today"
  ;;
activation)
  mailing_copies
  xdotool windowfocus --sync "$main"
  xdotool mousemove --window "$main" 186 73 click 1
  sleep 0.3
  xdotool type --delay 60 12292026
  sleep 0.3
  picture() { session_grab "$grab" "$main" "$pictures/$1.png"; }
  mkdir -p "$pictures"
  picture 1-typed
  # Another program's window takes the focus, then the main window again.
  xmessage -geometry +500+400 "another program" >/dev/null 2>&1 &
  other_pid=$!
  other=$(shown '^xmessage$')
  xdotool windowactivate --sync "$other"
  sleep 1
  xdotool windowactivate --sync "$main"
  sleep 1
  kill "$other_pid" 2>/dev/null || true
  picture 2-activated-again
  # A wrong batch number: its box over the window, closed with Enter.
  xdotool mousemove --window "$main" 575 101 click 1
  sleep 0.3
  xdotool type --delay 30 12345
  xdotool mousemove --window "$main" 863 264 click 1
  box=$(shown '^Telvora Claimdesk$')
  sleep 0.5
  enter_box '^Telvora Claimdesk$' "$box" "the box did not close with Enter"
  sleep 1
  picture 3-after-the-box
  # The right number over the wrong one, and Ok.
  xdotool windowactivate --sync "$main"
  xdotool mousemove --window "$main" 575 101 click 1
  sleep 0.3
  xdotool key ctrl+a
  xdotool type --delay 30 94071118990000000018
  xdotool mousemove --window "$main" 863 264 click 1
  stamped 12/29/2026 LIEN
  stamped 12/29/2026 BILLED
  echo "the batch stamped its three orders with 12/29/2026 typed before the switches and the box"
  ;;
setup)
  picture() { session_grab "$grab" "$main" "$pictures/setup-$1.png"; }
  mkdir -p "$pictures"
  # Customer Copies Only: the batch number, then the past day over the proposed one.
  print_menu Right Return
  setup=$(shown '^Lien Sale Print Job Setup$')
  xdotool windowfocus --sync "$setup"
  xdotool key Down Down Tab
  sleep 0.3
  xdotool type --delay 30 94071118990000000018
  xdotool key Tab
  sleep 0.3
  xdotool type --delay 60 "$(date -d '-15 days' +%m%d%Y)"
  xdotool key Return
  sleep 1.5
  picture 1-customer-copies
  xdotool windowfocus --sync "$main"
  xdotool mousemove --window "$main" 955 264 click 1 # Cancel
  sleep 1
  picture 2-cancelled
  # A full batch of the three orders, Ok with the batch number: no day typed.
  set_up_full_batch
  xdotool windowfocus --sync "$main"
  picture 3-full-batch
  xdotool mousemove --window "$main" 575 101 click 1
  sleep 0.3
  xdotool key ctrl+a
  xdotool type --delay 30 94071118990000000018
  xdotool mousemove --window "$main" 863 264 click 1 # Ok
  today=$(date +%m/%d/%Y)
  stamped "$today" LIEN "the program's own day $today"
  stamped "$today" BILLED "the program's own day $today"
  echo "the full batch stamped its three orders with the program's own day $today"
  ;;
reprint)
  # Print, Liens, Reprint Customer Liens: the customer, then both days over today's.
  print_menu Right Down Down Return
  dialog=$(shown '^Reprint Customer Liens$')
  xdotool windowfocus --sync "$dialog"
  xdotool mousemove --window "$dialog" 250 21 click 1
  sleep 0.5
  xdotool key Down Return
  sleep 0.3
  xdotool mousemove --window "$dialog" 165 49 click 1
  sleep 0.3
  xdotool type --delay 60 120126
  xdotool mousemove --window "$dialog" 200 77 click 1
  sleep 0.3
  xdotool type --delay 60 12/31/26
  xdotool mousemove --window "$dialog" 250 413 click 1 # OK
  pdf=$(first_pdf)
  [ -n "$pdf" ] || fail "nothing was reprinted for the days typed"
  sleep 2
  pages=0
  for f in "$work"/pdf/*.pdf; do
    pages=$((pages + $(pdfinfo "$f" | awk '/^Pages:/ {print $2}')))
  done
  [ "$pages" -ge 3 ] || fail "the three liens were not reprinted ($pages pages)"
  echo "the three liens mailed from 12/01/2026 to 12/31/2026 were reprinted"
  ;;
esac
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
