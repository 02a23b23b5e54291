#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (in build-fuzz) and runs each one over
# its corpus for HENE_FUZZ_SECONDS seconds (default 60). A crash, a sanitizer
# report, an input running over 10 s or a disagreement with a reference fails
# the script; the failing input is left in build-fuzz/artifacts/.
#
# fuzz_program stops a script that drives one computation past its work limit
# and keeps it in build-fuzz/slow/. Such inputs fail the script too, unless
# HENE_FUZZ_ALLOW_SLOW=1, which only lists them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
seconds=${HENE_FUZZ_SECONDS:-60}
dir=build-fuzz

cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DHENE_FUZZ=ON \
  -DHENE_BUILD_TESTS=OFF >/dev/null
targets=()
for source in fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp)"); done
cmake --build "$dir" --target "${targets[@]}"

declare -A maxLength=([fuzz_program]=4096 [fuzz_parse_number]=300 [fuzz_designs_file]=4096
                     [fuzz_sweep_values]=64 [fuzz_python_numbers]=64)
rm -rf "$dir/slow"
mkdir -p "$dir/artifacts"
export HENE_FUZZ_SLOW_DIR=$PWD/$dir/slow
status=0
for target in "${targets[@]}"; do
  name=${target#fuzz_}
  seeds=fuzz/corpus/$name
  found=$dir/corpus/$name  # what this run adds; the seeds stay as committed
  mkdir -p "$found" "$seeds"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -max_len="${maxLength[$target]:-16}" -artifact_prefix="$dir/artifacts/$name-")
  [ -f "fuzz/$name.dict" ] && options+=(-dict="fuzz/$name.dict")
  log=$dir/$target.log
  echo "fuzz: $target for ${seconds}s" >&2
  if "$dir/$target" "${options[@]}" "$found" "$seeds" >"$log" 2>&1; then
    grep -E '^stat::(number_of_executed_units|new_units_added)' "$log" >&2 || true
  else
    echo "fuzz: $target FAILED; the end of its log ($log):" >&2
    tail -n 60 "$log" >&2
    status=1
  fi
done

if compgen -G "$dir/slow/*.keys" >/dev/null; then
  echo "fuzz: $(ls "$dir/slow" | grep -c '\.keys$') scripts ran one computation past the" \
       "work limit; they are in $dir/slow (with the screen at the stop), for example:" >&2
  ls "$dir/slow" | grep '\.keys$' | sed -n '1,5p' >&2  # sed reads to the end: no broken pipe under pipefail
  [ "${HENE_FUZZ_ALLOW_SLOW:-0}" = 1 ] || status=1
fi
[ $status = 0 ] && echo "fuzz: every target ran ${seconds}s without a failure" >&2
exit $status
