#include "Ramp.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>

#include "LittleEndian.h"

namespace {

constexpr float kPi = 3.1415927f;

using LittleEndian::GetF32;
using LittleEndian::GetI32;
using LittleEndian::PutF32;
using LittleEndian::PutI32;

// Into [0, 1]; a value that is not a number gives 1.
float Clamp(float v) {
    const float m = v < 1.0f ? v : 1.0f;
    return 0.0f < m ? m : 0.0f;
}

// (1 - t)^3 a + 3 (1 - t)^2 t b + 3 (1 - t) t^2 c + t^3 d, in this order of operations.
float EvalBezier(float a, float b, float c, float d, float t) {
    const float u = 1.0f - t;
    const float b0 = (u * u) * u;
    const float b1 = ((3.0f * u) * u) * t;
    const float b2 = (3.0f * u) * (t * t);
    const float b3 = (t * t) * t;
    return b0 * a + b1 * b + b2 * c + b3 * d;
}

// One cubic segment from P1 to P2 whose control points follow the neighbours P0 and P3; the
// curve is sampled by position (x) and gives the opacity (y).
class BezierCurve {
public:
    struct Point {
        float x;
        float y;
    };

    BezierCurve(Point p0, Point p1, Point p2, Point p3, float smoothing) : start(p1), end(p2) {
        CalcControlPoints(p0, p1, p2, smoothing, nullptr, &ctrl1);
        CalcControlPoints(p1, p2, p3, smoothing, &ctrl2, nullptr);
    }

    float Get(float x) const {
        const float t = RecursivelyFindPartByT(0.0f, start.x, 1.0f, end.x, x, 0);
        return EvalBezier(start.y, ctrl1.y, ctrl2.y, end.y, t);
    }

    // Control points around B on the line parallel to A-C, at distances in proportion to the
    // lengths of A-B and B-C.
    static void CalcControlPoints(Point a, Point b, Point c, float smoothing, Point* before, Point* after) {
        const float dAB = std::sqrt(std::pow(b.x - a.x, 2.0f) + std::pow(b.y - a.y, 2.0f));
        const float dBC = std::sqrt(std::pow(c.x - b.x, 2.0f) + std::pow(c.y - b.y, 2.0f));
        const float fa = smoothing * dAB / (dAB + dBC);
        const float fb = smoothing * dBC / (dAB + dBC);
        if (before != nullptr) {
            before->x = b.x - fa * (c.x - a.x);
            before->y = b.y - fa * (c.y - a.y);
        }
        if (after != nullptr) {
            after->x = b.x + fb * (c.x - a.x);
            after->y = b.y + fb * (c.y - a.y);
        }
    }

    // Bisection on t for the curve's x coordinate: five evaluations, then a linear step.
    float RecursivelyFindPartByT(float tLo, float xLo, float tHi, float xHi, float x, std::int32_t depth) const {
        if (xLo + 0.0001f >= x) {
            return tLo;
        }
        if (x >= xHi - 0.0001f) {
            return tHi;
        }
        if (depth >= 5) {
            return tLo + (x - xLo) / (xHi - xLo) * (tHi - tLo);
        }
        const float tm = (tLo + tHi) * 0.5f;
        const float xm = EvalBezier(start.x, ctrl1.x, ctrl2.x, end.x, tm);
        if (xm > x) {
            return RecursivelyFindPartByT(tLo, xLo, tm, xm, x, depth + 1);
        }
        return RecursivelyFindPartByT(tm, xm, tHi, xHi, x, depth + 1);
    }

    Point start;
    Point ctrl1{};
    Point ctrl2{};
    Point end;
};

}  // namespace

void Ramp::CreateKeys() { keys = new KeyMap; }

void Ramp::Create(RampType rampType, float opacityAt0, float opacityAt1) {
    auto fresh = std::make_unique<KeyMap>();
    (*fresh)[0.0f] = opacityAt0;
    (*fresh)[1.0f] = opacityAt1;
    keys = fresh.release();
    type = rampType;
    if (rampType == kAll) {
        interpolation = kSin;
    } else if (rampType == kWithoutSin) {
        interpolation = kLine;
    }
}

void Ramp::Destroy() {
    if (keys != nullptr) {
        delete keys;
    }
}

float Ramp::GetValueAt(float x) const {
    const KeyMap& k = *keys;
    if (k.empty()) {
        return 1.0f;
    }
    const auto next = k.upper_bound(x);
    if (next == k.begin()) {
        return Clamp(next->second);
    }
    const auto prev = std::prev(next);
    if (next == k.end()) {
        return Clamp(prev->second);
    }
    if (prev->first > x || x > next->first) {
        return 1.0f;
    }

    const float f = (x - prev->first) / (next->first - prev->first);
    const float p = prev->second;
    const float n = next->second;
    float v;
    switch (static_cast<std::uint32_t>(interpolation)) {
    case kSin:
        v = p + (n - p) * (0.5f - 0.5f * std::cos(kPi * f));
        break;
    case kLine:
        v = p + (n - p) * f;
        break;
    case kStep:
        v = p;
        break;
    case kBezier: {
        const auto before = prev == k.begin() ? prev : std::prev(prev);
        const auto after = std::next(next) == k.end() ? next : std::next(next);
        const BezierCurve curve({before->first, before->second}, {prev->first, p}, {next->first, n},
                                {after->first, after->second}, 0.3f);
        v = curve.Get(x);
        break;
    }
    default:
        return 1.0f;
    }
    return Clamp(v);
}

std::size_t Ramp::PackTo(void* dst) const {
    const KeyMap& k = *keys;
    const std::size_t size = 12 + 8 * k.size();
    if (dst == nullptr) {
        return size;
    }
    auto* p = static_cast<unsigned char*>(dst);
    PutI32(p, type);
    PutI32(p + 4, interpolation);
    PutI32(p + 8, static_cast<std::int32_t>(k.size()));
    p += 12;
    for (const auto& [position, opacity] : k) {
        PutF32(p, position);
        PutF32(p + 4, opacity);
        p += 8;
    }
    return size;
}

// Every field is checked against the size before it is read; the key count is only a bound on
// the loop, so a count far beyond the bytes costs nothing. Keys whose position is not a number
// are skipped, so a record of nothing else reads as a ramp without keys, like a count of 0.
bool Ramp::UnpackFrom(const void* src, std::int32_t size) {
    const auto* bytes = static_cast<const unsigned char*>(src);
    std::int64_t consumed = 0;
    const auto read = [&](std::int32_t* out) {
        if (consumed + 4 > static_cast<std::int64_t>(size)) {
            return false;
        }
        *out = GetI32(bytes + consumed);
        consumed += 4;
        return true;
    };
    const auto readFloat = [&](float* out) {
        if (consumed + 4 > static_cast<std::int64_t>(size)) {
            return false;
        }
        *out = GetF32(bytes + consumed);
        consumed += 4;
        return true;
    };

    std::int32_t value;
    if (!read(&value)) {
        return false;
    }
    type = static_cast<RampType>(value);
    if (!read(&value)) {
        return false;
    }
    interpolation = static_cast<InterpolationType>(value);
    std::int32_t n;
    if (!read(&n)) {
        return false;
    }
    keys->clear();
    for (std::int32_t i = 0; i < n; ++i) {
        float position;
        float opacity;
        if (!readFloat(&position) || !readFloat(&opacity)) {
            return false;
        }
        // A position that is not a number has no place in the key order (it would take the place
        // of every later key): such a key is read past and left out.
        if (!std::isnan(position)) {
            (*keys)[position] = opacity;
        }
    }
    return true;
}

// ---- sample distribution -------------------------------------------------------------------

namespace {

constexpr float kTiny = 0.00001f;

// The area of each piece of [0, 1] under the ramp read as a density: from 0 to the first key,
// each segment between neighbouring keys, from the last key reached to 1.
struct Areas {
    std::vector<float> pieces;
    float total = 0.0f;
};

Areas AreasOf(const Ramp::KeyMap& keys, Ramp::InterpolationType interpolation) {
    Areas areas;
    if (keys.empty()) {
        areas.pieces.push_back(1.0f);
        areas.total = 1.0f;
        return areas;
    }
    auto last = keys.begin();
    areas.pieces.push_back(last->first * last->second);
    const bool trapezoids =
        interpolation == Ramp::kSin || interpolation == Ramp::kLine || interpolation == Ramp::kBezier;
    if (trapezoids || interpolation == Ramp::kStep) {
        for (auto right = std::next(last); right != keys.end(); last = right, ++right) {
            const float width = right->first - last->first;
            areas.pieces.push_back(trapezoids ? ((last->second + right->second) * 0.5f) * width
                                              : last->second * width);
        }
    }
    areas.pieces.push_back((1.0f - last->first) * last->second);
    for (float piece : areas.pieces) {
        areas.total += piece;
    }
    return areas;
}

// How far into a piece of unit length, with opacity a at its start and b at its end, the area c
// is reached. Eased and Bezier pieces are solved as if linear, as their areas are.
float Solve(float a, float b, float c, Ramp::InterpolationType kind) {
    if (std::fabs(b - a) <= kTiny) {
        b = a;
        kind = Ramp::kStep;
    }
    switch (kind) {
    case Ramp::kSin:
    case Ramp::kLine:
    case Ramp::kBezier: {
        const double ad = a;
        const double bd = b;
        const double cd = c;
        return static_cast<float>((-ad + 0.5 * std::sqrt(4.0 * ad * ad + 8.0 * (bd - ad) * cd)) / (bd - ad));
    }
    case Ramp::kStep:
        return c / a;
    default:
        return 0.0f;
    }
}

// Evenly spaced fractions from 0 to 1; a single sample sits in the middle.
float EvenFraction(std::int32_t k, std::int32_t n) {
    return n == 1 ? 0.5f : static_cast<float>(k) / static_cast<float>(n - 1);
}

float Limit(float x, float lo, float hi) {
    const float m = x < hi ? x : hi;
    return lo < m ? m : lo;
}

}  // namespace

std::vector<float> Ramp::Distribute(std::int32_t count) const { return DistributeBase(count, {}); }

std::vector<float> Ramp::RandomDistribute(std::vector<float> fractions) const {
    return DistributeBase(0, std::move(fractions));
}

std::vector<float> Ramp::DistributeBase(std::int32_t n, std::vector<float> u) const {
    const std::size_t maxCount = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    if (n == 0) {
        n = static_cast<std::int32_t>(std::min(u.size(), maxCount));
    }
    if (n <= 0) {
        return {};
    }
    // One sample per fraction: a count beyond the fractions would read past them.
    if (!u.empty() && static_cast<std::size_t>(n) > u.size()) {
        n = static_cast<std::int32_t>(u.size());
    }
    const auto fraction = [&](std::int32_t k) { return u.empty() ? EvenFraction(k, n) : u[k]; };

    const KeyMap& k = *keys;
    const Areas areas = AreasOf(k, interpolation);
    const std::vector<float>& A = areas.pieces;
    const float T = areas.total;
    std::vector<float> R(static_cast<std::size_t>(n), 0.0f);

    if (k.size() < 2 || T <= kTiny) {
        if (!u.empty()) {
            return u;
        }
        for (std::int32_t i = 0; i < n; ++i) {
            R[i] = EvenFraction(i, n);
        }
        return R;
    }

    // Trailing pieces too thin to hold a sample: the density ends at the key where they start.
    std::size_t z = 0;
    while (z < A.size() && A[A.size() - 1 - z] < kTiny) {
        ++z;
    }
    if (z == A.size()) {
        // Every piece is below what the walk can resolve, though together they are not: the
        // density is taken as even, so each sample sits at its fraction.
        for (std::int32_t i = 0; i < n; ++i) {
            R[i] = Limit(fraction(i), 0.0f, 1.0f);
        }
        return R;
    }
    const float e = z == 0 ? 1.0f : std::prev(k.end(), static_cast<std::ptrdiff_t>(z))->first;

    // The walk only moves forward, so it expects the fractions in ascending order.
    auto c = k.begin();
    std::size_t j = 0;
    float lo = 0.0f;
    float loV = k.begin()->second;
    float acc = 0.0f;
    const std::size_t end = A.size() - z;
    const std::size_t tail = A.size() - 1;
    for (std::int32_t i = 0; i < n; ++i) {
        const float target = fraction(i) * T;
        float rem = target - acc;
        while (A[j] - rem <= kTiny) {
            if (c != k.end()) {
                lo = c->first;
                loV = c->second;
                ++c;
            }
            rem -= A[j];
            acc += A[j];
            ++j;
            if (j == end) {
                std::fill(R.begin() + i, R.end(), e);
                return R;
            }
        }
        float hi;
        float hiV;
        InterpolationType kind;
        if (j == 0) {
            hi = k.begin()->first;
            hiV = k.begin()->second;
            kind = kStep;
        } else if (j == tail) {
            hi = 1.0f;
            hiV = loV;
            kind = kStep;
        } else {
            hi = c->first;
            hiV = c->second;
            kind = interpolation;
        }
        const float s = Solve(loV, hiV, rem / (hi - lo), kind);
        R[i] = Limit(lo + s * (hi - lo), lo, hi);
    }
    return R;
}
