/*
 * Reads a file into memory under a size cap and reports failure as a phrase to follow the file
 * name. The file is opened first and then examined through its descriptor, so the checks and the
 * reads concern the same file even if the name is changed meanwhile.
 */
#include "platform/file_read.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qp {

namespace {

// Owns the descriptor, so each early return below closes it; a failed open leaves a negative
// number, which is not closed.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

FileBytes refused(std::string problem) {
    return {false, false, {}, std::move(problem)};
}

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a directory";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
    if (S_ISFIFO(mode)) return "is a pipe";
    return "is not a regular file";
}

}  // namespace

FileBytes readFileCapped(const std::filesystem::path& file, std::size_t maxBytes) {
    // Non-blocking, so that opening a pipe with no writer does not wait for one.
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    // A missing file gets its own flag, so a caller can tell it from one that exists but cannot be
    // read.
    if (fd.get() < 0 && errno == ENOENT) return {false, true, {}, "is missing"};
    if (fd.get() < 0)
        return refused(std::string("cannot be opened (") + std::strerror(errno) + ")");
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return refused(std::string("cannot be examined (") + std::strerror(errno) + ")");
    if (!S_ISREG(info.st_mode)) return refused(kindOf(info.st_mode));
    const std::string tooLarge = "is larger than " + std::to_string(maxBytes) + " bytes";
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return refused(tooLarge);
    // The size is only a hint: a file can grow while it is read, and some report 0.
    FileBytes result{true, false, {}, {}};
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
        // A signal interrupted the read before it delivered anything, so it is tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return refused(std::string("cannot be read (") + std::strerror(errno) + ")");
        if (got == 0) break;
        // Checked before appending, so the result never exceeds the cap: with a cap of 100 and 90
        // bytes held, 10 more pass and 11 are refused.
        if (result.bytes.size() + static_cast<std::size_t>(got) > maxBytes)
            return refused(tooLarge);
        result.bytes.append(chunk, static_cast<std::size_t>(got));
    }
    return result;
}

}  // namespace qp
