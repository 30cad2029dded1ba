# The Invoicing tab's scene for real_window_test.sh: invoice 3001 of the order's customer with
# three lines, found with the tab's Find button and shown.
add_data() {
  local data=$1
  "$xbtool" append "$data/STATMENT.DBF" INVNO=3001 CUSCODE=BAYTOW IDATE=20261201 AMOUNT=100.00 \
    COM=1 "NOTES=Thank you for your business" >/dev/null
  "$xbtool" append "$data/detail.DBF" RECNO=1 INVNO=3001 LIEN_NO=1001 CUSCODE=BAYTOW \
    DATE=20261201 MAILED=20261130 LIEN_FEE=60.00 POSTAGE=1.50 CERT_FEE=3.25 CODE=1 >/dev/null
  "$xbtool" append "$data/detail.DBF" RECNO=2 INVNO=3001 LIEN_NO=1002 CUSCODE=BAYTOW \
    DATE=20261201 MAILED=20261130 LIEN_FEE=45.00 CANCEL=30.00 CODE=9 >/dev/null
  "$xbtool" append "$data/detail.DBF" RECNO=3 INVNO=3001 LIEN_NO=1003 CUSCODE=BAYTOW \
    DATE=20261201 MAILED=20261130 LIEN_FEE=62.63 ADD_KSR=4.00 PAYMENT=20.00 CODE=3 >/dev/null
}

# Four tabs on from Orders with Ctrl+Tab: "Invoicing"; then Find (the record bar's ninth
# button) for invoice 3001.
show_scene() {
  xdotool windowfocus --sync "$1"
  for _ in 1 2 3 4; do xdotool key ctrl+Tab; sleep 0.3; done
  sleep 1
  # The tab opens on the first invoice; Find stands ninth on its record bar.
  xdotool mousemove --window "$1" 736 697 click 1
  local find
  find=$(window_named '^Find Invoice') || fail "the Find Invoice dialog did not appear"
  xdotool windowfocus --sync "$find"
  xdotool key ctrl+a
  xdotool type --delay 40 3001
  xdotool key Return
  sleep 1
}
