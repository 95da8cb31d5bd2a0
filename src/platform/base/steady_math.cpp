#include "platform/base/steady_math.h"

namespace eng::smath {
namespace {

// The classic minimax kernels on [-pi/4, pi/4]; `y` is the tail of the reduced argument x + y.
double kernelSin(double x, double y) {
  constexpr double S1 = -1.66666666666666324348e-01, S2 = 8.33333333332248946124e-03, S3 = -1.98412698298579493134e-04,
                   S4 = 2.75573137070700676789e-06, S5 = -2.50507602534068634195e-08, S6 = 1.58969099521155010221e-10;
  const double z = x * x;
  const double v = z * x;
  const double r = S2 + z * (S3 + z * (S4 + z * (S5 + z * S6)));
  return x - ((z * (0.5 * y - v * r) - y) - v * S1);
}

double kernelCos(double x, double y) {
  constexpr double C1 = 4.16666666666666019037e-02, C2 = -1.38888888888741095749e-03, C3 = 2.48015872894767294178e-05,
                   C4 = -2.75573143513906633035e-07, C5 = 2.08757232129817482790e-09, C6 = -1.13596475577881948265e-11;
  const double z = x * x;
  const double r = z * (C1 + z * (C2 + z * (C3 + z * (C4 + z * (C5 + z * C6)))));
  const double hz = 0.5 * z;
  const double w = 1.0 - hz;
  return w + (((1.0 - w) - hz) + (z * r - x * y));
}

}  // namespace

void sinCos(double x, double& sine, double& cosine) {
  if (!(std::fabs(x) < 1647099.0)) {  // 2^19 pi, and NaN
    sine = std::sin(x);
    cosine = std::cos(x);
    return;
  }
  // x = n pi/2 + (y0 + y1), with pi/2 in three parts so the remainder keeps its precision even
  // next to a multiple of pi/2.
  constexpr double invPio2 = 6.36619772367581382433e-01;
  constexpr double pio2_1 = 1.57079632673412561417e+00;
  constexpr double pio2_2 = 6.07710050630396597660e-11, pio2_2t = 2.02226624879595063154e-21;
  constexpr double pio2_3 = 2.02226624871116645580e-21, pio2_3t = 8.47842766036889956997e-32;
  double y0 = x, y1 = 0.0;
  int n = 0;
  if (std::fabs(x) > 0.785398163397448279) {
    const double fn = std::nearbyint(x * invPio2);
    n = static_cast<int>(fn);
    // The first part's tail is pio2_2 + pio2_2t: go straight to the second round.
    double r = x - fn * pio2_1;
    double t = r;
    double w = fn * pio2_2;
    r = t - w;
    w = fn * pio2_2t - ((t - r) - w);
    t = r;
    w = fn * pio2_3;
    r = t - w;
    w = fn * pio2_3t - ((t - r) - w);
    y0 = r - w;
    y1 = (r - y0) - w;
  }
  const double s = kernelSin(y0, y1), c = kernelCos(y0, y1);
  switch (n & 3) {
    case 0: sine = s, cosine = c; break;
    case 1: sine = c, cosine = -s; break;
    case 2: sine = -s, cosine = -c; break;
    default: sine = -c, cosine = s; break;
  }
}

}  // namespace eng::smath
