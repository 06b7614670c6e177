/*
 * Finds a dialog resource in a module and decodes its binary template, in either the classic or
 * the extended layout, into a DialogTemplate. A single cursor runs through the header and then the
 * items, so fields must be read in stored order, even those whose values are thrown away. Reading
 * past the end does not stop the parse: it yields zeros and clears a flag that is judged at the
 * end.
 */
#include "tests/resources/dialog_template.h"

#include <cstring>

namespace {

// A cursor over the template's bytes that refuses to read past the end.
struct Reader {
    const unsigned char *base;
    size_t size;
    size_t pos;
    // Once cleared it stays 0, so a later read that succeeds cannot hide an earlier overrun.
    int ok;

    WORD word()
    {
        if (pos + 2 > size) {
            ok = 0;
            return 0;
        }
        WORD value;
        std::memcpy(&value, base + pos, 2);
        pos += 2;
        return value;
    }

    DWORD dword()
    {
        // Two separate statements fix the order of the reads, low word first.
        DWORD low = word();
        DWORD high = word();
        return low | (high << 16);
    }

    short coord() { return static_cast<short>(word()); }

    // Rounds up to a multiple counted from the template's start: 18 becomes 20 for 4, and 20
    // stays.
    void align(size_t to) { pos = (pos + to - 1) / to * to; }

    // The templates hold ASCII only, so a plain narrowing is enough.
    std::string wide_string()
    {
        std::string text;
        for (WORD c = word(); ok && c != 0; c = word())
            text += static_cast<char>(c < 0x80 ? c : '?');
        return text;
    }

    // A field that holds nothing, an ordinal after 0xFFFF, or a string.
    std::string name_or_ordinal(int *ordinal)
    {
        *ordinal = -1;
        if (pos + 2 > size) {
            ok = 0;
            return std::string();
        }
        // Only peeks, because an ordinary first character belongs to the string that wide_string()
        // reads from here.
        WORD first;
        std::memcpy(&first, base + pos, 2);
        if (first == 0) {
            pos += 2;
            return std::string();
        }
        if (first == 0xFFFF) {
            pos += 2;
            *ordinal = word();
            return std::string();
        }
        return wide_string();
    }
};

std::string predefined_class(int ordinal)
{
    switch (ordinal) {
    case 0x80: return "Button";
    case 0x81: return "Edit";
    case 0x82: return "Static";
    case 0x83: return "ListBox";
    case 0x84: return "ScrollBar";
    case 0x85: return "ComboBox";
    default: return "#" + std::to_string(ordinal);
    }
}

TemplateItem read_item(Reader *r, int extended)
{
    TemplateItem item = {};
    // Strings and extra data can end at any offset, but an item starts on a 4-byte boundary.
    r->align(4);
    if (extended) {
        r->dword();                      // help id
        r->dword();                      // extended style
        item.style = r->dword();
    } else {
        item.style = r->dword();
        r->dword();                      // extended style
    }
    item.x = r->coord();
    item.y = r->coord();
    item.cx = r->coord();
    item.cy = r->coord();
    // The classic id is 16 bits and sign-extended, so 0xFFFF becomes -1, just as 0xFFFFFFFF does
    // in the extended layout.
    item.id = extended ? static_cast<int>(r->dword()) : static_cast<short>(r->word());
    int ordinal;
    item.window_class = r->name_or_ordinal(&ordinal);
    if (ordinal >= 0)
        item.window_class = predefined_class(ordinal);
    item.text = r->name_or_ordinal(&ordinal);
    WORD extra = r->word();
    r->pos += extra;
    return item;
}

}

int read_dialog_template(HMODULE module, const char *name, DialogTemplate *out)
{
    HRSRC info = FindResourceA(module, name, MAKEINTRESOURCEA(5));
    if (info == nullptr)
        return 0;
    HGLOBAL loaded = LoadResource(module, info);
    const void *data = loaded ? LockResource(loaded) : nullptr;
    if (data == nullptr)
        return 0;
    Reader r = {static_cast<const unsigned char *>(data), SizeofResource(module, info), 0, 1};

    WORD version = r.word();
    WORD signature = r.word();
    int extended = version == 1 && signature == 0xFFFF;
    int count;
    if (extended) {
        r.dword();                       // help id
        r.dword();                       // extended style
        out->style = r.dword();
    } else {
        // The classic layout has no version or signature; the four bytes just read were its style,
        // so they are read again.
        r.pos = 0;
        out->style = r.dword();
        r.dword();                       // extended style
    }
    count = r.word();
    r.coord();
    r.coord();
    out->cx = r.coord();
    out->cy = r.coord();
    int ordinal;
    r.name_or_ordinal(&ordinal);         // menu
    r.name_or_ordinal(&ordinal);         // window class
    out->caption = r.wide_string();
    out->point_size = 0;
    out->font.clear();
    if (out->style & DS_SETFONT) {
        out->point_size = r.word();
        if (extended) {
            r.word();                    // weight
            r.pos += 2;                  // italic, character set
        }
        out->font = r.wide_string();
    }
    out->items.clear();
    // Stopping at the first overrun keeps a wrong count from adding thousands of empty items.
    for (int i = 0; i < count && r.ok; ++i)
        out->items.push_back(read_item(&r, extended));
    // The position is tested too, because skips that add to pos directly do not clear ok. On
    // failure out may be partly filled.
    return r.ok && r.pos <= r.size;
}
