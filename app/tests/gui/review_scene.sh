# The Review tab's scene for real_window_test.sh: order 1001 beside a DMV record whose plate
# differs (a yellow lamp) and that carries a DOJ stop (a red lamp); the other lamps green. Ctrl+P
# there prints the record as the vehicle report, read back from the PDF written.
add_data() {
  local data=$1 report="$work/report.txt"
  "$xbtool" set "$data/JOB.DBF" 1 HOLD=SV REQNO=A12345 VIN=1HGCM82633A004352 YEAR=2003 \
    MAKE=HONDA MODEL=ACCORD BODY=4D LIC=7ABC123 STATE=CA EXP=20250630 >/dev/null
  printf '%s\r\n' "CTRL: A12345 ASOF: 03/15/24 INQ: 7ABC123 REFR: 1001" "" \
    "YR: 03 MAKE: HONDA      BTM: 4D LIC: 7ABC999 VIN: 1HGCM82633A004352" \
    "EXP: 06/30/25 OCID: 03/10/23 RCID: 02/15/23 SOLD: 03/01/23 CLAS: AU" \
    "TYP: 11 VEH: A BODY: 4D LOCD: X PWR: G CC: 10" "" \
    "RO: MARIA GONZALEZ, 48 ELM ST, SAN LEANDRO CA 94577" \
    "L/O: GOLDEN STATE CREDIT UNION, PO BOX 7700, SACRAMENTO CA 95827" "" \
    "06 02/02/24 DOJ STOP: REPORTED STOLEN" "" "END" >"$report"
  "$xbtool" append "$data/KSR.DBF" RECNO=1 ORDER=1001 CONTROL=A12345 D_LINES=-1 \
    "DATA=@$report" >/dev/null
}

# Clicks the second tab, "Review", on the tab bar under the menu bar.
show_scene() {
  xdotool mousemove --window "$1" 95 42 click 1
  sleep 1
  xdotool windowfocus --sync "$1"
  xdotool key ctrl+p
  local pdf text
  pdf=$(first_pdf)
  [ -n "$pdf" ] || fail "Ctrl+P on the Review tab printed nothing"
  text=$(pdftotext "$pdf" -) || fail "the vehicle report cannot be read"
  for expected in "Report No:" "Control No:" "A12345 1001-T-88231" "DOJ STOP: REPORTED STOLEN"; do
    grep -qF "$expected" <<<"$text" || fail "the vehicle report lacks $expected"
  done
  echo "the vehicle report was printed into $pdf"
}
