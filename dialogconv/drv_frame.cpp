/*
 * Turns dialog requests into byte frames and reply frames back into messages, driven by two tables
 * that list the fields of each code in wire order. drv_hton looks up the request's row, zeroes the
 * fixed part, lets a FrameWriter place words and append strings, and fills in the lengths last.
 * drv_ntoh checks the lengths and the error word first, then walks the reply's row with a
 * FrameReader. Both walkers advance a parameter index word by word, so a field's position depends
 * on the fields before it.
 */
#include "drv_frame.h"

#include "drv_message.h"

#include <cstring>

namespace {

// How a field occupies the parameter words: one word for an integer or a string reference,
// a (type, value) pair for a typed value, and for a list its count word followed by room for
// list_max items (strings one word each, values a pair each).
enum class Slot { Int, Str, Value, Strings, Values };

struct FieldSpec {
    Slot slot;
    const char *name;
    // The unused room of a list is still reserved, so the fields after it keep their place.
    int list_max = 0;
};

struct CodeSpec {
    std::uint32_t code;
    const char *name;
    std::vector<FieldSpec> fields;
};

// The order of a row's fields is their order in the parameter words, and a row must fit in the 19
// words of the fixed part. DMDRV_RULE fills them exactly: two strings, the count, and 8 values of
// two words make 2 + 1 + 16 = 19.
const std::vector<CodeSpec> kRequests = {
    {DMDRV_STOP, "DMDRV_STOP", {}},
    {DMDRV_DEBUG, "DMDRV_DEBUG", {{Slot::Int, "debug.level"}}},
    {DMDRV_NEW, "DMDRV_NEW", {{Slot::Str, "create.path"}, {Slot::Str, "create.classnm"}}},
    {DMDRV_DEL, "DMDRV_DEL", {{Slot::Str, "obj.path"}}},
    {DMDRV_SET, "DMDRV_SET", {{Slot::Str, "obj.path"}, {Slot::Value, "data"}}},
    {DMDRV_GET, "DMDRV_GET", {{Slot::Str, "obj.path"}}},
    {DMDRV_LOAD, "DMDRV_LOAD", {{Slot::Str, "fname"}}},
    {DMDRV_DRAW, "DMDRV_DRAW", {{Slot::Str, "obj.path"}}},
    {DMDRV_DO, "DMDRV_DO", {{Slot::Str, "obj.path"}}},
    {DMDRV_POPUP,
     "DMDRV_POPUP",
     {{Slot::Int, "popup.style"},
      {Slot::Int, "popup.btn_style"},
      {Slot::Str, "popup.parent"},
      {Slot::Int, "popup.x"},
      {Slot::Int, "popup.y"},
      {Slot::Str, "popup.title"},
      {Slot::Str, "popup.text"},
      {Slot::Strings, "popup.btn", 5},
      {Slot::Int, "popup.def_btn"}}},
    {DMDRV_RULE,
     "DMDRV_RULE",
     {{Slot::Str, "rule.name"}, {Slot::Str, "rule.path"}, {Slot::Values, "rule.argv", 8}}},
    {DMDRV_FUNC, "DMDRV_FUNC", {{Slot::Str, "func.name"}, {Slot::Values, "func.argv", 8}}},
    {DMDRV_ASYNC, "DMDRV_ASYNC", {{Slot::Int, "async.mode"}}},
    {DMDRV_HELP, "DMDRV_HELP", {{Slot::Str, "help.tag"}}},
};

// Replies need their own table because a code can carry different fields each way: DMDRV_GET sends
// a path and gets back an integer and a value. No row has a list, and a typed value comes last in
// its row, which FrameReader relies on.
const std::vector<CodeSpec> kReplies = {
    {DMDRV_GET, "DMDRV_GET", {{Slot::Int, "st_get.iv"}, {Slot::Value, "st_get.val"}}},
    {DMDRV_LOAD, "DMDRV_LOAD", {{Slot::Int, "st_load.iv"}}},
    {DMDRV_DO,
     "DMDRV_DO",
     {{Slot::Int, "st_do.iv"}, {Slot::Int, "st_do.rule"}, {Slot::Str, "st_do.path"}}},
    {DMDRV_STATUS, "DMDRV_STATUS", {{Slot::Int, "status.iv"}}},
    {DMDRV_POPUP, "DMDRV_POPUP", {{Slot::Int, "sz_popup.iv"}, {Slot::Int, "st_popup.btn"}}},
    {DMDRV_RULE, "DMDRV_RULE", {{Slot::Int, "st_rule.iv"}, {Slot::Value, "st_rule.val"}}},
    {DMDRV_FUNC, "DMDRV_FUNC", {{Slot::Int, "st_func.iv"}, {Slot::Value, "st_func.val"}}},
    {DMDRV_ASYNC, "DMDRV_ASYNC", {{Slot::Int, "st_async.mode"}}},
};

const char *const kTypeNames[] = {"VOID", "INT", "STRING"};

const CodeSpec *find_spec(const std::vector<CodeSpec> &table, std::uint32_t code)
{
    for (const CodeSpec &spec : table)
        if (spec.code == code)
            return &spec;
    return nullptr;
}

bool is_list(Slot slot)
{
    return slot == Slot::Strings || slot == Slot::Values;
}

// A typed value counts once although it takes two words, since it is one entry in
// DrvMessage::fields. DMDRV_POPUP gives 8, its list left out.
std::size_t fixed_field_count(const CodeSpec &spec)
{
    std::size_t count = 0;
    for (const FieldSpec &field : spec.fields)
        count += is_list(field.slot) ? 0 : 1;
    return count;
}

// A row has at most one list, so the first one found decides. A row without one gives 0, which
// makes drv_hton refuse any list items.
std::size_t list_max(const CodeSpec &spec)
{
    for (const FieldSpec &field : spec.fields)
        if (is_list(field.slot))
            return std::size_t(field.list_max);
    return 0;
}

void put_be32(unsigned char *at, std::uint32_t value)
{
    at[0] = static_cast<unsigned char>(value >> 24);
    at[1] = static_cast<unsigned char>(value >> 16);
    at[2] = static_cast<unsigned char>(value >> 8);
    at[3] = static_cast<unsigned char>(value);
}

std::uint32_t get_be32(const unsigned char *at)
{
    return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 |
           std::uint32_t(at[3]);
}

void trace_value(const char *name, const DrvValue &value)
{
    if (value.type > DRV_STRING)
        return;
    drv_message(2, "%s.type = %s", name, kTypeNames[value.type]);
    if (value.type == DRV_INT)
        drv_message(2, "%s.value= %ld", name, value.iv);
    else if (value.type == DRV_STRING)
        drv_message(2, "%s.value= %s", name, value.sv.c_str());
}

// Fills the parameter words and the string area of a request frame in order.
class FrameWriter {
public:
    // The frame must already hold its zeroed fixed part, because word() writes into it by index
    // and string() appends after it.
    FrameWriter(std::vector<unsigned char> *frame, std::size_t capacity, const char *request)
        : m_frame(*frame), m_capacity(capacity), m_request(request)
    {
    }

    void word(std::uint32_t value) { put_be32(&m_frame[16 + 4 * std::size_t(m_param++)], value); }

    int string(const std::string &text)
    {
        // Room for the text and its NUL, rounded up to a multiple of 4: 3 characters take 4 bytes,
        // 4 characters take 8.
        const std::size_t stored = (text.size() + 1 + 3) / 4 * 4;
        const std::size_t offset = m_frame.size() - kDrvFixedSize;
        // Strings stored earlier passed this same check, so offset cannot exceed m_capacity and
        // the subtraction cannot wrap.
        if (stored > m_capacity - offset)
            return DRV_NO_ROOM;
        // The zero fill supplies the NUL and the padding. Growing may move the storage, so the
        // bytes are reached through the vector and not through a kept pointer.
        m_frame.resize(m_frame.size() + stored, 0);
        std::memcpy(&m_frame[kDrvFixedSize + offset], text.data(), text.size());
        word(std::uint32_t(offset + 1));
        return DRV_OK;
    }

    int typed_value(const DrvValue &value)
    {
        if (value.type > DRV_STRING) {
            drv_message(0, "%s: bad type = %ld", m_request, long(value.type));
            return DRV_PROTOCOL;
        }
        word(value.type);
        if (value.type == DRV_STRING)
            return string(value.sv);
        // A void value still writes a zero second word, keeping each value two words wide. An
        // integer keeps its low 32 bits, so -1 goes out as 0xFFFFFFFF.
        word(value.type == DRV_INT ? std::uint32_t(value.iv) : 0);
        return DRV_OK;
    }

    int field(const FieldSpec &spec, const DrvValue &value)
    {
        switch (spec.slot) {
        case Slot::Int:
            drv_message(2, "%s = %ld", spec.name, value.iv);
            word(std::uint32_t(value.iv));
            return DRV_OK;
        case Slot::Str:
            drv_message(2, "%s = %s", spec.name, value.sv.c_str());
            return string(value.sv);
        default: trace_value(spec.name, value); return typed_value(value);
        }
    }

    // The count word, the items, then zero words for the unused room.
    int list(const FieldSpec &spec, const std::vector<DrvValue> &items)
    {
        drv_message(2, "%s.count = %zu", spec.name, items.size());
        word(std::uint32_t(items.size()));
        const FieldSpec item{spec.slot == Slot::Strings ? Slot::Str : Slot::Value, spec.name};
        for (const DrvValue &value : items)
            if (const int rc = field(item, value); rc != DRV_OK)
                return rc;
        const int words_per_item = spec.slot == Slot::Strings ? 1 : 2;
        // The unused words are zero already and are just stepped over; drv_hton has made sure that
        // the count is within list_max. A popup with two buttons has its count in p7 and the
        // buttons in p8 and p9, then skips three words so that popup.def_btn lands in p13.
        m_param += words_per_item * (spec.list_max - int(items.size()));
        return DRV_OK;
    }

private:
    std::vector<unsigned char> &m_frame;
    std::size_t m_capacity;
    const char *m_request;
    int m_param = 0;
};

int write_fields(const CodeSpec &spec, const DrvMessage &request, FrameWriter &writer)
{
    std::size_t next = 0;
    for (const FieldSpec &field : spec.fields) {
        const int rc = is_list(field.slot) ? writer.list(field, request.list)
                                           : writer.field(field, request.fields[next++]);
        if (rc != DRV_OK)
            return rc;
    }
    return DRV_OK;
}

// Reads the parameter words and string references of a reply frame in order.
class FrameReader {
public:
    FrameReader(const unsigned char *frame, std::size_t size) : m_frame(frame), m_size(size) {}

    std::uint32_t word() { return get_be32(m_frame + 16 + 4 * std::size_t(m_param++)); }

    int string(std::string *text)
    {
        const std::uint32_t reference = word();
        text->clear();
        if (reference == 0)
            return DRV_OK;
        const std::size_t area = m_size - kDrvFixedSize;
        const std::size_t offset = reference - 1;
        const unsigned char *start = m_frame + kDrvFixedSize + offset;
        // The offset test must come first, as it keeps area - offset from wrapping. Finding a NUL
        // inside the area makes assign stop before the frame's end.
        if (offset >= area || std::memchr(start, 0, area - offset) == nullptr) {
            drv_message(0, "drv_ntoh: bad string reference = %lu", (unsigned long)reference);
            return DRV_PROTOCOL;
        }
        text->assign(reinterpret_cast<const char *>(start));
        return DRV_OK;
    }

    int field(const CodeSpec &spec, const FieldSpec &field, DrvValue *value)
    {
        switch (field.slot) {
        case Slot::Int:
            // The cast restores the sign: 0xFFFFFFFF becomes -1 even where long is wider than 32
            // bits.
            value->iv = std::int32_t(word());
            drv_message(2, "%s = %ld", field.name, value->iv);
            return DRV_OK;
        case Slot::Str: {
            const int rc = string(&value->sv);
            drv_message(2, "%s = %s", field.name, value->sv.c_str());
            return rc;
        }
        default: return typed_value(spec, field, value);
        }
    }

private:
    int typed_value(const CodeSpec &spec, const FieldSpec &field, DrvValue *value)
    {
        value->type = word();
        if (value->type > DRV_STRING) {
            drv_message(0, "%s: Bad %s type (0x%02x)", spec.name,
                        spec.code == DMDRV_GET ? "VALUE" : "rVALUE", value->type);
            return DRV_PROTOCOL;
        }
        int rc = DRV_OK;
        // A void value leaves its second word unread, which works only while no field follows a
        // typed value in kReplies.
        if (value->type == DRV_STRING)
            rc = string(&value->sv);
        else
            value->iv = value->type == DRV_INT ? std::int32_t(word()) : 0;
        trace_value(field.name, *value);
        return rc;
    }

    const unsigned char *m_frame;
    std::size_t m_size;
    int m_param = 0;
};

}  // namespace

const char *drv_request_name(std::uint32_t code)
{
    const CodeSpec *spec = find_spec(kRequests, code);
    return spec ? spec->name : "?";
}

int drv_hton(const DrvMessage &request, std::size_t capacity, std::vector<unsigned char> *frame)
{
    const CodeSpec *spec = find_spec(kRequests, request.code);
    // write_fields indexes request.fields without a bounds check and list() relies on the item
    // count, so both are matched against the row here.
    if (spec == nullptr || request.fields.size() != fixed_field_count(*spec) ||
        request.list.size() > list_max(*spec)) {
        drv_message(0, "drv_hton: bad req = %ld", long(request.code));
        return DRV_PROTOCOL;
    }
    drv_message(2, "req = %s", spec->name);
    frame->assign(kDrvFixedSize, 0);
    FrameWriter writer(frame, capacity, spec->name);
    if (const int rc = write_fields(*spec, request, writer); rc != DRV_OK)
        return rc;
    // Written last because the strings decide the size. Setting "a" to the integer 5 gives 92 + 4
    // = 96 in the first word and 92 in the second, with p0 = 1, p1 = 1 and p2 = 5. The error word
    // stays zero.
    put_be32(frame->data(), std::uint32_t(frame->size()));
    put_be32(frame->data() + 4, std::uint32_t(frame->size() - 4));
    put_be32(frame->data() + 12, request.code);
    return DRV_OK;
}

int drv_ntoh(const unsigned char *frame, std::size_t size, DrvMessage *reply)
{
    if (size < kDrvFixedSize || get_be32(frame) != size || get_be32(frame + 4) != size - 4) {
        drv_message(0, "drv_ntoh: bad reply length (%zu bytes)", size);
        return DRV_LOST;
    }
    if (const std::uint32_t error = get_be32(frame + 8); error != 0) {
        drv_message(0, "client error = %ld", long(error));
        return DRV_PROTOCOL;
    }
    reply->code = get_be32(frame + 12);
    const CodeSpec *spec = find_spec(kReplies, reply->code);
    if (spec == nullptr) {
        drv_message(0, "drv_ntoh: bad res = %ld", long(reply->code));
        return DRV_PROTOCOL;
    }
    drv_message(2, "res = %s", spec->name);
    // Sized from the row, so after success callers may index the fields of a known reply code
    // without checking the count.
    reply->fields.assign(spec->fields.size(), DrvValue{});
    reply->list.clear();
    FrameReader reader(frame, size);
    for (std::size_t i = 0; i < spec->fields.size(); ++i)
        if (const int rc = reader.field(*spec, spec->fields[i], &reply->fields[i]); rc != DRV_OK)
            return rc;
    return DRV_OK;
}
