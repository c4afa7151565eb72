#!/usr/bin/env bash
# The promise of the recovery copy, tried at random: in each trial the real
# program paints a few random cells at random moments, opens a random screen
# (none, the menu, help, the name box) and is killed with kill -9 at a random
# moment. Then every change made 5 s or more before the kill is in the copy,
# the copy is a whole tile file, and nothing else of the run is there but a
# temporary file of a write the kill cut short (which the next start
# removes). RECOVERY_TRIALS trials (4 unless told; scripts/kill_trials.sh
# runs many), from seed RECOVERY_SEED (printed, to repeat a run).
source "$(dirname "$0")/suite_lib.sh"
RIGHT=3
SAVE="504 301"
HELP="490 250"
export XDG_STATE_HOME=$SCRATCH/state
COPIES=$XDG_STATE_HOME/tilesmith/recovery
TRIALS=${RECOVERY_TRIALS:-4}
SEED=${RECOVERY_SEED:-$(($(date +%s) % 32768))}
RANDOM=$SEED
echo "seed $SEED, $TRIALS trials"

screens=(editor menu help "name box")
for ((trial = 1; trial <= TRIALS; trial++)); do
  strokes=$((1 + RANDOM % 5))
  screen=${screens[RANDOM % 4]}
  step "trial $trial: $strokes strokes, then the $screen"
  rm -rf "$COPIES"
  start_session
  declare -A painted_at=()
  for ((s = 0; s < strokes; s++)); do
    cell=$((RANDOM % 256))
    press "$(cell_x $((cell / 16)))" "$(cell_y $((cell % 16)))" $RIGHT
    painted_at[$cell]=$(now_ms)
    last=${painted_at[$cell]}
    sleep "0.$((RANDOM % 10))$((RANDOM % 10))"
    [ $((RANDOM % 3)) -ne 0 ] || sleep 1
  done
  case $screen in
    editor) point 300 440 ;;
    menu) point 600 420 ;;
    help) menu $HELP ;;
    "name box") menu $SAVE ;;
  esac
  sleep "$((RANDOM % 7)).$((RANDOM % 10))"
  still_running "before the kill"
  killed=$(now_ms)
  kill -KILL "$EDITOR_PID"
  wait_exit "$EDITOR_PID" 5 || fail "still running after kill -9"
  EDITOR_PID=""

  mapfile -t files < <(ls -A "$COPIES" 2>/dev/null)
  copy="" lists=()
  for f in "${files[@]}"; do
    case $f in
      .*.tmp) ;;  # a write the kill cut short
      .kept-[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]) lists+=("$COPIES/$f") ;;
      *-[0-9]*-[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f].til)
        [ -z "$copy" ] || fail "two copies of one run: ${files[*]}"
        copy=$COPIES/$f ;;
      *) fail "something else in the recovery folder: $f" ;;
    esac
  done
  # The run's list of its copies names the copy, or a copy the kill left
  # half removed (gone, and taken out of the list at the next start).
  [ ${#lists[@]} -le 1 ] || fail "two lists of one run: ${files[*]}"
  for list in "${lists[@]}"; do
    while read -r name; do
      case $name in '#'*) continue ;; esac
      [ "$COPIES/$name" = "$copy" ] || [ ! -e "$COPIES/$name" ] ||
        fail "the list names $name, which is not the run's copy"
    done <"$list"
  done
  due=0
  for cell in "${!painted_at[@]}"; do
    [ $((killed - painted_at[$cell])) -lt 5000 ] && continue
    due=$((due + 1))
    [ -n "$copy" ] || fail "no copy, yet cell $cell was painted $((killed - painted_at[$cell])) ms before the kill"
    byte=$(od -An -tu1 -j $((438 + cell)) -N1 "$copy" | tr -d ' ')
    [ "$byte" = 131 ] ||
      fail "cell $cell, painted $((killed - painted_at[$cell])) ms before the kill, is $byte in the copy"
  done
  if [ -n "$copy" ]; then
    [ "$(head -c 20 "$copy")" = "Brickadoon 1.0 Files" ] || fail "the copy does not begin as a tile file"
    [ "$(stat -c %s "$copy")" -eq 694 ] || fail "the copy is $(stat -c %s "$copy") bytes, not the whole 694"
  fi
  echo "   killed $((killed - last)) ms after the last stroke; $due of ${#painted_at[@]} changes were due, all in the copy"
  unset painted_at
done
echo "recovery trials: $TRIALS kills at random moments and screens, no change older than 5 s lost, every copy whole"
