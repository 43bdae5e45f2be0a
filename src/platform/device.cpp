#include "platform/device.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/behaviour.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/log.hpp"

extern char** environ;

namespace qp {

namespace {

constexpr std::size_t kMaxUriLength = 4096;

// A scheme, a colon and no blanks or control characters: enough to keep anything that is not
// a link (or that xdg-open would read as an option) away from it.
bool looksLikeUri(std::string_view uri) {
    if (uri.empty() || uri.size() > kMaxUriLength) return false;
    const std::size_t colon = uri.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    if (!std::isalpha(static_cast<unsigned char>(uri[0]))) return false;
    const auto schemeChar = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    };
    if (!std::all_of(uri.begin(), uri.begin() + static_cast<long>(colon), schemeChar)) return false;
    return std::none_of(uri.begin(), uri.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= ' ' || u == 0x7f;
    });
}

// For the log: control characters would break the line they are written on.
std::string printable(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < ' ' || c == 0x7f) c = '?';
    return out;
}

}  // namespace

Device::Device(Engine& engine)
    : engine_(engine), bridge_(std::make_unique<RecordingJavaBridge>()) {}

Device::~Device() {
    reapLaunched();
}

bool Device::openUri(std::string_view uri) {
    if (!looksLikeUri(uri)) {
        log::error("refusing to open \"{}\": it is not a URI", printable(uri));
        return false;
    }
    openedUris_.emplace_back(uri);
    if (uriMode_ == UriMode::Launch) {
        launch(openedUris_.back());
    } else {
        log::info("opening {} (recorded only)", uri);
    }
    return true;
}

// The opener's output would mix with what the game prints, so it goes to /dev/null; it is
// not waited for, and is reaped at the next launch.
void Device::launch(const std::string& uri) {
    reapLaunched();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "xdg-open";
    std::string argument = uri;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, program.c_str(), &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    if (failed) {
        log::error("could not start xdg-open for {}: {}", uri, std::strerror(failed));
        return;
    }
    log::info("opening {} with xdg-open", uri);
    launched_.push_back(pid);
}

void Device::reapLaunched() {
    std::erase_if(launched_, [](pid_t pid) {
        int status = 0;
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

void Device::quit() {
    log::info("quit requested");
    engine_.requestQuit();
}

void Device::requestReplay() {
    log::info("the round just finished is to be watched again");
    replayRequested_ = true;
}

void Device::notifyFocus(bool focused) {
    if (focused == focused_) return;
    engine_.input().notify(
        {.kind = focused ? InputEvent::Kind::FocusGained : InputEvent::Kind::FocusLost});
    focused_ = focused;
    std::erase_if(focusListeners_, [](const FocusListener& l) { return !l.owner; });
    // A listener added by one of these calls first hears the next change.
    const std::vector<FocusListener> now = focusListeners_;
    for (const FocusListener& l : now)
        if (l.owner) l.call(focused);
}

void Device::onFocusChanged(Behaviour& owner, std::function<void(bool)> listener) {
    focusListeners_.push_back({Ref<Behaviour>(owner), listener});
    listener(focused_);
}

void Device::captureScreen(const std::filesystem::path& file, int sizeFactor) {
    if (sizeFactor < 1) {
        log::warn("screen capture {}: size factor {} taken as 1", file.string(), sizeFactor);
        sizeFactor = 1;
    }
    const std::filesystem::path full = file.is_absolute() ? file : dataPath_ / file;
    log::info("screen capture to {} at size factor {} requested", full.string(), sizeFactor);
    captures_.push_back({full, sizeFactor});
}

std::vector<ScreenCapture> Device::takePendingCaptures() {
    std::vector<ScreenCapture> pending(captures_.begin() + static_cast<long>(capturesTaken_),
                                       captures_.end());
    capturesTaken_ = captures_.size();
    return pending;
}

}  // namespace qp
