#pragma once

#include <filesystem>
#include <string>

namespace qp {

// One game per data folder. Two copies on one folder would each keep their own coin total,
// the last to save would win, and their backups would collide. The lock is an flock on
// "quiverpop.lock" in the folder: the system lets it go however the process ends, so a copy
// that crashed or was killed never leaves it stuck.
class DataFolderLock {
  public:
    static constexpr const char* kFileName = "quiverpop.lock";

    enum class State {
        Held,           // this process has the folder
        HeldByAnother,  // another copy has it: this one must not start
        Unavailable,    // no lock can be taken (the folder cannot be made or written)
    };

    // Never blocks and never throws.
    static DataFolderLock acquire(const std::filesystem::path& folder);

    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&&) = delete;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    State state() const { return state_; }
    // For HeldByAnother and Unavailable: a sentence for the player, naming the folder.
    const std::string& problem() const { return problem_; }

  private:
    DataFolderLock(State state, int fd, std::string problem)
        : state_(state), fd_(fd), problem_(std::move(problem)) {}

    State state_;
    int fd_;
    std::string problem_;
};

}  // namespace qp
