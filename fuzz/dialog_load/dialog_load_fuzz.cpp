// Random sequences of load-context callbacks, as a faulty plug-in might make them: stale and
// forged handles, null pointers, random flags and nesting, against a headless model. No
// sequence may crash, hang or trip an assertion; a save walk over the result must finish.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "DlgFakes.h"
#include "DlgLoadFakes.h"
#include "dialog/DlgLoad.h"
#include "dialog/DlgSave.h"

namespace {

// Hands out the input one byte at a time. Past the end it yields zeros, so a step begun on the
// last bytes still finishes, with zero for its remaining choices.
class Bytes {
public:
    Bytes(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}
    bool More() const { return m_pos < m_size; }
    std::uint8_t Next() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    // One byte, sign-extended, so that negative numbers are as easy to hit as positive ones: 0xFF
    // gives -1 and 0x80 gives -128.
    std::int32_t Int() { return std::int32_t(std::int8_t(Next())); }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// Name() draws from this table with % 11, so that number must follow the count of entries.
const char *const kNames[] = {"a.dlg", "dir/b.dlg", "ETC:c.dlg", "$HOME/x", "$",    "srv://d.dlg",
                              "C:x",   "",          "A.B",       "A",       "A.B.C"};

// Holds the two contexts, the handles and the model that the steps work on. The constructor fills
// ctx through DlgLoad_InitContext, so it is ready before the load scope opens.
struct Fuzz {
    Fuzz(const std::uint8_t *data, std::size_t size) : in(data, size)
    {
        host.files = {{"a.dlg", "abc"}, {"dir/b.dlg", "x"}, {"d1/c.dlg", "y"}};
        host.env = {{"ETC", "d1;d2"}, {"HOME", "/h"}};
        DlgLoad_InitContext(ctx);
        copy = ctx;
        // None of these four came from BeginObject. They also keep the list from being empty,
        // which the modulo in Handle() needs.
        handles = {nullptr, &ctx, reinterpret_cast<void *>(0x10), &model};
    }

    const char *Name() { return in.Next() % 8 == 0 ? nullptr : kNames[in.Next() % 11]; }
    // Null for one byte value in eight; otherwise a second byte picks ctx or the copy, which lags
    // behind ctx until a step refreshes it.
    pload *Ctx() { return (in.Next() % 8 == 0) ? nullptr : (in.Next() & 1) ? &ctx : &copy; }
    hndl Handle() { return hndl{handles[in.Next() % handles.size()]}; }
    // Draws two bytes and fills the slot even when the result is null. The pointer refers to the
    // caller's slot, so the slot must outlive the callback.
    const std::int32_t *IntPtr(std::int32_t &slot)
    {
        slot = in.Int();
        return (in.Next() & 1) ? &slot : nullptr;
    }
    // Null when the drawn byte is a multiple of 4, else a copy of a real definition, so the
    // plug-in's own table stays untouched. With the top bit set, four fields are overwritten: 0x85
    // is 133, and 133 % 4 is 1, so it gives an altered copy. The next call reuses the same
    // storage.
    const prop_def *Def()
    {
        const auto &defs = model.doc.plugin.defs;
        std::uint8_t pick = in.Next();
        if (pick % 4 == 0)
            return nullptr;
        forged = defs[pick % defs.size()];
        if (pick & 0x80) {
            forged.type = in.Next() % 6;
            forged.kind = in.Next() % 3;
            forged.native = in.Next() % 20;
            // Random flags never carry PDEF_ALIAS; a definition copied unaltered keeps the flags
            // it had.
            forged.flags = in.Next() & ~PDEF_ALIAS;
        }
        return &forged;
    }

    void Begin()
    {
        create_info info{};
        info.name = Name();
        info.path = Name();
        info.parent = Handle();
        if (in.Next() & 1)
            info.tmpl = Handle();
        if (in.Next() & 1)
            info.class_default = Handle();
        info.classrec = (in.Next() & 1) ? &dlgfake::kDialogClass : nullptr;
        info.flags = in.Next();
        // The bits are a member, so this pointer stays good after the local info is gone.
        info.gui.setflags = (in.Next() & 1) ? &gui_bits : nullptr;
        pload *c = Ctx();
        // An object that was made joins the handles, and later steps may pass it as parent,
        // template or owner of a property. Nothing is taken out again, so handles of ended or
        // purged objects stay in the draw.
        void *obj = c ? c->BeginObject(c, (in.Next() % 16) ? &info : nullptr) : nullptr;
        if (obj)
            handles.push_back(obj);
    }

    void Property()
    {
        // Left unset here, since IntPtr() writes a slot before handing out its address.
        std::int32_t slots[12];
        attr_info info{};
        info.obj = Handle();
        info.path = (in.Next() % 16) ? "P" : nullptr;
        info.def = Def();
        prop_val val{};
        val.type = in.Next() % 4;
        val.value.num = in.Int();
        // A string value gets real text or null, so the type never announces a string whose
        // pointer is a random number.
        if (val.type == VAL_STRING)
            val.value.str = (in.Next() & 1) ? const_cast<char *>("text") : nullptr;
        info.value = (in.Next() & 1) ? &val : nullptr;
        info.chdl = IntPtr(slots[0]);
        info.pos_units = IntPtr(slots[1]);
        info.raster_x = IntPtr(slots[2]);
        info.xleft = IntPtr(slots[3]);
        info.xright = IntPtr(slots[4]);
        info.width = IntPtr(slots[5]);
        info.height = IntPtr(slots[6]);
        info.ybottom = IntPtr(slots[7]);
        info.hattach = IntPtr(slots[8]);
        info.visible = IntPtr(slots[9]);
        info.font = in.Next() % 4;
        info.name = (in.Next() % 4 == 0) ? "N" : nullptr;
        if (in.Next() % 4 == 0)
            info.tmpl = Handle();
        pload *c = Ctx();
        if (c)
            c->SetProperty(c, (in.Next() % 16) ? &info : nullptr);
    }

    // Draws the context, a number and a handle before choosing the callback, so these bytes are
    // used up whatever the choice. The bytes 3, 1, 5, 0, 21 give ctx, the number 5, the null
    // handle and 21 % 18 = 3, SetReferenceFont. A null context skips the call; Begin() and
    // Property() draw a context of their own.
    void Step()
    {
        pload *c = Ctx();
        prop_val val{VAL_INT, {}};
        val.value.num = in.Int();
        prop_def def{};
        hndl parent = Handle();
        std::int32_t x = 0;
        font_info font{};
        font.size = -1;
        switch (in.Next() % 18) {
        case 0: c && c->OpenFile(c, Name()); break;
        case 1: c ? c->CloseFile(c) : void(); break;
        case 2: c ? c->Error(c, "%s", "message") : void(); break;
        case 3: c && c->SetReferenceFont(c, in.Next() % 4, IntPtr(x), nullptr); break;
        case 4: c && c->AddTextLine(c, (in.Next() % 8) ? "text" : nullptr, in.Next() & 1); break;
        case 5: Begin(); break;
        case 6: c && c->EndObject(c, Name()); break;
        case 7:
            c ? (void)c->FindObject(c, Name(), (in.Next() & 1) ? &parent : nullptr) : void();
            break;
        case 8: c ? c->Purge(c) : void(); break;
        case 9: c ? (void)c->GetClassData(c, Handle()) : void(); break;
        case 10:
            c ? c->SetClassData(c, Handle(), (in.Next() & 1) ? &dlgfake::kPlainClass : nullptr)
              : void();
            break;
        case 11: Property(); break;
        case 12:
            c && c->GetPropertyDef(c, Handle(), Name(), (in.Next() & 1) ? &def : nullptr);
            break;
        case 13:
            c && c->DefineSymbol(c, in.Next() % 4, Name(), (in.Next() & 1) ? &val : nullptr,
                                 in.Int(), in.Next() & 1);
            break;
        case 14:
            c && c->FindSymbol(c, in.Next() % 4, Name(), (in.Next() & 1) ? &val : nullptr);
            break;
        case 15:
            font.spec = (in.Next() & 1) ? const_cast<char *>("10.Mono") : nullptr;
            // One time in four the font handle is the address of this local struct, not of a font
            // that CreateFont made.
            font.font = (in.Next() % 4 == 0) ? &font : nullptr;
            c && c->CreateFont(c, (in.Next() % 8) ? &font : nullptr, in.Next() & 1);
            break;
        case 16:
            // Overwrites the context's own fields between callbacks: nesting 0 to 2, line and
            // depth from -128 to 127. The copy takes these values over only at its next refresh.
            ctx.nesting = in.Next() % 3;
            ctx.line = in.Int();
            ctx.depth = in.Int();
            ctx.capabilities = in.Next();
            break;
        // Reached by 17 alone. Until the next refresh the copy keeps the fields as they are now.
        default: copy = ctx; break;
        }
    }

    Bytes in;
    dlgfake::Model model;
    dlgfake::MemLoadHost host;
    pload ctx;
    pload copy;
    std::vector<void *> handles;
    prop_def forged{};
    std::uint32_t gui_bits = 0x0F;
};

class Sink final : public DlgSaveOutput {
public:
    void Append(const char *, std::size_t) override {}
    void ShowError(const std::string &) override {}
    void StepProgress(int) override {}
};

// Begin, End and Attr below pass one of their texts through here, so the walk's output runs
// through the context's WriteLine and ends in the sink.
int Put(psave *ctx, const char *text)
{
    return ctx->WriteLine(ctx, text);
}
int Begin(psave *ctx, const char *, const char *name, const char *, const char *, const char *)
{
    return Put(ctx, name);
}
int End(psave *ctx, const char *path, const char *)
{
    return Put(ctx, path);
}
int Attr(psave *ctx, const char *name, const prop_def *, const prop_val *, const char *,
         const char *)
{
    return Put(ctx, name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Fuzz fuzz(data, size);
    {
        // The first byte is only looked at here; the first step draws it again. The block closes
        // the scope before the save walk starts.
        DlgLoadScope scope(fuzz.model.root, fuzz.host, size > 0 && (data[0] & 1));
        // A step draws at least four bytes, so the input is used up in the end; the limit of 400
        // bounds the time a long input takes.
        for (int steps = 0; fuzz.in.More() && steps < 400; ++steps)
            fuzz.Step();
    }
    Sink sink;
    DlgSaveContext save(sink, true);
    const PluginFileType type = {"F", ".f", 2, nullptr, Begin, End, Attr, Put};
    DlgSave_Walk(fuzz.model.root, type, *save.C());
    return 0;
}
