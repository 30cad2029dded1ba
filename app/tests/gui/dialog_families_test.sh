#!/usr/bin/env bash
# The program's dialogs of one family on a 1024x768 screen with a window manager, opened as a
# user opens them (menu entries by key presses, tabs by their keys and buttons): each one's frame
# lies on the screen and its title reads whole. The data folder holds an order of a customer with
# one party and an invoice, so that the dialogs of an order and of an invoice open.
#   dialog_families_test.sh PROGRAM MAKE-DATA-FOLDER XBTOOL GRAB-WINDOW PICTURE-FOLDER FAMILY
# FAMILY: lists (the File, Utilities and Help menus), print (Print's liens, accounting reports and
# single forms), reports (its other reports), tabs.
set -euo pipefail
program=$1 maker=$2 xbtool=$3 grab=$4 pictures=$5 family=$6
source "$(dirname "$0")/program_session.sh"
source "$(dirname "$0")/fit_checks.sh"
with_window_manager=1
mkdir -p "$pictures"

session_prepare "$maker"
"$xbtool" append "$data/CUSTOMER.DBF" CUSCODE=BAYTOW "CNAME=Bay Area Towing" CITY=SACRAMENTO \
  STATE=1 >/dev/null
"$xbtool" append "$data/JOB.DBF" ORDER=1001 CUSTOMER=BAYTOW DATE=20261201 HOLD=LV \
  MAKE=TOYOTA VIN=4T1BF1FK5FU123456 >/dev/null
"$xbtool" append "$data/RPI.DBF" RECNO=1 ORDER=1001 TYPE=R "NAME=MARIA GONZALEZ" \
  "CITY=SAN LEANDRO" STATE=CA ZIP=94577 >/dev/null
# An invoice for the Invoicing tab to show: its "+" adds to the invoice shown.
"$xbtool" append "$data/STATMENT.DBF" INVNO=5001 IDATE=20261201 CUSCODE=BAYTOW AMOUNT=50 \
  >/dev/null
session_login "$program"

case "$family" in
  lists)
    menu_check "Newspapers" newspapers 0 4
    menu_check "User Maintance" users 0 8
    menu_check "Edit Motor Vehicle Agengies" dmv-offices 0 9
    menu_check "Merge Incomming Data" merge 2 3
    menu_check "Select Batch" unmark-batch 2 4
    menu_check "QorScan" scan-mail-logs 2 8
    menu_check "About" about 3 0
    ;;
  print)
    # Print > Liens > Vehicles: the set-up's OK leads to the liens to pick.
    menu_dialog "Lien Sale Print Job Setup" print-job-setup 1 0 0
    xdotool key Return
    reach_dialog "Select Liens" select-liens
    close_dialog
    menu_check "Reprint Customer Liens" reprint-customer-liens 1 0 2
    menu_check "Find Invoice" statement-message 1 1 0 1
    menu_check "Customer List" customer-list 1 1 0 2
    menu_check "Report Selector" customer-labels 1 1 0 3
    menu_check "Select Report Data" sales-journal 1 1 0 4
    menu_check "Single Form Reprint" single-forms 1 2
    ;;
  reports)
    menu_check "Green Card Labels" green-card-labels 1 1 3
    menu_check "Mail Log Setup" mail-log 1 1 4
    menu_check "Pcik Dates" sales-report 1 1 5 0
    menu_check "Enter Date:" for-sale-list 1 1 5 2
    menu_check "Report Parameters" posting-sheets 1 1 5 3
    menu_check "Long Lien Transmittal Setup" long-lien-transmittal 1 1 5 4
    menu_check "Enter Date:" orders-received 1 1 5 8
    menu_check "Mail Log Setup" invoice-labels 1 1 6 6
    menu_check "Print" setup-printer 1 3
    ;;
  tabs)
    show_tab 0
    tab_check "Find Order" find-order ctrl+f
    tab_check "Add New Orders" add-order ctrl+Insert
    tab_check "RLI Records" add-party 636 514
    tab_check "Pick Law Enforment Agency" pick-agency 208 450
    show_tab 1
    tab_check "RLI Records" review-add-party 935 118
    show_tab 2
    tab_check "Find Customers" find-customer ctrl+f
    show_tab 3
    tab_check "Find Agencies" find-agency ctrl+f
    show_tab 4
    tab_check "Add Custom Invoice" custom-invoice 650 688
    tab_check "Find Invoice" find-invoice 736 688
    show_tab 5
    tab_check "RLI Records" rates 666 64
    tab_check "Add Invoice" add-invoice 576 688
    tab_check "Add Payment" add-payment 673 688
    ;;
  *) fail "no family $family" ;;
esac

kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
echo "every $family dialog fits; pictures in $pictures"
