// An open file descriptor, closed when its holder ends.
#ifndef VX318UT_POSIX_FILE_DESCRIPTOR_H
#define VX318UT_POSIX_FILE_DESCRIPTOR_H

class FileDescriptor {
public:
    FileDescriptor() : fd_(-1) {}
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    int get() const { return fd_; }
    bool is_open() const { return fd_ >= 0; }
    // Closes the one held, keeping errno as it was, and holds fd instead.
    void reset(int fd = -1);
    // Gives the one held up to the caller, who closes it.
    int release();

private:
    int fd_;
};

#endif
