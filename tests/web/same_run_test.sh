#!/usr/bin/env bash
# The same seed gives the same run in the web build (under node) as natively: the headless bot
# plays the same levels with both, and their summaries agree in everything but the wall-clock
# figures. Usage: same_run_test.sh NATIVE_ZANDOR NODE_ZANDOR_JS [LEVELS] [SEED...]
set -euo pipefail
native="$1"
web="$2"
levels="${3:-3}"
shift $(( $# >= 3 ? 3 : $# ))
seeds=("$@")
[ ${#seeds[@]} -eq 0 ] && seeds=(1 2 3 7 42)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
for seed in "${seeds[@]}"; do
  mkdir -p "$work/$seed/native" "$work/$seed/web"
  "$native" --headless --autoplay --levels "$levels" --seed "$seed" --data-dir "$work/$seed/native" \
    --summary "$work/$seed/native.json" >"$work/$seed/native.log" 2>&1 || { echo "seed $seed: the native run failed"; status=1; continue; }
  node --no-experimental-fetch "$web" --headless --autoplay --levels "$levels" --seed "$seed" --data-dir "$work/$seed/web" \
    --summary "$work/$seed/web.json" >"$work/$seed/web.log" 2>&1 || { echo "seed $seed: the web run failed"; status=1; continue; }
  python3 - "$seed" "$work/$seed/native.json" "$work/$seed/web.json" <<'PY' || status=1
import json, sys
seed, a, b = sys.argv[1], json.load(open(sys.argv[2])), json.load(open(sys.argv[3]))
for key in ("wall_seconds", "frame_us"):
    a.pop(key, None); b.pop(key, None)
brief = lambda s: f"won {s['won']} lost {s['lost']} level {s['level']} score {s['score']} frames {s['frames']}"
if a == b:
    print(f"seed {seed}: same run ({brief(a)})")
else:
    print(f"seed {seed}: DIFFERENT runs\n  native {json.dumps(a, sort_keys=True)}\n  web    {json.dumps(b, sort_keys=True)}")
    sys.exit(1)
PY
done
exit "$status"
