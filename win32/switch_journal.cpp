#include "win32/switch_journal.h"

#include "win32/app_state.h"
#include "win32/security_descriptor.h"
#include "win32/wide_text.h"

const wchar_t JOURNAL_KEY[] = L"SOFTWARE\\vx318ut\\Switched queues";

namespace {

const wchar_t LEGACY_KEY[] = L"Software\\vx318ut\\Switched queues";

// The 32-bit and the 64-bit programs share one journal.
const REGSAM SHARED_VIEW = KEY_WOW64_64KEY;

// Administrators and SYSTEM fully, the users read; nothing inherited from
// above.
const wchar_t JOURNAL_SECURITY[] = L"O:BAD:P(A;;KA;;;BA)(A;;KA;;;SY)(A;;KR;;;BU)";

// Any right but reading.
const ACCESS_MASK WRITE_RIGHTS = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | DELETE | WRITE_DAC
                                 | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

class Key {
public:
    Key() = default;
    ~Key()
    {
        if (key_)
            RegCloseKey(key_);
    }
    Key(const Key &) = delete;
    Key &operator=(const Key &) = delete;
    HKEY *out() { return &key_; }
    HKEY get() const { return key_; }

private:
    HKEY key_ = NULL;
};

// A note is acted on with the rights of whoever runs: only one that an
// administrator or SYSTEM wrote may be. The owner may always change the
// rights; an entry of a kind not read here counts as one that lets write.
bool only_administrators_write(HKEY key)
{
    DWORD size = 0;
    RegGetKeySecurity(key, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, NULL, &size);
    std::string buffer(size, '\0');
    PSECURITY_DESCRIPTOR descriptor = &buffer[0];
    if (size == 0
        || RegGetKeySecurity(key, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, descriptor, &size)
               != ERROR_SUCCESS)
        return false;
    PSID owner = NULL;
    BOOL defaulted = FALSE;
    if (!GetSecurityDescriptorOwner(descriptor, &owner, &defaulted) || owner == NULL
        || !is_administrator_or_system(owner))
        return false;
    BOOL present = FALSE;
    PACL dacl = NULL;
    return GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted) && present
           && !others_are_granted(dacl, WRITE_RIGHTS);
}

// The machine key, made with the journal's security when missing; false
// when this run may not write it or others may.
bool open_for_writing(Key &key)
{
    const SecurityDescriptor security(JOURNAL_SECURITY);
    if (security.get() == NULL)
        return false;
    SECURITY_ATTRIBUTES attributes = {sizeof attributes, security.get(), FALSE};
    DWORD disposition = 0;
    const REGSAM access = KEY_SET_VALUE | READ_CONTROL | WRITE_DAC | WRITE_OWNER | SHARED_VIEW;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, JOURNAL_KEY, 0, NULL, 0, access, &attributes, key.out(), &disposition)
        != ERROR_SUCCESS)
        return false;
    // Wine's registry gives a new key its default security whatever the
    // call asked for: the key just made gets it once more.
    if (disposition == REG_CREATED_NEW_KEY
        && RegSetKeySecurity(key.get(), OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, security.get())
               != ERROR_SUCCESS)
        return false;
    return only_administrators_write(key.get());
}

bool open_for_reading(bool legacy, Key &key)
{
    if (legacy)
        return RegOpenKeyExW(HKEY_CURRENT_USER, LEGACY_KEY, 0, KEY_QUERY_VALUE, key.out()) == ERROR_SUCCESS;
    return RegOpenKeyExW(HKEY_LOCAL_MACHINE, JOURNAL_KEY, 0, KEY_QUERY_VALUE | READ_CONTROL | SHARED_VIEW,
                         key.out())
               == ERROR_SUCCESS
           && only_administrators_write(key.get());
}

// A value of another type is no note of the program's: without a port, it
// is dropped as one that names none.
SwitchNote make_note(const wchar_t *name, DWORD type, const wchar_t *port, bool legacy)
{
    SwitchNote note;
    note.value = name;
    note.legacy = legacy;
    if (!utf8_from_wide(name, note.queue))
        note.queue.clear();
    if (type != REG_SZ || !utf8_from_wide(port, note.port))
        note.port.clear();
    return note;
}

void read_notes(bool legacy, std::vector<SwitchNote> &notes)
{
    Key key;
    if (!open_for_reading(legacy, key))
        return;
    for (DWORD i = 0;; ++i) {
        wchar_t name[TEXT_MAX];
        wchar_t port[TEXT_MAX];
        DWORD name_size = TEXT_MAX;
        DWORD port_size = sizeof port - sizeof port[0];
        DWORD type = 0;
        const LONG rc = RegEnumValueW(key.get(), i, name, &name_size, NULL, &type, reinterpret_cast<BYTE *>(port),
                                      &port_size);
        // A value too long for a note is passed over; any other failure
        // (the key deleted meanwhile) would come again for every index.
        if (rc == ERROR_MORE_DATA)
            continue;
        if (rc != ERROR_SUCCESS)
            break;
        port[port_size / sizeof port[0]] = L'\0';
        notes.push_back(make_note(name, type, port, legacy));
    }
}

void read_note_of(bool legacy, const std::wstring &queue, std::vector<SwitchNote> &notes)
{
    Key key;
    if (!open_for_reading(legacy, key))
        return;
    wchar_t port[TEXT_MAX];
    DWORD port_size = sizeof port - sizeof port[0];
    DWORD type = 0;
    if (RegQueryValueExW(key.get(), queue.c_str(), NULL, &type, reinterpret_cast<BYTE *>(port), &port_size)
        != ERROR_SUCCESS)
        return;
    port[port_size / sizeof port[0]] = L'\0';
    notes.push_back(make_note(queue.c_str(), type, port, legacy));
}

void delete_value(bool legacy, const std::wstring &name)
{
    Key key;
    const LONG rc = legacy ? RegOpenKeyExW(HKEY_CURRENT_USER, LEGACY_KEY, 0, KEY_SET_VALUE, key.out())
                           : RegOpenKeyExW(HKEY_LOCAL_MACHINE, JOURNAL_KEY, 0, KEY_SET_VALUE | SHARED_VIEW, key.out());
    if (rc == ERROR_SUCCESS)
        RegDeleteValueW(key.get(), name.c_str());
}

}  // namespace

bool journal_writable(void)
{
    Key key;
    return open_for_writing(key);
}

bool note_switch(const char *queue, const char *port)
{
    std::wstring wide_queue;
    std::wstring wide_port;
    if (!wide_from_utf8(queue, wide_queue) || !wide_from_utf8(port, wide_port))
        return false;
    Key key;
    if (!open_for_writing(key))
        return false;
    const DWORD size = static_cast<DWORD>((wide_port.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key.get(), wide_queue.c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE *>(wide_port.c_str()), size)
           == ERROR_SUCCESS;
}

void forget_switch(const char *queue)
{
    std::wstring wide;
    if (wide_from_utf8(queue, wide))
        delete_value(false, wide);
}

void forget_note(const SwitchNote &note)
{
    delete_value(note.legacy, note.value);
}

std::vector<SwitchNote> journal_notes(void)
{
    std::vector<SwitchNote> notes;
    read_notes(false, notes);
    read_notes(true, notes);
    return notes;
}

std::vector<SwitchNote> journal_notes_of(const char *queue)
{
    std::vector<SwitchNote> notes;
    std::wstring wide;
    if (!wide_from_utf8(queue, wide))
        return notes;
    read_note_of(false, wide, notes);
    read_note_of(true, wide, notes);
    return notes;
}
