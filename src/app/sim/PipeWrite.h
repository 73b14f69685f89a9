#pragma once

#include <cerrno>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace brimful {

// Writes all of the text to a pipe or file, through interruptions and short writes; false when the
// other end is gone.
inline bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace brimful
