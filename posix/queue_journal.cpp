#include "posix/queue_journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "posix/cups_requests.h"
#include "posix/whole_text.h"

namespace {

// A note is one path and its line end.
const off_t NOTE_MOST = 4096;

struct FileHolder {
    int fd;
    ~FileHolder()
    {
        if (fd >= 0) close(fd);
    }
};

struct DirCloser {
    void operator()(DIR *dir) const { closedir(dir); }
};

bool owned_safely(const struct stat &info)
{
    return info.st_uid == 0 || info.st_uid == geteuid();
}

bool others_may_write(const struct stat &info)
{
    return (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// Whether another account could rename or replace the folder through one
// of the folders above it: each must be root's or the user's, and one that
// others may write must be sticky (as /tmp is), so that they cannot move
// what is not theirs.
bool folders_above_are_safe(const std::string &dir)
{
    std::string::size_type slash = dir.find_last_of('/');
    while (slash != std::string::npos) {
        std::string above = slash == 0 ? "/" : dir.substr(0, slash);
        struct stat info;
        if (stat(above.c_str(), &info) != 0 || !owned_safely(info) ||
            (others_may_write(info) && (info.st_mode & S_ISVTX) == 0))
            return false;
        slash = slash == 0 ? std::string::npos : dir.find_last_of('/', slash - 1);
    }
    return true;
}

// Whether the folder is a real one that only root or the user running may
// change; errno says why not (ENOENT when it is missing).
bool folder_is_safe(const std::string &dir, bool *unsafe)
{
    struct stat info;
    *unsafe = false;
    if (lstat(dir.c_str(), &info) != 0) return false;
    *unsafe = !S_ISDIR(info.st_mode) || !owned_safely(info) || others_may_write(info) ||
              !folders_above_are_safe(dir);
    return !*unsafe;
}

CupsError journal_error(CupsProblem problem, int number)
{
    return CupsError{problem, number, ""};
}

// A note's device path, or "" when the file is not one the journal wrote.
std::string note_device(const std::string &file)
{
    FileHolder file_holder{open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
    int fd = file_holder.fd;
    struct stat info;
    if (fd < 0) return "";
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !owned_safely(info) || info.st_size > NOTE_MOST)
        return "";
    std::string text(static_cast<std::string::size_type>(NOTE_MOST) + 1, '\0');
    ssize_t got = read(fd, &text[0], text.size());
    if (got <= 1 || got > NOTE_MOST) return "";
    text.resize(static_cast<std::string::size_type>(got));
    if (text.back() != '\n') return "";
    text.pop_back();
    return text[0] == '/' && is_whole_text(text) ? text : "";
}

bool write_note_text(int fd, const std::string &text)
{
    std::string::size_type done = 0;
    while (done < text.size()) {
        ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<std::string::size_type>(wrote);
    }
    return true;
}

}  // namespace

bool journal_ready(const std::string &dir, CupsError *error)
{
    bool unsafe;
    if (!folder_is_safe(dir, &unsafe) && !unsafe && errno == ENOENT) {
        // The folder above it is the program's too (/var/lib/vx318ut), made
        // here on the first run that stops a queue.
        std::string parent = dir.substr(0, dir.find_last_of('/'));
        bool made = (parent.empty() || mkdir(parent.c_str(), 0755) == 0 || errno == EEXIST) &&
                    (mkdir(dir.c_str(), 0755) == 0 || errno == EEXIST);
        if (!made) {
            *error = journal_error(CUPS_JOURNAL_FAILED, errno);
            return false;
        }
        chmod(dir.c_str(), 0755);
    }
    if (folder_is_safe(dir, &unsafe)) return true;
    *error = unsafe ? journal_error(CUPS_JOURNAL_UNSAFE, 0) : journal_error(CUPS_JOURNAL_FAILED, errno);
    return false;
}

bool note_stopped(const std::string &dir, const std::string &queue, const std::string &device_path,
                  CupsError *error)
{
    // Written aside and renamed, so that a note is whole or not there; # is
    // in no queue's name.
    std::string aside = dir + "/#" + queue;
    int fd = open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = journal_error(CUPS_JOURNAL_FAILED, errno);
        return false;
    }
    bool written = write_note_text(fd, device_path + "\n") && fsync(fd) == 0;
    int written_errno = errno;
    close(fd);
    if (written && rename(aside.c_str(), (dir + "/" + queue).c_str()) == 0) return true;
    *error = journal_error(CUPS_JOURNAL_FAILED, written ? errno : written_errno);
    unlink(aside.c_str());
    return false;
}

void forget_stopped(const std::string &dir, const std::string &queue)
{
    unlink((dir + "/" + queue).c_str());
}

bool stopped_notes(const std::string &dir, std::vector<StoppedNote> *notes, CupsError *error)
{
    notes->clear();
    bool unsafe;
    if (!folder_is_safe(dir, &unsafe)) {
        if (!unsafe && errno == ENOENT) return true;
        *error = unsafe ? journal_error(CUPS_JOURNAL_UNSAFE, 0) : journal_error(CUPS_JOURNAL_FAILED, errno);
        return false;
    }
    std::unique_ptr<DIR, DirCloser> folder(opendir(dir.c_str()));
    if (!folder) {
        *error = journal_error(CUPS_JOURNAL_FAILED, errno);
        return false;
    }
    while (dirent *entry = readdir(folder.get())) {
        std::string queue = entry->d_name;
        if (!is_queue_name(queue) || queue == "." || queue == "..") continue;
        std::string device = note_device(dir + "/" + queue);
        if (!device.empty()) notes->push_back(StoppedNote{queue, device});
    }
    return true;
}
