#!/usr/bin/env bash
# The program in a real window: starts it under a virtual X server on a new data folder, logs in
# through the login dialog with key presses, waits for the main window by its title and saves a
# picture of it. Fails when a window does not appear.
#   real_window_test.sh PROGRAM MAKE-DATA-FOLDER XBTOOL GRAB-WINDOW SCREENSHOT.png
set -euo pipefail
program=$1 maker=$2 xbtool=$3 grab=$4 shot=$5
source "$(dirname "$0")/program_session.sh"

session_prepare "$maker"
# One order with its customer and two interested parties, the first a user sees.
"$xbtool" append "$data/CUSTOMER.DBF" CUSCODE=BAYTOW "CNAME=Bay Area Towing" \
  "ADDRESS=1200 Harbor Way" CITY=Oakland ZIP=94607 PHONE1=510-555-0142 BAR=ARD-20417 >/dev/null
"$xbtool" append "$data/JOB.DBF" ORDER=1001 CUSTOMER=BAYTOW DATE=20261201 COLOR=T-88231 >/dev/null
"$xbtool" append "$data/RPI.DBF" RECNO=1 ORDER=1001 TYPE=R "NAME=MARIA GONZALEZ" \
  "ADDRESS=48 ELM ST" "CITY=SAN LEANDRO" STATE=CA ZIP=94577 >/dev/null
"$xbtool" append "$data/RPI.DBF" RECNO=2 ORDER=1001 TYPE=L "NAME=GOLDEN STATE CREDIT UNION" \
  "ADDRESS=PO BOX 7700" CITY=SACRAMENTO STATE=CA ZIP=95827 >/dev/null

session_login "$program"
session_grab "$grab" "$main" "$shot"
echo "main window $main shown; picture in $shot"
