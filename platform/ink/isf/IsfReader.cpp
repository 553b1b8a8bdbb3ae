/*
 * Walks the tags of an ink stream and builds strokes from them. Read takes the sized body and
 * passes each tag to ReadTag, which fills the attribute, descriptor and transform tables, moves
 * the current index into one of them, or reads a stroke. A stroke uses the entries that are
 * current when its tag is reached, so tables and index tags must come before the strokes they
 * affect. Sized content is read through a reader of its own, so the outer reader already stands
 * behind it. Any failure goes through Fail and ends the whole read.
 */
#include "platform/ink/isf/IsfReader.h"

#include "platform/ink/isf/IsfTags.h"
#include "platform/ink/isf/PacketData.h"

#include <algorithm>
#include <cmath>

namespace rux::ink {

namespace {

// Each property is decoded for every stroke that uses the descriptor, so this also limits the work
// per stroke.
constexpr std::size_t kMaxPacketProperties = 32;

// Rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
std::int32_t ClampToInt(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<std::int32_t>(std::clamp(std::lround(value), long{INT32_MIN}, long{INT32_MAX}));
}

} // namespace

// Expects *error to be empty. Tables, indexes and the point total are not reset here, so each
// stream needs a new IsfReader. Bytes behind the stated size are ignored.
bool IsfReader::Read(std::span<const std::uint8_t> stream, std::vector<InkStroke>* strokes, std::string* error)
{
    strokes_ = strokes;
    error_ = error;
    strokes->clear();
    IsfByteReader reader(stream);
    stream_ = &reader;
    const auto version = reader.Unsigned();
    if (!version || *version != 0)
        return Fail("the stream does not start with format version 0");
    const auto size = reader.Unsigned();
    if (!size || *size > reader.Remaining())
        return Fail("the stream's size is larger than its " + std::to_string(reader.Remaining()) + " bytes");
    auto body = reader.Take(*size);
    // From here on Fail reports offsets counted from the start of the body, not of the stream.
    stream_ = &*body;
    while (!body->AtEnd()) {
        const auto tag = body->Unsigned();
        if (!tag || !ReadTag(*body, *tag)) {
            // A missing tag number reaches this point without a message; a failed ReadTag normally
            // brings its own.
            if (error->empty())
                Fail("a tag cannot be read");
            // Strokes read before the failure are dropped, so the caller never gets part of an
            // ink.
            strokes->clear();
            return false;
        }
    }
    return true;
}

// Keeps the first message, which is the one closest to the cause, and returns false so that
// callers can return its result. For an error inside a sized block the offset is the end of the
// outermost block, because Take has already moved the body past it.
bool IsfReader::Fail(const std::string& why)
{
    if (error_->empty())
        *error_ = why + (stream_ != nullptr ? " (near byte " + std::to_string(stream_->Offset()) + ")" : "");
    return false;
}

bool IsfReader::ReadTag(IsfByteReader& reader, std::uint64_t tag)
{
    using namespace isf;
    switch (tag) {
    // The rectangle has no size in front, so its four numbers must be read one by one to reach the
    // next tag.
    case kInkSpaceRect:
        for (int side = 0; side < 4; ++side)
            if (!reader.Signed())
                return Fail("the ink space rectangle is cut short");
        return true;
    case kGuidTable:
    case kCompressionHeader:
    case kMetricTable:
    case kMetricBlock:
    case kPersistentFormat:
    case kHimetricSize:
    case kStrokeIds:
    case kExtendedTransformTable: return SkipSized(reader);
    case kDrawAttrsTable: return ReadTable(reader, &IsfReader::ReadAttributes);
    case kDrawAttrsBlock: return ReadSizedBlock(reader, &IsfReader::ReadAttributes);
    case kStrokeDescTable: return ReadTable(reader, &IsfReader::ReadDescriptor);
    case kStrokeDescBlock: return ReadSizedBlock(reader, &IsfReader::ReadDescriptor);
    case kTransformTable: return ReadSizedBlock(reader, &IsfReader::ReadTransforms);
    case kDrawAttrsIndex: return ReadIndex(reader, attributes_.size(), &attributeIndex_, "drawing attributes");
    case kStrokeDescIndex: return ReadIndex(reader, descriptors_.size(), &descriptorIndex_, "stroke descriptor");
    case kTransformIndex: return ReadIndex(reader, transforms_.size(), &transformIndex_, "transform");
    // The value is read only to get past it; metrics do not affect the strokes.
    case kMetricIndex: return reader.Unsigned().has_value() || Fail("the metric index is cut short");
    case kStroke: return ReadStroke(reader);
    default: break;
    }
    // A transform may also stand directly in the body, outside a table. The first one replaces the
    // built-in identity, so it becomes entry 0; later ones are appended.
    if (tag >= kTransform && tag <= kTransformQuad) {
        if (!transformsRead_)
            transforms_.clear();
        transformsRead_ = true;
        return ReadTransform(reader, tag);
    }
    if (tag >= kFirstCustomTag)
        return SkipSized(reader);
    // Without knowing how long a tag's content is, the reader cannot find the next tag, so it has
    // to stop.
    return Fail("tag " + std::to_string(tag) + " is not supported");
}

bool IsfReader::SkipSized(IsfByteReader& reader)
{
    const auto size = reader.Unsigned();
    return (size && reader.Skip(*size)) || Fail("a block is larger than the stream");
}

// Checks against the table as it is now, so the table must come first. With no table in the
// stream, index 0 still selects the built-in default entry.
bool IsfReader::ReadIndex(IsfByteReader& reader, std::size_t tableSize, std::size_t* index, const char* what)
{
    const auto value = reader.Unsigned();
    if (!value || *value >= tableSize)
        return Fail(std::string("the ") + what + " index is outside its table of " + std::to_string(tableSize));
    *index = static_cast<std::size_t>(*value);
    return true;
}

// A table is a size followed by sized blocks. The block method is a parameter, so attributes and
// descriptors share this loop, and a single block outside a table goes through ReadSizedBlock
// alone.
bool IsfReader::ReadTable(IsfByteReader& reader, bool (IsfReader::*block)(IsfByteReader&))
{
    const auto size = reader.Unsigned();
    auto table = size ? reader.Take(*size) : std::nullopt;
    if (!table)
        return Fail("a table is larger than the stream");
    while (!table->AtEnd())
        if (!ReadSizedBlock(*table, block))
            return false;
    return true;
}

bool IsfReader::ReadSizedBlock(IsfByteReader& reader, bool (IsfReader::*block)(IsfByteReader&))
{
    const auto size = reader.Unsigned();
    auto content = size ? reader.Take(*size) : std::nullopt;
    if (!content)
        return Fail("a block is larger than its table");
    return (this->*block)(*content);
}

// Adds one table entry per block. The first block of the stream removes the default entry, so that
// stream indexes count from 0; blocks after it append, whether they come from a table or stand
// alone.
bool IsfReader::ReadAttributes(IsfByteReader& block)
{
    if (!attributesRead_)
        attributes_.clear();
    attributesRead_ = true;
    // Starts from the defaults, so a block without colour or width keeps those values.
    Attributes attributes;
    while (!block.AtEnd()) {
        const auto tag = block.Unsigned();
        if (!tag)
            return Fail("a drawing attribute is cut short");
        // These tags carry sized content instead of a single number, so they must be handled
        // before the value is read below.
        if (*tag == isf::kMantissa || *tag >= isf::kFirstCustomTag) {
            if (!SkipSized(block))
                return false;
            continue;
        }
        if (*tag < isf::kFirstKnownProperty)
            return Fail("drawing attribute tag " + std::to_string(*tag) + " is not supported");
        // Read for every known property, even one that is dropped, because the next tag starts
        // right behind it.
        const auto value = block.Unsigned();
        if (!value)
            return Fail("a drawing attribute's value is cut short");
        // Colour keeps its low 24 bits and width is capped at 1 << 20, the same limits the encoder
        // applies.
        if (*tag == isf::kColor)
            attributes.color = static_cast<COLORREF>(*value & 0xFFFFFFu);
        else if (*tag == isf::kStylusWidth)
            attributes.width = static_cast<double>(std::min<std::uint64_t>(*value, 1u << 20));
    }
    attributes_.push_back(attributes);
    return true;
}

// Builds the layout of a stroke's packet data. The order of the properties is kept because
// ReadStroke reads their values in that order, after X and Y.
bool IsfReader::ReadDescriptor(IsfByteReader& block)
{
    if (!descriptorsRead_)
        descriptors_.clear();
    descriptorsRead_ = true;
    Descriptor descriptor;
    while (!block.AtEnd()) {
        const auto tag = block.Unsigned();
        if (!tag)
            return Fail("a stroke descriptor is cut short");
        if (*tag == isf::kNoX)
            descriptor.hasX = false;
        else if (*tag == isf::kNoY)
            descriptor.hasY = false;
        else if (*tag >= isf::kFirstKnownProperty && descriptor.properties.size() < kMaxPacketProperties)
            descriptor.properties.push_back(*tag);
        else
            return Fail("stroke descriptor tag " + std::to_string(*tag) + " is not supported");
    }
    descriptors_.push_back(std::move(descriptor));
    return true;
}

// Replaces the whole transform list. An empty table leaves no entry at all, which ReadStroke
// detects before it uses the index.
bool IsfReader::ReadTransforms(IsfByteReader& block)
{
    transforms_.clear();
    transformsRead_ = true;
    while (!block.AtEnd()) {
        const auto tag = block.Unsigned();
        if (!tag || *tag < isf::kTransform || *tag > isf::kTransformQuad)
            return Fail("a transform table holds something else than transforms");
        if (!ReadTransform(block, *tag))
            return false;
    }
    return true;
}

// Expects a tag from kTransform to kTransformQuad. Quad is refused first because kFloats ends one
// entry before it; the 0 in kFloats belongs to rotation, which returns before the floats are read.
bool IsfReader::ReadTransform(IsfByteReader& reader, std::uint64_t tag)
{
    static constexpr int kFloats[] = {6, 1, 2, 0, 2, 4};
    if (tag == isf::kTransformQuad)
        return Fail("quad transforms are not supported");
    Transform transform;
    if (tag == isf::kTransformRotate) {
        const auto hundredths = reader.Unsigned();
        if (!hundredths)
            return Fail("a rotation is cut short");
        // The angle is in hundredths of a degree and full turns are removed: 37000 becomes 1000,
        // which is 10 degrees.
        const double radians = static_cast<double>(*hundredths % 36000) / 100.0 * M_PI / 180.0;
        transform = Transform{std::cos(radians), std::sin(radians), -std::sin(radians), std::cos(radians), 0, 0};
        transforms_.push_back(transform);
        return true;
    }
    double values[6] = {};
    const int count = kFloats[tag - isf::kTransform];
    for (int index = 0; index < count; ++index) {
        const auto value = reader.Float();
        if (!value)
            return Fail("a transform is cut short");
        values[index] = std::isfinite(*value) ? *value : 0.0;
    }
    // The transform starts as the identity, so each case sets only what its tag carries; a
    // translation keeps both scales at 1. The default case is scale and translate, with the floats
    // ordered x scale, y scale, dx, dy.
    switch (tag) {
    case isf::kTransform:
        transform = Transform{values[0], values[1], values[2], values[3], values[4], values[5]};
        break;
    case isf::kTransformIsotropicScale: transform.m11 = transform.m22 = values[0]; break;
    case isf::kTransformAnisotropicScale: transform.m11 = values[0], transform.m22 = values[1]; break;
    case isf::kTransformTranslate: transform.dx = values[0], transform.dy = values[1]; break;
    default: transform = Transform{values[0], 0, 0, values[1], values[2], values[3]}; break;
    }
    transforms_.push_back(transform);
    return true;
}

// The payload is a point count, the X and Y values the descriptor allows, then its other
// properties in order.
bool IsfReader::ReadStroke(IsfByteReader& reader)
{
    const auto size = reader.Unsigned();
    auto payload = size ? reader.Take(*size) : std::nullopt;
    if (!payload)
        return Fail("a stroke is larger than the stream");
    const auto count = payload->Unsigned();
    if (!count)
        return Fail("a stroke's packet count is cut short");
    points_ += *count;
    // Must come before the vectors are allocated, since count is taken from the stream. With 2
    // bytes left, at most 8 * 2 + 8 = 24 points pass. The first test also catches a count so large
    // that the sum above wraps.
    if (*count > 8 * payload->Remaining() + 8 || points_ > kMaxPoints)
        return Fail("a stroke claims " + std::to_string(*count) + " points, more than its bytes or the " +
                    std::to_string(kMaxPoints) + "-point bound allow");
    // Checked again here because a later transform table can be shorter than the one the index was
    // checked against.
    if (descriptorIndex_ >= descriptors_.size() || attributeIndex_ >= attributes_.size() ||
        transformIndex_ >= transforms_.size())
        return Fail("a stroke names a table entry that does not exist");
    const Descriptor& descriptor = descriptors_[descriptorIndex_];
    // An axis the descriptor leaves out stays 0 for every point.
    std::vector<std::int32_t> xs(*count, 0), ys(*count, 0), pressure, values;
    // ReadPacketValues has already written its message, so the empty text passed to Fail only ends
    // the read.
    if ((descriptor.hasX && !ReadPacketValues(*payload, *count, &xs, error_)) ||
        (descriptor.hasY && !ReadPacketValues(*payload, *count, &ys, error_)))
        return Fail("");
    // Unwanted properties are decoded too, since each one's end is known only from its own width.
    for (const std::uint64_t property : descriptor.properties) {
        if (!ReadPacketValues(*payload, *count, &values, error_))
            return Fail("");
        if (property == isf::kNormalPressure)
            pressure = values;
    }
    AddStroke(xs, ys, std::move(pressure));
    return true;
}

// Applies the current transform to each point. With scales 2 and 3 and offsets 10 and 20, the
// point (5, 4) becomes (20, 32).
void IsfReader::AddStroke(const std::vector<std::int32_t>& xs, const std::vector<std::int32_t>& ys,
                          std::vector<std::int32_t> pressure)
{
    const Attributes& attributes = attributes_[attributeIndex_];
    const Transform& transform = transforms_[transformIndex_];
    InkStroke stroke;
    stroke.color = attributes.color;
    stroke.width = attributes.width;
    stroke.points.reserve(xs.size());
    for (std::size_t index = 0; index < xs.size(); ++index) {
        const double x = xs[index];
        const double y = ys[index];
        stroke.points.push_back(POINT{ClampToInt(x * transform.m11 + y * transform.m21 + transform.dx),
                                      ClampToInt(x * transform.m12 + y * transform.m22 + transform.dy)});
    }
    // Holds one value per point, or none when the descriptor has no pressure property.
    stroke.pressure.assign(pressure.begin(), pressure.end());
    strokes_->push_back(std::move(stroke));
}

} // namespace rux::ink
