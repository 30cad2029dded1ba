#!/usr/bin/env bash
# Typing on the Customers tab, then the main window's close box (Alt+F4 under a window manager),
# with real keys (xdotool) on a 1024x768 screen: "Save Changes?" comes first. Cancel (Esc) keeps
# the window and the typing, nothing stored; the close box again and Yes (Enter) stores the
# typing into the customer shown and ends the program. Pictures of the tab with the question
# are left in PICTURES.
#   unsaved_close_test.sh PROGRAM MAKE-DATA-FOLDER XBTOOL GRAB-WINDOW PICTURES
set -euo pipefail
program=$1 maker=$2 xbtool=$3 grab=$4 pictures=$5
source "$(dirname "$0")/program_session.sh"
with_window_manager=1
# The Contact box of the Customers tab, in the window.
contact_x=650 contact_y=149

session_prepare "$maker"
"$xbtool" append "$data/CUSTOMER.DBF" CUSCODE=BAYTOW "CNAME=Bay Area Towing" STATE=1 \
  "ATTN=DANA REYES" >/dev/null
"$xbtool" append "$data/JOB.DBF" ORDER=1001 CUSTOMER=BAYTOW HOLD=SV MAKE=TOYOTA >/dev/null
session_login "$program"
mkdir -p "$pictures"

# The contact stored for BAYTOW.
contact() { "$xbtool" dump "$data/CUSTOMER.DBF" | grep -o 'ATTN="[A-Z ]*[A-Z]' | tr -d '"' || true; }

# The question the close box brings, waited for ($box); a picture of it over the window.
asked() {
  box=$(window_named '^Telvora Claimdesk$') || fail "the close box asked nothing: $1"
  sleep 0.5
  session_grab "$grab" "$box" "$pictures/$1.png"
  xdotool windowfocus --sync "$box"
}

# Two tabs on from Orders with Ctrl+Tab: Customers, showing the order's customer. A click into
# its Contact box, the old contact selected, and the new one typed over it.
xdotool windowfocus --sync "$main"
for _ in 1 2; do xdotool key ctrl+Tab; sleep 0.3; done
sleep 0.5
xdotool mousemove --window "$main" "$contact_x" "$contact_y" click 1
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 40 "ask for sam"
sleep 0.3
session_grab "$grab" "$main" "$pictures/typed.png"

xdotool windowactivate --sync "$main"
xdotool key alt+F4
asked question-cancel
xdotool key Escape
window_gone '^Telvora Claimdesk$' "$box" || fail "Cancel left the question open"
sleep 1
kill -0 "$app_pid" 2>/dev/null || fail "Cancel ended the program"
[ "$(contact)" = "ATTN=DANA REYES" ] || fail "Cancel stored the typing: $(contact)"
window_named '^Voskard Agent' >/dev/null || fail "the main window went with Cancel"

xdotool windowactivate --sync "$main"
xdotool key alt+F4
asked question-yes
xdotool key Return
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "Yes did not end the program"
[ "$(contact)" = "ATTN=ASK FOR SAM" ] || fail "Yes did not store the typing: $(contact)"
echo "the close box asked first: Cancel kept the typing, Yes stored it and closed"
