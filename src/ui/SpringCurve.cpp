#include "SpringCurve.h"

#include <QHash>
#include <QPair>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double settleTolerance = 0.001;
// Qt 6.4 overruns its buffers when it copies an easing curve of more than 10 Bézier segments
// (every animation start copies it), so the spring is drawn with 10.
constexpr int segments = 10;

struct Spring {
    double w0;   // undamped angular frequency
    double zeta; // damping fraction

    Spring(double response, double dampingFraction)
        : w0(2 * std::numbers::pi / std::max(response, 1e-3)), zeta(std::max(dampingFraction, 0.0))
    {
    }

    // Distance still to go (1 - position) and velocity at t.
    std::pair<double, double> state(double t) const
    {
        if (zeta < 1.0) {
            const double wd = w0 * std::sqrt(1 - zeta * zeta);
            const double decay = std::exp(-zeta * w0 * t);
            const double rest = decay * (std::cos(wd * t) + zeta * w0 / wd * std::sin(wd * t));
            return {rest, decay * w0 * w0 / wd * std::sin(wd * t)};
        }
        if (zeta == 1.0) {
            const double decay = std::exp(-w0 * t);
            return {decay * (1 + w0 * t), w0 * w0 * t * decay};
        }
        const double root = std::sqrt(zeta * zeta - 1);
        const double r1 = -w0 * (zeta - root);
        const double r2 = -w0 * (zeta + root);
        const double c1 = r2 / (r1 - r2);
        const double c2 = -1 - c1;
        return {-(c1 * std::exp(r1 * t) + c2 * std::exp(r2 * t)),
                r1 * c1 * std::exp(r1 * t) + r2 * c2 * std::exp(r2 * t)};
    }
};

} // namespace

double SpringCurve::position(double response, double dampingFraction, double t)
{
    return 1 - Spring(response, dampingFraction).state(t).first;
}

double SpringCurve::velocity(double response, double dampingFraction, double t)
{
    return Spring(response, dampingFraction).state(t).second;
}

double SpringCurve::settleTime(double response, double dampingFraction)
{
    const Spring spring(response, dampingFraction);
    // Walk well past any plausible settling and remember the last time outside the band.
    const double step = 1.0 / (spring.w0 * 64);
    const double horizon = 40.0 / spring.w0 * std::max(1.0, spring.zeta * spring.zeta * 4);
    double last = 0;
    for (double t = 0; t <= horizon; t += step) {
        if (std::abs(spring.state(t).first) >= settleTolerance)
            last = t;
    }
    return last + step;
}

QVariantList SpringCurve::bezier(double response, double dampingFraction)
{
    // Bindings re-evaluate these often with the same few presets.
    static QHash<QPair<double, double>, QVariantList> cache;
    const auto key = qMakePair(response, dampingFraction);
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return it.value();

    const Spring spring(response, dampingFraction);
    const double duration = settleTime(response, dampingFraction);
    const bool overshoots = spring.zeta < 1.0;
    // Hermite segments through exact samples, written as Bézier control points. Without
    // overshoot the controls are kept at or below 1 so the spline cannot leave [0, 1].
    auto clampY = [overshoots](double y) { return overshoots ? y : std::clamp(y, 0.0, 1.0); };
    QVariantList points;
    points.reserve(segments * 6);
    // Knots closer together at the start, where the motion bends most.
    double u0 = 0, y0 = 0, d0 = 0;
    for (int i = 1; i <= segments; ++i) {
        const double u1 = i == segments ? 1.0 : std::pow(double(i) / segments, 1.6);
        const double h = u1 - u0;
        const auto [rest, v] = spring.state(u1 * duration);
        const double y1 = i == segments ? 1.0 : 1 - rest;
        const double d1 = i == segments ? 0.0 : v * duration;
        points << u0 + h / 3 << clampY(y0 + d0 * h / 3) << u1 - h / 3 << clampY(y1 - d1 * h / 3)
               << u1 << y1;
        u0 = u1;
        y0 = y1;
        d0 = d1;
    }
    cache.insert(key, points);
    return points;
}
