// Bias and variance factors of a describing-function estimate and the exponential integral.
#include <cmath>

#include "numerics/spectral.h"

namespace {

double Asinh(double x) {
  if (x >= 1e100) return std::log(2.0 * x);
  return std::log(x + std::sqrt(x * x + 1.0));
}

}  // namespace

double ExponentialIntegralE1(double x) {
  if (x < 1.0) {
    const double polynomial =
        -0.57721566 +
        x * (0.99999193 +
             x * (-0.24991055 + x * (0.05519968 + x * (-0.00976004 + x * 0.00107857))));
    return polynomial - std::log(x);
  }
  const double numerator =
      x * (x * (x * (x + 8.5733287401) + 18.0590169730) + 8.6347608925) + 0.2677737343;
  const double denominator =
      x * (x * (x * (x + 9.5733223454) + 25.6329561486) + 21.0996530827) + 3.9584969228;
  return numerator / denominator / (x * std::exp(x));
}

double RemnantIntegralSimpson(double a, double S) {
  // g vanishes at x = S and is smooth on [a, S]; the 1/x part is integrated exactly.
  auto g = [S](double x) { return (std::exp(x - S) - 1.0) / x; };
  const double length = S - a;
  double sum = g(a) / 2.0;
  for (int k = 1; k <= 9; ++k) sum += g(a + k * length / 10.0);
  int n = 10;
  double simpson = 0.0;
  do {
    const double previous = sum;
    n *= 2;
    const double h = length / n;
    for (int k = 1; k < n; k += 2) sum += g(a + k * h);
    simpson = h * (4.0 * sum - 2.0 * previous) / 3.0;
    if (std::fabs(sum - 2.0 * previous) / std::fabs(sum) < 0.03) break;
  } while (n < 20480);
  // Past the last doubling the finest Simpson value is the best estimate there is.
  return simpson + std::log(S) - std::log(a);
}

double RemnantIntegralSeries(double a, double S) {
  const double D = S - a;
  const double L = std::log(S / a);
  double X = D;
  double T = D - S * L;
  double sum = L + T;
  for (int k = 2; k <= 1001; ++k) {
    X = -X * D * (k - 1) / (static_cast<double>(k) * k);
    T = X - T * S / k;
    sum += T;
    if (std::fabs(T / sum) < 0.0001 && T < 0) break;
  }
  return sum;
}

void BiasVarianceFactors(double S, double p, double& bias, double& variance) {
  bias = S < 100 ? std::exp(-S) : 0.0;
  if (S >= 100) {
    variance = 1.0 / S;
    return;
  }
  const double a = Asinh(p / (2.0 * std::exp(-S)));
  const double integral = S >= 10 ? RemnantIntegralSimpson(a, S) : RemnantIntegralSeries(a, S);
  const double h = integral + std::exp(-S) * ExponentialIntegralE1(a);
  variance = std::exp(-2.0 * S) + std::exp(a - S) + std::exp(-S - a) - 1.0 + S * h;
}
