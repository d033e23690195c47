// Free numeric routines of the frequency-domain side: the FFT of logged signals, the prime
// table behind forcing-function frequencies, logarithmic spacing, phase unwrapping, remnant
// power next to excited bins, and the bias and variance factors of a describing-function
// estimate as functions of the signal-to-noise ratio.
#pragma once

#include <complex>

#include "numerics/array.h"
#include "numerics/list.h"

// In place, radix 2, output in natural order. X holds N = 2^m TrvComplex values. Forward:
// X[k] = sum x[n] e^(-j 2 pi k n / N), unscaled; inverse: e^(+j...) and divided by N.
// A list of another length, or holding anything but TrvComplex, is left unchanged.
void FFT(TrvList& X, int m, bool inverse);

// The same transform of N = 2^m values held in one array, in place, for callers that keep
// their values contiguous; equal to FFT of a list holding them.
void FFTArray(std::complex<double>* values, int m, bool inverse);
// The calling thread's work array of at least n values, aligned as the transform wants them
// (FFTArray then copies nothing); kept until the thread asks for a longer one. Null when it
// cannot be allocated.
std::complex<double>* FFTWorkArray(int n);
// A new list of n (>= 0) TrvComplex values 0 + 0i, made as one block: a spectrum of 131072
// values costs one allocation. Null when it cannot be allocated.
TrvList* TrvNewComplexList(int n);

// v with its lowest m bits in reverse order.
int BitReverse(int v, int m);

// The first 1000 primes, 2 up to 7919, as a new array.
TrvArray* PrimeTable();

// n values (n >= 2) from a to b (both > 0) in equal ratio steps, as a new array.
TrvArray* LogSpace(double a, double b, int n);

// In place: where an angle (radians) jumps by more than pi + 0.1 from the corrected previous
// one, it is moved by one 2 pi toward it.
void UnwrapPhase(TrvArray& angles);

// For each excited bin k (indices truncated to integers), the mean of |X[j]|^2 over the
// neighbour bins j that are not excited themselves: 2, 3 for k = 1; 1, 3, 4 for k = 2;
// k-2, k-1, k+1, k+2 above. -1.0 where no neighbour is usable or k is no bin of X.
// New array, one value per index.
TrvArray* RemnantPower(const TrvList& X, const TrvArray& indices);
// The neighbour bins of excited bin k (k >= 1) that RemnantPower averages, written into
// neighbours; returns how many (2, 3 or 4). Whether one is excited itself the caller checks.
int RemnantNeighbours(int k, int neighbours[4]);

// Bias factor and variance factor of the estimate at signal-to-noise ratio S (>= 0), with
// probability parameter p (the estimator passes 0.01).
void BiasVarianceFactors(double S, double p, double& bias, double& variance);

// The integral from a to S of e^(x - S) / x dx (0 < a < S), by composite Simpson with interval
// doubling (used for S >= 10) and by its series (used for S < 10).
double RemnantIntegralSimpson(double a, double S);
double RemnantIntegralSeries(double a, double S);

// Exponential integral E1(x) for x > 0 from the rational approximations of Abramowitz and
// Stegun (5.1.53 below 1, 5.1.56 from 1 on): about 2e-7 absolute error below 1, 5e-8
// relative error from 1 on.
double ExponentialIntegralE1(double x);
