#!/bin/bash
# One tile of a slice job per task of a Slurm job array:
#   sbatch --array=0-$((NX*NY-1)) --cpus-per-task=C scripts/slurm/slice-array.sbatch JOBFILE OUT
# Task T runs tile (T mod NX, T div NX) of the NX x NY tiles of JOBFILE's
# plan (JOBFILE.plan, from `karvel-cli tiles JOBFILE --plan`) into
# OUT/tile_I_J, on the task's CPUs (KARVEL_THREADS). scripts/slurm/submit-tiles.sh
# submits the array and the mosaic after it. KARVEL_CLI names the program
# (default: karvel-cli on PATH).
#SBATCH --job-name=karvel-tile
#SBATCH --output=karvel-tile-%A_%a.log
set -euo pipefail

if [[ $# -ne 2 || -z "${SLURM_ARRAY_TASK_ID:-}" ]]; then
  echo "usage: sbatch --array=0-N scripts/slurm/slice-array.sbatch JOBFILE OUT" >&2
  exit 2
fi
job=$1
out=$2
cli=${KARVEL_CLI:-karvel-cli}

split=$(sed -n 's/^tiles = \([0-9]*x[0-9]*\)$/\1/p' "$job.plan")
if [[ -z "$split" ]]; then
  echo "slice-array: $job.plan gives no tiles (make it with $cli tiles $job --plan)" >&2
  exit 3
fi
nx=${split%x*}
task=$SLURM_ARRAY_TASK_ID
export KARVEL_THREADS=${SLURM_CPUS_PER_TASK:-1}
exec "$cli" slice "$job" --tiles "$split" --tile "$((task % nx)),$((task / nx))" --out "$out"
