% Reference values for spectral_test.cpp from Octave's own routines (expint, adaptive
% quadrature). Run with `octave -q spectral_reference.m`; the rows it prints are the tables
% kE1Reference and kIntegralReference of the test.
printf("// x, E1(x)\n");
for x = [0.05 0.5 1 2 5 10]
  printf("    {%.17g, %.17g},\n", x, expint(x));
end
printf("// S, integral from a to S of exp(x - S) / x with a = asinh(0.01 / (2 exp(-S))),\n");
printf("// variance factor exp(-2S) + exp(a-S) + exp(-S-a) - 1 + S (integral + exp(-S) E1(a))\n");
for S = [0.5 3 9.999 10 25 60]
  a = asinh(0.01 / (2 * exp(-S)));
  v = integral(@(x) exp(x - S) ./ x, a, S, "AbsTol", 1e-14, "RelTol", 1e-13);
  variance = exp(-2 * S) + exp(a - S) + exp(-S - a) - 1 + S * (v + exp(-S) * expint(a));
  printf("    {%.17g, %.17g, %.17g},\n", S, v, variance);
end
