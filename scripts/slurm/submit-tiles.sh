#!/bin/bash
# Runs a planned slice job on a Slurm cluster: a job array of one task per
# tile (scripts/slurm/slice-array.sbatch), then the mosaic as a job that
# starts once every tile has succeeded (--dependency=afterok).
#   scripts/slurm/submit-tiles.sh JOBFILE OUT [SBATCH OPTIONS...]
# The options (as --cpus-per-task=8 --mem=4G --partition=NAME) go to both
# jobs. Prints the two job IDs as "tiles ID" and "mosaic ID". KARVEL_CLI
# names the program (default: karvel-cli on PATH); the jobs inherit the
# environment.
set -euo pipefail

if [[ $# -lt 2 ]]; then
  echo "usage: $0 JOBFILE OUT [SBATCH OPTIONS...]" >&2
  exit 2
fi
job=$(realpath "$1")
out=$(realpath -m "$2")
shift 2
cli=${KARVEL_CLI:-karvel-cli}
here=$(dirname "$(realpath "$0")")

split=$(sed -n 's/^tiles = \([0-9]*x[0-9]*\)$/\1/p' "$job.plan" 2>/dev/null || true)
if [[ -z "$split" ]]; then
  echo "submit-tiles: no plan beside $job (make it with $cli tiles $job --plan [--max-memory SIZE])" >&2
  exit 3
fi
count=$(( ${split%x*} * ${split#*x} ))
mkdir -p "$out"

tiles=$(sbatch --parsable --array=0-$((count - 1)) --output="$out/tile-%a.log" "$@" \
  "$here/slice-array.sbatch" "$job" "$out")
tiles=${tiles%%;*}
mosaic=$(sbatch --parsable --dependency=afterok:"$tiles" --job-name=karvel-mosaic --output="$out/mosaic.log" "$@" \
  --wrap="exec \"$cli\" mosaic \"$job\" \"$out\" ${KARVEL_MOSAIC_OPTIONS:-}")
echo "tiles $tiles"
echo "mosaic ${mosaic%%;*}"
