#include "console/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "console/posix/errno_words.h"

namespace {

// The file check_writable created, for the end of a run from another
// thread: set once the path is whole in it.
char s_made_empty[4096];
std::atomic<bool> s_made_empty_set(false);

class File {
public:
    explicit File(int fd) : fd_(fd) {}
    ~File()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    File(const File &) = delete;
    File &operator=(const File &) = delete;
    int get() const { return fd_; }
    bool is_open() const { return fd_ >= 0; }

private:
    int fd_;
};

// Never a terminal made the program's own, never a wait on a FIFO or a
// device that has nobody at the other end.
int open_file(const std::string &path, int flags)
{
    return open(path.c_str(), flags | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
}

std::string error_text(const std::string &path, const char *what, int error)
{
    return path + " " + what + " (" + errno_words(error) + ")";
}

bool is_disk_file(int fd)
{
    struct stat st;
    return fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

bool write_all(int fd, const std::string &text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

}  // namespace

int read_small_file(const std::string &path, unsigned long most, std::string *text, std::string *fault)
{
    File file(open_file(path, O_RDONLY));
    if (!file.is_open()) {
        *fault = error_text(path, "cannot be read", errno);
        return 0;
    }
    struct stat st;
    if (fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        *fault = path + " is not a file";
        return 0;
    }
    if (static_cast<unsigned long long>(st.st_size) > most) {
        *fault = path + " is larger than " + std::to_string(most / 1024) + " KB";
        return 0;
    }
    std::string content(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    while (got < content.size()) {
        const ssize_t n = read(file.get(), &content[got], content.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *fault = error_text(path, "cannot be read", n < 0 ? errno : EIO);
            return 0;
        }
        got += static_cast<size_t>(n);
    }
    *text = content;
    return 1;
}

int read_input_part(char *buffer, unsigned long size, unsigned long *got, std::string *fault)
{
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, buffer, size);
        if (n >= 0) {
            *got = static_cast<unsigned long>(n);
            return 1;
        }
        if (errno != EINTR) {
            *fault = error_text("standard input", "cannot be read", errno);
            return 0;
        }
    }
}

int check_writable(const std::string &path, bool *created, std::string *fault)
{
    File made(open_file(path, O_WRONLY | O_CREAT | O_EXCL));
    *created = made.is_open();
    File file(made.is_open() ? -1 : open_file(path, O_WRONLY));
    const int fd = made.is_open() ? made.get() : file.get();
    if (fd < 0) {
        *fault = error_text(path, "cannot be written", errno);
        return 0;
    }
    if (!is_disk_file(fd)) {
        *fault = path + " is not a file";
        return 0;
    }
    return 1;
}

void file_made_empty(const std::string &path)
{
    if (path.size() >= sizeof s_made_empty)
        return;
    std::memcpy(s_made_empty, path.c_str(), path.size() + 1);
    s_made_empty_set = true;
}

void file_made_done(void)
{
    s_made_empty_set = false;
}

void file_made_may_end(void)
{
    if (s_made_empty_set.exchange(false))
        unlink(s_made_empty);
}

void delete_file(const std::string &path)
{
    unlink(path.c_str());
}

int write_whole_file(const std::string &path, const std::string &text, std::string *fault)
{
    File file(open_file(path, O_WRONLY | O_CREAT));
    if (!file.is_open()) {
        *fault = error_text(path, "cannot be written", errno);
        return 0;
    }
    if (!is_disk_file(file.get())) {
        *fault = path + " is not a file";
        return 0;
    }
    if (ftruncate(file.get(), 0) != 0 || !write_all(file.get(), text)) {
        *fault = error_text(path, "cannot be written", errno);
        return 0;
    }
    return 1;
}

int make_folder(const std::string &dir, std::string *fault)
{
    // Each folder from the top down; the last one says whether it worked.
    for (size_t at = dir.find('/', 1);; at = dir.find('/', at + 1)) {
        mkdir(dir.substr(0, at).c_str(), 0777);
        if (at == std::string::npos)
            break;
    }
    struct stat st;
    const bool there = stat(dir.c_str(), &st) == 0;
    if (!there || !S_ISDIR(st.st_mode)) {
        *fault = error_text(dir, "cannot be made a folder", there ? ENOTDIR : errno);
        return 0;
    }
    return 1;
}

const char PATH_SEPARATOR[] = "/";

NewFile write_new_file(const std::string &path, const std::string &text, std::string *fault)
{
    File file(open_file(path, O_WRONLY | O_CREAT | O_EXCL));
    if (!file.is_open()) {
        if (errno == EEXIST)
            return NEW_FILE_TAKEN;
        *fault = error_text(path, "cannot be written", errno);
        return NEW_FILE_FAILED;
    }
    if (!write_all(file.get(), text)) {
        *fault = error_text(path, "cannot be written", errno);
        delete_file(path);
        return NEW_FILE_FAILED;
    }
    return NEW_FILE_WRITTEN;
}
