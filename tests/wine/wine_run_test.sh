#!/usr/bin/env bash
# cmake/wine-run.sh with a stand-in for wine64 (CORVANE_WINE): a program
# that Wine lost ("wine client error:") is run once more, and only such a
# program; the status is that of the last run; standard output and standard
# error stay apart, carriage returns stripped from standard output.
# Usage: wine_run_test.sh WINE_RUN WORK_DIR
set -uo pipefail
runner=$1 work=$2
rm -rf "$work" && mkdir -p "$work"

# The stand-in: "wine64 BEHAVIOUR" acts on its Nth run (N counted in
# $work/runs) as BEHAVIOUR says, a word per run (the last word for the
# runs beyond): pass, fail (a test assertion), assert (a C assertion),
# crash (status 3 without a word), lost (a wine client error, status 5),
# lost+fail (a test assertion, then the client error).
cat >"$work/wine64" <<'STANDIN'
#!/usr/bin/env bash
runs=$(($(cat "$RUNS" 2>/dev/null || echo 0) + 1))
echo "$runs" >"$RUNS"
read -r -a plan <<<"$1"
i=$((runs <= ${#plan[@]} ? runs - 1 : ${#plan[@]} - 1))
printf 'out of run %d\r\n' "$runs"
echo "err of run $runs" >&2
case ${plan[$i]} in
pass) exit 0 ;;
fail) printf 'C:\\t\\x_test.cpp:12: Failure\r\n[  FAILED  ] X.Y (3 ms)\r\n'; exit 1 ;;
assert) echo "Assertion failed: n > 0, file x.cpp, line 9" >&2; exit 3 ;;
crash) exit 3 ;;
lost) echo "wine client error:0: recvmsg: Connection reset by peer" >&2; exit 5 ;;
lost+fail)
  printf 'C:\\t\\x_test.cpp:12: Failure\r\n'
  echo "wine client error:0: recvmsg: Connection reset by peer" >&2
  exit 5 ;;
esac
STANDIN
chmod +x "$work/wine64"
export CORVANE_WINE=$work/wine64 RUNS=$work/runs WINEPREFIX=$work/prefix

failures=0
# plan (a word per run) | status wanted | runs wanted
cases=(
  "pass|0|1"
  "fail|1|1"
  "crash|3|1"
  "assert|3|1"
  "lost pass|0|2"
  "lost lost|5|2"
  "lost fail|1|2"
  "lost+fail|5|1"
)
for c in "${cases[@]}"; do
  IFS='|' read -r plan want_status want_runs <<<"$c"
  rm -f "$RUNS"
  "$runner" "$plan" >"$work/out" 2>"$work/err"
  status=$?
  runs=$(cat "$RUNS")
  problem=""
  [ "$status" = "$want_status" ] || problem+=" status $status (wanted $want_status)"
  [ "$runs" = "$want_runs" ] || problem+=" $runs runs (wanted $want_runs)"
  grep -q $'\r' "$work/out" && problem+=" a carriage return on standard output"
  grep -q "^out of run $runs\$" "$work/out" || problem+=" standard output lacks the last run's"
  grep -q "err of" "$work/out" && problem+=" standard error on standard output"
  grep -q "^err of run $runs\$" "$work/err" || problem+=" standard error lacks the last run's"
  retried=$(grep -c "running it once more" "$work/err")
  [ "$retried" = "$((want_runs - 1))" ] || problem+=" $retried notes of a second run"
  if [ -n "$problem" ]; then
    echo "wine-run.sh, plan '$plan':$problem"
    sed 's/^/  out: /' "$work/out"
    sed 's/^/  err: /' "$work/err"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "wine-run.sh: ok (${#cases[@]} cases)"
