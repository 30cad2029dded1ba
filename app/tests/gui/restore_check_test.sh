#!/usr/bin/env bash
# The office's check that a backup is good, as the README gives it, with real keys on a
# 1024x768 screen: a settings file naming a new folder, the maker step of ./run.sh, the program
# on that folder, Utilities > Backup/Restore, Restore, the archive typed into the open box, Yes.
# The new folder then holds the office's tables byte for byte, and the program goes on working.
# Pictures of the dialog, the question and the last box are left in PICTURES.
#   restore_check_test.sh PROGRAM MAKE-DATA-FOLDER XBTOOL GRAB-WINDOW PICTURES
set -euo pipefail
program=$1 maker=$2 xbtool=$3 grab=$4 pictures=$5
source "$(dirname "$0")/program_session.sh"
source "$(dirname "$0")/fit_checks.sh"
with_window_manager=1
mkdir -p "$pictures"

# The office's folder with a customer, and a backup of it: every table file in one zip archive.
session_prepare "$maker"
"$xbtool" append "$data/CUSTOMER.DBF" CUSCODE=ACME "CNAME=Acme Towing" >/dev/null
archive="$data/20261216.zip"
(cd "$data" && zip -q "$archive" ./*.DBF ./*.dbf ./*.CDX ./*.FPT)

# The settings file of the check names a new folder; ./run.sh makes it before the program starts.
cat > "$work/claimdesk.INI" <<INI
[Drives]
C=$work/c
[Database]
Drive=C
Path=\\VoskardCheck
INI
check="$work/c/VoskardCheck"
"$maker" --if-missing "$program" --ini "$work/claimdesk.INI" >/dev/null
[ -f "$check/CUSTOMER.DBF" ] || fail "the maker step made no folder $check"
session_login "$program"

# The boxes show the folder the restore goes into; Restore is chosen and OK pressed.
menu_dialog "Backup/Restore" backup-dialog 2 6
xdotool windowfocus --sync "$dialog"
xdotool key --delay 150 Tab Tab Down Return
box=$(window_named '^Telvora Claimdesk$') || fail "no box to choose the archive"
sleep 0.5
xdotool windowfocus --sync "$box"
xdotool type --delay 20 "$archive"
xdotool key Return
# The question has the box's title: it is the window that comes once the box has gone.
window_gone '^Telvora Claimdesk$' "$box" || fail "the box to choose the archive stayed open"

question=$(window_named '^Telvora Claimdesk$') || fail "no question before the restore"
sleep 1
session_grab "$grab" "$question" "$pictures/restore-question.png"
xdotool windowfocus --sync "$question"
xdotool key Return
done_box=""
for _ in $(seq 50); do
  # The question's window gives way to the box that ends the restore.
  done_box=$(shown_windows '^Telvora Claimdesk$' | grep -vx "$question" | head -n 1 || true)
  [ -n "$done_box" ] && break
  sleep 0.2
done
[ -n "$done_box" ] || fail "the restore ended without a word"
sleep 0.5
session_grab "$grab" "$done_box" "$pictures/restore-done.png"
xdotool windowfocus --sync "$done_box"
xdotool key Return
sleep 1

for name in CUSTOMER.DBF CUSTOMER.CDX JOB.DBF JOB.FPT; do
  cmp -s "$data/$name" "$check/$name" || fail "$name of the check folder is not the office's"
done
"$xbtool" dump "$check/CUSTOMER.DBF" | grep -q 'CUSCODE="ACME' || fail "no customer ACME"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended"
echo "restored into $check and working"
