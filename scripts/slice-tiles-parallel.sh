#!/bin/bash
# Runs a planned slice job tile by tile with GNU parallel, on this machine
# (the default) or on a few machines without a scheduler, then mosaics it:
#   scripts/slice-tiles-parallel.sh JOBFILE OUT [-j WORKERS] [PARALLEL OPTIONS...]
# WORKERS tiles run at a time (default 4), each on its share of the CPUs
# (KARVEL_THREADS). Options after it go to parallel, as
# --sshloginfile FILE for other machines, which must see the same paths.
# KARVEL_CLI names the program (default: karvel-cli on PATH); set
# KARVEL_MOSAIC_OPTIONS=--cog for Cloud-Optimised GeoTIFFs.
set -euo pipefail

if [[ $# -lt 2 ]]; then
  echo "usage: $0 JOBFILE OUT [-j WORKERS] [PARALLEL OPTIONS...]" >&2
  exit 2
fi
job=$(realpath "$1")
out=$(realpath -m "$2")
shift 2
workers=4
if [[ "${1:-}" == -j ]]; then
  workers=$2
  shift 2
fi
cli=${KARVEL_CLI:-karvel-cli}

split=$(sed -n 's/^tiles = \([0-9]*x[0-9]*\)$/\1/p' "$job.plan" 2>/dev/null || true)
if [[ -z "$split" ]]; then
  echo "slice-tiles-parallel: no plan beside $job (make it with $cli tiles $job --plan [--max-memory SIZE])" >&2
  exit 3
fi
nx=${split%x*}
ny=${split#*x}
threads=$(( $(nproc) / workers ))
export KARVEL_THREADS=$(( threads > 0 ? threads : 1 ))
mkdir -p "$out"

# Every tile is tried; parallel's status counts the failed ones, and the
# mosaic is not made over an incomplete set.
status=0
parallel -j "$workers" --halt never "$@" "$cli" slice "$job" --tiles "$split" --tile {1},{2} --out "$out" \
  ">" "$out/tile-{1}-{2}.log" "2>&1" ::: $(seq 0 $((nx - 1))) ::: $(seq 0 $((ny - 1))) || status=$?
if [[ $status -ne 0 ]]; then
  echo "slice-tiles-parallel: $status tile(s) failed; see $out/tile-I-J.log" >&2
  exit 4
fi
exec "$cli" mosaic "$job" "$out" ${KARVEL_MOSAIC_OPTIONS:-}
