// The console's files: profiles read whole but never large, profiles and
// backups written to disk files only, and backups never over another file.
#ifndef VX318UT_CONSOLE_FILES_H
#define VX318UT_CONSOLE_FILES_H

#include <string>

enum { PROFILE_SIZE_MAX = 64 * 1024 };

// Paths are UTF-8. Each gives 1, or 0 with the reason in *fault, naming
// the file.

// The whole file, refused unread when it is larger than most bytes.
int read_small_file(const std::string &path, unsigned long most, std::string *text, std::string *fault);

// One read of the program's standard input, as bytes: *got is 0 at its
// end.
int read_input_part(char *buffer, unsigned long size, unsigned long *got, std::string *fault);

// The whole of standard input, refused once it is larger than most bytes.
int read_small_input(unsigned long most, std::string *text, std::string *fault);

// Opens path for writing without changing it, creating it when it is not
// there (*created says so), so that a file that cannot be written is found
// before anything else is done.
int check_writable(const std::string &path, bool *created, std::string *fault);

// The file check_writable created stays empty until the run writes it: a
// run ended meanwhile (Ctrl+C, from another thread) takes it away. Made
// once it has been created, done once it has been written or taken away.
void file_made_empty(const std::string &path);
void file_made_done(void);
void file_made_may_end(void);

void delete_file(const std::string &path);

// Replaces the file's content with text.
int write_whole_file(const std::string &path, const std::string &text, std::string *fault);

// The folder and every folder above it that is missing.
int make_folder(const std::string &dir, std::string *fault);

// A file made anew, never over one that exists: NEW_FILE_TAKEN when the
// name is taken, NEW_FILE_FAILED with the reason in *fault.
enum NewFile { NEW_FILE_WRITTEN, NEW_FILE_TAKEN, NEW_FILE_FAILED };
NewFile write_new_file(const std::string &path, const std::string &text, std::string *fault);

// Between a folder and a name in it: "\\" on Windows, "/" on POSIX.
extern const char PATH_SEPARATOR[];

// A new file in dir named base, with "-2", "-3"... added before ".json" when
// that name is taken: never an existing file, never a device. The name
// made goes to *path.
int create_backup(const std::string &dir, const std::string &base, const std::string &text, std::string *path,
                  std::string *fault);

#endif
