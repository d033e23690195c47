#!/usr/bin/env python3
"""The spectral core of Tarvik's analysis of both axes of the longest run, in numpy, as the
yardstick for analysis_bench: per axis the spectra of the four logged signals (forcing
function, output, input, error) over N samples, each taken out of a row-major table of the 13
logged columns as Tarvik takes them, then at the forcing bins the ratios Hp = U/E, Ho = Y/E,
Hc = Y/F with magnitudes and unwrapped phases, and the remnant power of the error next to each
bin over the error's power there. The signals are real, so their spectra come from numpy's
real-input transform, as Tarvik's do (two real signals per complex transform); np.fft.fft
would do a complex transform of twice the work. Not done here, and so not in the figure the
benchmark sets against it: the subject-model fits, the error score and the copy of the run's
rows. Prints the best time of several passes in milliseconds.
Usage: numpy_analysis.py [N] [--complex]   (--complex: np.fft.fft instead, for comparison)"""
import sys
import time

import numpy as np

# Logged columns of forcing function, output, input and error, horizontal then vertical.
COLUMNS = ((7, 3, 1, 5), (8, 4, 2, 6))


def analyse(table, bins, transform):
    results = []
    for axis in range(2):
        forcing, output, subject, error = (transform(table[:, c]) for c in COLUMNS[axis])
        hp = subject[bins] / error[bins]
        ho = output[bins] / error[bins]
        hc = output[bins] / forcing[bins]
        neighbours = np.concatenate([bins - 2, bins - 1, bins + 1, bins + 2])
        remnant = np.abs(error[neighbours]).reshape(4, -1) ** 2
        results.append((np.abs(hp), np.degrees(np.unwrap(np.angle(hp))),
                        np.abs(ho), np.degrees(np.unwrap(np.angle(ho))),
                        np.abs(hc), np.degrees(np.unwrap(np.angle(hc))),
                        np.abs(error[bins]) ** 2 / remnant.mean(axis=0)))
    return results


def main():
    arguments = [a for a in sys.argv[1:] if not a.startswith("--")]
    n = int(arguments[0]) if arguments else 131072
    transform = np.fft.fft if "--complex" in sys.argv[1:] else np.fft.rfft
    random = np.random.default_rng(1)
    table = random.standard_normal((n, 13))
    primes = np.array([2, 3, 5, 7, 11, 13, 17, 23, 41, 67])
    bins = primes * max(1, n // 1024)
    best = float("inf")
    for _ in range(7):
        start = time.perf_counter()
        analyse(table, bins, transform)
        best = min(best, time.perf_counter() - start)
    print(f"{best * 1000.0:.3f}")


if __name__ == "__main__":
    main()
