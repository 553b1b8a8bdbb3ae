#pragma once
// Tag numbers of the ink serialised format. Tags 50 to 99 name the format's
// known properties (their GUIDs need no table); 100 and above index the
// stream's own GUID table.

#include <cstdint>

namespace rux::ink::isf {

enum Tag : std::uint64_t {
    kInkSpaceRect = 0,
    kGuidTable = 1,
    kDrawAttrsTable = 2,
    kDrawAttrsBlock = 3,
    kStrokeDescTable = 4,
    kStrokeDescBlock = 5,
    kButtons = 6,
    kNoX = 7,
    kNoY = 8,
    kDrawAttrsIndex = 9,
    kStroke = 10,
    kStrokePropertyList = 11,
    kPointProperty = 12,
    kStrokeDescIndex = 13,
    kCompressionHeader = 14,
    kTransformTable = 15,
    kTransform = 16,
    kTransformIsotropicScale = 17,
    kTransformAnisotropicScale = 18,
    kTransformRotate = 19,
    kTransformTranslate = 20,
    kTransformScaleAndTranslate = 21,
    kTransformQuad = 22,
    kTransformIndex = 23,
    kMetricTable = 24,
    kMetricBlock = 25,
    kMetricIndex = 26,
    kMantissa = 27,
    kPersistentFormat = 28,
    kHimetricSize = 29,
    kStrokeIds = 30,
    kExtendedTransformTable = 31,
};

// Known properties, as tags.
enum Property : std::uint64_t {
    kX = 50,
    kY = 51,
    kNormalPressure = 56,
    kColor = 68,
    kStylusWidth = 69,
    kStylusHeight = 70,
    kFirstKnownProperty = 50,
    kFirstCustomTag = 100,
};

// The value of the persistent-format tag that every stream of ours starts with.
inline constexpr std::uint64_t kPersistentFormatVersion = 0x10000;

} // namespace rux::ink::isf
