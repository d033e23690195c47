#!/usr/bin/env bash
# Makes fft_fixture.trv (a simulated two-axis pursuit run, 512 rows) and its analysis
# fft_fixture_analysis.csv with the radix-2 FFT that the analysis used before it ran on FFTW
# (tarvik-cli built from commit bf35fb8). The analysis test compares today's analysis of the
# fixture with that table. Usage: make_fft_fixture.sh PATH/TO/tarvik-cli
set -euo pipefail
cli=${1:?give the tarvik-cli to use}
here=$(cd "$(dirname "$0")" && pwd)
base=$(mktemp --suffix .trv)
trap 'rm -f "$base"' EXIT
"$cli" new "$base" --axes hv --time 12 --rate 50 --name "FFT fixture" --subject Fixture --force
"$cli" simulate "$base" -o "$here/fft_fixture.trv" --gain 2.5 --lead 0.3 --tau 0.15 \
  --remnant 0.05 --seed 3
"$cli" analyse "$here/fft_fixture.trv" --csv > "$here/fft_fixture_analysis.csv"
