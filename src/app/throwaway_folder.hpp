#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qp::app {

// A fresh folder of its own under the system's temporary directory ($TMPDIR), removed with all
// it holds when the object goes.
class ThrowawayFolder {
  public:
    ThrowawayFolder() = default;
    // Makes "NAME-XXXXXX"; when it cannot, path() is empty and problem() says why.
    explicit ThrowawayFolder(std::string_view name);
    ~ThrowawayFolder();
    ThrowawayFolder(ThrowawayFolder&& other) noexcept;
    ThrowawayFolder& operator=(ThrowawayFolder&& other) noexcept;

    const std::filesystem::path& path() const { return path_; }
    const std::string& problem() const { return problem_; }

  private:
    void remove();

    std::filesystem::path path_;
    std::string problem_;
};

}  // namespace qp::app
