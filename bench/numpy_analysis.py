#!/usr/bin/env python3
"""The core of Tarvik's analysis of both axes of the longest run, in numpy, as the yardstick
for analysis_bench: per axis the FFTs of the four logged signals (forcing function, output,
input, error) over N samples, then at the forcing bins the ratios Hp = U/E, Ho = Y/E,
Hc = Y/F with magnitudes and phases, and the remnant power of the error next to each bin.
Prints the best time of several passes in milliseconds. Usage: numpy_analysis.py [N]"""
import sys
import time

import numpy as np


def analyse(columns, bins):
    results = []
    for axis in range(2):
        forcing, output, subject, error = (np.fft.fft(c) for c in columns[axis])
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
    n = int(sys.argv[1]) if len(sys.argv) > 1 else 131072
    random = np.random.default_rng(1)
    columns = [[random.standard_normal(n) for _ in range(4)] for _ in range(2)]
    primes = np.array([2, 3, 5, 7, 11, 13, 17, 23, 41, 67])
    bins = primes * max(1, n // 1024)
    best = float("inf")
    for _ in range(7):
        start = time.perf_counter()
        analyse(columns, bins)
        best = min(best, time.perf_counter() - start)
    print(f"{best * 1000.0:.3f}")


if __name__ == "__main__":
    main()
