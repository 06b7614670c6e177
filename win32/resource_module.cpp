#include "win32/resource_module.h"

#include <cstring>

#include "win32/program_folder.h"
#include "win32/wide_text.h"

namespace {

const wchar_t RESOURCE_FILE[] = L"\\vx318ut.dll";
const WORD VERSION_RESOURCE_TYPE = 16;

// A version record opens with its length, its value's length and its type
// (three 16-bit words), then its key with the terminator, padded to 32 bits;
// the fixed part follows.
const wchar_t RECORD_KEY[] = L"VS_VERSION_INFO";
const DWORD KEY_AT = 6;
const DWORD FIXED_AT = 40;

// The file version of MODULE's version record; "" when it holds none.
std::string module_version(HMODULE module)
{
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(VS_VERSION_INFO), MAKEINTRESOURCEW(VERSION_RESOURCE_TYPE));
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void *record = loaded ? LockResource(loaded) : nullptr;
    std::string version;
    if (record)
        record_file_version(record, SizeofResource(module, found), &version);
    return version;
}

}  // namespace

bool record_file_version(const void *record, DWORD size, std::string *version)
{
    const BYTE *bytes = static_cast<const BYTE *>(record);
    VS_FIXEDFILEINFO fixed;
    if (size < FIXED_AT + sizeof fixed)
        return false;
    WORD length = 0;
    WORD value_length = 0;
    std::memcpy(&length, bytes, sizeof length);
    std::memcpy(&value_length, bytes + sizeof length, sizeof value_length);
    if (length > size || length < FIXED_AT + sizeof fixed || value_length < sizeof fixed
        || std::memcmp(bytes + KEY_AT, RECORD_KEY, sizeof RECORD_KEY) != 0)
        return false;
    std::memcpy(&fixed, bytes + FIXED_AT, sizeof fixed);
    if (fixed.dwSignature != VS_FFI_SIGNATURE)
        return false;
    char text[48];
    wsprintfA(text, "%u.%u.%u.%u", HIWORD(fixed.dwFileVersionMS), LOWORD(fixed.dwFileVersionMS),
              HIWORD(fixed.dwFileVersionLS), LOWORD(fixed.dwFileVersionLS));
    *version = text;
    return true;
}

ResourceModule open_resource_module(const char *version)
{
    ResourceModule result;
    std::wstring path;
    if (!program_folder(&path)) {
        result.error = ERROR_BAD_PATHNAME;
        return result;
    }
    path += RESOURCE_FILE;
    utf8_from_wide(path.c_str(), result.path);
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE | LOAD_LIBRARY_AS_DATAFILE);
    if (!module) {
        result.error = GetLastError();
        return result;
    }
    result.version = module_version(module);
    if (result.version != version) {
        FreeLibrary(module);
        result.outcome = RESOURCE_MODULE_OTHER_VERSION;
        return result;
    }
    result.outcome = RESOURCE_MODULE_LOADED;
    result.module = module;
    return result;
}
