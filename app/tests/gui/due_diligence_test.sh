#!/usr/bin/env bash
# Print > Reports > Due Diligence Letter, then a full batch, with real clicks and keys
# (xdotool) on a 1024x768 screen with a window manager: the letter for the order on the Orders
# tab prints once, naming the missing document chosen; the full batch set-up after it finds its
# number box, count and print type again, and its Ok runs the batch. Pictures of the tab after
# each set-up are left in PICTURES.
#   due_diligence_test.sh PROGRAM MAKE-DATA-FOLDER XBTOOL GRAB-WINDOW PICTURES
set -euo pipefail
program=$1 maker=$2 xbtool=$3 grab=$4 pictures=$5
source "$(dirname "$0")/program_session.sh"
with_window_manager=1

picture() { session_grab "$grab" "$main" "$pictures/due-diligence-$1.png"; }

# The PDFs written so far whose text holds $1, one a line.
pdfs_with() {
  local f
  for f in "$work"/pdf/*.pdf; do
    [ -s "$f" ] || continue
    pdftotext "$f" - 2>/dev/null | grep -qF "$1" && echo "$f"
  done
  return 0
}

session_prepare "$maker"
"$xbtool" append "$data/CUSTOMER.DBF" CUSCODE=BAYTOW "CNAME=Bay Area Towing" \
  "ADDRESS=1200 Harbor Way" CITY=Oakland ZIP=94607 STATE=1 >/dev/null
# Three short liens with their DMV answers, not printed yet.
for order in 2011 2012 2013; do
  "$xbtool" append "$data/JOB.DBF" ORDER=$order HOLD=SV STATE=CA CUSTOMER=BAYTOW MAKE=TOYOTA \
    VIN=4T1BF1FK5FU12345${order: -1} DATE=20261101 REQNO=K00$order >/dev/null
done
printf 'Signed Authorization to Tow\r\nCopy of Registration\r\n' >"$data/MissingDocs.txt"
mkdir -p "$pictures"
session_login "$program"

# Print, Reports, Due Diligence Letter: the first document of the list, Ok.
print_menu Down Right Down Down Return
sleep 1.5
picture 1-letter-set-up
xdotool windowfocus --sync "$main"
xdotool mousemove --window "$main" 863 149 click 1 # Ok
letter=""
for _ in $(seq 100); do
  letter=$(pdfs_with "Signed Authorization to Tow")
  [ -n "$letter" ] && break
  sleep 0.1
done
[ -n "$letter" ] || fail "no letter was printed"
sleep 1
text=$(pdftotext -layout "$letter" -)
grep -qF "Dear Bay Area Towing:" <<<"$text" || fail "the letter is not to the order's customer: $text"
grep -qE "Re: Order No\. 201[123]" <<<"$text" || fail "the letter names no order of the tab: $text"
grep -qF "VIN: 4T1BF1FK5FU12345" <<<"$text" || fail "the letter names no vehicle: $text"
[ "$(find "$work/pdf" -name '*.pdf' | wc -l)" -eq 1 ] || fail "more than the letter was printed"
"$xbtool" dump "$data/JOB.DBF" | grep -q 'DMV2="[0-9]' && fail "the letter stamped an order"
echo "the letter asks Bay Area Towing for the signed authorization"

# A full batch of the three orders: its boxes are back and its Ok runs it.
set_up_full_batch
picture 2-full-batch
xdotool windowfocus --sync "$main"
xdotool mousemove --window "$main" 575 101 click 1
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 30 94071118990000000018
xdotool mousemove --window "$main" 863 264 click 1 # Ok
rows=""
for _ in $(seq 150); do
  rows=$("$xbtool" dump "$data/JOB.DBF" 2>/dev/null || true)
  [ "$(grep -c 'DMV2="94071118990000000018' <<<"$rows")" -eq 3 ] && break
  sleep 0.2
done
[ "$(grep -c 'DMV2="94071118990000000018' <<<"$rows")" -eq 3 ] || {
  fail "the full batch did not run after the letter: $(grep -o 'DMV2="[0-9]*' <<<"$rows" | tr '\n' ' ')"
}
sleep 2
[ "$(pdfs_with "Signed Authorization to Tow" | wc -l)" -eq 1 ] || fail "the letter was printed again"
echo "the full batch after the letter found its boxes and stamped its three orders"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
