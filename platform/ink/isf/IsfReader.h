#pragma once
// Reads one ink serialised format stream into strokes: the drawing attribute,
// stroke descriptor and transform tables, the index tags that choose among
// them, and the strokes' packet data (X, Y and normal pressure kept; other
// packet properties read and dropped). Blocks that only carry other data
// (GUID table, metrics, stroke ids, custom ink properties) are skipped by
// their size. Buttons, stroke property lists, quad transforms and unknown
// tags are refused. Points are bounded in total, so hostile counts fail early.

#include "platform/ink/isf/InkStroke.h"
#include "platform/ink/isf/IsfBytes.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace rux::ink {

class IsfReader {
public:
    // The most points one ink may hold, over all its strokes.
    static constexpr std::uint64_t kMaxPoints = 4'000'000;

    bool Read(std::span<const std::uint8_t> stream, std::vector<InkStroke>* strokes, std::string* error);

private:
    struct Attributes {
        COLORREF color = 0;
        double width = kDefaultStrokeWidth;
    };
    struct Descriptor {
        bool hasX = true;
        bool hasY = true;
        std::vector<std::uint64_t> properties;
    };
    struct Transform {
        double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
    };

    bool Fail(const std::string& why);
    bool ReadTag(IsfByteReader& reader, std::uint64_t tag);
    bool SkipSized(IsfByteReader& reader);
    bool ReadIndex(IsfByteReader& reader, std::size_t tableSize, std::size_t* index, const char* what);
    bool ReadTable(IsfByteReader& reader, bool (IsfReader::*block)(IsfByteReader&));
    bool ReadSizedBlock(IsfByteReader& reader, bool (IsfReader::*block)(IsfByteReader&));
    bool ReadAttributes(IsfByteReader& block);
    bool ReadDescriptor(IsfByteReader& block);
    bool ReadTransforms(IsfByteReader& block);
    bool ReadTransform(IsfByteReader& reader, std::uint64_t tag);
    bool ReadStroke(IsfByteReader& reader);
    void AddStroke(const std::vector<std::int32_t>& xs, const std::vector<std::int32_t>& ys,
                   std::vector<std::int32_t> pressure);

    std::vector<InkStroke>* strokes_ = nullptr;
    std::string* error_ = nullptr;
    IsfByteReader* stream_ = nullptr;
    std::vector<Attributes> attributes_{Attributes{}};
    std::vector<Descriptor> descriptors_{Descriptor{}};
    std::vector<Transform> transforms_{Transform{}};
    bool attributesRead_ = false;
    bool descriptorsRead_ = false;
    bool transformsRead_ = false;
    std::size_t attributeIndex_ = 0;
    std::size_t descriptorIndex_ = 0;
    std::size_t transformIndex_ = 0;
    std::uint64_t points_ = 0;
};

} // namespace rux::ink
