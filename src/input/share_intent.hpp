#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qp {

class JavaBridge;

// What Android's share sheet is given with the picture.
struct ShareRequest {
    std::filesystem::path picture;
    std::string text;
    std::string chooserTitle;
};

// The Java class whose static field "currentActivity" holds the activity the game runs in.
inline constexpr std::string_view kJavaPlayerClass = "com.quiverpop.platform.GamePlayer";
inline constexpr std::string_view kShareMimeType = "image/png";

// Builds a "send" intent with the picture and the text and starts the system chooser with it.
// False, logged, when the Java side answers a step with null: nothing is started then.
bool sendShareIntent(JavaBridge& bridge, const ShareRequest& request);

// A file URI with the bytes of the path that are not plain URI characters percent-encoded.
std::string fileUri(const std::filesystem::path& path);

}  // namespace qp
