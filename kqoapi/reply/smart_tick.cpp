/*
 * Turns the tagged fields of a tick record into host-order smart ticks packed in one growing byte
 * buffer. ReadSmartField bounds a field against the end of its data, and AppendSmartField then
 * picks the conversion by form and appends exactly one tick. Each append goes through AppendHead,
 * which also raises the count, so count and buffer stay in step. WrittenSize gives the room
 * WriteAt needs, so it must be asked after the last append.
 */
#include "kqoapi/reply/smart_tick.h"

#include <cstdio>
#include <cstring>

#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/reply/number_forms.h"
#include "kqoapi/reply/time_shift.h"

namespace kqoapi {
namespace {

void AppendInt(SmartTickBlock& block, std::int32_t id, std::int32_t type, std::int32_t value) {
    block.Append(id, type, &value, sizeof value);
}

void AppendDouble(SmartTickBlock& block, std::int32_t id, double value) {
    block.Append(id, kSmartDouble, &value, sizeof value);
}

// Zero on the wire counts as no value for the forms that pass through here; form 1 bypasses this
// and keeps its zero.
std::int32_t OrMissing(std::int32_t value) {
    return value != 0 ? value : kMissingInt;
}

// The least body each form reads.
int BodyNeeded(int form) {
    switch (form) {
        case 5:
        case 6:
            return 2;
        case 10:
            return 8;
        case 13:
            return 1;
        case 1:
        case 7:
        case 8:
        case 9:
        case 11:
        case 12:
        case 15:
            return 4;
        default:
            return 0;
    }
}

void AppendDateText(const unsigned char* body, std::int32_t id, SmartTickBlock& block) {
    // Out-of-range parts become 0, which also keeps the longest text, such as 12/31/9999 with its
    // NUL, at 11 of the 12 bytes. Body bytes 07 E8 02 1D give 2/29/2024. All 12 bytes are stored,
    // zero-padded.
    long year = static_cast<std::uint16_t>(ReadNetworkShort(body));
    long month = body[2];
    long day = body[3];
    if (year > 9999) year = 0;
    if (month > 12) month = 0;
    if (day > 31) day = 0;
    char text[12] = {};
    std::snprintf(text, sizeof text, "%ld/%ld/%ld", month, day, year);
    block.Append(id, kSmartDateText, text, sizeof text);
}

}  // namespace

bool ReadSmartField(const unsigned char* element, const unsigned char* end, SmartField& field) {
    if (end - element < kSmartFieldHeadSize) return false;
    field.form = static_cast<std::int8_t>(element[0]);
    field.bodyLength = element[1];
    field.fieldId = ReadNetworkShort(element + 2);
    field.body = element + kSmartFieldHeadSize;
    // The fields are filled before this check, so a false return can leave a body length that must
    // not be used.
    return end - field.body >= field.bodyLength;
}

unsigned char* SmartTickBlock::AppendHead(std::int32_t fieldId, std::int32_t valueType,
                                          std::int32_t length, std::int32_t reserved) {
    const std::size_t at = ticks.size();
    ticks.resize(at + kSmartTickHeadSize + static_cast<std::size_t>(length));
    unsigned char* tick = ticks.data() + at;
    WriteHostWord(tick, fieldId);
    WriteHostWord(tick + 4, valueType);
    WriteHostWord(tick + 8, length);
    WriteHostWord(tick + 12, reserved);
    ++count;
    // The pointer lasts only until the next append, since growing the vector can move its bytes.
    return tick + kSmartTickHeadSize;
}

void SmartTickBlock::Append(std::int32_t fieldId, std::int32_t valueType, const void* value,
                            std::int32_t length, std::int32_t reserved) {
    unsigned char* at = AppendHead(fieldId, valueType, length, reserved);
    std::memcpy(at, value, static_cast<std::size_t>(length));
}

void SmartTickBlock::AppendText(std::int32_t fieldId, const unsigned char* text,
                                std::int32_t size) {
    unsigned char* at = AppendHead(fieldId, kSmartText, size + 1, 0);
    std::memcpy(at, text, static_cast<std::size_t>(size));
    at[size] = 0;
}

long SmartTickBlock::WrittenSize() const {
    return 4 + (count == 0 ? kEmptySmartTickSize : static_cast<long>(ticks.size()));
}

void SmartTickBlock::WriteAt(unsigned char* out) const {
    WriteHostWord(out, count);
    if (count > 0) {
        std::memcpy(out + 4, ticks.data(), ticks.size());
        return;
    }
    // The empty smart tick: id 0, type 0, length 1, reserved 0 and a NUL.
    std::memset(out + 4, 0, kEmptySmartTickSize);
    WriteHostWord(out + 12, 1);
}

bool SmartTickBlock::Holds(std::int32_t fieldId) const {
    // Ticks vary in size, so each step adds the value length stored at offset 8 to the head size;
    // a wrong length would derail the walk.
    for (std::size_t at = 0; at + kSmartTickHeadSize <= ticks.size();) {
        if (ReadHostWord(&ticks[at]) == fieldId) return true;
        at += kSmartTickHeadSize + ReadHostWord(&ticks[at + 8]);
    }
    return false;
}

void AppendSmartField(const SmartField& field, std::int32_t tzOffset, SmartTickBlock& block) {
    if (field.form >= 64) {
        block.AppendEmpty();
        return;
    }
    const std::int32_t id = field.fieldId;
    const unsigned char* body = field.body;
    // The form is a signed byte, so wire values from 128 up are negative, pass the test above and
    // end in the default case with their field id kept. A body too short is turned into form 0 and
    // lands there too, so no case reads past the body.
    const int form = field.bodyLength >= BodyNeeded(field.form) ? field.form : 0;
    switch (form) {
        case 1:
            return AppendInt(block, id, kSmartWord, ReadNetworkWord(body));
        case 2:
            return block.AppendText(id, body, field.bodyLength);
        case 5:
        case 6:
            return AppendInt(block, id, kSmartInt, OrMissing(ReadNetworkShort(body)));
        case 7:
        case 8:
            return AppendInt(block, id, kSmartInt, OrMissing(ReadNetworkWord(body)));
        case 9:
            return AppendDouble(block, id, CleanFloat(ReadNetworkFloat(body)));
        case 10:
            return AppendDouble(block, id, ReadNetworkDouble(body));
        case 11:
            return AppendInt(block, id, kSmartTime,
                             ShiftTimeOfDay(ReadNetworkWord(body), tzOffset));
        case 12:
            return AppendDouble(block, id, CleanFloat(IbmToSingle(body)));
        case 13: {
            // 0 gives N, 1 gives Y and anything else an empty text; the value is two bytes long in
            // each case.
            const char text[2] = {body[0] == 0 ? 'N' : body[0] == 1 ? 'Y' : '\0', '\0'};
            return block.Append(id, kSmartText, text, sizeof text);
        }
        case 15:
            return AppendDateText(body, id, block);
        default:
            return block.Append(id, kSmartNone, "", 1);
    }
}

}  // namespace kqoapi
