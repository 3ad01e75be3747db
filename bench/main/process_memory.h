#pragma once
// This process's memory, for the benchmarks that hold a memory goal.
#include <malloc.h>
#include <unistd.h>

#include <fstream>

// Resident memory, in MB.
inline double rss_mb() {
    std::ifstream f("/proc/self/statm");
    long pages = 0, resident = 0;
    f >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Bytes the program holds in malloc'd blocks: beside the resident size it
// tells growth the program keeps (a leak, a cache) from holes the heap keeps.
inline double heap_in_use_mb() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}
