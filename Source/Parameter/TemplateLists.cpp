// The entry lists of the ten preset templates.
//
// The lists were composed for a wider parameter set than this effect's (persistent ids 2 to 317)
// and follow one common order of ids and kinds; template 3 leaves out 40 of its entries. Only ten
// entries of each list meet this effect's ids (2, 3, 4, 5, 16, 19, 26, 27, 28, 30), and of those
// only the float sliders 3, 4 and 19 match the type this effect registers; every other entry is
// skipped when a template is applied. The values of the entries for ids this effect does not have
// are ours: they change nothing here, so they are plausible values of the right kind and shape
// (the gradient entries' stop counts and template 10's stop positions, the ramp entries'
// interpolations and key counts are the lists' own).
#include "TemplateLists.h"

#include <cstddef>
#include <cstdint>

namespace {

using Kind = TemplateEntryKind;

// ---- entries -----------------------------------------------------------------------------------

constexpr TemplateEntry I(std::int64_t id, std::int32_t value) {
    // Integer entry; the fields of the other kinds are zero or null.
    return {id, Kind::Integer, value, 0.0, PF_Pixel{}, nullptr, nullptr};
}
// Double entry; writing D where the common order has an integer row fails FollowsCommonOrder (for
// example D(2, 1.0) instead of I(2, 1)).
constexpr TemplateEntry D(std::int64_t id, double value) {
    return {id, Kind::Double, 0, value, PF_Pixel{}, nullptr, nullptr};
}
// A colour as alpha, red, green, blue.
constexpr TemplateEntry C(std::int64_t id, A_u_char alpha, A_u_char red, A_u_char green, A_u_char blue) {
    // Colour entry; the four channels go into a PF_Pixel in that same order.
    return {id, Kind::Color, 0, 0.0, PF_Pixel{alpha, red, green, blue}, nullptr, nullptr};
}
// Stores only the address of the ramp, so the value must outlive the list; every ramp here is a
// namespace-scope constant.
constexpr TemplateEntry R(std::int64_t id, const TemplateRamp& value) {
    return {id, Kind::Ramp, 0, 0.0, PF_Pixel{}, &value, nullptr};
}
// Stores the gradient's address, under the same lifetime rule as R.
constexpr TemplateEntry G(std::int64_t id, const TemplateGradient& value) {
    return {id, Kind::Gradient, 0, 0.0, PF_Pixel{}, nullptr, &value};
}

// The key count comes from the array type; for example kSinPeakKeys has three pairs, so count is
// 3.
template <std::size_t N>
constexpr TemplateRamp MakeRamp(Ramp::InterpolationType interpolation, const TemplateRampKey (&keys)[N]) {
    return {interpolation, keys, N};
}
// The stop count comes from the array type, so it cannot disagree with the array.
template <std::size_t N>
constexpr TemplateGradient MakeGradient(const TemplateGradientStop (&stops)[N]) {
    return {stops, N};
}

// ---- ramp values: "sin" or "line" with two to four keys, and two "bezier" shapes of five keys ---

constexpr TemplateRampKey kSinFullKeys[] = {{0.0f, 1.0f}, {1.0f, 1.0f}};
// The first member of each pair rises strictly through the array, as WellFormed requires of key
// positions.
constexpr TemplateRampKey kLineRiseKeys[] = {{0.0f, 0.0f}, {1.0f, 1.0f}};
constexpr TemplateRampKey kLineFallKeys[] = {{0.0f, 1.0f}, {1.0f, 0.0f}};
constexpr TemplateRampKey kSinPeakKeys[] = {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}};
constexpr TemplateRampKey kLinePlateauKeys[] = {{0.0f, 0.0f}, {0.2f, 1.0f}, {0.8f, 1.0f}, {1.0f, 0.0f}};
constexpr TemplateRampKey kSinRiseKeys[] = {{0.0f, 0.2f}, {0.6f, 0.9f}, {1.0f, 1.0f}};
constexpr TemplateRampKey kBezierWaveKeys[] = {{0.0f, 0.0f}, {0.25f, 0.8f}, {0.5f, 0.3f}, {0.75f, 0.9f}, {1.0f, 0.0f}};
constexpr TemplateRampKey kBezierSwellKeys[] = {{0.0f, 0.1f}, {0.3f, 0.6f}, {0.5f, 1.0f}, {0.7f, 0.6f}, {1.0f, 0.1f}};

// Each ramp joins an interpolation to one key array; several lists share these constants through
// the pointers R stores.
constexpr TemplateRamp kRampSinFull = MakeRamp(Ramp::kSin, kSinFullKeys);
constexpr TemplateRamp kRampLineRise = MakeRamp(Ramp::kLine, kLineRiseKeys);
constexpr TemplateRamp kRampLineFall = MakeRamp(Ramp::kLine, kLineFallKeys);
constexpr TemplateRamp kRampSinPeak = MakeRamp(Ramp::kSin, kSinPeakKeys);
constexpr TemplateRamp kRampLinePlateau = MakeRamp(Ramp::kLine, kLinePlateauKeys);
constexpr TemplateRamp kRampSinRise = MakeRamp(Ramp::kSin, kSinRiseKeys);
constexpr TemplateRamp kRampBezierWave = MakeRamp(Ramp::kBezier, kBezierWaveKeys);    // id 177 of templates 8, 9
constexpr TemplateRamp kRampBezierSwell = MakeRamp(Ramp::kBezier, kBezierSwellKeys);  // id 141 of template 4

// ---- gradient values: two "sin" stops, three in template 10 ---------------------------------------

constexpr Gradient::Key Sin(float r, float g, float b) { return {Gradient::kSin, {r, g, b, 1.0f}}; }

// Each gradient is a pair of opaque colour stops at 0 and 1.
constexpr TemplateGradientStop kGradient1Stops[] = {{0.0f, Sin(1.0f, 0.7f, 0.5f)}, {1.0f, Sin(0.9f, 0.15f, 0.0f)}};
constexpr TemplateGradientStop kGradient2Stops[] = {{0.0f, Sin(0.0f, 0.1f, 0.3f)}, {1.0f, Sin(0.2f, 0.8f, 1.0f)}};
constexpr TemplateGradientStop kGradient3Stops[] = {{0.0f, Sin(1.0f, 1.0f, 0.8f)}, {1.0f, Sin(1.0f, 0.6f, 0.0f)}};
constexpr TemplateGradientStop kGradient4Stops[] = {{0.0f, Sin(0.25f, 0.5f, 1.0f)}, {1.0f, Sin(1.0f, 1.0f, 1.0f)}};
constexpr TemplateGradientStop kGradient5Stops[] = {{0.0f, Sin(1.0f, 1.0f, 1.0f)}, {1.0f, Sin(0.0f, 0.0f, 0.0f)}};
constexpr TemplateGradientStop kGradient6Stops[] = {{0.0f, Sin(0.1f, 0.1f, 0.1f)}, {1.0f, Sin(0.9f, 0.9f, 0.9f)}};
constexpr TemplateGradientStop kGradient7Stops[] = {{0.0f, Sin(1.0f, 0.4f, 0.0f)}, {1.0f, Sin(0.9f, 0.0f, 0.4f)}};
constexpr TemplateGradientStop kGradient8Stops[] = {{0.0f, Sin(1.0f, 0.4f, 0.0f)}, {1.0f, Sin(0.0f, 0.0f, 0.0f)}};
constexpr TemplateGradientStop kGradient9Stops[] = {{0.0f, Sin(0.9f, 0.0f, 0.9f)}, {1.0f, Sin(0.0f, 0.2f, 0.6f)}};
// Three stops whose positions 0 < 0.22093 < 0.587209 pass WellFormed's ascending check; the last
// stop lies short of 1.
constexpr TemplateGradientStop kGradient10Stops[] = {
    {0.0f, Sin(0.0f, 0.6f, 0.9f)}, {0.22093f, Sin(1.0f, 1.0f, 1.0f)}, {0.587209f, Sin(1.0f, 0.5f, 0.0f)}};

// One gradient per list, used by that list's G(31, ...) entry.
constexpr TemplateGradient kGradient1 = MakeGradient(kGradient1Stops);
constexpr TemplateGradient kGradient2 = MakeGradient(kGradient2Stops);
constexpr TemplateGradient kGradient3 = MakeGradient(kGradient3Stops);
constexpr TemplateGradient kGradient4 = MakeGradient(kGradient4Stops);
constexpr TemplateGradient kGradient5 = MakeGradient(kGradient5Stops);
constexpr TemplateGradient kGradient6 = MakeGradient(kGradient6Stops);
constexpr TemplateGradient kGradient7 = MakeGradient(kGradient7Stops);
constexpr TemplateGradient kGradient8 = MakeGradient(kGradient8Stops);
constexpr TemplateGradient kGradient9 = MakeGradient(kGradient9Stops);
constexpr TemplateGradient kGradient10 = MakeGradient(kGradient10Stops);

// ---- the lists ---------------------------------------------------------------------------------

// clang-format off
constexpr TemplateEntry kTemplate1[] = {
    I(151, 1), I(2, 1), D(3, 1000.0), D(4, 1000.0), D(5, 1000.0), D(175, 75.0), R(177, kRampSinRise), I(170, 0),
    D(171, 200.0), I(176, 1), D(178, 75.0), I(142, 3), R(141, kRampLineFall), D(16, 100.0), D(19, 0.0),
    C(26, 0, 230, 179, 128), I(27, 2), D(28, 1.0), C(30, 0, 230, 38, 0), G(31, kGradient1), I(32, 1), D(146, 100.0),
    D(34, 1.0), D(35, 200.0), D(36, 0.25), D(37, 75.0), D(38, 75.0), D(39, 25.0), I(152, 2), I(43, 0), I(172, 0),
    D(164, 50.0), D(165, 50.0), D(45, 75.0), D(46, 50.0), D(47, 1.0), D(48, 75.0), D(49, 10.0), D(50, 10.0),
    D(51, 0.25), D(52, 75.0), I(179, 1), D(180, 100.0), I(53, 0), I(153, 0), I(56, 0), I(173, 0), D(166, 0.25),
    D(167, 10.0), D(58, 25.0), D(59, 1.0), D(60, 1.0), D(61, 1.0), D(62, 200.0), D(63, 0.5), D(64, 0.5), D(65, 1.0),
    I(181, 0), D(182, 25.0), I(66, 1), I(154, 1), I(69, 0), I(174, 0), D(168, 0.0), D(169, 75.0), D(71, 10.0),
    D(72, 0.0), D(73, 10.0), D(74, 0.0), D(75, 25.0), D(76, 75.0), D(77, 0.0), D(78, 25.0), I(183, 1), D(184, 25.0),
    I(79, 1), I(317, 1), I(83, 0), I(85, 2), I(192, 1), R(193, kRampLinePlateau), R(194, kRampLineFall),
    R(195, kRampLineFall), R(196, kRampLinePlateau), R(197, kRampLinePlateau), D(250, 100.0), D(251, 100.0),
    D(258, 100.0), D(301, 0.25), I(285, 2), D(262, 0.5), D(263, 0.0), D(270, 10.0), D(302, 1.0), I(286, 2),
    D(274, 10.0), D(275, 0.5), D(282, 50.0), D(303, 200.0), I(287, 0), I(199, 3), I(200, 0), I(201, 1), D(210, 75.0),
    D(211, 100.0), D(212, 100.0), D(208, 200.0), D(86, 100.0), D(305, 50.0), D(306, 75.0), D(313, 0.25), D(314, 1.0),
    I(315, 1), D(139, 100.0), C(87, 255, 255, 255, 255), I(138, 0), I(98, 0), D(99, 75.0), D(100, 50.0), D(101, 100.0),
    D(102, 25.0), D(103, 100.0), D(104, 25.0), D(107, 0.0), D(108, 50.0), I(112, 0), D(113, 1.0), I(114, 1),
    D(115, 0.25), I(116, 1), D(117, 100.0),
};

// 131 entries, like each full list. Of the three float entries that apply here, ids 3 and 4 are
// 1000 and id 19 is 0, the same as in template 1.
constexpr TemplateEntry kTemplate2[] = {
    I(151, 0), I(2, 2), D(3, 1000.0), D(4, 1000.0), D(5, 1000.0), D(175, 50.0), R(177, kRampSinFull), I(170, 2),
    D(171, 200.0), I(176, 1), D(178, 100.0), I(142, 0), R(141, kRampLineFall), D(16, 100.0), D(19, 0.0),
    C(26, 0, 230, 179, 128), I(27, 3), D(28, 3.13), C(30, 0, 230, 38, 0), G(31, kGradient2), I(32, 0), D(146, 0.5),
    D(34, 50.0), D(35, 100.0), D(36, 0.25), D(37, 75.0), D(38, 50.0), D(39, 25.0), I(152, 3), I(43, 1), I(172, 1),
    D(164, 0.25), D(165, 50.0), D(45, 75.0), D(46, 100.0), D(47, 0.5), D(48, 75.0), D(49, 10.0), D(50, 100.0),
    D(51, 0.25), D(52, 100.0), I(179, 3), D(180, 100.0), I(53, 1), I(153, 0), I(56, 3), I(173, 1), D(166, 10.0),
    D(167, 50.0), D(58, 0.0), D(59, 75.0), D(60, 1.0), D(61, 50.0), D(62, 200.0), D(63, 0.5), D(64, 0.25), D(65, 75.0),
    I(181, 2), D(182, 1.0), I(66, 1), I(154, 0), I(69, 0), I(174, 0), D(168, 0.0), D(169, 0.0), D(71, 200.0),
    D(72, 0.0), D(73, 200.0), D(74, 50.0), D(75, 25.0), D(76, 75.0), D(77, 200.0), D(78, 25.0), I(183, 1),
    D(184, 200.0), I(79, 1), I(317, 1), I(83, 1), I(85, 3), I(192, 1), R(193, kRampSinPeak), R(194, kRampLinePlateau),
    R(195, kRampSinRise), R(196, kRampLineFall), R(197, kRampLineRise), D(250, 200.0), D(251, 0.0), D(258, 100.0),
    D(301, 100.0), I(285, 2), D(262, 0.25), D(263, 1.0), D(270, 10.0), D(302, 1.0), I(286, 0), D(274, 0.0), D(275, 0.5),
    D(282, 50.0), D(303, 200.0), I(287, 2), I(199, 0), I(200, 2), I(201, 1), D(210, 75.0), D(211, 10.0), D(212, 0.5),
    D(208, 200.0), D(86, 100.0), D(305, 200.0), D(306, 75.0), D(313, 10.0), D(314, 25.0), I(315, 1), D(139, 50.0),
    C(87, 255, 0, 0, 0), I(138, 0), I(98, 1), D(99, 75.0), D(100, 0.25), D(101, 75.0), D(102, 25.0), D(103, 1.0),
    D(104, 25.0), D(107, 0.25), D(108, 50.0), I(112, 2), D(113, 50.0), I(114, 1), D(115, 0.5), I(116, 1), D(117, 100.0),
};

// 91 entries: the rows marked Full in the common order are missing, among them the five ramps 193
// to 197. Ids 3 and 4 are 1000 and id 19 is 0.
constexpr TemplateEntry kTemplate3[] = {
    I(151, 0), I(2, 2), D(3, 1000.0), D(4, 1000.0), D(5, 1000.0), D(175, 0.5), R(177, kRampLineRise), I(170, 1),
    D(171, 200.0), I(176, 1), D(178, 50.0), I(142, 1), R(141, kRampSinRise), D(16, 100.0), D(19, 0.0),
    C(26, 0, 230, 179, 128), I(27, 3), D(28, 1.03), C(30, 0, 230, 38, 0), G(31, kGradient3), I(32, 0), D(146, 50.0),
    D(34, 1.0), D(35, 50.0), D(36, 0.25), D(37, 100.0), D(38, 200.0), D(39, 25.0), I(152, 3), I(43, 1), I(172, 1),
    D(164, 75.0), D(165, 50.0), D(45, 75.0), D(46, 0.0), D(47, 0.5), D(48, 75.0), D(49, 50.0), D(50, 50.0), D(51, 0.25),
    D(52, 0.0), I(53, 1), I(153, 0), I(56, 1), I(173, 0), D(166, 200.0), D(167, 1.0), D(58, 200.0), D(59, 50.0),
    D(60, 1.0), D(61, 75.0), D(62, 100.0), D(63, 0.5), D(64, 0.0), D(65, 25.0), I(66, 1), I(154, 2), I(69, 0),
    I(174, 0), D(168, 0.0), D(169, 200.0), D(71, 10.0), D(72, 0.0), D(73, 50.0), D(74, 25.0), D(75, 25.0), D(76, 100.0),
    D(77, 100.0), D(78, 25.0), I(79, 1), I(83, 0), I(85, 1), D(86, 75.0), D(139, 25.0), C(87, 255, 255, 204, 0),
    I(138, 0), I(98, 1), D(99, 75.0), D(100, 25.0), D(101, 100.0), D(102, 25.0), D(103, 0.0), D(104, 0.25),
    D(107, 75.0), D(108, 50.0), I(112, 1), D(113, 0.0), I(114, 1), D(115, 0.0), I(116, 0), D(117, 100.0),
};

// The only list whose id 19 is not 0 (it is 73); ids 3 and 4 are 1000. Its id 141 uses the
// five-key bezier swell.
constexpr TemplateEntry kTemplate4[] = {
    I(151, 0), I(2, 2), D(3, 1000.0), D(4, 1000.0), D(5, 1000.0), D(175, 50.0), R(177, kRampSinPeak), I(170, 0),
    D(171, 200.0), I(176, 1), D(178, 100.0), I(142, 1), R(141, kRampBezierSwell), D(16, 100.0), D(19, 73.0),
    C(26, 0, 230, 179, 128), I(27, 3), D(28, 1.0), C(30, 0, 230, 38, 0), G(31, kGradient4), I(32, 0), D(146, 50.0),
    D(34, 0.0), D(35, 0.0), D(36, 0.25), D(37, 100.0), D(38, 50.0), D(39, 25.0), I(152, 2), I(43, 0), I(172, 2),
    D(164, 0.25), D(165, 50.0), D(45, 75.0), D(46, 0.0), D(47, 0.0), D(48, 75.0), D(49, 25.0), D(50, 0.0), D(51, 0.25),
    D(52, 0.5), I(179, 1), D(180, 100.0), I(53, 1), I(153, 0), I(56, 3), I(173, 1), D(166, 50.0), D(167, 50.0),
    D(58, 100.0), D(59, 100.0), D(60, 1.0), D(61, 50.0), D(62, 25.0), D(63, 0.5), D(64, 0.25), D(65, 50.0), I(181, 3),
    D(182, 25.0), I(66, 1), I(154, 0), I(69, 0), I(174, 0), D(168, 0.0), D(169, 50.0), D(71, 0.5), D(72, 0.0),
    D(73, 75.0), D(74, 100.0), D(75, 25.0), D(76, 1.0), D(77, 0.25), D(78, 25.0), I(183, 1), D(184, 100.0), I(79, 1),
    I(317, 1), I(83, 3), I(85, 0), I(192, 1), R(193, kRampLinePlateau), R(194, kRampLineRise), R(195, kRampSinPeak),
    R(196, kRampSinFull), R(197, kRampLinePlateau), D(250, 0.25), D(251, 100.0), D(258, 100.0), D(301, 200.0),
    I(285, 2), D(262, 0.25), D(263, 0.25), D(270, 10.0), D(302, 50.0), I(286, 2), D(274, 0.25), D(275, 0.0),
    D(282, 50.0), D(303, 200.0), I(287, 0), I(199, 0), I(200, 1), I(201, 1), D(210, 75.0), D(211, 0.0), D(212, 200.0),
    D(208, 100.0), D(86, 200.0), D(305, 0.25), D(306, 75.0), D(313, 25.0), D(314, 0.25), I(315, 1), D(139, 50.0),
    C(87, 255, 64, 128, 255), I(138, 0), I(98, 1), D(99, 75.0), D(100, 50.0), D(101, 200.0), D(102, 25.0),
    D(103, 200.0), D(104, 0.25), D(107, 0.0), D(108, 50.0), I(112, 1), D(113, 100.0), I(114, 1), D(115, 200.0),
    I(116, 0), D(117, 100.0),
};

// Ids 3 and 4 are 1000 and id 19 is 0; id 151 is 2, as in templates 7 and 8.
constexpr TemplateEntry kTemplate5[] = {
    I(151, 2), I(2, 1), D(3, 1000.0), D(4, 1000.0), D(5, 1000.0), D(175, 200.0), R(177, kRampSinRise), I(170, 0),
    D(171, 200.0), I(176, 1), D(178, 25.0), I(142, 3), R(141, kRampLineFall), D(16, 100.0), D(19, 0.0),
    C(26, 0, 230, 179, 128), I(27, 3), D(28, 1.0), C(30, 0, 230, 38, 0), G(31, kGradient5), I(32, 1), D(146, 1.0),
    D(34, 50.0), D(35, 100.0), D(36, 0.25), D(37, 0.0), D(38, 50.0), D(39, 25.0), I(152, 1), I(43, 0), I(172, 0),
    D(164, 50.0), D(165, 50.0), D(45, 75.0), D(46, 100.0), D(47, 1.0), D(48, 75.0), D(49, 50.0), D(50, 50.0),
    D(51, 0.25), D(52, 100.0), I(179, 2), D(180, 100.0), I(53, 0), I(153, 0), I(56, 2), I(173, 3), D(166, 50.0),
    D(167, 25.0), D(58, 0.25), D(59, 50.0), D(60, 1.0), D(61, 0.5), D(62, 75.0), D(63, 0.5), D(64, 50.0), D(65, 1.0),
    I(181, 0), D(182, 1.0), I(66, 1), I(154, 1), I(69, 0), I(174, 0), D(168, 0.0), D(169, 200.0), D(71, 0.5),
    D(72, 0.0), D(73, 25.0), D(74, 200.0), D(75, 25.0), D(76, 50.0), D(77, 25.0), D(78, 25.0), I(183, 1), D(184, 1.0),
    I(79, 0), I(317, 1), I(83, 2), I(85, 1), I(192, 1), R(193, kRampSinFull), R(194, kRampSinPeak),
    R(195, kRampLinePlateau), R(196, kRampLineFall), R(197, kRampSinFull), D(250, 75.0), D(251, 0.0), D(258, 100.0),
    D(301, 0.25), I(285, 2), D(262, 75.0), D(263, 75.0), D(270, 10.0), D(302, 0.0), I(286, 1), D(274, 0.25),
    D(275, 25.0), D(282, 50.0), D(303, 200.0), I(287, 0), I(199, 1), I(200, 1), I(201, 1), D(210, 75.0), D(211, 50.0),
    D(212, 50.0), D(208, 100.0), D(86, 100.0), D(305, 0.0), D(306, 75.0), D(313, 0.25), D(314, 0.25), I(315, 1),
    D(139, 75.0), C(87, 255, 255, 255, 255), I(138, 0), I(98, 1), D(99, 75.0), D(100, 1.0), D(101, 200.0), D(102, 25.0),
    D(103, 0.0), D(104, 100.0), D(107, 0.5), D(108, 50.0), I(112, 0), D(113, 0.5), I(114, 1), D(115, 0.25), I(116, 0),
    D(117, 100.0),
};

// Ids 3 and 4 are 2500 here, where most lists have 1000; id 19 is 0.
constexpr TemplateEntry kTemplate6[] = {
    I(151, 0), I(2, 1), D(3, 2500.0), D(4, 2500.0), D(5, 2500.0), D(175, 100.0), R(177, kRampSinRise), I(170, 0),
    D(171, 200.0), I(176, 0), D(178, 0.25), I(142, 1), R(141, kRampSinPeak), D(16, 34.0), D(19, 0.0),
    C(26, 0, 230, 179, 128), I(27, 3), D(28, 1.22), C(30, 0, 230, 38, 0), G(31, kGradient6), I(32, 3), D(146, 75.0),
    D(34, 10.0), D(35, 0.25), D(36, 0.25), D(37, 0.25), D(38, 0.5), D(39, 25.0), I(152, 3), I(43, 2), I(172, 1),
    D(164, 10.0), D(165, 50.0), D(45, 75.0), D(46, 10.0), D(47, 25.0), D(48, 75.0), D(49, 100.0), D(50, 50.0),
    D(51, 0.25), D(52, 0.0), I(179, 0), D(180, 100.0), I(53, 3), I(153, 0), I(56, 1), I(173, 0), D(166, 0.0),
    D(167, 200.0), D(58, 50.0), D(59, 50.0), D(60, 1.0), D(61, 75.0), D(62, 75.0), D(63, 0.5), D(64, 25.0), D(65, 50.0),
    I(181, 1), D(182, 75.0), I(66, 1), I(154, 2), I(69, 0), I(174, 0), D(168, 0.0), D(169, 0.25), D(71, 25.0),
    D(72, 0.0), D(73, 50.0), D(74, 0.0), D(75, 25.0), D(76, 10.0), D(77, 0.0), D(78, 25.0), I(183, 1), D(184, 100.0),
    I(79, 2), I(317, 3), I(83, 1), I(85, 0), I(192, 1), R(193, kRampLineRise), R(194, kRampSinPeak),
    R(195, kRampSinFull), R(196, kRampSinPeak), R(197, kRampSinRise), D(250, 100.0), D(251, 75.0), D(258, 100.0),
    D(301, 0.0), I(285, 2), D(262, 10.0), D(263, 100.0), D(270, 10.0), D(302, 1.0), I(286, 0), D(274, 1.0), D(275, 1.0),
    D(282, 50.0), D(303, 200.0), I(287, 0), I(199, 0), I(200, 1), I(201, 1), D(210, 75.0), D(211, 10.0), D(212, 25.0),
    D(208, 0.0), D(86, 0.0), D(305, 10.0), D(306, 75.0), D(313, 25.0), D(314, 1.0), I(315, 1), D(139, 10.0),
    C(87, 255, 20, 20, 20), I(138, 0), I(98, 1), D(99, 75.0), D(100, 100.0), D(101, 10.0), D(102, 25.0), D(103, 50.0),
    D(104, 75.0), D(107, 75.0), D(108, 50.0), I(112, 0), D(113, 10.0), I(114, 1), D(115, 100.0), I(116, 1),
    D(117, 100.0),
};

// Ids 3 and 4 are 1000 and id 19 is 0.
constexpr TemplateEntry kTemplate7[] = {
    I(151, 2), I(2, 2), D(3, 1000.0), D(4, 1000.0), D(5, 1000.0), D(175, 100.0), R(177, kRampLineFall), I(170, 1),
    D(171, 200.0), I(176, 1), D(178, 0.0), I(142, 0), R(141, kRampLineRise), D(16, 100.0), D(19, 0.0),
    C(26, 0, 230, 179, 128), I(27, 3), D(28, 1.7), C(30, 255, 96, 0, 230), G(31, kGradient7), I(32, 0), D(146, 0.0),
    D(34, 0.0), D(35, 50.0), D(36, 0.25), D(37, 200.0), D(38, 50.0), D(39, 25.0), I(152, 1), I(43, 1), I(172, 2),
    D(164, 1.0), D(165, 50.0), D(45, 75.0), D(46, 10.0), D(47, 0.0), D(48, 75.0), D(49, 200.0), D(50, 0.25),
    D(51, 0.25), D(52, 10.0), I(179, 3), D(180, 100.0), I(53, 1), I(153, 0), I(56, 0), I(173, 2), D(166, 50.0),
    D(167, 100.0), D(58, 200.0), D(59, 25.0), D(60, 1.0), D(61, 100.0), D(62, 100.0), D(63, 0.5), D(64, 25.0),
    D(65, 10.0), I(181, 1), D(182, 0.0), I(66, 1), I(154, 1), I(69, 0), I(174, 0), D(168, 0.0), D(169, 0.25),
    D(71, 0.0), D(72, 0.0), D(73, 100.0), D(74, 0.25), D(75, 25.0), D(76, 100.0), D(77, 100.0), D(78, 25.0), I(183, 1),
    D(184, 10.0), I(79, 1), I(317, 1), I(83, 1), I(85, 0), I(192, 1), R(193, kRampLineRise), R(194, kRampSinFull),
    R(195, kRampSinRise), R(196, kRampLineRise), R(197, kRampSinPeak), D(250, 0.25), D(251, 0.0), D(258, 100.0),
    D(301, 10.0), I(285, 2), D(262, 50.0), D(263, 0.0), D(270, 10.0), D(302, 1.0), I(286, 3), D(274, 50.0),
    D(275, 0.25), D(282, 50.0), D(303, 200.0), I(287, 0), I(199, 0), I(200, 0), I(201, 1), D(210, 75.0), D(211, 75.0),
    D(212, 0.0), D(208, 50.0), D(86, 25.0), D(305, 50.0), D(306, 75.0), D(313, 200.0), D(314, 10.0), I(315, 1),
    D(139, 100.0), C(87, 255, 255, 96, 0), I(138, 0), I(98, 3), D(99, 75.0), D(100, 0.5), D(101, 200.0), D(102, 25.0),
    D(103, 200.0), D(104, 10.0), D(107, 0.0), D(108, 50.0), I(112, 3), D(113, 100.0), I(114, 1), D(115, 0.0), I(116, 2),
    D(117, 100.0),
};

// Ids 3 and 4 are 1000 and id 19 is 0; id 177 is the bezier wave, as in template 9.
constexpr TemplateEntry kTemplate8[] = {
    I(151, 2), I(2, 1), D(3, 1000.0), D(4, 1000.0), D(5, 1000.0), D(175, 25.0), R(177, kRampBezierWave), I(170, 1),
    D(171, 200.0), I(176, 2), D(178, 0.25), I(142, 3), R(141, kRampLinePlateau), D(16, 100.0), D(19, 0.0),
    C(26, 0, 230, 179, 128), I(27, 2), D(28, 3.0), C(30, 255, 106, 0, 230), G(31, kGradient8), I(32, 1), D(146, 50.0),
    D(34, 0.5), D(35, 100.0), D(36, 0.25), D(37, 100.0), D(38, 100.0), D(39, 25.0), I(152, 0), I(43, 3), I(172, 0),
    D(164, 0.0), D(165, 50.0), D(45, 75.0), D(46, 0.0), D(47, 50.0), D(48, 75.0), D(49, 0.5), D(50, 50.0), D(51, 0.25),
    D(52, 50.0), I(179, 1), D(180, 100.0), I(53, 3), I(153, 0), I(56, 1), I(173, 1), D(166, 75.0), D(167, 0.5),
    D(58, 75.0), D(59, 50.0), D(60, 1.0), D(61, 0.5), D(62, 75.0), D(63, 0.5), D(64, 0.5), D(65, 0.0), I(181, 1),
    D(182, 0.0), I(66, 1), I(154, 0), I(69, 0), I(174, 0), D(168, 0.0), D(169, 50.0), D(71, 200.0), D(72, 0.0),
    D(73, 10.0), D(74, 10.0), D(75, 25.0), D(76, 10.0), D(77, 0.0), D(78, 25.0), I(183, 1), D(184, 0.5), I(79, 1),
    I(317, 0), I(83, 1), I(85, 1), I(192, 1), R(193, kRampLineRise), R(194, kRampSinRise), R(195, kRampSinFull),
    R(196, kRampSinRise), R(197, kRampSinRise), D(250, 0.25), D(251, 25.0), D(258, 100.0), D(301, 100.0), I(285, 2),
    D(262, 75.0), D(263, 0.5), D(270, 10.0), D(302, 100.0), I(286, 3), D(274, 10.0), D(275, 100.0), D(282, 50.0),
    D(303, 200.0), I(287, 3), I(199, 1), I(200, 0), I(201, 1), D(210, 75.0), D(211, 0.0), D(212, 50.0), D(208, 25.0),
    D(86, 0.0), D(305, 1.0), D(306, 75.0), D(313, 100.0), D(314, 25.0), I(315, 1), D(139, 100.0),
    C(87, 255, 255, 106, 0), I(138, 0), I(98, 0), D(99, 75.0), D(100, 75.0), D(101, 75.0), D(102, 25.0), D(103, 0.5),
    D(104, 75.0), D(107, 0.25), D(108, 50.0), I(112, 0), D(113, 50.0), I(114, 1), D(115, 50.0), I(116, 1),
    D(117, 100.0),
};

// Ids 3 and 4 are 1000 and id 19 is 0; id 177 shares the bezier wave ramp with template 8.
constexpr TemplateEntry kTemplate9[] = {
    I(151, 1), I(2, 2), D(3, 1000.0), D(4, 1000.0), D(5, 1000.0), D(175, 0.25), R(177, kRampBezierWave), I(170, 1),
    D(171, 200.0), I(176, 1), D(178, 50.0), I(142, 1), R(141, kRampSinRise), D(16, 100.0), D(19, 0.0),
    C(26, 0, 230, 179, 128), I(27, 3), D(28, 2.96), C(30, 255, 230, 0, 225), G(31, kGradient9), I(32, 3), D(146, 0.5),
    D(34, 25.0), D(35, 0.0), D(36, 0.25), D(37, 0.25), D(38, 0.25), D(39, 25.0), I(152, 1), I(43, 0), I(172, 3),
    D(164, 75.0), D(165, 50.0), D(45, 75.0), D(46, 0.0), D(47, 100.0), D(48, 75.0), D(49, 50.0), D(50, 0.0),
    D(51, 0.25), D(52, 25.0), I(179, 2), D(180, 100.0), I(53, 3), I(153, 0), I(56, 0), I(173, 3), D(166, 0.5),
    D(167, 0.0), D(58, 50.0), D(59, 100.0), D(60, 1.0), D(61, 75.0), D(62, 100.0), D(63, 0.5), D(64, 25.0), D(65, 75.0),
    I(181, 2), D(182, 0.5), I(66, 1), I(154, 2), I(69, 0), I(174, 0), D(168, 0.0), D(169, 0.25), D(71, 0.0), D(72, 0.0),
    D(73, 75.0), D(74, 25.0), D(75, 25.0), D(76, 25.0), D(77, 10.0), D(78, 25.0), I(183, 1), D(184, 75.0), I(79, 0),
    I(317, 2), I(83, 1), I(85, 1), I(192, 1), R(193, kRampLinePlateau), R(194, kRampLineFall), R(195, kRampSinPeak),
    R(196, kRampLineFall), R(197, kRampLineFall), D(250, 1.0), D(251, 1.0), D(258, 100.0), D(301, 10.0), I(285, 2),
    D(262, 50.0), D(263, 25.0), D(270, 10.0), D(302, 50.0), I(286, 1), D(274, 0.0), D(275, 50.0), D(282, 50.0),
    D(303, 200.0), I(287, 0), I(199, 1), I(200, 3), I(201, 1), D(210, 75.0), D(211, 50.0), D(212, 0.0), D(208, 100.0),
    D(86, 0.0), D(305, 0.25), D(306, 75.0), D(313, 0.5), D(314, 0.25), I(315, 1), D(139, 0.0), C(87, 255, 230, 0, 225),
    I(138, 0), I(98, 1), D(99, 75.0), D(100, 75.0), D(101, 75.0), D(102, 25.0), D(103, 100.0), D(104, 100.0),
    D(107, 0.0), D(108, 50.0), I(112, 3), D(113, 50.0), I(114, 1), D(115, 0.25), I(116, 2), D(117, 100.0),
};

// The only list with different values for ids 3 and 4 (2000 and 500); id 19 is 0. Its gradient is
// the one with three stops.
constexpr TemplateEntry kTemplate10[] = {
    I(151, 1), I(2, 1), D(3, 2000.0), D(4, 500.0), D(5, 2000.0), D(175, 100.0), R(177, kRampSinRise), I(170, 2),
    D(171, 200.0), I(176, 0), D(178, 75.0), I(142, 0), R(141, kRampLineFall), D(16, 100.0), D(19, 0.0),
    C(26, 0, 230, 179, 128), I(27, 3), D(28, 4.1), C(30, 0, 230, 38, 0), G(31, kGradient10), I(32, 0), D(146, 100.0),
    D(34, 1.0), D(35, 0.0), D(36, 0.25), D(37, 100.0), D(38, 25.0), D(39, 25.0), I(152, 0), I(43, 1), I(172, 1),
    D(164, 100.0), D(165, 50.0), D(45, 75.0), D(46, 50.0), D(47, 0.0), D(48, 75.0), D(49, 0.0), D(50, 75.0),
    D(51, 0.25), D(52, 1.0), I(179, 0), D(180, 100.0), I(53, 1), I(153, 0), I(56, 1), I(173, 1), D(166, 0.0),
    D(167, 50.0), D(58, 50.0), D(59, 75.0), D(60, 1.0), D(61, 75.0), D(62, 25.0), D(63, 0.5), D(64, 0.5), D(65, 0.0),
    I(181, 0), D(182, 100.0), I(66, 1), I(154, 2), I(69, 0), I(174, 0), D(168, 0.0), D(169, 50.0), D(71, 0.0),
    D(72, 0.0), D(73, 0.0), D(74, 100.0), D(75, 25.0), D(76, 200.0), D(77, 0.0), D(78, 25.0), I(183, 1), D(184, 100.0),
    I(79, 0), I(317, 0), I(83, 1), I(85, 1), I(192, 1), R(193, kRampSinPeak), R(194, kRampSinRise),
    R(195, kRampSinFull), R(196, kRampSinFull), R(197, kRampLinePlateau), D(250, 100.0), D(251, 50.0), D(258, 100.0),
    D(301, 100.0), I(285, 2), D(262, 200.0), D(263, 75.0), D(270, 10.0), D(302, 0.25), I(286, 1), D(274, 25.0),
    D(275, 0.25), D(282, 50.0), D(303, 200.0), I(287, 3), I(199, 0), I(200, 3), I(201, 1), D(210, 75.0), D(211, 0.25),
    D(212, 50.0), D(208, 50.0), D(86, 200.0), D(305, 50.0), D(306, 75.0), D(313, 0.5), D(314, 100.0), I(315, 1),
    D(139, 0.5), C(87, 255, 0, 160, 230), I(138, 0), I(98, 1), D(99, 75.0), D(100, 1.0), D(101, 0.0), D(102, 25.0),
    D(103, 10.0), D(104, 0.0), D(107, 200.0), D(108, 50.0), I(112, 0), D(113, 50.0), I(114, 1), D(115, 0.0), I(116, 1),
    D(117, 100.0),
};
// clang-format on

// ---- the common order, checked at compile time -------------------------------------------------

struct OrderRow {
    // The id an entry at this position must have.
    std::int64_t id;
    // The kind that entry must have, which also decides which value field WellFormed checks.
    Kind kind;
    // False only for rows wrapped in Full.
    bool inShortList;  // also in template 3
};
// Each row maker sets inShortList to true; Full clears it for the rows template 3 omits.
constexpr OrderRow Int(std::int64_t id) { return {id, Kind::Integer, true}; }
constexpr OrderRow Dbl(std::int64_t id) { return {id, Kind::Double, true}; }
constexpr OrderRow Col(std::int64_t id) { return {id, Kind::Color, true}; }
constexpr OrderRow Rmp(std::int64_t id) { return {id, Kind::Ramp, true}; }
constexpr OrderRow Grd(std::int64_t id) { return {id, Kind::Gradient, true}; }
// A row that template 3 leaves out.
constexpr OrderRow Full(OrderRow row) { return {row.id, row.kind, false}; }

// clang-format off
constexpr OrderRow kCommonOrder[] = {
    Int(151), Int(2), Dbl(3), Dbl(4), Dbl(5), Dbl(175), Rmp(177), Int(170), Dbl(171), Int(176), Dbl(178), Int(142),
    Rmp(141), Dbl(16), Dbl(19), Col(26), Int(27), Dbl(28), Col(30), Grd(31), Int(32), Dbl(146), Dbl(34), Dbl(35),
    Dbl(36), Dbl(37), Dbl(38), Dbl(39), Int(152), Int(43), Int(172), Dbl(164), Dbl(165), Dbl(45), Dbl(46), Dbl(47),
    Dbl(48), Dbl(49), Dbl(50), Dbl(51), Dbl(52), Full(Int(179)), Full(Dbl(180)), Int(53), Int(153), Int(56), Int(173),
    Dbl(166), Dbl(167), Dbl(58), Dbl(59), Dbl(60), Dbl(61), Dbl(62), Dbl(63), Dbl(64), Dbl(65), Full(Int(181)),
    Full(Dbl(182)), Int(66), Int(154), Int(69), Int(174), Dbl(168), Dbl(169), Dbl(71), Dbl(72), Dbl(73), Dbl(74),
    Dbl(75), Dbl(76), Dbl(77), Dbl(78), Full(Int(183)), Full(Dbl(184)), Int(79), Full(Int(317)), Int(83), Int(85),
    Full(Int(192)), Full(Rmp(193)), Full(Rmp(194)), Full(Rmp(195)), Full(Rmp(196)), Full(Rmp(197)), Full(Dbl(250)),
    Full(Dbl(251)), Full(Dbl(258)), Full(Dbl(301)), Full(Int(285)), Full(Dbl(262)), Full(Dbl(263)), Full(Dbl(270)),
    Full(Dbl(302)), Full(Int(286)), Full(Dbl(274)), Full(Dbl(275)), Full(Dbl(282)), Full(Dbl(303)), Full(Int(287)),
    Full(Int(199)), Full(Int(200)), Full(Int(201)), Full(Dbl(210)), Full(Dbl(211)), Full(Dbl(212)), Full(Dbl(208)),
    Dbl(86), Full(Dbl(305)), Full(Dbl(306)), Full(Dbl(313)), Full(Dbl(314)), Full(Int(315)), Dbl(139), Col(87),
    Int(138), Int(98), Dbl(99), Dbl(100), Dbl(101), Dbl(102), Dbl(103), Dbl(104), Dbl(107), Dbl(108), Int(112),
    Dbl(113), Int(114), Dbl(115), Int(116), Dbl(117),
};
// clang-format on
constexpr std::size_t kFullCount = sizeof(kCommonOrder) / sizeof(kCommonOrder[0]);

// Counts the rows of one kind, or, with shortList, only those that template 3 also has. For
// example, Ramp gives 7 for the full order (177, 141, 193 to 197) and 2 for the short one (177,
// 141).
constexpr std::size_t CountRows(Kind kind, bool shortList) {
    std::size_t n = 0;
    for (const OrderRow& row : kCommonOrder) {
        n += (row.kind == kind && (row.inShortList || !shortList)) ? 1 : 0;
    }
    return n;
}
// Ties the common order to its expected shape: 38 + 82 + 3 + 7 + 1 = 131 rows. Adding a row or
// changing a kind means updating these numbers.
static_assert(kFullCount == 131 && CountRows(Kind::Integer, false) == 38 && CountRows(Kind::Double, false) == 82 &&
                  CountRows(Kind::Color, false) == 3 && CountRows(Kind::Ramp, false) == 7 &&
                  CountRows(Kind::Gradient, false) == 1,
              "a full list: 38 integer, 82 double, 3 colour, 7 ramp and 1 gradient entries");
// 26 + 59 + 3 + 2 + 1 = 91 rows, so the Full rows number 131 - 91 = 40.
static_assert(CountRows(Kind::Integer, true) == 26 && CountRows(Kind::Double, true) == 59 &&
                  CountRows(Kind::Color, true) == 3 && CountRows(Kind::Ramp, true) == 2 &&
                  CountRows(Kind::Gradient, true) == 1,
              "template 3: 26 integer, 59 double, 3 colour, 2 ramp and 1 gradient entries");

// Kinds other than Ramp and Gradient always pass. A ramp or gradient needs a non-null value with
// at least one key, and positions that rise strictly; the negated comparison also rejects
// duplicate positions and NaN.
constexpr bool WellFormed(const TemplateEntry& entry) {
    if (entry.kind == Kind::Ramp) {
        if (entry.ramp == nullptr || entry.ramp->count == 0) {
            return false;
        }
        for (std::size_t i = 1; i < entry.ramp->count; ++i) {
            if (!(entry.ramp->keys[i - 1].position < entry.ramp->keys[i].position)) {
                return false;
            }
        }
    }
    if (entry.kind == Kind::Gradient) {
        if (entry.gradient == nullptr || entry.gradient->count == 0) {
            return false;
        }
        for (std::size_t i = 1; i < entry.gradient->count; ++i) {
            if (!(entry.gradient->stops[i - 1].position < entry.gradient->stops[i].position)) {
                return false;
            }
        }
    }
    return true;
}

// The list holds every row of the common order (a short list: every row of template 3) with its
// id and kind, in order, and a value of that kind.
template <std::size_t N>
constexpr bool FollowsCommonOrder(const TemplateEntry (&list)[N], bool shortList) {
    // `next` walks the list while the loop walks the order, skipping Full rows for a short list.
    // For template 3, after D(52, ...) the rows 179 and 180 are skipped and I(53, ...) is checked
    // next.
    std::size_t next = 0;
    for (const OrderRow& row : kCommonOrder) {
        if (shortList && !row.inShortList) {
            continue;
        }
        // Fails if the list runs out before the order does, or if an entry has the wrong id, the
        // wrong kind or an ill-formed value.
        if (next == N || list[next].id != row.id || list[next].kind != row.kind || !WellFormed(list[next])) {
            return false;
        }
        ++next;
    }
    // Also fails if entries are left over after the last row.
    return next == N;
}
// Each list is checked at compile time, so a list edited out of order, or given a wrongly typed
// value, stops the build.
static_assert(FollowsCommonOrder(kTemplate1, false), "template 1 follows the common order");
static_assert(FollowsCommonOrder(kTemplate2, false), "template 2 follows the common order");
static_assert(FollowsCommonOrder(kTemplate3, true), "template 3 follows the common order, without 40 entries");
static_assert(FollowsCommonOrder(kTemplate4, false), "template 4 follows the common order");
static_assert(FollowsCommonOrder(kTemplate5, false), "template 5 follows the common order");
static_assert(FollowsCommonOrder(kTemplate6, false), "template 6 follows the common order");
static_assert(FollowsCommonOrder(kTemplate7, false), "template 7 follows the common order");
static_assert(FollowsCommonOrder(kTemplate8, false), "template 8 follows the common order");
static_assert(FollowsCommonOrder(kTemplate9, false), "template 9 follows the common order");
static_assert(FollowsCommonOrder(kTemplate10, false), "template 10 follows the common order");

// The entry count comes from the array type, as with MakeRamp.
template <std::size_t N>
constexpr TemplateList ListOf(const TemplateEntry (&list)[N]) {
    return {list, N};
}

// Position k holds template k + 1, which is the mapping GetTemplateList relies on.
constexpr TemplateList kLists[] = {ListOf(kTemplate1), ListOf(kTemplate2), ListOf(kTemplate3), ListOf(kTemplate4),
                                   ListOf(kTemplate5), ListOf(kTemplate6), ListOf(kTemplate7), ListOf(kTemplate8),
                                   ListOf(kTemplate9), ListOf(kTemplate10)};

}  // namespace

// Template numbers run from 1 to 10. For example, 3 gives kLists[2], the 91-entry list, while 0 or
// 11 gives an empty list with a null pointer that callers must check before reading entries.
TemplateList GetTemplateList(int number) {
    if (number < 1 || number > 10) {
        return {nullptr, 0};
    }
    return kLists[number - 1];
}
