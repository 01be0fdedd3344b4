#include "plotmere/core/pairs/pair_file.h"

#include <algorithm>

#include "plotmere/core/format/file_names.h"
#include "plotmere/core/pairs/archive_bytes.h"

namespace {

// The smallest leg in a file: an empty symbol and its weight.
constexpr size_t kMinLegBytes = 1 + 8;

void WriteLegs(ArchiveWriter& out, double multiplier, const std::vector<CPairLeg>& legs) {
    out.WriteDouble(multiplier);
    out.WriteInt32(static_cast<int32_t>(legs.size()));
    for (const CPairLeg& leg : legs) {
        out.WriteString(leg.symbol);
        out.WriteDouble(leg.weight);
    }
}

bool ReadLegs(ArchiveReader& in, double& multiplier, std::vector<CPairLeg>& legs) {
    multiplier = in.ReadDouble();
    const int32_t count = in.ReadInt32();
    // A count the remaining bytes can't hold is a damaged file, not a reason
    // to reserve gigabytes.
    if (in.HasError() || count < 0 || static_cast<size_t>(count) > in.GetRemaining() / kMinLegBytes)
        return false;
    legs.clear();
    legs.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count && !in.HasError(); ++i) {
        CPairLeg leg;
        leg.symbol = in.ReadString();
        leg.weight = in.ReadDouble();
        legs.push_back(std::move(leg));
    }
    return !in.HasError();
}

}  // namespace

std::vector<uint8_t> EncodePairFile(const CPairSeries& pair) {
    ArchiveWriter out;
    out.WriteInt32(kPairFileVersion);
    out.WriteString(pair.name);
    out.WriteString(pair.group);
    WriteLegs(out, pair.longMultiplier, pair.longLegs);
    WriteLegs(out, pair.shortMultiplier, pair.shortLegs);
    return out.GetBytes();
}

bool DecodePairFile(std::span<const uint8_t> bytes, CPairSeries& pair) {
    ArchiveReader in(bytes);
    if (in.ReadInt32() != kPairFileVersion || in.HasError()) return false;
    CPairSeries read;
    read.name = in.ReadString();
    read.group = in.ReadString();
    if (!ReadLegs(in, read.longMultiplier, read.longLegs)) return false;
    if (!ReadLegs(in, read.shortMultiplier, read.shortLegs)) return false;
    // Bytes after the pair are damage too (a changed length would leave them).
    if (in.GetRemaining() != 0) return false;
    pair = std::move(read);
    return true;
}

std::string PairFileName(const std::string& pairName) {
    std::string name = pairName;
    SanitizeFileName(name);
    // A NUL would end the name early for the file system.
    std::replace(name.begin(), name.end(), '\0', '_');
    return name + kPairFileExtension;
}
