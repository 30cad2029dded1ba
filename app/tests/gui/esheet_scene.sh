# The eSheet tab's scene for real_window_test.sh: a page of fifteen rows in the workstation's
# own sheet, two of them filled for the order's customer, shown on the seventh tab.
add_data() {
  # The sheet lives in the temporary folder, which the program takes from XDG_RUNTIME_DIR.
  local sheet="$work/run/claimdesk/esheets.DBF"
  mkdir -p -m 700 "$work/run/claimdesk"
  "$xbtool" create "$sheet" --type foxpro "RECNO;N;6;0" "LIC;C;7" "STATE;C;2" "VIN;C;17" \
    "YEAR;C;2" "MAKE;C;5" "MODEL;C;7" "REFER;C;10" "TYPE;C;2" "NAMES;L;1" "DATEIN;D;8" \
    "CUSCODE;C;10" "TOWING;N;8;2" "RATE;N;5;2" "EXP;C;2" "FACTS;C;50" "COMMENTS;C;50" \
    "PDAGENCY;C;5"
  "$xbtool" append "$sheet" RECNO=1 LIC=7ABC123 STATE=CA VIN=4T1BF1FK5FU123456 YEAR=15 \
    MAKE=TOYOT MODEL=CAMRY REFER=BT-2231 TYPE=SV DATEIN=20261128 CUSCODE=BAYTOW TOWING=185.00 \
    RATE=35.00 EXP=25 PDAGENCY=T >/dev/null
  "$xbtool" append "$sheet" RECNO=2 LIC=8XYZ902 STATE=CA VIN=1HGCM82633A004352 YEAR=03 \
    MAKE=HONDA MODEL=ACCORD REFER=BT-2232 TYPE=LV DATEIN=20261130 CUSCODE=BAYTOW TOWING=1250.50 \
    RATE=35.00 EXP=24 PDAGENCY=F >/dev/null
  for row in $(seq 3 15); do
    "$xbtool" append "$sheet" RECNO="$row" CUSCODE=BAYTOW TOWING=185.00 RATE=35.00 PDAGENCY=F \
      >/dev/null
  done
}

# Back three tabs from Orders with Ctrl+Shift+Tab (Company, Print): "eSheet".
show_scene() {
  xdotool windowfocus --sync "$1"
  for _ in 1 2 3; do xdotool key ctrl+shift+Tab; sleep 0.3; done
  sleep 1
}
