#!/usr/bin/env bash
# The program in a real window: starts it under a virtual X server on a new data folder, logs in
# through the login dialog with key presses, waits for the main window by its title and saves a
# picture of it. Fails when a window does not appear. With "orders" as sixth argument it also
# prints the order on screen with Ctrl+P and finds the print-out's texts in the PDF written. A
# scene file as sixth argument is sourced first: its function add_data (folder) adds rows before
# the start and its function show_scene (window) brings the window to what the picture shows.
#   real_window_test.sh PROGRAM MAKE-DATA-FOLDER XBTOOL GRAB-WINDOW SCREENSHOT.png [orders|SCENE]
set -euo pipefail
program=$1 maker=$2 xbtool=$3 grab=$4 shot=$5 mode=${6:-}
source "$(dirname "$0")/program_session.sh"
add_data() { :; }
show_scene() { :; }
if [ -n "$mode" ] && [ -f "$mode" ]; then . "$mode"; fi

session_prepare "$maker"
# One order with its customer and two interested parties, the first a user sees.
"$xbtool" append "$data/CUSTOMER.DBF" CUSCODE=BAYTOW "CNAME=Bay Area Towing" \
  "ADDRESS=1200 Harbor Way" CITY=Oakland ZIP=94607 PHONE1=510-555-0142 BAR=ARD-20417 STATE=1 >/dev/null
printf 'Keys in office\r\nLeft rear quarter panel damaged' >"$work/notes.txt"
"$xbtool" append "$data/JOB.DBF" ORDER=1001 CUSTOMER=BAYTOW DATE=20261201 COLOR=T-88231 \
  HOLD=SV DATEIN=20261128 FDT=20261129 REQUEST=20261202 REQNO=K0012345 YEAR=2015 MAKE=TOYOTA \
  MODEL=CAMRY BODY=4D LIC=7ABC123 STATE=CA VIN=4T1BF1FK5FU123456 MILE=88123 TOWING=125.50 \
  RATE=45 OTHER3=85 RLI=2 RERUN=1 "INSTR1=400 MARKET ST" "INSTR2=OAKLAND CA" \
  "INSTR=PRIVATE PROPERTY IMPOUND" ACCT=DANA FACTS=@"$work/notes.txt" >/dev/null
"$xbtool" append "$data/RPI.DBF" RECNO=1 ORDER=1001 TYPE=R "NAME=MARIA GONZALEZ" \
  "ADDRESS=48 ELM ST" "CITY=SAN LEANDRO" STATE=CA ZIP=94577 >/dev/null
"$xbtool" append "$data/RPI.DBF" RECNO=2 ORDER=1001 TYPE=L "NAME=GOLDEN STATE CREDIT UNION" \
  "ADDRESS=PO BOX 7700" CITY=SACRAMENTO STATE=CA ZIP=95827 >/dev/null
add_data "$data"

session_login "$program"
show_scene "$main"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
if [ "$mode" = orders ]; then
  xdotool windowfocus --sync "$main"
  xdotool key ctrl+p
  pdf=$(first_pdf)
  [ -n "$pdf" ] || fail "Ctrl+P printed nothing"
  text=$(pdftotext "$pdf" -) || fail "the print-out cannot be read"
  for expected in "Telvora Order Debug Report" "TOYOTA" "MARIA GONZALEZ" '$125.50' "Left rear quarter"; do
    grep -qF "$expected" <<<"$text" || fail "the print-out lacks $expected"
  done
  echo "the order was printed into $pdf"
fi
session_grab "$grab" "$main" "$shot"
echo "main window $main shown; picture in $shot"
