#!/usr/bin/env bash
# Long runs under a real window system, driven with real key presses and clicks (xdotool):
#   merge    a merge of a few thousand answers stopped by Esc on its dialog part way; its last
#            box closes with Enter, and the program takes input again
#   reports  DMV Reports over many orders stopped by a click on its window's Cancel
#   batch    a customer-copies batch holding an order with sixteen parties runs to its end; the
#            note of the parties left out comes once, at the end, and closes with Enter
#   pdf      prints into one PDF file: a program killed while it prints leaves the file whole,
#            the next start adds to it, and two programs printing at once keep every page
#   close    DMV Reports twice, under a window manager: its progress window shows its whole
#            title, Ctrl+F on the main window does nothing while it runs, the progress window's
#            close box stops the first run, and the main window's close box asks about the
#            second: Yes stops it, its end is said, and then the program ends
#   long_run_test.sh PROGRAM MAKE-DATA-FOLDER XBTOOL MODE
set -euo pipefail
program=$1 maker=$2 xbtool=$3 mode=$4
source "$(dirname "$0")/program_session.sh"
wait_s=60

# The menu bar's titles and the Print tab's Ok, in window coordinates.
print_x=58 utilities_x=110 menu_y=8 print_ok_x=880 print_ok_y=265
# Opens the menu of the menu bar at x and walks its items with keys.
menu() {
  local x=$1
  shift
  xdotool windowfocus --sync "$main"
  xdotool mousemove --window "$main" "$x" "$menu_y" click 1
  sleep 0.5
  for k in "$@"; do xdotool key "$k"; sleep 0.2; done
}

# Rows of TABLE in the data folder.
rows() { "$xbtool" dump "$data/$1" | grep -c '^R ' || true; }

# The program still takes input: the main window is shown and the program lives.
responsive() {
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
  window_shown '^Voskard Agent' || fail "the main window is gone"
}

session_prepare "$maker"
"$xbtool" set "$data/COMPANY.DBF" 1 CST=ABC >/dev/null
today=$(date +%Y%m%d)

# $count orders whose DMV record expires today, each with a record that prints: enough that the
# run is still printing when it is stopped. An instrumented build prints several times slower
# and starts each xbtool slowly, so it gets fewer; the appends share the tables as workstations
# do, four at a time.
report_orders() {
  printf 'VIN:JT2BG22K1Y0123456\r\nR/O:JOHN SMITH\r\nR/O1:123 MAIN ST\r\n' >"$work/record.txt"
  count=600
  [ -z "${ASAN_OPTIONS:-}" ] || count=150
  export xbtool data today work
  seq 2001 $((2000 + count)) | xargs -P 4 -I{} sh -c '
    "$xbtool" append "$data/JOB.DBF" ORDER={} HOLD=SL STATE=CA CUSTOMER=B1 EXPDATE=$today &&
    "$xbtool" append "$data/KSR.DBF" RECNO={} ORDER={} DATA=@"$work/record.txt" \
      D_LINES=3 FIRST=T K_DATE=$today' >/dev/null || fail "the orders could not be written"
  [ "$(rows JOB.DBF)" -eq "$count" ] || fail "the orders were not all written"
}

# Print, Reports, its second item: DMV Reports for today's day; the progress window in
# $progress.
start_reports() {
  menu "$print_x" Down Down Right Down Return
  local asked
  asked=$(window_named '^Motor Vehicle Report') || fail "the report dialog did not open"
  xdotool windowfocus --sync "$asked"
  xdotool key Return
  progress=$(window_named '^Printing\.\.\.$') || fail "the progress window did not show"
}

# The box that says how a run ended, closed with Enter.
end_box() {
  local box
  box=$(window_named '^Telvora Claimdesk$') || fail "no box at the run's end"
  sleep 0.5
  enter_box '^Telvora Claimdesk$' "$box" "the box at the run's end did not close"
}

# Reports printed so far into $work/pdf, a file each.
printed_reports() { find "$work/pdf" -name '*.pdf' -size +0 | wc -l; }

case "$mode" in
merge)
  echo 'MVRVendor=SRS' >>"$work/claimdesk.INI" # [Database] is the file's last section
  for order in 1001 1002 1003 1004 1005; do
    "$xbtool" append "$data/JOB.DBF" ORDER=$order HOLD=SL STATE=CA CUSTOMER=B1 >/dev/null
  done
  # Four thousand answers, seven 132-column lines each, over the five orders.
  python3 - "$data/A1215.ABC" <<'PY'
import sys
def line(control, code, fields):
    l = list(" " * 132)
    l[0:len(control)] = control
    l[6:8] = code
    for column, text in fields:
        l[column - 1:column - 1 + len(text)] = text
    return "".join(l) + "\r\n"
out = []
for i in range(4000):
    c = "%06d" % i
    order = str(1001 + i % 5)
    out.append(line(c, "IR", [(15, "121526"), (67, order)]))
    out.append(line(c, "A1", [(9, "7ABC123"), (24, "270630"), (34, "93721"), (49, "03"),
                              (79, "1HGCM82633A004352"), (109, "SD"), (121, "HONDA")]))
    out.append(line(c, "A2", [(9, "JANE DOE"), (69, "FRESNO")]))
    out.append(line(c, "B1", [(33, "123 MAIN ST")]))
    out.append(line(c, "D1", [(17, "FIRST BANK"), (77, "SACRAMENTO")]))
    out.append(line(c, "D2", [(9, "PO BOX 1"), (79, "95814")]))
    out.append(line(c, "J1", [(29, "ACME AUTO"), (59, "77 FIRST ST"), (89, "MADERA")]))
open(sys.argv[1], "w", newline="").write("".join(out))
PY
  session_login "$program"
  # Utilities, its fourth item: Merge DMV Data. The file box starts in the data folder.
  menu "$utilities_x" Down Down Down Down Return
  opened=$(window_named '^Open$') || fail "the file box did not open"
  xdotool windowfocus --sync "$opened"
  xdotool type --delay 20 A1215.ABC
  xdotool key Return
  dialog=$(window_named '^Merge Incomming Data$') || fail "the merge dialog did not open"
  xdotool windowfocus --sync "$dialog"
  xdotool key Return # OK, the default button
  # Part way: some answers merged, most not.
  for _ in $(seq 300); do [ "$(rows KSR.DBF)" -ge 20 ] && break; sleep 0.1; done
  xdotool key Escape
  done_box=$(window_named '^(Telvora Claimdesk|claimdesk)$') || fail "no box at the merge's end"
  sleep 0.5
  enter_box '^(Telvora Claimdesk|claimdesk)$' "$done_box" "the merge's box did not close"
  for _ in $(seq 100); do
    window_shown '^Merge Incomming Data$' || break
    sleep 0.1
  done
  window_shown '^Merge Incomming Data$' &&
    fail "the merge dialog stayed open"
  merged=$(rows KSR.DBF)
  [ "$merged" -gt 0 ] && [ "$merged" -lt 4000 ] || fail "the merge was not stopped part way ($merged)"
  [ -f "$data/A1215.ABC" ] || fail "the answer file of a stopped merge was moved"
  responsive
  echo "merge stopped after $merged of 4000 answers"
  ;;
reports)
  report_orders
  session_login "$program"
  start_reports
  sleep 0.2
  # A click on Cancel, the lower part of the window.
  geometry=$(xdo getwindowgeometry --shell "$progress") ||
    fail "the run ended before its Cancel could be clicked"
  eval "$geometry"
  xdotool mousemove --window "$progress" $((WIDTH / 2)) $((HEIGHT - 22)) click 1
  for _ in $(seq 300); do
    window_shown '^Printing\.\.\.$' || break
    sleep 0.1
  done
  [ -n "$(first_pdf)" ] || fail "the reports printed before Cancel were not kept"
  sleep 2
  pages=0
  for pdf in "$work"/pdf/*.pdf; do
    pages=$((pages + $(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')))
  done
  [ "$pages" -gt 0 ] && [ "$pages" -lt "$count" ] ||
    fail "DMV Reports was not stopped part way ($pages)"
  end_box
  responsive
  echo "DMV Reports stopped after $pages of $count reports"
  ;;
close)
  report_orders
  with_window_manager=1
  session_login "$program"
  start_reports
  # Wide enough for its whole title beside the title bar's buttons.
  eval "$(xdo getwindowgeometry --shell "$progress")"
  [ "$WIDTH" -ge 300 ] || fail "the progress window is only $WIDTH wide"
  sleep 0.3
  # Ctrl+F on the main window during the run: no Find box, and the run goes on.
  xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
  xdotool key ctrl+f
  sleep 1
  window_shown '^Find' && fail "Ctrl+F acted during the run"
  window_shown '^Printing\.\.\.$' ||
    fail "the run ended before its close box could be tried"
  # The progress window's close box is its Cancel.
  xdotool windowactivate --sync "$progress"
  xdotool key alt+F4
  end_box
  first=$(printed_reports)
  [ "$first" -gt 0 ] && [ "$first" -lt "$count" ] ||
    fail "the close box did not stop the first run part way ($first)"
  responsive

  # The main window's close box during the second run asks; Yes (Enter) stops the run.
  sleep 1
  start_reports
  sleep 0.3
  xdotool windowactivate --sync "$main"
  xdotool key alt+F4
  asked=$(window_named '^Telvora Claimdesk$') || fail "the close box asked nothing"
  sleep 0.3
  enter_box '^Telvora Claimdesk$' "$asked" "the close box's question stayed open"
  # The run says how it ended before the program goes.
  sleep 0.5
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended before the run said how it ended"
  end_box
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app_pid" 2>/dev/null && fail "the program did not end after the run's end"
  second=$(($(printed_reports) - first))
  [ "$second" -lt "$count" ] || fail "the close box did not stop the second run ($second)"
  echo "Ctrl+F did nothing; the close boxes stopped runs after $first and $second reports"
  ;;
batch)
  cert=94071118990000000018
  for order in 2011 2012 2013; do
    "$xbtool" append "$data/JOB.DBF" ORDER=$order HOLD=SV STATE=CA CUSTOMER=B1 MAKE=TOYOTA \
      LIEN=$today DMV2=$cert >/dev/null
  done
  for party in $(seq 1 16); do
    "$xbtool" append "$data/RPI.DBF" RECNO=$party ORDER=2012 TYPE=I "NAME=PARTY $party" \
      "ADDRESS=1 MAIN ST" CITY=FRESNO STATE=CA ZIP=93721 >/dev/null
  done
  session_login "$program"
  # Print, Liens, Vehicles; the set-up asks for the job: Customer Copies Only, today, the number.
  menu "$print_x" Down Right Return
  setup=$(window_named '^Lien Sale Print Job Setup$') || fail "the print job set-up did not open"
  xdotool windowfocus --sync "$setup"
  xdotool key Down Down Tab
  xdotool type --delay 20 "$cert"
  xdotool key Return
  sleep 2
  # The Print tab's Ok starts the run.
  xdotool mousemove --window "$main" "$print_ok_x" "$print_ok_y" click 1
  note=$(window_named '^Telvora Claimdesk$') || fail "no note of the parties left out"
  # The note waits for the run's end: the batch's file is written by then.
  [ -n "$(find "$work/pdf" -name '*.pdf' -size +0)" ] || fail "the note came before the run's end"
  sleep 0.5
  # The note, then the command's own note of the forms the data folder lacks.
  for _ in 1 2 3; do
    window_shown '^Telvora Claimdesk$' || break
    box=$(window_named '^Telvora Claimdesk$') || break
    enter_box '^Telvora Claimdesk$' "$box"
    sleep 1
  done
  window_shown '^Telvora Claimdesk$' &&
    fail "a box did not close with Enter"
  text=$(for pdf in "$work"/pdf/*.pdf; do pdftotext "$pdf" -; done)
  grep -q 2012 <<<"$text" || fail "the order of sixteen parties was not printed"
  responsive
  echo "the batch ran to its end; the note of the parties left out came once"
  ;;
pdf)
  "$xbtool" append "$data/JOB.DBF" ORDER=1001 HOLD=SV STATE=CA CUSTOMER=B1 MAKE=TOYOTA >/dev/null
  print_target="$work/joined.pdf"
  pages() { pdfinfo "$print_target" 2>/dev/null | awk '/^Pages:/ {print $2}'; }
  # Ctrl+P in window $1 prints the order on screen; waits until the file holds $2 pages.
  print_order() {
    xdotool windowfocus --sync "$1"
    xdotool key ctrl+p
  }
  until_pages() {
    for _ in $(seq 600); do [ "$(pages)" = "$1" ] && return 0; sleep 0.1; done
    fail "the file holds $(pages) pages, not $1"
  }
  session_login "$program"
  print_order "$main"
  for _ in $(seq 300); do [ -n "$(pages)" ] && break; sleep 0.1; done
  per_job=$(pages)
  [ -n "$per_job" ] || fail "Ctrl+P printed nothing"
  print_order "$main"
  until_pages $((2 * per_job))
  # Killed while it prints its third job.
  print_order "$main"
  sleep 0.05
  kill -9 "$app_pid"
  wait "$app_pid" 2>/dev/null || true
  after_kill=$(pages)
  [ "$after_kill" = $((2 * per_job)) ] || [ "$after_kill" = $((3 * per_job)) ] ||
    fail "after the kill the file does not open with its jobs ($after_kill pages)"
  kill "$xvfb_pid" 2>/dev/null || true
  # The next start adds to the same file; a second program prints into it at the same time.
  session_login "$program"
  first_pid=$app_pid first_main=$main first_display=$DISPLAY first_xvfb=$xvfb_pid
  trap 'kill "$first_pid" "$first_xvfb" 2>/dev/null || true; session_cleanup' EXIT
  session_login "$program"
  for _ in 1 2 3 4 5; do
    DISPLAY=$first_display print_order "$first_main"
    print_order "$main"
  done
  until_pages $((after_kill + 10 * per_job))
  [ "$(pdftotext "$print_target" - | grep -c "Telvora Order Debug Report")" = \
    $((after_kill / per_job + 10)) ] || fail "the pages lack the order"
  echo "the file kept $after_kill pages through the kill and every page of two programs"
  ;;
*)
  fail "unknown mode $mode"
  ;;
esac
