# The Accounting tab's scene for real_window_test.sh: the customer's open ledger rows (three
# invoices and a payment; a paid invoice is left out) with the balance due.
add_data() {
  local data=$1
  "$xbtool" append "$data/CUSTOMER.DBF" CUSCODE=COAST "CNAME=Coast Marina Storage" >/dev/null
  "$xbtool" append "$data/STATMENT.DBF" INVNO=1201 CUSCODE=BAYTOW IDATE=20261104 \
    AMOUNT=185.00 "CUSREFER=PO 4471" >/dev/null
  "$xbtool" append "$data/STATMENT.DBF" INVNO=1202 CUSCODE=BAYTOW IDATE=20261111 \
    AMOUNT=92.50 "CUSREFER=PO 4480" PDATE=20261130 >/dev/null
  "$xbtool" append "$data/STATMENT.DBF" INVNO=1203 CUSCODE=BAYTOW IDATE=20261118 \
    AMOUNT=240.75 "CUSREFER=PO 4502" >/dev/null
  "$xbtool" append "$data/STATMENT.DBF" INVNO=0 RECEIPT=58 CUSCODE=BAYTOW IDATE=20261201 \
    AMOUNT=-150.00 "CUSREFER=CHECK 2291" >/dev/null
  "$xbtool" append "$data/STATMENT.DBF" INVNO=1204 CUSCODE=BAYTOW IDATE=20261209 \
    AMOUNT=64.00 "CUSREFER=PO 4519" >/dev/null
  "$xbtool" append "$data/STATMENT.DBF" INVNO=1205 CUSCODE=COAST IDATE=20261210 \
    AMOUNT=75.00 >/dev/null
}

# Five tabs on from Orders with Ctrl+Tab: "Accounting".
show_scene() {
  xdotool windowfocus --sync "$1"
  for _ in 1 2 3 4 5; do xdotool key ctrl+Tab; sleep 0.3; done
  sleep 1
}
