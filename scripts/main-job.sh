#!/usr/bin/env bash
# Sets up, builds, and runs the main job: the whole workflow, headless, on the
# demo survey. karvel-cli writes the profiles as they come off the radar unit
# (every other one walked backwards); the program then renames them, reverses
# the even ones, makes the navigation files and slices the survey, as
# scripts/workflow.script leads it through its forms, and exports the slices
# for a GIS.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build -DKARVEL_BUILD_TESTS=OFF
out=${KARVEL_DEMO_DIR:-$PWD/out/demo}
build/tools/karvel-cli demo "$out"
echo
KARVEL_DRIVES="$out/drives" build/app/karvel --script scripts/workflow.script | tee "$out/workflow-transcript.txt"
echo
slices=$out/drives/c/GPR_working
build/tools/karvel-cli draw "$out/images" "$slices"/DEMO[0-9][0-9].TXT
echo "Slices: $slices/DEMO01.TXT .. DEMO20.TXT (x, y and amplitude per cell; 2 ns each from 0 to 40 ns)"
echo "INF:    $slices/DEMO.INF"
echo
# The slices for a GIS: one GeoTIFF of the volume and georeferenced pictures.
build/tools/karvel-cli export "$slices/DEMO.INF" "$out/gis" --format volume,png
echo "GIS:    $out/gis/DEMO_volume.tif (float32, a band per slice named by its time window, NoData -9999),"
echo "        $out/gis/DEMO01.png .. DEMO20.png with .pgw world files (0.25 m cells, survey-local metres)"
echo "Transcript of the workflow: $out/workflow-transcript.txt"
