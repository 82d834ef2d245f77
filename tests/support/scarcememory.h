// The platform's large blocks as a test program links them in place of the
// system's: blocks of the C library's heap, as on Windows, and none at all
// while a test says memory has run out. A big folder's listing takes such
// blocks, so a window can be shown what it does then.
#pragma once

namespace testsupport {

// While one lives, every large block asked for is refused.
class NoMemory {
public:
    NoMemory();
    ~NoMemory();
    NoMemory(const NoMemory&) = delete;
    NoMemory& operator=(const NoMemory&) = delete;
};

}  // namespace testsupport
