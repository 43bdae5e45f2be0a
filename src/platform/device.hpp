#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/java_bridge.hpp"
#include "platform/ref.hpp"

namespace qp {

class Behaviour;
class Engine;

// Whether an opened URI leaves the game: only written down (headless runs and tests, the
// default), or also handed to the desktop's opener.
enum class UriMode { RecordOnly, Launch };

// Desktop by default. Phone makes the game take its phone-only paths (the share intent); on
// this build those reach only the recording Java bridge, which is what tests want.
enum class DeviceKind { Desktop, Phone };

struct ScreenCapture {
    std::filesystem::path file;
    int sizeFactor = 1;  // the picture is this many times the screen's width and height
};

// What the game asks of the machine it runs on: links, its identity, quitting, focus, screen
// captures and the Java bridge.
class Device {
  public:
    static constexpr std::string_view kDefaultApplicationId = "com.quiverpop.game";

    explicit Device(Engine& engine);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Records the URI and, in Launch mode, starts xdg-open with it as its one argument (never
    // through a shell). Something that is not a URI is logged and refused.
    bool openUri(std::string_view uri);
    const std::vector<std::string>& openedUris() const { return openedUris_; }
    UriMode uriMode() const { return uriMode_; }
    void setUriMode(UriMode mode) { uriMode_ = mode; }

    const std::string& applicationId() const { return applicationId_; }
    void setApplicationId(std::string id) { applicationId_ = std::move(id); }
    DeviceKind kind() const { return kind_; }
    void setKind(DeviceKind kind) { kind_ = kind; }
    // Ends the game after the current frame.
    void quit();
    // The player asked to watch the round just finished again. The window leaves its loop after
    // the frame to show it; a run that shows nothing only keeps the request.
    void requestReplay();
    bool replayRequested() const { return replayRequested_; }
    // Taken by the front end that acts on it.
    bool takeReplayRequest() { return std::exchange(replayRequested_, false); }

    // The front end reports focus changes; a repeat of the current state is ignored.
    void notifyFocus(bool focused);
    bool hasFocus() const { return focused_; }
    // Calls `listener` with every focus change for as long as `owner` exists, and once at
    // once with the current state, so that a behaviour subscribing in awake knows where it
    // stands.
    void onFocusChanged(Behaviour& owner, std::function<void(bool)> listener);

    // Where the game may write files of its own (the front end sets it from the data folder).
    const std::filesystem::path& persistentDataPath() const { return dataPath_; }
    void setPersistentDataPath(std::filesystem::path path) { dataPath_ = std::move(path); }
    // Asks for the next rendered frame to be saved as a PNG; a relative file is taken inside
    // the persistent data folder. The renderer takes the requests after it has drawn a frame.
    void captureScreen(const std::filesystem::path& file, int sizeFactor = 1);
    const std::vector<ScreenCapture>& captures() const { return captures_; }
    std::vector<ScreenCapture> takePendingCaptures();

    JavaBridge& javaBridge() { return *bridge_; }
    void setJavaBridge(std::unique_ptr<JavaBridge> bridge) { bridge_ = std::move(bridge); }

  private:
    struct FocusListener {
        Ref<Behaviour> owner;
        std::function<void(bool)> call;
    };
    void launch(const std::string& uri);
    void reapLaunched();

    Engine& engine_;
    UriMode uriMode_ = UriMode::RecordOnly;
    DeviceKind kind_ = DeviceKind::Desktop;
    std::string applicationId_{kDefaultApplicationId};
    std::vector<std::string> openedUris_;
    std::vector<pid_t> launched_;
    bool focused_ = true;
    bool replayRequested_ = false;
    std::vector<FocusListener> focusListeners_;
    std::filesystem::path dataPath_ = ".";
    std::vector<ScreenCapture> captures_;
    std::size_t capturesTaken_ = 0;
    std::unique_ptr<JavaBridge> bridge_;
};

}  // namespace qp
