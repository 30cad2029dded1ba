#!/usr/bin/env bash
# The Invoicing tab's fee cell with real keys (xdotool) on a 1024x768 screen. Texts are copied
# with Ctrl+C from the Find Customers box, so the clipboard is the program's own. "12-34" pasted
# with Shift+Insert is refused (Esc then has no typing to ask about); "$1,234.50" pasted with
# Ctrl+V is taken, and Esc asks "Save Changes?" first, Yes storing 1234.50; Delete over the
# selected cents, Esc and Yes store 1234.00. No commit of the open cell makes Qt warn.
#   money_keys_test.sh PROGRAM MAKE-DATA-FOLDER XBTOOL GRAB-WINDOW PICTURES
set -euo pipefail
program=$1 maker=$2 xbtool=$3 grab=$4 pictures=$5
source "$(dirname "$0")/program_session.sh"
# In the window: the Lien Fee cell of the first line, the Customers and Invoicing tabs.
fee_x=260 fee_y=164 tabs_y=32 customers_x=176 invoicing_x=338

session_prepare "$maker"
"$xbtool" append "$data/CUSTOMER.DBF" CUSCODE=BAYTOW "CNAME=Bay Area Towing" STATE=1 >/dev/null
"$xbtool" append "$data/STATMENT.DBF" INVNO=3001 CUSCODE=BAYTOW IDATE=20261201 AMOUNT=61.50 \
  >/dev/null
"$xbtool" append "$data/detail.DBF" RECNO=1 INVNO=3001 LIEN_NO=1001 CUSCODE=BAYTOW \
  DATE=20261201 MAILED=20261130 LIEN_FEE=60.00 POSTAGE=1.50 CODE=1 >/dev/null
session_login "$program"
mkdir -p "$pictures"

# The lien fee stored for the first line.
fee() { "$xbtool" dump "$data/detail.DBF" | grep -o 'LIEN_FEE="* *[0-9.-]*' | head -n 1 | tr -d '" '; }

# A text typed into the Customers tab's Find box (Ctrl+F) and copied from there;
# the box is left with Esc and the Invoicing tab shown again.
copy_text() {
  xdotool windowfocus --sync "$main"
  xdotool mousemove --window "$main" "$customers_x" "$tabs_y" click 1
  sleep 0.5
  xdotool key ctrl+f
  local box
  box=$(window_named '^Find Customers') || fail "the Find Customers box did not appear"
  xdotool windowfocus --sync "$box"
  sleep 0.3
  xdotool key ctrl+a
  xdotool type --delay 40 "$1"
  xdotool key ctrl+a ctrl+c Escape
  sleep 0.5
  xdotool windowfocus --sync "$main"
  xdotool mousemove --window "$main" "$invoicing_x" "$tabs_y" click 1
  sleep 0.5
}

# The fee cell opened with a double click (its amount selected), then the keys given.
in_fee_cell() {
  xdotool windowfocus --sync "$main"
  xdotool mousemove --window "$main" "$fee_x" "$fee_y" click --repeat 2 --delay 80 1
  sleep 0.5
  xdotool key "$@"
  sleep 0.3
}

# Esc, with a question expected or not; a question is answered Yes (Enter).
escape() {
  xdotool key Escape
  sleep 1
  if [ "$1" = asked ]; then
    local box
    box=$(window_named '^Telvora Claimdesk$') || fail "Esc on a typed fee asked nothing ($2)"
    session_grab "$grab" "$box" "$pictures/$2-question.png"
    enter_box '^Telvora Claimdesk$' "$box" "the question did not close with Enter ($2)"
    sleep 1
  elif window_shown '^Telvora Claimdesk$'; then
    fail "Esc asked about typing that is not there ($2)"
  fi
}

xdotool windowfocus --sync "$main"
for _ in 1 2 3 4; do xdotool key ctrl+Tab; sleep 0.3; done
sleep 1

copy_text "12-34"
in_fee_cell shift+Insert
session_grab "$grab" "$main" "$pictures/refused.png"
escape none refused
[ "$(fee)" = "LIEN_FEE=60.00" ] || fail "a paste of 12-34 changed the fee: $(fee)"

copy_text '$1,234.50'
in_fee_cell ctrl+v
session_grab "$grab" "$main" "$pictures/pasted.png"
escape asked pasted
[ "$(fee)" = "LIEN_FEE=1234.50" ] || fail "Ctrl+V of \$1,234.50 and Yes stored $(fee)"

in_fee_cell End shift+Left shift+Left shift+Left Delete
escape asked deleted
[ "$(fee)" = "LIEN_FEE=1234.00" ] || fail "Delete over the cents and Yes stored $(fee)"

grep -q "does not belong to this view" "$work/program.log" && fail "Qt warned about an editor"
echo "fee cell: 12-34 refused, \$1,234.50 pasted and asked about, Delete over the cents stored"
