// A block of the process heap that frees itself, for the few places whose
// size is only known at run time. The product links no C++ allocator, so
// that none of its exception machinery comes along.
#ifndef VX318UT_WIN32_HEAP_BLOCK_H
#define VX318UT_WIN32_HEAP_BLOCK_H

#include <windows.h>

class HeapBlock {
public:
    // Zero-filled; get() is NULL when the heap has no room.
    explicit HeapBlock(SIZE_T size)
        : data_(static_cast<char *>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size ? size : 1)))
    {
    }
    ~HeapBlock()
    {
        if (data_)
            HeapFree(GetProcessHeap(), 0, data_);
    }
    HeapBlock(const HeapBlock &) = delete;
    HeapBlock &operator=(const HeapBlock &) = delete;

    char *get() const { return data_; }

private:
    char *data_;
};

#endif
