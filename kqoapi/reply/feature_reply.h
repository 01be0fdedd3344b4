#pragma once

#include "kqoapi/reply/reply_record.h"

namespace kqoapi {

// Decodes the enable-feature reply (kind 22) of `length` bytes in host form, its words in
// network order: an entry count c, then c entries {int32 feature number, tagged data} (see
// tagged_feature_data.h). Feature 1 delivers the cc table as a byte block and switches the cc
// strings on; feature 2 delivers the tick types that get a companion tick, as indexed lists.
// Record word 16 gets the OR of the feature numbers read, the count is 1. An entry that can't
// be read (or carries the other feature's form) sets the status to -1917 and ends the reading.
// The reply kind; -1931 for a record under 20 bytes, -1917 for a count the body can't hold.
int DecodeFeatureReply(const unsigned char* message, long length, ReplyRecord& record);

}  // namespace kqoapi
