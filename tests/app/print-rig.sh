#!/usr/bin/env bash
# Runs the real-printer tests of the program ("RealPrinter.*" of the application's test
# program) against a printer of their own: a cupsd whose configuration, spool, logs and socket
# lie in the build folder, with a cups-pdf queue that writes its PDF files into the build
# folder and is the default printer of a Wine prefix kept for these tests. While the tests
# run, every finished PDF gets a picture of its first page in grey at 100 dpi (pdftoppm, a
# binary PGM) and then a text file beside it (pdftotext, pages split by form feeds) for the
# tests to read. The cupsd started here is stopped by its process id at the end.
#   print-rig.sh BUILD_DIR TEST_PROGRAM [ARGUMENTS...]
# Without arguments the program runs its "RealPrinter*" tests; with them it runs as given
# (bench/print_bench.exe printer measures printing on the same printer).
# Exits 77 (skipped) when this machine cannot run the rig: the cups-pdf backend only runs as
# root and reads its queue's configuration from /etc/cups. Any other failure to start the
# rig fails the test with the reason.
set -euo pipefail
build=$(realpath "$1")
program=$2
shift 2
root=$(cd "$(dirname "$0")/../.." && pwd)

skip() { echo "print_rig skipped: $*"; exit 77; }
fail() { echo "print_rig failed: $*" >&2; exit 1; }

[ "$(id -u)" = 0 ] ||
    skip "the cups-pdf backend runs only as root and reads its queue settings from /etc/cups (run as root)"
for tool in /usr/sbin/cupsd lpadmin pdftotext pdftoppm pdfinfo; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs cups and poppler-utils)"
done
[ -x /usr/lib/cups/backend/cups-pdf ] || fail "the cups-pdf backend is missing (printer-driver-cups-pdf)"
[ -w /etc/cups ] || fail "/etc/cups is not writable, so the PDF queue cannot be configured"

rig=$build/print-rig
rm -rf "$rig"
mkdir -p "$rig"/{conf,spool,cache,state,log,tmp,pdfspool,out}
chmod 1777 "$rig/tmp" "$rig/pdfspool"
socket=$rig/cups.sock
queue=qvpdf
# One queue configuration per build folder, so that worktrees never share one.
instance=quilvern-$(printf '%s' "$build" | md5sum | cut -c1-12)
pdf_conf=/etc/cups/cups-pdf-$instance.conf

cat >"$rig/conf/cups-files.conf" <<CONF
ServerRoot $rig/conf
RequestRoot $rig/spool
TempDir $rig/tmp
CacheDir $rig/cache
StateDir $rig/state
AccessLog $rig/log/access_log
ErrorLog $rig/log/error_log
PageLog $rig/log/page_log
DataDir /usr/share/cups
ServerBin /usr/lib/cups
FileDevice No
CONF
cat >"$rig/conf/cupsd.conf" <<CONF
Listen $socket
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$pdf_conf" <<CONF
Out $rig/out
AnonDirName $rig/out
Spool $rig/pdfspool
Log $rig/log
LogType 1
Grp root
CONF

cupsd_pid=
converter_pid=
# Runs whatever way the script ends; each step on its own, whatever the one before did.
cleanup() {
    set +e
    for pid in $converter_pid $cupsd_pid; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    rm -f "$pdf_conf"
}
trap cleanup EXIT

/usr/sbin/cupsd -f -c "$rig/conf/cupsd.conf" -s "$rig/conf/cups-files.conf" >"$rig/log/cupsd.out" 2>&1 &
cupsd_pid=$!
for _ in $(seq 100); do
    [ -S "$socket" ] && break
    kill -0 "$cupsd_pid" 2>/dev/null || fail "cupsd ended at once: $(tail -3 "$rig/log/cupsd.out" "$rig/log/error_log" 2>/dev/null)"
    sleep 0.1
done
[ -S "$socket" ] || fail "cupsd did not open its socket $socket within 10 s"
export CUPS_SERVER=$socket
lpadmin -p "$queue" -E -v "cups-pdf:/$instance" -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null ||
    fail "lpadmin could not add the PDF queue"
lpadmin -d "$queue" || fail "lpadmin could not make the PDF queue the default"

# Every finished PDF gets "<name>.pgm" and then "<name>.txt", so a test that sees the text
# finds the picture; a PDF still being written has no trailer yet, so pdfinfo refuses it
# until it is complete.
convert_finished_pdfs() {
    while :; do
        for pdf in "$rig"/out/*.pdf; do
            [ -e "$pdf" ] || continue
            text=${pdf%.pdf}.txt
            [ -e "$text" ] && continue
            base=${pdf%.pdf}
            if pdfinfo "$pdf" >/dev/null 2>&1 &&
                pdftoppm -gray -r 100 -f 1 -l 1 -singlefile "$pdf" "$base.part" 2>/dev/null &&
                pdftotext -layout -enc UTF-8 "$pdf" "$text.part" 2>/dev/null; then
                mv "$base.part.pgm" "$base.pgm"
                mv "$text.part" "$text"
            fi
        done
        sleep 0.2
    done
}
convert_finished_pdfs &
converter_pid=$!

# Wine takes the queue as its default printer on the first program that loads the spooler.
prefix=$build/print-rig-prefix
export QV_PRINT_RIG_OUT=$rig/out
status=0
[ $# -gt 0 ] || set -- --gtest_brief=1 --gtest_filter='RealPrinter*.*'
"$root/cmake/wine-run.sh" "$prefix" "$program" "$@" || status=$?
if [ $status != 0 ]; then
    echo "--- cups error log"; tail -20 "$rig/log/error_log" 2>/dev/null || true
    echo "--- cups-pdf log"; tail -20 "$rig"/log/cups-pdf-*_log 2>/dev/null || true
fi
exit $status
