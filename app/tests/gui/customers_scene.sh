# The Customers tab's scene for real_window_test.sh: the order's customer with its county, sale
# day, rep and fees, shown on the third tab.
add_data() {
  local data=$1
  "$xbtool" set "$data/CUSTOMER.DBF" 1 STATE=1 SALEDAY=2 REP=7 "ATTN=DANA REYES" \
    "NEWSPAPER=OAKLAND TRIBUNE" SHORT=65.00 LONG=95.00 DISPOSAL=45.00 TOWING=185.00 \
    RATE=35.00 COUNT=1284 BLOCKSTR=1000000000 >/dev/null
  "$xbtool" append "$data/USERS.DBF" NAME=DANA NUMBER=7 ACCESS=10 >/dev/null
}

# Two tabs on from Orders with Ctrl+Tab: "Customers".
show_scene() {
  xdotool windowfocus --sync "$1"
  for _ in 1 2; do xdotool key ctrl+Tab; sleep 0.3; done
  sleep 1
}
