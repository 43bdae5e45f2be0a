/*
 * Lets one process at a time hold a data folder, through an flock on a file inside it. acquire
 * tries the lock without waiting and returns the outcome, with a message when it failed. The open
 * descriptor carries the lock, so the returned object owns it and gives it up by closing it. The
 * process id in the file serves only the message.
 */
#include "platform/data_folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace qp {

namespace {

// The holder writes its process id into the file, so the copy turned away can name it.
std::string holderOf(int fd) {
    char text[32] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    if (got <= 0) return "another copy of Quiverpop";
    std::string pid(text, static_cast<std::size_t>(got));
    // Text of nothing but blanks is erased whole, as npos + 1 is 0; "4321\n" becomes "4321".
    pid.erase(pid.find_last_not_of("\n ") + 1);
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos)
        return "another copy of Quiverpop";
    return "another copy of Quiverpop (process " + pid + ")";
}

void recordHolder(int fd) {
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first, or a shorter id would leave the last digits of a longer one behind.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
}

}  // namespace

DataFolderLock DataFolderLock::acquire(const std::filesystem::path& folder) {
    std::error_code ec;
    // A failure here is not reported on its own: the open below then fails and gives the reason.
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / kFileName;
    // O_NOFOLLOW: a link in the lock's place must not make us create a file elsewhere.
    const int fd =
        ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        return {State::Unavailable, -1,
                "cannot lock the data folder " + folder.string() + " (" + file.string() + ": " +
                    std::strerror(errno) + ")"};
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        recordHolder(fd);
        return {State::Held, fd, {}};
    }
    // Saved at once, because the calls that follow may overwrite errno.
    const int error = errno;
    std::string problem =
        error == EWOULDBLOCK
            ? holderOf(fd) + " is already using the data folder " + folder.string() +
                  ". Close it first, or start this one with --data-dir and another folder."
            : "cannot lock the data folder " + folder.string() + " (" + std::strerror(error) + ")";
    ::close(fd);
    return {error == EWOULDBLOCK ? State::HeldByAnother : State::Unavailable, -1,
            std::move(problem)};
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : state_(other.state_), fd_(other.fd_), problem_(std::move(other.problem_)) {
    // Keeps the moved-from object from closing the descriptor, which would drop the lock.
    other.fd_ = -1;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace qp
