#include "console/files.h"

#include <windows.h>

#include "win32/wide_text.h"

namespace {

// The file made empty, while it is: its name is set before the flag, and
// the flag cleared before the file is written or deleted.
wchar_t s_made_empty[MAX_PATH];
LONG volatile s_made_empty_set;

// Paths are UTF-8 and reach Windows whole; one that is not valid UTF-8
// names no file.
std::wstring wide_path(const std::string &path)
{
    std::wstring wide;
    if (!wide_from_utf8(path.c_str(), wide))
        return std::wstring();
    return wide;
}

HANDLE create_file(const std::string &path, DWORD access, DWORD share, DWORD disposition)
{
    return CreateFileW(wide_path(path).c_str(), access, share, NULL, disposition, FILE_ATTRIBUTE_NORMAL, NULL);
}

DWORD file_attributes(const std::string &path)
{
    return GetFileAttributesW(wide_path(path).c_str());
}

class File {
public:
    explicit File(HANDLE h) : h_(h) {}
    ~File()
    {
        if (h_ != INVALID_HANDLE_VALUE)
            CloseHandle(h_);
    }
    File(const File &) = delete;
    File &operator=(const File &) = delete;
    HANDLE get() const { return h_; }
    HANDLE release()
    {
        const HANDLE h = h_;
        h_ = INVALID_HANDLE_VALUE;
        return h;
    }
    bool is_open() const { return h_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE h_;
};

std::string error_text(const std::string &path, const char *what, DWORD error)
{
    return path + " " + what + " (system error code " + std::to_string(error) + ")";
}

// A name such as NUL or COM1 opens a device, whatever folder it is in.
int is_disk_file(HANDLE h)
{
    return GetFileType(h) == FILE_TYPE_DISK;
}

int write_all(HANDLE h, const std::string &text)
{
    size_t done = 0;
    while (done < text.size()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(text.size() - done > 65536 ? 65536 : text.size() - done);
        if (!WriteFile(h, text.data() + done, chunk, &written, NULL) || written == 0)
            return 0;
        done += written;
    }
    return 1;
}

}  // namespace

int read_small_file(const std::string &path, unsigned long most, std::string *text, std::string *fault)
{
    File file(create_file(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
    if (!file.is_open()) {
        *fault = error_text(path, "cannot be read", GetLastError());
        return 0;
    }
    LARGE_INTEGER size;
    if (!is_disk_file(file.get()) || !GetFileSizeEx(file.get(), &size)) {
        *fault = path + " is not a file";
        return 0;
    }
    if (size.QuadPart > static_cast<LONGLONG>(most)) {
        *fault = path + " is larger than " + std::to_string(most / 1024) + " KB";
        return 0;
    }
    std::string content(static_cast<size_t>(size.QuadPart), '\0');
    DWORD got = 0;
    if (!content.empty() && (!ReadFile(file.get(), &content[0], static_cast<DWORD>(content.size()), &got, NULL)
                             || got != content.size())) {
        *fault = error_text(path, "cannot be read", GetLastError());
        return 0;
    }
    *text = content;
    return 1;
}

int read_input_part(char *buffer, unsigned long size, unsigned long *got, std::string *fault)
{
    *got = 0;
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    // No standard input at all reads as an empty one, as a closed pipe does.
    if (input == NULL || input == INVALID_HANDLE_VALUE)
        return 1;
    DWORD n = 0;
    if (ReadFile(input, buffer, static_cast<DWORD>(size), &n, NULL)) {
        *got = n;
        return 1;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_BROKEN_PIPE)
        return 1;
    *fault = error_text("standard input", "cannot be read", error);
    return 0;
}

int check_writable(const std::string &path, bool *created, std::string *fault)
{
    File file(create_file(path, GENERIC_WRITE, 0, OPEN_ALWAYS));
    const DWORD error = GetLastError();
    if (!file.is_open()) {
        *fault = error_text(path, "cannot be written", error);
        return 0;
    }
    *created = error != ERROR_ALREADY_EXISTS;
    if (!is_disk_file(file.get())) {
        *fault = path + " is not a file";
        return 0;
    }
    return 1;
}

void file_made_empty(const std::string &path)
{
    const std::wstring wide = wide_path(path);
    if (wide.empty() || wide.size() >= MAX_PATH)
        return;
    lstrcpynW(s_made_empty, wide.c_str(), MAX_PATH);
    InterlockedExchange(&s_made_empty_set, 1);
}

void file_made_done(void)
{
    InterlockedExchange(&s_made_empty_set, 0);
}

void file_made_may_end(void)
{
    if (InterlockedExchange(&s_made_empty_set, 0))
        DeleteFileW(s_made_empty);
}

void delete_file(const std::string &path)
{
    DeleteFileW(wide_path(path).c_str());
}

int write_whole_file(const std::string &path, const std::string &text, std::string *fault)
{
    File file(create_file(path, GENERIC_WRITE, 0, CREATE_ALWAYS));
    if (!file.is_open() || !is_disk_file(file.get()) || !write_all(file.get(), text)) {
        *fault = error_text(path, "cannot be written", GetLastError());
        return 0;
    }
    return 1;
}

int make_folder(const std::string &dir, std::string *fault)
{
    // Each folder from the top down; the drive or share at the top exists
    // or the last one fails.
    for (size_t at = dir.find_first_of("\\/", 1); ; at = dir.find_first_of("\\/", at + 1)) {
        const std::string part = dir.substr(0, at);
        if (file_attributes(part) == INVALID_FILE_ATTRIBUTES)
            CreateDirectoryW(wide_path(part).c_str(), NULL);
        if (at == std::string::npos)
            break;
    }
    const DWORD attributes = file_attributes(dir);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        *fault = error_text(dir, "cannot be made a folder", GetLastError());
        return 0;
    }
    return 1;
}

const char PATH_SEPARATOR[] = "\\";

NewFile write_new_file(const std::string &path, const std::string &text, std::string *fault)
{
    File file(create_file(path, GENERIC_WRITE, 0, CREATE_NEW));
    if (!file.is_open()) {
        if (GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS)
            return NEW_FILE_TAKEN;
        *fault = error_text(path, "cannot be written", GetLastError());
        return NEW_FILE_FAILED;
    }
    if (!is_disk_file(file.get()) || !write_all(file.get(), text)) {
        *fault = error_text(path, "cannot be written", GetLastError());
        if (is_disk_file(file.get())) {
            CloseHandle(file.release());
            delete_file(path);
        }
        return NEW_FILE_FAILED;
    }
    return NEW_FILE_WRITTEN;
}
