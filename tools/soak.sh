#!/usr/bin/env bash
# The soak: a game hour in each of scenes 1-4 from a new save, and from each prepared save in
# tests/golden/saves/, played by the sanitized build. Every run must end clean and leave a sound save.
#   tools/soak.sh [build folder]     (default: build-asan, as tools/test.sh makes it)
#   SOAK_MINUTES=N                   game minutes per run (default 60)
#   SOAK_JOBS=N                      runs played at once (default: one per two cores)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-asan}
minutes=${SOAK_MINUTES:-60}
app=$build/vantaro
[ -x "$app" ] || { echo "soak: $app is missing: build the sanitized build first (tools/test.sh makes it)"; exit 1; }
command -v sqlite3 >/dev/null || { echo "soak: the sqlite3 command is needed to check the saves"; exit 1; }
work=$(mktemp -d /tmp/vantaro-soak-XXXXXX)
trap 'if [ -e "$work/failed" ]; then echo "soak: the runs'"'"' output is kept in $work"; else rm -rf "$work"; fi' EXIT
# The sanitizer keeps freed blocks in a quarantine (256 MB by default) that fills over the whole hour and
# would read as growth; a small one is full well before the 10-minute sample.
export ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=16
jobs=${SOAK_JOBS:-$(( ($(nproc) + 1) / 2 ))}

# Highest level of each upgrade key (the animals' caps).
declare -A cap=(
  [HealthLevel]=10 [EnergyLevel]=10 [SpeedLevel]=10 [CapacityLevel]=5 [StrengthLevel]=10
  [HealthLevelCroc]=10 [EnergyLevelCroc]=10 [SpeedLevelCroc]=10 [CapacityLevelCroc]=5 [StrengthLevelCroc]=10
  [HealthLevelBear]=5 [EnergyLevelBear]=5 [SpeedLevelBear]=5 [capacityLevelBear]=5 [strengthLevelBear]=5
)
# Each den stock and the meat count it may not exceed.
declare -A stockOf=(
  [GrowMeatAmount]=MeatCountZebra [ostrichGrowMeatAmount]=MeatCountOstrich [buffaloGrowMeatAmount]=MeatCountBuffalo
  [GrowMeatAmountCroc]=MeatCountZebraCroc [ostrichGrowMeatAmountCroc]=MeatCountOstrichCroc
  [buffaloGrowMeatAmountCroc]=MeatCountBuffaloCroc [growMeatType1AmountBear]=meatCountType1Bear
  [growMeatType2AmountBear]=meatCountType2Bear [growMeatType3AmountBear]=meatCountType3Bear
)

# Checks what a run left in its save; prints one line per fault.
check_save() {
  local db=$1 answer key value
  answer=$(sqlite3 "$db" "PRAGMA integrity_check")
  [ "$answer" = ok ] || echo "the store's integrity check says: $answer"
  declare -A int=()
  while IFS='|' read -r key value; do int[$key]=$value; done < <(sqlite3 "$db" "SELECT key, value FROM kv WHERE type = 0")
  for key in "${!int[@]}"; do
    value=${int[$key]}
    case $key in
      PowerAmount*|ticketsCount|gemAmount|MeatCount*|meatCount*|*GrowMeat*Amount*|growMeatType*)
        [ "$value" -ge 0 ] || echo "$key is $value, below 0" ;;
    esac
    if [ -n "${cap[$key]:-}" ] && { [ "$value" -lt 1 ] || [ "$value" -gt "${cap[$key]}" ]; }; then
      echo "$key is $value, outside 1..${cap[$key]}"
    fi
    if [ -n "${stockOf[$key]:-}" ] && [ "$value" -gt "${int[${stockOf[$key]}]:-0}" ]; then
      echo "$key is $value, above ${stockOf[$key]} (${int[${stockOf[$key]}]:-0})"
    fi
  done
  value=${int[LevelNumber]:-1}
  { [ "$value" -ge 1 ] && [ "$value" -le 4 ]; } || echo "LevelNumber is $value, outside 1..4"
  for key in taskLevelLion taskLevelCroc; do
    value=${int[$key]:-1}
    { [ "$value" -ge 1 ] && [ "$value" -le 30 ]; } || echo "$key is $value, outside 1..30"
  done
}

# Plays one run; its peak memory is sampled at 10 game minutes and at the end.
soak_run() {
  local name=$1; shift
  local dir=$work/$name start pid lines hwm hwm10="" peak="" status=0 faults
  mkdir -p "$dir"
  start=$(date +%s)
  "$app" "$@" --minutes "$minutes" --seed 11 --save "$dir/save" >"$dir/out" 2>"$dir/err" &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$hwm" ] && peak=$hwm
    lines=$(wc -l <"$dir/out")
    if [ -z "$hwm10" ] && [ "$lines" -gt 600 ] && [ -n "$hwm" ]; then hwm10=$hwm; fi
    sleep 0.2
  done
  wait "$pid" || status=$?
  faults=$( {
    [ "$status" = 0 ] || echo "exit code $status"
    grep -E -m3 "AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error:" "$dir/err" || true
    grep -E -m3 -i "exception" "$dir/out" "$dir/err" || true
    check_save "$dir/save/save.db"
    if [ -n "$hwm10" ] && [ "${peak:-0}" -gt $((hwm10 + hwm10 / 4)) ]; then
      echo "peak memory ${peak} kB at the end, more than a quarter above ${hwm10} kB at 10 minutes"
    fi
  } )
  if [ -n "$faults" ]; then
    touch "$work/failed"
    printf 'soak: %s FAILED after %s s:\n%s\n' "$name" "$(( $(date +%s) - start ))" "$(echo "$faults" | sed 's/^/  /')"
  else
    echo "soak: $name ok ($minutes game minutes in $(( $(date +%s) - start )) s, peak ${peak:-?} kB${hwm10:+, ${hwm10} kB at 10 minutes})"
  fi
}

# Each run plays in the background; at most $jobs at once. A run's lines are printed whole when it ends.
start_run() {
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  soak_run "$@" &
}
for scene in 1 2 3 4; do start_run "scene$scene" --scene "$scene" --new-save; done
for keys in "$root"/tests/golden/saves/*.json; do
  [ -e "$keys" ] || continue
  start_run "$(basename "$keys" .json)" --save-keys "$keys"
done
wait
[ ! -e "$work/failed" ]
